/*
 * Runs a key bear from its place under the floors to its goal slot. setKeyPosition works out the
 * covered cells, and CheckFree tests them against the board until none is frozen. CollectKey then
 * starts the jump, whose end reaches OnComplete and leads to flyKey, which counts the goal and
 * destroys the bear. SetBoard has to come before CheckFree, since without a board the cells count
 * as free. From collection to destruction the bear is listed in the board's flyItems.
 */
#include "mechanics/GoldKeyManager.h"

#include <algorithm>
#include <cmath>

#include "activities/ZQ_TaskManager.h"
#include "board/M_GamePlay.h"
#include "board/SquareManager.h"
#include "rules/Collections.h"
#include "engine/Random.h"
#include "engine/Render.h"
#include "engine/Tween.h"
#include "foundation/sound/LevelSounds.h"
#include "foundation/tuning/M_Functions.h"
#include "rules/LevelRules.h"

namespace {

bool IsKeyGoal(Collections c) {
    return c == Collections::Key_B || c == Collections::Key_S;
}

void Play(const std::string& name) {
    if (LevelSounds* s = LevelSounds::Instance()) s->PlayAudio(name);
}

} // namespace

void GoldKeyManager::Awake() {
    Cache();
}

void GoldKeyManager::SetBoard(M_GamePlay* board) {
    m_gamePlay = board;
    // A null board clears the reference but leaves the last cell size in place.
    if (board) UnitScale = board->UnitScale;
}

void GoldKeyManager::Cache() {
    // Cache runs from Awake and again from setKeyPosition, so the rules are fetched anew each
    // time, while the bear is searched for only as long as it has not been found.
    m_levelManager = LevelRules::Instance;
    if (!m_BearAnimation)
        if (engine::Transform* bear = transform().Find("Bear"))
            m_BearAnimation = engine::Ref<engine::SkeletonAnimation>(
                bear->gameObject().GetComponent<engine::SkeletonAnimation>());
}

void GoldKeyManager::OnDestroy() {
    M_GamePlay* gp = m_gamePlay.get();
    if (!gp) return;
    // This is set whenever a bear with a board goes away, whether it was collected or not.
    gp->gameoverWaitTime = 0.5f;
    engine::GameObject* self = &gameObject();
    auto& fly = gp->flyItems;
    fly.erase(
        std::remove_if(fly.begin(), fly.end(), [self](const auto& r) { return r.get() == self; }),
        fly.end());
}

void GoldKeyManager::setKeyPosition(bool m_isSmall, engine::Vector2 m_pos) {
    Cache();
    m_Pos = m_pos;
    isSmall = m_isSmall;
    // Only a small bear changes the prefix; a big one relies on the default "D_".
    if (isSmall) Anim_Head = "X_";
    if (engine::SkeletonAnimation* ani = m_BearAnimation.get(); ani && ani->valid()) {
        ani->Initialize();
        ani->state().SetAnimation(0, Anim_Head + "XH", true);
        // setKeyPosition may run more than once. A second listener would call OnComplete twice per
        // jump and so start two flights.
        if (!subscribed_) {
            subscribed_ = true;
            engine::Ref<GoldKeyManager> self(this);
            ani->state().Complete.AddListener([self](engine::TrackEntry& e) {
                if (GoldKeyManager* k = self.get()) k->OnComplete(e);
            });
        }
    }
    const float rz = transform().localEulerAngles.z;
    // The remainder folds half turns together: 0, 180 and 359.5 degrees count as upright, 90 does
    // not.
    const bool upright = std::fabs(std::remainder(rz, 180.0f)) < 1.0f;
    m_checkPositions.clear();
    auto add = [&](float dx, float dy) {
        m_checkPositions.push_back({m_pos.x + dx, m_pos.y + dy});
    };
    // A big upright bear covers two columns and three rows: centre (2.5, 4) gives x 2 and 3 with y
    // 3, 4 and 5. A small one covers two cells along its length, so its centre lies halfway
    // between them.
    if (upright && !isSmall) {
        for (int i = -1; i <= 1; ++i) {
            add(0.5f, static_cast<float>(i));
            add(-0.5f, static_cast<float>(i));
        }
    } else if (upright) {
        add(0.0f, 0.5f);
        add(0.0f, -0.5f);
    } else if (!isSmall) {
        for (int i = -1; i <= 1; ++i) {
            add(static_cast<float>(i), 0.5f);
            add(static_cast<float>(i), -0.5f);
        }
    } else {
        add(0.5f, 0.0f);
        add(-0.5f, 0.0f);
    }
}

bool GoldKeyManager::CheckFree() {
    if (isCollected) return false;
    M_GamePlay* gp = m_gamePlay.get();
    bool anyFree = false, anyFrozen = false;
    for (const engine::Vector2& c : m_checkPositions) {
        const SquareManager* sq = gp ? gp->SquareAt(static_cast<int>(std::lround(c.x)),
                                                    static_cast<int>(std::lround(c.y)))
                                     : nullptr;
        // A cell with no square counts as free, so holes in the board never hold the bear back.
        if (sq && sq->isFrozen)
            anyFrozen = true;
        else
            anyFree = true;
    }
    if (anyFree)
        if (LevelRules* lm = m_levelManager.get()) {
            auto& hidden = lm->m_KeyPoses;
            auto& visible = lm->m_KeyVisablePoses;
            auto it = std::find(hidden.begin(), hidden.end(), m_Pos);
            // The position is looked up by equality, so m_Pos must match the entry in the hidden
            // list. The check of the visible list keeps it from being added twice.
            if (it != hidden.end() &&
                std::find(visible.begin(), visible.end(), m_Pos) == visible.end()) {
                hidden.erase(it);
                visible.push_back(m_Pos);
            }
        }
    if (anyFrozen) return false;
    // Set before CollectKey so that later checks return false at the top and the bear is collected
    // once.
    isCollected = true;
    CollectKey();
    Play(M_Functions::M_AudioName::SpecialItemDrop_Start);
    return true;
}

void GoldKeyManager::CollectKey() {
    if (M_GamePlay* gp = m_gamePlay.get()) {
        engine::GameObject* self = &gameObject();
        const bool listed = std::any_of(gp->flyItems.begin(), gp->flyItems.end(),
                                        [self](const auto& r) { return r.get() == self; });
        // The list entry is taken out again in OnDestroy; the check before it keeps the bear from
        // being listed twice.
        if (!listed) gp->flyItems.emplace_back(self);
    }
    index0 = 1;
    if (LevelRules* lm = m_levelManager.get()) {
        m_TargetPos = lm->m_CollectionPos1;
        // m_Collections counts from 0 and index0 from 1, so a key goal at index 1 gives slot 2.
        // Slot 1 is the fallback when neither of the other two is a key goal.
        if (IsKeyGoal(lm->m_Collections[1])) {
            index0 = 2;
            m_TargetPos = lm->m_CollectionPos2;
        } else if (IsKeyGoal(lm->m_Collections[2])) {
            index0 = 3;
            m_TargetPos = lm->m_CollectionPos3;
        }
    }
    engine::SkeletonAnimation* ani = m_BearAnimation.get();
    if (!ani || !ani->valid()) {
        flyKey(); // no jump to wait for
        return;
    }
    if (auto* mr = ani->gameObject().GetComponent<engine::MeshRenderer>()) mr->sortingOrder = 260;
    // Played without looping, so that its completion can hand over to OnComplete. The random speed
    // keeps several bears from jumping in step.
    ani->state().SetAnimation(0, Anim_Head + "RC", false).timeScale =
        engine::Random::Range(0.85f, 1.15f);
    // One factor scales both tweens: the move takes 0.4 to 0.6 s, the turn 0.56 to 0.84 s.
    const float r = engine::Random::Range(0.8f, 1.2f);
    const float a = static_cast<float>(engine::Random::Range(-100, 100));
    const float b = static_cast<float>(engine::Random::Range(-100, 100));
    engine::Tweens::Move(transform(), {a, b, 0.0f}, r * 0.5f)
        .SetEase(engine::Ease::OutCubic)
        .SetLink(gameObject());
    const float c = static_cast<float>(engine::Random::Range(-10, 10));
    engine::Tweens::Rotate(transform(), {0.0f, 0.0f, c}, r * 0.7f)
        .SetEase(engine::Ease::OutSine)
        .SetLink(gameObject());
}

void GoldKeyManager::OnComplete(engine::TrackEntry& e) {
    const std::string& name = e.animationName();
    // The listener stays on for the bear's whole life. Without the name test, the end of another
    // animation such as "FEI" would start a second flight.
    if (name != "D_RC" && name != "X_RC") return;
    if (engine::SkeletonAnimation* ani = m_BearAnimation.get())
        ani->state().SetAnimation(0, Anim_Head + "FEI", true);
    flyKey();
}

void GoldKeyManager::flyKey() {
    ZQ_TaskManager::GetInstance().AddData(ZQ_TaskDataType::Collect_Item_Key, 1);
    const engine::Vector3 start = transform().position();
    const engine::Vector3 end{m_TargetPos.x, m_TargetPos.y, 0.0f};
    // The middle point lies four fifths of the way along the straight line: from x = 0 to x = 500
    // it is at 400. The path is therefore straight, and the curve only sets the pace.
    const engine::Vector3 mid = start * 0.2f + end * 0.8f;
    engine::Ref<GoldKeyManager> self(this);
    engine::Tweens::Path(transform(), {start, mid, end}, 1.0f, engine::PathType::Linear,
                         engine::PathMode::Full3D, 10)
        .SetEase(m_Curve_Move)
        .SetLink(gameObject())
        .OnComplete([self] {
            GoldKeyManager* k = self.get();
            if (!k) return;
            // The goal is counted while the bear is still in flyItems; its entry goes only with
            // the destruction below.
            M_GamePlay::CountGoal(k->m_levelManager.get(), k->index0, 1);
            Play(M_Functions::M_AudioName::SpecialItemDrop_End);
            engine::Destroy(k->gameObject());
        });
    // Shrinking and turning upright take 1 s like the path, so all three end together.
    engine::Tweens::Scale(transform(), 0.4f, 1.0f).SetEase(m_Curve_Scale).SetLink(gameObject());
    engine::Tweens::Rotate(transform(), {0.0f, 0.0f, 0.0f}, 1.0f)
        .SetEase(engine::Ease::InBack)
        .SetLink(gameObject());
}
