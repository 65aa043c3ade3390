#include "collect/AnimEventDestroy.h"

#include "level/LevelManager.h"
#include "level/UIHeadManager.h"

void AnimEventDestroy::CompleteCallBack() {
    if (callBackAction) callBackAction();
    gameObject().SetActive(false);
}

void AnimEventDestroy::ShowEffect() {
    LevelManager* lm = LevelManager::Instance.get();
    if (UIHeadManager* head = lm ? lm->m_UIHeadManager.get() : nullptr)
        head->gameObject().SendMessage("ShowEffect");
}
