#include "collect/AnimEventDestroy.h"

#include "rules/LevelRules.h"
#include "level/UIHeadManager.h"

void AnimEventDestroy::CompleteCallBack() {
    if (callBackAction) callBackAction();
    gameObject().SetActive(false);
}

void AnimEventDestroy::ShowEffect() {
    LevelRules* lm = LevelRules::Instance.get();
    if (UIHeadManager* head = lm ? lm->m_UIHeadManager.get() : nullptr)
        head->gameObject().SendMessage("ShowEffect");
}
