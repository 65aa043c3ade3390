#pragma once
// The game's skin catalogue for its store channel ("LevelRes/hw_zorbin_Skin_Config").

namespace SkinCatalogue {

inline constexpr const char* kChannel = "hw_zorbin";
// Registers the catalogue's template (once).
void Register();

} // namespace SkinCatalogue
