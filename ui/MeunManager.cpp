#include "ui/MeunManager.h"

#include "engine/Input.h"
#include "ui/ExitLevelManager.h"
#include "ui/PopupManager_Fail.h"
#include "ui/PopupManager_Victory.h"

void MeunManager::Update() {
    if (!engine::Input::GetKeyDown(engine::KeyCode::Escape)) return;
    // A finished level's own pop-up says where to go next.
    if (PopupManager_Victory::inst || engine::GameObject::FindObjectOfType<PopupManager_Fail>())
        return;
    if (ExitLevelManager* open = ExitLevelManager::inst.get())
        open->ui_btnClose();
    else
        ExitLevelManager::Open();
}
