#pragma once
// The templates of the board elements and their places in the level controller's template
// arrays (m_Blocks, m_SpecialItems), whose indexes are fixed.

class M_GamePlay;
class LevelRules;

namespace ElementTemplates {

inline constexpr const char* kDragonEggBreak = "LevelRes/Board/DragonEggBreak";
inline constexpr const char* kLightning = "LevelRes/Board/Lightning";

// Registers every element template under "LevelRes/Board/<name>" (replacing plainer ones).
void RegisterAll();
// Fills the template arrays at their fixed indexes; slots already set are kept.
void Assign(M_GamePlay& gp);
// The level start's views: key bears, the pending sun and its clouds.
void Assign(LevelRules& lm);

} // namespace ElementTemplates
