#pragma once
// Templates of the combination effects: the five-match overlay and blast lightning, the
// magic cap's and bonus phase's bolt, the bonus phase's per-move effect.

class M_GamePlay;

namespace ComboTemplates {
inline constexpr const char* kLightning = "LevelRes/Board/Lightning";
inline constexpr const char* kLightningHarvest = "LevelRes/Board/LightningHarvest";
inline constexpr const char* kHarvestFx = "LevelRes/Board/HarvestFx";
void RegisterAll();
void Assign(M_GamePlay& gp);
} // namespace ComboTemplates
