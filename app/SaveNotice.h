#pragma once
// The window tells the player when saving fails: the store's sentence shown as a toast (a
// headless run prints it on standard error, the store's own default).
namespace app {

// Routes the store's save problems to toasts, shown between frames by a persistent object.
void ShowSaveProblemsAsToasts();

} // namespace app
