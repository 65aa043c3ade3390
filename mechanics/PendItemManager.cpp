/*
 * Plays the sun and the clouds of a pending area and turns their animations into steps of the
 * level. Once the cell check succeeds, the sun's leaving clip starts, and its events tell
 * LevelRules when to take each step while the board's isPendingSpace flag is raised and dropped
 * around them. Update keeps a time limit on the leaving, so the flag and the object are cleared
 * even when no completion arrives. Clouds go another way, through a coroutine with small random
 * delays. The board should be set first: without one, cells count as free and the flag is not
 * written.
 */
#include "mechanics/PendItemManager.h"

#include <cmath>

#include "board/M_GamePlay.h"
#include "board/SquareManager.h"
#include "engine/Random.h"
#include "engine/Render.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "foundation/helpers/Common_Expand.h"
#include "foundation/sound/LevelSounds.h"
#include "foundation/tuning/M_Functions.h"
#include "rules/LevelRules.h"

namespace {

void Play(const std::string& name) {
    if (LevelSounds* s = LevelSounds::Instance()) s->PlayAudio(name);
}

void SetOrder(engine::SkeletonAnimation* ani, int order) {
    if (!ani) return;
    if (auto* mr = ani->gameObject().GetComponent<engine::MeshRenderer>()) mr->sortingOrder = order;
}

} // namespace

// Searching backwards from position 0 can match only at the very start, so this is a prefix test:
// "PendItem_Cloud_2" passes, "Old_PendItem_Cloud" does not.
bool PendItemManager::isCloud() const {
    return gameObject().name.rfind(kCloudPrefix, 0) == 0;
}

void PendItemManager::SetBoard(M_GamePlay* board) {
    m_gamePlay = board;
    if (board) UnitScale = board->UnitScale;
}

void PendItemManager::Awake() {
    if (!m_animation)
        m_animation = engine::Ref<engine::SkeletonAnimation>(
            gameObject().GetComponent<engine::SkeletonAnimation>());
    if (!m_face)
        if (engine::Transform* f = transform().Find("Face")) {
            m_face = engine::Ref<engine::GameObject>(&f->gameObject());
            m_faceAnimation = engine::Ref<engine::SkeletonAnimation>(
                f->gameObject().GetComponent<engine::SkeletonAnimation>());
        }
    Subscribe();
}

void PendItemManager::Subscribe() {
    engine::SkeletonAnimation* ani = m_animation.get();
    // Both Awake and setCloud come here. The mark is set only once a valid skeleton is found, so
    // an early call can be repeated later, and a second success cannot attach the handlers twice.
    if (subscribed_ || !ani || !ani->valid()) return;
    subscribed_ = true;
    ani->Initialize();
    engine::Ref<PendItemManager> self(this);
    ani->state().Complete.AddListener([self](engine::TrackEntry& e) {
        if (PendItemManager* p = self.get()) p->OnComplete(e);
    });
    ani->state().Event.AddListener([self](engine::TrackEntry&, const engine::SkeletonEvent& e) {
        if (PendItemManager* p = self.get()) p->OnEvent(e);
    });
}

void PendItemManager::setCloud() {
    Subscribe();
    // The face stays upright whatever the cloud's turn; cloud and face share one speed.
    if (engine::GameObject* face = m_face.get())
        face->transform().localEulerAngles = {0.0f, 0.0f, -transform().localEulerAngles.z};
    const float speed = engine::Random::Range(0.9f, 1.1f);
    if (engine::SkeletonAnimation* ani = m_animation.get(); ani && ani->valid()) {
        ani->state().SetAnimation(0, "yun_xunhuan", true);
        SetOrder(ani, 400);
        ani->timeScale = speed;
    }
    if (engine::SkeletonAnimation* face = m_faceAnimation.get(); face && face->valid()) {
        face->Initialize();
        face->state().SetAnimation(0, "yun_xunhuan", true);
        face->timeScale = speed;
    }
}

void PendItemManager::setItemPosition(int x, int y) {
    const float fx = static_cast<float>(x), fy = static_cast<float>(y);
    // For x = 3, y = 5 the cells are (3,5), (4,5), (3,6) and (4,6): the given cell is the lowest
    // in both coordinates.
    m_checkPositions = {{fx, fy}, {fx + 1, fy}, {fx, fy + 1}, {fx + 1, fy + 1}};
}

bool PendItemManager::CheckFree(engine::Vector2 c) const {
    if (isCollected) return false;
    const M_GamePlay* gp = m_gamePlay.get();
    const SquareManager* sq =
        gp ? gp->SquareAt(static_cast<int>(std::lround(c.x)), static_cast<int>(std::lround(c.y)))
           : nullptr;
    // A cell without a square, or any cell when there is no board, counts as free.
    return !sq || !sq->isFrozen;
}

// Not a plain query: the first success latches isCollected and starts the leaving, so a caller
// gets true once and false ever after. With no cells set the loop has nothing to refuse, so
// setItemPosition must come before the first check.
bool PendItemManager::CheckFree() {
    if (isCollected) return false;
    for (const engine::Vector2& c : m_checkPositions)
        if (!CheckFree(c)) return false;
    isCollected = true;
    EndAnimaiton(true);
    Play(M_Functions::M_AudioName::SpecialItemDrop_Start);
    // Puts the sun ten above the clouds, which setCloud places at 400.
    SetOrder(m_animation.get(), 410);
    return true;
}

void PendItemManager::SetPendingSpace(bool on) const {
    if (M_GamePlay* gp = m_gamePlay.get()) gp->isPendingSpace = on;
}

void PendItemManager::EndAnimaiton(bool isItem) {
    if (!isItem) {
        StartCoroutine(CloudEnd());
        return;
    }
    // Starts the countdown in Update. It is set before the skeleton is looked at, so the limit
    // also covers a sun that has no clip to complete.
    leaving_ = true;
    engine::Tweens::Move(transform(), {0.0f, 0.0f, 0.0f}, 0.45f)
        .SetEase(engine::Ease::InSine)
        .SetLink(gameObject());
    engine::SkeletonAnimation* ani = m_animation.get();
    if (ani && ani->valid()) {
        ani->state().SetAnimation(0, "taiyang_tuichang", false);
        return;
    }
    // Without an animation the opening runs its three steps at once.
    OnEvent({"yun"});
    OnEvent({"diban_ruchang"});
    OnEvent({"DL_yuanjian"});
}

void PendItemManager::OnEvent(const engine::SkeletonEvent& e) {
    LevelRules* lm = LevelRules::Instance.get();
    if (e.name == "yun") {
        if (lm) lm->StartPending();
    } else if (e.name == "diban_ruchang") {
        SetPendingSpace(true);
        if (lm) lm->PendingSpace();
    } else if (e.name == "DL_yuanjian") {
        if (dropped_) return;
        // The items drop once, even if the event comes again.
        dropped_ = true;
        if (lm) lm->PendDropItem();
        // Matches wait 0.5 s more; the board clears the mark even if the sun is gone by then.
        if (M_GamePlay* gp = m_gamePlay.get()) {
            engine::Ref<M_GamePlay> board(gp);
            Common_Expand::delayCall(
                gp,
                [board] {
                    if (M_GamePlay* g = board.get()) g->isPendingSpace = false;
                },
                0.5f);
        }
    }
}

void PendItemManager::OnComplete(engine::TrackEntry& e) {
    const std::string& name = e.animationName();
    // The idle loop completes at each round as well, so without the name test a cloud would be
    // destroyed after its first round.
    if (name == "taiyang_tuichang" || name == "yun_tuichang") {
        SetPendingSpace(false);
        engine::Destroy(gameObject());
    }
}

void PendItemManager::Update() {
    if (!leaving_) return;
    time -= engine::Time::deltaTime();
    if (time < 0.0f) {
        leaving_ = false;
        // Gone in time even without its completion; the board is not left without matches.
        SetPendingSpace(false);
        engine::Destroy(gameObject());
    }
}

engine::Routine PendItemManager::CloudEnd() {
    co_await engine::WaitForSeconds{engine::Random::Range(0.0f, 0.15f)};
    const float speed = engine::Random::Range(0.85f, 1.15f);
    engine::SkeletonAnimation* ani = m_animation.get();
    // The clip goes on track 1, over the idle loop of track 0, and its speed is varied for this
    // cloud alone.
    if (ani && ani->valid()) ani->state().SetAnimation(1, "yun_tuichang", false).timeScale = speed;
    if (isCloud())
        if (engine::SkeletonAnimation* face = m_faceAnimation.get(); face && face->valid())
            face->state().SetAnimation(1, "yun_tuichang", false).timeScale = speed;
    co_await engine::WaitForSeconds{0.35f};
    Play(M_Functions::M_AudioName::FoundSun);
    // With a valid skeleton OnComplete does the destroying; this branch serves a cloud that has no
    // completion to wait for.
    if (!ani || !ani->valid()) {
        SetPendingSpace(false);
        engine::Destroy(gameObject());
    }
}
