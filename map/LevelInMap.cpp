/*
 * Runs a stone on the map from its entrance to its exit, and springs a dragged strip back between
 * two bounds. setLevel comes first: it records the level number, the still picture and the exit
 * clip that later calls rely on. Entrance, unlock and exit start a clip on the stone, and
 * state_End does what follows once that clip ends, such as showing the picture, looping the boss
 * or destroying the object. Level states stored in M_GameData are read and written along the way,
 * so the order of calls between neighbouring stones matters.
 */
#include "map/LevelInMap.h"

#include "engine/Random.h"
#include "engine/Render.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "foundation/helpers/Common_Expand.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/saved/M_LevelState.h"
#include "foundation/tuning/M_Functions.h"
#include "foundation/tweens/MyDotweenAdd.h"

namespace {

using engine::GameObject;
using F = M_Functions;

// A null or invalid skeleton is skipped, so callers pass their references unchecked. A clip that
// could not be set raises no End, so whatever state_End does for that name does not happen.
void Play(engine::SkeletonAnimation* a, int track, const std::string& name, bool loop) {
    if (!a || !a->valid()) return;
    try {
        a->state().SetAnimation(track, name, loop);
    } catch (const std::exception&) {
        // a stone without that animation stays as it is
    }
}

engine::MeshRenderer* Mesh(engine::Component* c) {
    return c ? c->gameObject().GetComponent<engine::MeshRenderer>() : nullptr;
}

} // namespace

void LevelInMap::Start() {
    if (engine::Transform* b = transform().Find("BoneFollower")) m_BoneFollower = b;
    if (engine::MeshRenderer* r = Mesh(m_Text_Level.get())) r->sortingOrder = 50;
    // Slightly different speeds keep the three stars from moving in step.
    for (engine::SkeletonAnimation* s : {m_AStar1.get(), m_AStar2.get(), m_AStar3.get()})
        if (s) s->timeScale = engine::Random::Range(0.95f, 1.05f);
    // The N colours default to zero alpha, which makes the number invisible; test mode borrows the
    // P colours so that it can be read.
    if (M_Functions::IsTestMod()) {
        Color_Normal_N = Color_Normal_P;
        Color_Boss_N = Color_Boss_P;
    }
}

// The flag keeps it to one listener, since a second would run state_End twice for the same End.
// The listener holds a Ref and checks it, so an event arriving after this component is gone does
// nothing.
void LevelInMap::subscribe() {
    engine::SkeletonAnimation* stone = m_AStone.get();
    if (!stone || subscribed_) return;
    subscribed_ = true;
    engine::Ref<LevelInMap> self(this);
    stone->state().End.AddListener([self](engine::TrackEntry& e) {
        if (LevelInMap* l = self.get()) l->state_End(e);
    });
}

void LevelInMap::setLevel(int state, int n, int stars, bool isNew) {
    if (engine::Transform* img = transform().Find("LevelImg")) {
        m_LevelImg = &img->gameObject();
        img->gameObject().SetActive(false);
    }
    m_levelCount = n;
    const int L = M_GameData::getLastLevel();
    auto S = static_cast<M_LevelState>(state);
    // An N state is shown as P below the last level or in test mode, but only the first case is
    // saved. With L = 8, level 5 passed in as NORMAL_N is saved as NORMAL_P, while level 9 in test
    // mode merely looks that way.
    if ((n < L || M_Functions::IsTestMod()) &&
        (S == M_LevelState::BOSS_N || S == M_LevelState::NORMAL_N)) {
        // A level below the last one is drawn, and saved, as shown.
        S = S == M_LevelState::BOSS_N ? M_LevelState::BOSS_P : M_LevelState::NORMAL_P;
        if (n < L) M_GameData::setLevelState(n, static_cast<int>(S));
    }
    engine::SkeletonAnimation* stone = m_AStone.get();
    engine::TextMesh* text = m_Text_Level.get();
    // Subscribes before playing, so that the End of the entrance clip reaches state_End.
    auto enter = [&](const std::string& name) {
        subscribe();
        Play(stone, 1, name, false);
    };
    switch (S) {
    case M_LevelState::BOSS_P:
        // The boss skeleton has to be in place before enter() runs: Initialize(true) rebuilds the
        // component, and the listener and the clip belong on the rebuilt one.
        if (stone && m_BossLevelAssetes)
            stone->skeletonData = m_BossLevelAssetes, stone->Initialize(true);
        StopName_Stone = F::Level_BOSS_P_out;
        if (text) text->color = Color_Boss_P;
        enter(F::Level_BOSS_P_in);
        break;
    case M_LevelState::BOSS_N:
        if (stone && m_BossLevelAssetes)
            stone->skeletonData = m_BossLevelAssetes, stone->Initialize(true);
        StopName_Stone = F::Level_BOSS_N_out;
        if (text) text->color = Color_Boss_N;
        enter(F::Level_BOSS_N_in);
        break;
    case M_LevelState::NORMAL_P:
        StopName_Stone = F::Level_Normal_P_out;
        if (text) text->color = Color_Normal_P;
        enter(F::Level_Normal_P_in);
        break;
    case M_LevelState::NORMAL_N:
        StopName_Stone = F::Level_Normal_N_out;
        if (text) text->color = Color_Normal_N;
        // The last level waits out of sight with no entrance clip; UnLockLevel switches the object
        // on again.
        if (n == L) gameObject().SetActive(false);
        break;
    default:
        break;
    }
    if (text) {
        text->text = std::to_string(n);
        // More digits get a smaller scale and a higher place: 7 is drawn at 0.68, 42 at 0.54 and
        // 100 at 0.42.
        const engine::Vector3 pos = n < 10    ? engine::Vector3{0, 12, 0}
                                    : n < 100 ? engine::Vector3{5, 20, 0}
                                              : engine::Vector3{5, 30, 0};
        const float k = n < 10 ? 0.68f : (n < 100 ? 0.54f : 0.42f);
        text->transform().localPosition = pos;
        text->transform().localScale = engine::Vector3{k, k, text->transform().localScale.z};
        // From() makes the fade run from zero up to the alpha the text has now, so the colour must
        // be chosen before this.
        engine::Tweens::Fade(*text, 0.0f, 0.2f).From().SetEase(engine::Ease::Linear);
    }
    // The save is read again because the block above may have changed it. Stars also stay hidden
    // on the level just before a newly opened last one, where OpenLevel can light them later,
    // unless (n + 10) % 20 is 0: level 11 with L = 12 gives 1 and hides them, level 10 with L = 11
    // gives 0 and does not.
    const auto saved = static_cast<M_LevelState>(M_GameData::getLevelState(n));
    const bool hide = saved == M_LevelState::BOSS_N || saved == M_LevelState::NORMAL_N ||
                      (M_GameData::getIsOpenNewLevel() && L == n + 1 && (n + 10) % 20 != 0);
    GameObject* starObjs[3] = {Star1.get(), Star2.get(), Star3.get()};
    engine::SkeletonAnimation* starAnims[3] = {m_AStar1.get(), m_AStar2.get(), m_AStar3.get()};
    for (int i = 0; i < 3; ++i) {
        GameObject* s = starObjs[i];
        if (!s) continue;
        if (hide) {
            s->SetActive(false);
            continue;
        }
        if (engine::Transform* still = s->transform().Find("StarImg"))
            still->gameObject().SetActive(false);
        if (stars >= i + 1)
            tryShiningStar(s, starAnims[i], isNew);
        else
            s->SetActive(false);
    }
}

void LevelInMap::tryShiningStar(GameObject* star, engine::SkeletonAnimation* anim, bool isNew) {
    if (!star) return;
    star->SetActive(true);
    if (isNew) {
        // At 120 the new star passes in front of the number, which sorts at 50; the delayed call
        // drops it to 10, behind the number.
        if (engine::MeshRenderer* r = Mesh(anim)) r->sortingOrder = 120;
        Play(anim, 1, F::Star_Shining_in_map, false);
        if (anim && anim->valid()) {
            try {
                anim->state().AddAnimation(1, F::Star_Shining_loop_map, true, 0);
            } catch (const std::exception&) {
            }
        }
        // The star may be destroyed during the delay, so the callback holds a Ref, and Mesh turns
        // an empty one into null.
        engine::Ref<engine::SkeletonAnimation> ar(anim);
        Common_Expand::delayCall(
            this,
            [ar] {
                if (engine::MeshRenderer* r = Mesh(ar.get())) r->sortingOrder = 10;
            },
            1.6f);
    } else {
        if (engine::MeshRenderer* r = Mesh(anim)) r->SetEnabled(false);
        if (engine::Transform* still = star->transform().Find("StarImg"))
            still->gameObject().SetActive(true);
    }
}

engine::Routine LevelInMap::OpenLevel() {
    // If the next level is already stored as P, there is nothing to celebrate and the routine ends
    // after one frame. It must therefore make this check before the next stone's UnLockLevel,
    // which stores that state.
    const auto next = static_cast<M_LevelState>(M_GameData::getLevelState(m_levelCount + 1));
    if (next == M_LevelState::BOSS_P || next == M_LevelState::NORMAL_P) {
        co_await engine::NextFrame{};
        co_return;
    }
    const int s = M_GameData::getLevelStar(m_levelCount);
    if (s <= 0) co_return;
    tryShiningStar(Star1.get(), m_AStar1.get(), true);
    if (s >= 2) {
        // The waits add up: the third star starts 0.4 to 0.8 seconds after the first.
        co_await engine::WaitForSeconds{engine::Random::Range(0.2f, 0.4f)};
        tryShiningStar(Star2.get(), m_AStar2.get(), true);
    }
    if (s >= 3) {
        co_await engine::WaitForSeconds{engine::Random::Range(0.2f, 0.4f)};
        tryShiningStar(Star3.get(), m_AStar3.get(), true);
    }
}

void LevelInMap::closeLevel() {
    StartCoroutine(close());
}

engine::Routine LevelInMap::close() {
    // A random delay of up to half a second lets stones closed together leave one by one.
    co_await engine::WaitForSeconds{engine::Random::Range(0.0f, 0.5f)};
    subscribe();
    Play(m_AStone.get(), 3, StopName_Stone, false);
    if (engine::TextMesh* t = m_Text_Level.get())
        engine::Tweens::Fade(*t, 0.0f, 0.15f).SetEase(engine::Ease::Linear);
    // state_End has swapped the skeleton of such a stone for the still picture, so the swap is
    // undone here or the exit clip would play unseen.
    if (StopName_Stone == F::Level_Normal_P_out) {
        if (engine::MeshRenderer* r = Mesh(m_AStone.get())) r->SetEnabled(true);
        if (GameObject* img = m_LevelImg.get()) img->SetActive(false);
    }
}

void LevelInMap::UnLockLevel() {
    // Goes by the stored state, so a second call finds P and does nothing.
    const auto saved = static_cast<M_LevelState>(M_GameData::getLevelState(m_levelCount));
    if (saved == M_LevelState::NORMAL_N) {
        gameObject().SetActive(true);
        M_GameData::setLevelState(m_levelCount, static_cast<int>(M_LevelState::NORMAL_P));
        subscribe();
        Play(m_AStone.get(), 4, F::Level_Normal_unlock, false);
        if (engine::TextMesh* t = m_Text_Level.get()) t->color = Color_Normal_P;
    } else if (saved == M_LevelState::BOSS_N) {
        M_GameData::setLevelState(m_levelCount, static_cast<int>(M_LevelState::BOSS_P));
        subscribe();
        Play(m_AStone.get(), 4, F::Level_BOSS_unlock, false);
        if (engine::TextMesh* t = m_Text_Level.get()) t->color = Color_Boss_P;
    }
}

// Tells clips apart by name, not by track. A normal stone rests as a still picture, a boss goes on
// to its loop on track 2, and the listed exit clips end with the whole object destroyed.
void LevelInMap::state_End(engine::TrackEntry& e) {
    const std::string& n = e.animationName();
    if (n == F::Level_Normal_P_in || n == F::Level_Normal_unlock) {
        if (engine::MeshRenderer* r = Mesh(m_AStone.get())) r->SetEnabled(false);
        if (GameObject* img = m_LevelImg.get()) img->SetActive(true);
    } else if (n == F::Level_BOSS_P_in || n == F::Level_BOSS_unlock) {
        Play(m_AStone.get(), 2, F::Level_BOSS_P_loop, true);
    } else if (n == F::Level_BOSS_N_in) {
        Play(m_AStone.get(), 2, F::Level_BOSS_N_loop, true);
    } else if (n == F::Level_Normal_P_out || n == F::Level_BOSS_P_out || n == F::Level_BOSS_N_out) {
        engine::Destroy(gameObject());
    }
}

void FriendsPosition::Start() {
    m_transform = &transform();
    // Starting just below the current height makes the first difference 0.1, so the spring may act
    // in the first frame.
    lastPos = transform().localPosition.y - 0.1f;
}

void FriendsPosition::Update() {
    if (isInTouch) return;
    const float y = transform().localPosition.y;
    // A strip that has just moved up fast rests a frame before it springs again.
    if (y - lastPos < 10) {
        engine::Vector3 p = transform().localPosition;
        // Moves at most 100 a frame and stops exactly at the bound. With minPos 0, a strip at -250
        // goes to -150, rests a frame because it rose by 100, then goes to -50, rests, and ends at
        // 0. Moving down gives a negative difference, so that way there is no rest.
        if (y < minPos)
            p.y = std::min(y + 100, minPos);
        else if (y > maxPos)
            p.y = std::max(y - 100, maxPos);
        transform().localPosition = p;
        m_pos = p;
    }
    lastPos = y;
}
