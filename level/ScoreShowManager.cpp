/*
 * Registers the floating score label with the pool and runs its short life. The pool's build step
 * gives the object a clip player and this component, and its spawn step calls ShowScore, which
 * plays the clip and books the return to the pool. setScore only changes the text and colour, so
 * it starts neither the clip nor the timer.
 */
#include "level/ScoreShowManager.h"

#include "engine/Animation.h"
#include "engine/Ui.h"
#include "foundation/helpers/Common_Expand.h"
#include "foundation/pools/PoolMaster.h"

#include <string>

namespace {

// The pooled score label: its own clip player with the rising clip.
[[maybe_unused]] const bool kPooled = PoolMaster::RegisterKind(
    PoolType::Score_Show,
    {[](engine::GameObject& root) {
         // The clip's length and the despawn delay share ShowSeconds, so the label leaves just as
         // its clip ends.
         root.AddComponent<engine::Animation>().AddClip(
             engine::AnimationClip::Create("UI_Score", ScoreShowManager::ShowSeconds), "UI_Score");
         root.AddComponent<ScoreShowManager>();
     },
     [](engine::Transform& inst) {
         if (auto* score = inst.gameObject().GetComponent<ScoreShowManager>()) score->ShowScore();
     },
     {}});

} // namespace

engine::Text& ScoreShowManager::ScoreText() {
    // The text is looked up or made on first need and then kept, so a reused label does not search
    // again.
    if (!Text_Score) {
        if (engine::Text* t = GetComponentInChildren<engine::Text>(true)) {
            Text_Score = t;
        } else {
            Text_Score = &engine::GameObject::Create("Text_Score", &transform())
                              .AddComponent<engine::Text>();
        }
    }
    return *Text_Score.get();
}

void ScoreShowManager::setScore(int Count, engine::Color baseColor) {
    engine::Text& text = ScoreText();
    text.text = std::to_string(Count);
    text.color = baseColor;
}

void ScoreShowManager::ShowScore() {
    if (auto* anim = GetComponentInChildren<engine::Animation>(true)) {
        anim->Play("UI_Score");
    }
    engine::Ref<engine::Transform> self(transform());
    Common_Expand::delayCall(
        this,
        [self]() {
            // This runs 1.5 s later, when the label or the pool may already be gone, so both are
            // checked first.
            if (self && PoolMaster::Exists()) {
                PoolMaster::GetInstance().DespawnItem(self.get());
            }
        },
        ShowSeconds);
}
