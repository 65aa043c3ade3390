/*
 * Counts down the candies an extend area still needs and, when blasted, removes its cover and
 * opens it. Init fills the display and the block table, and messages then lower the number and
 * refresh the text. Blast starts a coroutine that pauses at two points: until canDestory is set,
 * by the skeleton's event or directly without an animation, and until extendBlockDic is empty.
 */
#include "mechanics/ExtendBombManager.h"

#include <string>

#include "board/M_GamePlay.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "foundation/helpers/Common_Expand.h"
#include "foundation/pools/PoolMaster.h"
#include "foundation/sound/LevelSounds.h"
#include "foundation/tuning/M_Functions.h"
#include "rules/LevelRules.h"
#include "mechanics/ExtendBlock.h"

using engine::Ref;

void ExtendBombManager::Awake() {
    // Collecting changes only the number; the text follows when RefreshText arrives.
    RegisterMessage("CollectItem",
                    [this](const engine::MessageArg& a) { CollectItem(a.AsInt(1)); });
    RegisterMessage("RefreshText", [this](const engine::MessageArg&) { RefreshText(); });
}

void ExtendBombManager::Init(const std::vector<Ref<ExtendBlock>>& block, int targetColor,
                             int needNum) {
    const std::size_t c = static_cast<std::size_t>(std::clamp(targetColor, 1, 6) - 1);
    if (engine::SkeletonAnimation* ani = colorBoardAni.get()) {
        // Init may run again on the same bomb; a second listener would spawn the blast effect
        // twice.
        if (!subscribed_) {
            ani->state().Event.AddListener(
                [this](engine::TrackEntry&, const engine::SkeletonEvent& e) { OnAnimEvent(e); });
            subscribed_ = true;
        }
        if (ani->valid()) {
            ani->Initialize();
            if (ani->skeletonData->HasSkin(kSkins[c])) ani->skeleton().SetSkin(kSkins[c]);
        }
    }
    // The blocks need their X and Y from ChangeSprite before this. Otherwise they all get key 0,
    // and emplace keeps only the first block of a key.
    for (const Ref<ExtendBlock>& b : block)
        if (ExtendBlock* e = b.get()) extendBlockDic.emplace(e->X * 10 + e->Y, b);
    if (engine::Image* t = targetItem.get()) t->sprite = targetSprite[c];
    if (engine::Image* f = frame.get()) f->color = frameColor[c];
    if (engine::Text* t = needNumText.get()) {
        if (auto* o = t->gameObject().GetComponent<engine::Outline>())
            o->effectColor = textColor[c];
        t->text = std::to_string(needNum);
    }
    needCollectNum = needNum;
}

void ExtendBombManager::RefreshText() {
    if (engine::Text* t = needNumText.get()) t->text = std::to_string(needCollectNum);
    if (engine::SkeletonAnimation* ani = colorBoardAni.get(); ani && ani->valid()) {
        // Plays shouji once, with the looping xh queued behind it.
        ani->state().SetAnimation(0, "shouji", false);
        ani->state().AddAnimation(0, "xh", true, 0);
    }
}

engine::Vector3 ExtendBombManager::GetTargetPos() const {
    if (const engine::Image* t = targetItem.get()) return t->transform().position();
    return transform().position();
}

void ExtendBombManager::Blast() {
    StartCoroutine(BlastRoutine());
}

engine::Routine ExtendBombManager::BlastRoutine() {
    // Candies still flying into any bomb arrive first.
    while (true) {
        // Looked up anew each frame, so the wait also ends if the level rules go away.
        LevelRules* lm = LevelRules::Instance.get();
        if (!lm || lm->flyItemToExtendCount() <= 0) break;
        co_await engine::NextFrame{};
    }
    engine::SkeletonAnimation* ani = colorBoardAni.get();
    if (ani && ani->valid()) {
        ani->state().SetAnimation(0, "baozha2", false);
    } else {
        canDestory = true; // no animation to wait for
    }
    // Higher than the cover's orders for area indexes up to 11, where the picture has 2 * 11 + 106
    // = 128.
    if (auto* canvas = gameObject().GetComponent<engine::Canvas>()) canvas->sortingOrder = 130;
    if (engine::Image* t = targetItem.get()) t->gameObject().SetActive(false);
    if (engine::Text* t = needNumText.get()) t->gameObject().SetActive(false);
    if (LevelSounds* s = LevelSounds::Instance())
        s->PlayAudio(M_Functions::M_AudioName::Item_UnlockNewArea);
    // With an animation playing, this relies on the listener added in Init: its tx event sets
    // canDestory.
    while (!canDestory)
        co_await engine::NextFrame{};

    // DestroySelf erases from this table, which would invalidate the loop's iterator if called
    // directly, so each call is delayed. The short random delays also spread the blocks' removal.
    for (auto& [key, block] : extendBlockDic) {
        // The lambda needs its own copy, because the call it makes erases the table entry. The
        // block may be gone by then, hence the check inside.
        Ref<ExtendBlock> b = block;
        Common_Expand::delayCall(
            this,
            [this, b] {
                if (ExtendBlock* e = b.get()) e->DestroySelf(extendBlockDic);
            },
            engine::Random::Range(0.01f, 0.02f));
    }
    // A block destroyed by someone else leaves the table too, so the wait always ends.
    while (!extendBlockDic.empty()) {
        for (auto it = extendBlockDic.begin(); it != extendBlockDic.end();)
            it = it->second ? std::next(it) : extendBlockDic.erase(it);
        if (extendBlockDic.empty()) break;
        co_await engine::NextFrame{};
    }
    co_await engine::WaitForSeconds{0.1f};
    // Reached only once no cover block is left. The area is opened before the state changes, so
    // whatever runs in waitToCreateNew finds that done.
    if (LevelRules* lm = LevelRules::Instance.get()) lm->OpenExtendBlock();
    if (M_GamePlay* gp = m_gamePlay.get()) gp->m_gameState(M_GameState::waitToCreateNew);
    engine::Destroy(gameObject(), 1.0f);
}

// Other events of the skeleton are ignored; tx marks the moment of the explosion and releases the
// waiting BlastRoutine.
void ExtendBombManager::OnAnimEvent(const engine::SkeletonEvent& e) {
    if (e.name != "tx") return;
    PoolMaster::GetInstance().SpawnItem(PoolType::fx_suannai_bomb01, transform().position(),
                                        engine::Vector3(0, 0, 0));
    canDestory = true;
}
