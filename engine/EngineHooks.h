#pragma once
// Plugs the tween, input and interface parts into the frame loop (stage hooks and reset
// hooks). Called by every entry point of those parts, so that a program that uses them is
// wired without an explicit set-up call; calling it again does nothing.
namespace engine::detail {
void InstallEngineHooks();
void ResetCameras();
void ResetInput();
void ResetUi();
} // namespace engine::detail
