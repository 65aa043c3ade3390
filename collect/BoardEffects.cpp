#include "collect/BoardEffects.h"

#include <string>

#include "engine/Debug.h"
#include "foundation/PoolMaster.h"
#include "level/LevelManager.h"
#include "level/UIHeadManager.h"

void SelfKillEffect::OnEnable() {
    engine::Ref<engine::Transform> self(&transform());
    timer_ = engine::Tweens::DelayedCall(delayTime, [self] {
        if (engine::Transform* t = self.get()) PoolMaster::GetInstance().DespawnItem(t);
    });
}

void SelfKillEffect::OnDisable() {
    // A copy handed out again schedules afresh; the old timer must not cut the new use short.
    timer_.Kill();
}

void AutoKillEffect::Start() {
    engine::Destroy(gameObject(), 1.0f);
}

void AnimEventDestroy::CompleteCallBack() {
    if (callBackAction) callBackAction();
    gameObject().SetActive(false);
}

void AnimEventDestroy::ShowEffect() {
    LevelManager* lm = LevelManager::Instance.get();
    if (UIHeadManager* head = lm ? lm->m_UIHeadManager.get() : nullptr)
        head->gameObject().SendMessage("ShowEffect");
}

void DonutFly::SetDonutColor(int color) {
    int k = -1;
    if (color == 0)
        k = 0;
    else if (color >= 61 && color <= 66)
        k = color - 60;
    if (k < 0) {
        engine::Debug::LogWarning("DonutFly: no sprite for colour " + std::to_string(color));
        return;
    }
    if (engine::SpriteRenderer* sr = SprDonut.get())
        sr->sprite = _sprites[static_cast<std::size_t>(k)];
}
