// The hero's college skill on the board: whether a full charge launches, the launch (burst,
// targets, the DoubleSweet bonus), the skill balls' flights and what each kind does where a
// ball lands, and the hand-back of the board to the turn machine.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "activities/ZQ_TaskManager.h"
#include "board/ItemManager.h"
#include "board/M_GamePlay.h"
#include "board/MoveEffectManager.h"
#include "board/SquareManager.h"
#include "collect/MultyExPlosionEffect.h"
#include "engine/Debug.h"
#include "engine/Ease.h"
#include "engine/Render.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "foundation/helpers/Common_Expand.h"
#include "foundation/pools/PoolMaster.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/sound/LevelSounds.h"
#include "foundation/tuning/M_Functions.h"
#include "level/LevelManager.h"
#include "level/UIHeadManager.h"
#include "match/MarchManager.h"
#include "mechanics/MacaroonManager.h"

using engine::Ref;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;
using K = M_CollegeSkillIndex;

namespace {

// Without a LevelSounds instance the call is silently dropped, so the skill code can play sounds
// without testing for one.
void Sound(const char* name) {
    if (LevelSounds* s = LevelSounds::Instance()) s->PlayAudio(name);
}
void Sound(const char* name, const char* parameter, float value) {
    if (LevelSounds* s = LevelSounds::Instance()) s->PlayAudio(name, true, parameter, value);
}

// The result can be null. Callers test it, and the flights then go on without a visible ball.
Transform* Spawn(PoolType type, Vector3 at) {
    return PoolMaster::GetInstance().SpawnItem(type, at, Vector3::zero());
}
// Accepts an empty Ref or one whose object is gone and does nothing, so a flight's ending can call
// it without checking whether the ball survived.
void Despawn(const Ref<Transform>& t) {
    if (Transform* p = t.get()) PoolMaster::GetInstance().DespawnItem(p);
}

// Measured in the board plane: z is ignored, so a difference in depth does not lengthen a flight.
float Distance(Vector3 a, Vector3 b) {
    return std::hypot(b.x - a.x, b.y - a.y);
}

// One launch: the board is handed back once.
struct Launch {
    // Raised by EndSkillTurn when it moves a board in justWait. All balls of a launch share it,
    // which is how later arrivals know that they are not the first.
    bool handedBack = false;
    // True between BeginDefaultAudioMute and EndDefaultAudioMute, so the two calls stay paired
    // however many hops land.
    bool muted = false;
};

} // namespace

// ---- the launch decision and the launch --------------------------------------------------------

bool LevelManager::TryLaunchCollegeSkill() {
    UIHeadManager* head = m_UIHeadManager.get();
    // A launch already under way is confirmed again without looking at the charge, which may have
    // changed since the launch was decided.
    if (isCollegeSkillLaunching) {
        if (head) head->StartLaunchSkill();
        isSkillStart = true;
        return true;
    }
    // The slot number is checked before it is used as an index. When the check fails, slot 0
    // merely gives the reference below something to bind to; hasSkill stops the later condition
    // before skill.Index is read.
    const bool hasSkill = m_skillCount > 0 && m_CurrentSkill >= 0 && m_CurrentSkill < 2;
    const M_CollegeSkill& skill =
        m_CollegeSkills[static_cast<std::size_t>(hasSkill ? m_CurrentSkill : 0)];
    if (hasSkill && head && head->isSkillReady() && CollegeSkillLaunches(skill.Index)) {
        // This flag makes the next call take the early branch above, so the decision holds without
        // a second test of the charge.
        isCollegeSkillLaunching = true;
        head->StartLaunchSkill();
        isSkillStart = true;
        return true;
    }
    // Acts on the change from started to not started: EndLaunchSkill runs once when launching
    // stops, not on each later call that finds nothing to launch.
    if (isSkillStart) {
        isSkillStart = false;
        if (head) head->EndLaunchSkill();
    }
    return false;
}

// Relies on m_CurrentSkill being a valid slot, since just the count is tested here. The burst is
// decoration: if its transform or component is missing, the launch still goes on.
void LevelManager::DoLaunchCollegeSkill() {
    if (m_skillCount <= 0) return;
    if (Transform* t = Spawn(PoolType::MultyExplosionEffect,
                             Vector3{m_CollegeCollectionPos.x, m_CollegeCollectionPos.y, 0}))
        if (auto* fx = t->gameObject().GetComponent<MultyExPlosionEffect>()) {
            fx->setAnimation("JN_JC", false);
            if (auto* mesh = t->gameObject().GetComponentInChildren<engine::MeshRenderer>())
                mesh->sortingOrder = 500;
        }
    const M_CollegeSkill& skill = m_CollegeSkills[static_cast<std::size_t>(m_CurrentSkill)];
    // Raises small parameters to at least 1: 0 and 1 both give 1, while 3 stays 3.
    SkillParameter = skill.PrivateParameter < 2 ? 1 : skill.PrivateParameter;
    int b = 0;
    // The bonus needs both a running DoubleSweet timer and the last level as the current map; a
    // replay of an earlier map gets none.
    if (M_GameData::GetDoubleSweetLeftTimeInSeconds() > 0 &&
        MapCount == M_GameData::getLastLevel()) {
        const int stage = M_GameData::DoubleSweetStage();
        // The step is not linear: stages 1, 2 and 3 add 1, 2 and 4 targets. At stage 3
        // Skill_1_PositiveCreate gets 4 + 4 = 8. Another stage adds 0, yet the launch is still
        // counted below.
        b = stage == 1 ? 1 : stage == 2 ? 2 : stage == 3 ? 4 : 0;
        M_GameData::DoubleSweetLaunchSkillTime(M_GameData::DoubleSweetLaunchSkillTime() + 1);
        ZQ_TaskManager::GetInstance().AddData(ZQ_TaskDataType::Collect_Skill, 1, false);
    }
    NewSkillEffect(CollegeSkillTargets(skill.Index, b));
}

// Gives the number of targets to try for, not the number that will be found. Skill_0_BlessItem
// ignores the bonus. A kind not listed gets 0, which makes NewSkillEffect throw nothing, so a new
// kind needs a case here as well as in SkillAction and ThrowSkillBall.
int LevelManager::CollegeSkillTargets(M_CollegeSkillIndex kind, int bonus) {
    switch (kind) {
    case K::Skill_0_BlessItem:
        return 3;
    case K::Skill_1_PositiveCreate:
        return bonus + 4;
    case K::Skill_3_CreateFourMarch_R:
    case K::Skill_12_CreateCrossMarch:
    case K::Skill_13_CreateFourMarch_C:
    case K::Skill_14_CreateFiveMarch:
        return bonus + 1;
    case K::Skill_15_CleanThreeBlock:
        return bonus + 3;
    default:
        return 0;
    }
}

bool LevelManager::ExchangeCollegeSkill() {
    // There are two slots, so the other one is 0 or 1. With m_skillCount 1 and slot 0 current,
    // other is 1 and the exchange is refused with nothing changed.
    const int other = m_CurrentSkill == 0 ? 1 : 0;
    if (other >= m_skillCount) return false; // no second skill
    // The head receives the incoming skill first and the outgoing one second. This has to come
    // before m_CurrentSkill is overwritten, because the outgoing skill is looked up through it.
    if (UIHeadManager* head = m_UIHeadManager.get())
        head->SetCollegeSkill(m_CollegeSkills[static_cast<std::size_t>(other)],
                              m_CollegeSkills[static_cast<std::size_t>(m_CurrentSkill)]);
    m_CurrentSkill = other;
    // The collection belongs to the skill and must change together with the slot.
    m_CollegeCollection = m_CollegeSkills[static_cast<std::size_t>(other)].Collections;
    return true;
}

// ---- the turn's end ----------------------------------------------------------------------------

// After an action (or a ball without a target): the board goes on, unless the charge is full
// again. Only the launch's first hand-back moves a waiting board; a later one never resets a
// turn that already runs (it asks the next playing frame to look for emptied cells), and on a
// settled board it starts the refill and check.
void LevelManager::EndSkillTurn(const std::shared_ptr<void>& launchToken, float wait) {
    UIHeadManager* head = m_UIHeadManager.get();
    // With the charge full again the board is left as it stands, and handedBack stays unset, so a
    // waiting board keeps waiting for the next launch.
    if (head && head->isSkillReady()) return;
    M_GamePlay* gp = m_gamePlay ? m_gamePlay.get() : M_GamePlay::Instance.get();
    if (!gp) return;
    auto* launch = static_cast<Launch*>(launchToken.get());
    // A null token fails this test and falls through to the other two branches. The state is
    // checked as well as the flag, so a board that has already left justWait is not given a new
    // wait time here.
    if (launch && !launch->handedBack && gp->m_gameState() == M_GameState::justWait) {
        launch->handedBack = true;
        gp->m_gameState(M_GameState::waitToCreateNew);
        gp->waitTime = wait;
    } else if (gp->m_gameState() == M_GameState::playing && !gp->isClick) {
        // A late ball changed a settled board (a new colour can stand in a run): the refill and
        // the check run again, as after the first arrival.
        gp->m_gameState(M_GameState::waitToCreateNew);
        gp->waitTime = 0;
    } else {
        // Reached, for example, when a second ball lands while the board is already in
        // waitToCreateNew, or while isClick is set during play. State and waitTime are left alone.
        gp->isCheckedPlaying = false; // the next playing frame looks for emptied cells
    }
}

// ---- targets and flights -----------------------------------------------------------------------

Vector3 LevelManager::SkillBallPoint() const {
    // Balls start at the follower while it exists, otherwise at the fixed collection point.
    if (const Transform* t = m_SkillBallFollower.get()) return t->position();
    return Vector3{m_CollegeCollectionPos.x, m_CollegeCollectionPos.y, 0};
}

// Cell (4, 4) lies exactly on GamePosOffset. Cell (6, 3) is two UnitScale to the right of it and
// one towards lower y.
Vector3 LevelManager::SkillTargetPosition(Vector2 cell) const {
    return Vector3{(cell.x - 4) * UnitScale + M_Functions::GamePosOffset.x,
                   (cell.y - 4) * UnitScale + M_Functions::GamePosOffset.y, 0};
}

float LevelManager::SkillFlightTime(float distance) const {
    // A speed of 12 cells per second: a distance of 6 cells takes 0.5 s. The kinds scale this
    // value to fly faster or slower.
    return distance / UnitScale / 12.0f;
}

// Picks the targets and starts the flights. Skill_1_PositiveCreate sends one ball through its
// whole list by FlyGreenHops; the other kinds throw one ball per target by ThrowSkillBall.
void LevelManager::NewSkillEffect(int count) {
    MarchManager* mm = MarchManager::Instance.get();
    M_GamePlay* gp = m_gamePlay ? m_gamePlay.get() : M_GamePlay::Instance.get();
    if (!mm || !gp || m_skillCount <= 0) return;
    const M_CollegeSkillIndex kind =
        m_CollegeSkills[static_cast<std::size_t>(m_CurrentSkill)].Index;
    // The flights' callbacks hold copies of this pointer, so the launch state lives until the last
    // of them is released. It travels as shared_ptr<void> because Launch is local to this source
    // file.
    auto launch = engine::MakePooledShared<Launch>();
    const std::shared_ptr<void> token = launch;

    // Refreshes the target list once per launch, ahead of the searches. The refresh chosen here
    // must match the Find call chosen for the same kind further down.
    switch (kind) {
    case K::Skill_0_BlessItem:
        mm->RefreshBlessTargetList();
        break;
    case K::Skill_1_PositiveCreate:
        mm->refreshNormalItemList(M_ItemColor::Color_G);
        break;
    case K::Skill_15_CleanThreeBlock:
        mm->RefreshSkillBlocksItemList();
        break;
    default:
        mm->refreshNormalItemList(M_ItemColor::Color_Null);
        break;
    }

    engine::PooledVector<Vector2> hops;
    // The hop order depends on the full set of targets, so they are collected before the ball
    // leaves. Failed searches are dropped here and accounted for in the loop below.
    if (kind == K::Skill_1_PositiveCreate) {
        engine::PooledVector<Vector2> candidates;
        for (int i = 0; i < count; ++i) {
            const Vector2 c = mm->FindANormalItem();
            if (c != M_Functions::Pos_Unavailable) candidates.push_back(c);
        }
        hops = OrderHops(SkillBallPoint(), std::move(candidates));
        if (!hops.empty()) FlyGreenHops(hops, token);
    }

    // For Skill_1_PositiveCreate this loop throws nothing; it handles the shortfall. With count 4
    // and 3 hops, i = 3 finds no target and hands the board back at once, so the three later
    // landings reach EndSkillTurn with handedBack already set, provided the board was waiting.
    for (int i = 0; i < count; ++i) {
        Vector2 target = M_Functions::Pos_Unavailable;
        switch (kind) {
        case K::Skill_15_CleanThreeBlock:
            target = mm->FindABlockItem();
            break;
        case K::Skill_0_BlessItem:
            target = mm->FindABlessTargetPos();
            break;
        case K::Skill_1_PositiveCreate:
            if (i < static_cast<int>(hops.size())) target = hops[static_cast<std::size_t>(i)];
            break;
        default:
            target = mm->FindANormalItem();
            break;
        }
        if (target == M_Functions::Pos_Unavailable) {
            // A miss still has to end its turn. If no target were found and this call were absent,
            // no landing would ever move the board out of justWait.
            EndSkillTurn(token, 0);
            continue;
        }
        if (kind != K::Skill_1_PositiveCreate) ThrowSkillBall(kind, i, target, token);
    }
}

engine::PooledVector<Vector2>
LevelManager::OrderHops(Vector3 from, engine::PooledVector<Vector2> candidates) const {
    // Greedy order: from the current point the ball goes to the farthest remaining cell, then
    // repeats from there. For a start at 0 and cells at distances 1, 5 and 3 on one line, the
    // order is 5, 1, 3. The list is taken by value because it is used up on the way.
    engine::PooledVector<Vector2> hops;
    Vector3 at = from;
    while (!candidates.empty()) {
        std::size_t far = 0;
        // Starting below zero lets a candidate at distance 0 be chosen, so the loop removes one
        // entry per pass and ends.
        float best = -1;
        for (std::size_t i = 0; i < candidates.size(); ++i) {
            const float d = Distance(at, SkillTargetPosition(candidates[i]));
            if (d > best) { // the earlier of equally far ones
                best = d;
                far = i;
            }
        }
        hops.push_back(candidates[far]);
        at = SkillTargetPosition(candidates[far]);
        candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(far));
    }
    return hops;
}

// Returns one duration per hop, at the same index as the hop, with each leg measured from the
// previous cell.
engine::PooledVector<float>
LevelManager::HopTimes(Vector3 from, const engine::PooledVector<Vector2>& hops) const {
    engine::PooledVector<float> times;
    Vector3 at = from;
    for (const Vector2& c : hops) {
        const Vector3 to = SkillTargetPosition(c);
        // The floor applies before the halving, so no hop is shorter than 0.2 s. A leg of 3 cells
        // gives 0.25, raised to 0.4, then 0.2 s; a leg of 12 cells gives 0.5 s.
        times.push_back(std::max(SkillFlightTime(Distance(at, to)), 0.4f) * 0.5f);
        at = to;
    }
    return times;
}

namespace {

// The arrival's look: a burst, a hit effect, the shake.
void Arrive(PoolType hit, Vector3 at, bool burst) {
    // The burst wins over the hit effect: with burst set, hit is ignored. With no burst and
    // PoolType::Null nothing is shown.
    if (burst) {
        if (Transform* t = Spawn(PoolType::MultyExplosionEffect, at))
            if (auto* fx = t->gameObject().GetComponent<MultyExPlosionEffect>())
                fx->setAnimation("BG", false);
    } else if (hit != PoolType::Null) {
        Spawn(hit, at);
    }
}

} // namespace

// Applies the effect of one landed ball. The handled kinds all finish with EndSkillTurn, either
// here or inside their own method, so callers must not call it again. item matters just to
// Skill_15_CleanThreeBlock.
void LevelManager::SkillAction(M_CollegeSkillIndex kind, Vector2 cell, Ref<engine::GameObject> item,
                               const std::shared_ptr<void>& token) {
    MoveEffectManager* mem = MoveEffectManager::Instance.get();
    switch (kind) {
    case K::Skill_0_BlessItem:
        if (mem) mem->Bless(cell);
        EndSkillTurn(token, 0);
        break;
    case K::Skill_1_PositiveCreate:
        if (mem) mem->ChangeItem(cell, M_ItemColor::Color_G);
        // The 0.3 becomes the board's waitTime if this is the hand-back that moves it, holding the
        // refill back after the colour change.
        EndSkillTurn(token, 0.3f);
        break;
    case K::Skill_3_CreateFourMarch_R:
        CollegeSkill_Create4March(cell, M_ItemType::FourMarch_Row, token);
        break;
    case K::Skill_12_CreateCrossMarch:
        CollegeSkill_CreateCrossMarch(cell, token);
        break;
    case K::Skill_13_CreateFourMarch_C:
        CollegeSkill_Create4March(cell, M_ItemType::FourMarch_Column, token);
        break;
    case K::Skill_14_CreateFiveMarch:
        CollegeSkill_CreateFiveMarch(cell, token);
        break;
    case K::Skill_15_CleanThreeBlock:
        CollegeSkill_CleanThreeBlock(cell, item, token);
        break;
    default:
        break;
    }
}

void LevelManager::ThrowSkillBall(M_CollegeSkillIndex kind, int i, Vector2 cell,
                                  const std::shared_ptr<void>& token) {
    M_GamePlay* gp = m_gamePlay ? m_gamePlay.get() : M_GamePlay::Instance.get();
    const Vector3 from = SkillBallPoint();
    const Vector3 to = SkillTargetPosition(cell);
    const float d = Distance(from, to);
    Ref<LevelManager> self(this);
    Ref<engine::GameObject> item;
    // Remembers the object standing in the cell at the throw, since the board may change during
    // the flight. The cell indexes ItemPool directly and so must lie on the board.
    if (gp && kind == K::Skill_15_CleanThreeBlock)
        item = gp->ItemPool[static_cast<std::size_t>(cells::Round(cell.x))]
                           [static_cast<std::size_t>(cells::Round(cell.y))];

    // Shared ending of the flights. It takes an empty ball too, and then uses the cell's centre
    // for the effects. The ball's position is read before Despawn returns it to the pool.
    auto land = [self, kind, cell, item, token](Ref<Transform> ball, PoolType hit, bool burst,
                                                bool shake) {
        LevelManager* lm = self.get();
        // If the level manager is gone by the time of the landing, nothing is applied.
        if (!lm) return;
        lm->SkillAction(kind, cell, item, token);
        const Vector3 at = ball ? ball->position() : lm->SkillTargetPosition(cell);
        Arrive(hit, at, burst);
        Despawn(ball);
        if (shake) M_Functions::ShakeCamera(0);
    };

    switch (kind) {
    case K::Skill_0_BlessItem:
    case K::Skill_12_CreateCrossMarch:
    case K::Skill_13_CreateFourMarch_C: {
        const bool blue = kind == K::Skill_13_CreateFourMarch_C;
        const PoolType type = kind == K::Skill_0_BlessItem ? PoolType::SkillBall_G
                              : blue                       ? PoolType::SkillBall_B
                                                           : PoolType::SkillBall_R;
        if (kind == K::Skill_12_CreateCrossMarch) Sound("skill_king_throwBall");
        Transform* ball = Spawn(type, from);
        // No ball from the pool means an immediate landing without effects: the skill still works
        // and the board still gets its hand-back.
        if (!ball) {
            land({}, PoolType::Null, false, false);
            return;
        }
        // A pooled transform can still carry tweens from its previous use, and these would compete
        // with the new flight.
        engine::Tweens::Kill(*ball);
        if (blue) ball->localScale = Vector3{1.5f, 1.5f, 1.5f};
        // The blue ball needs 0.6 of the usual time: 12 cells take 0.6 s instead of 1 s. Scale and
        // move share t and so finish together.
        const float t = SkillFlightTime(d) * (blue ? 0.6f : 1.0f);
        Ref<Transform> ref(ball);
        engine::Tweens::Scale(*ball, 0.65f, t).SetEase(engine::Ease::OutCubic);
        engine::Tweens::Move(*ball, to, t)
            .SetEase(engine::Ease::OutCubic)
            .OnComplete([land, ref, blue] {
                land(ref, blue ? PoolType::FX_bangqiu_hit : PoolType::Null, !blue, true);
            });
        break;
    }
    case K::Skill_3_CreateFourMarch_R: {
        Sound("skill_butterfly_fly");
        Transform* ball = Spawn(PoolType::SkillBall_Y, from);
        if (!ball) {
            land({}, PoolType::Null, false, false);
            return;
        }
        engine::Tweens::Kill(*ball);
        Ref<Transform> ref(ball);
        // A cubic Bezier through the two fixed control points, in 1 s.
        const Vector3 p1{1790, 112, 0}, p2{-897, -550, 0};
        // The weights sum to 1 at each u: u = 0 gives from, u = 1 gives to, and u = 0.5 gives 1/8,
        // 3/8, 3/8 and 1/8 of the four points. The duration does not depend on the distance.
        engine::Tweens::Float(0, 1, 1.0f,
                              [ref, from, p1, p2, to](float u) {
                                  if (Transform* b = ref.get()) {
                                      const float v = 1 - u;
                                      b->SetPosition(from * (v * v * v) + p1 * (3 * v * v * u) +
                                                     p2 * (3 * v * u * u) + to * (u * u * u));
                                  }
                              })
            .SetLink(*ball)
            .OnComplete([land, ref] { land(ref, PoolType::FX_hudie_hit, false, true); });
        // Growing for 0.2 s and shrinking for 0.8 s fills the 1 s of the curve, so the ball
        // reaches its final size as it lands.
        engine::Tweens::Scale(*ball, 3.0f, 0.2f).SetEase(engine::Ease::InCubic).OnComplete([ref] {
            if (Transform* b = ref.get())
                engine::Tweens::Scale(*b, 1.1f, 0.8f).SetEase(engine::Ease::InOutCubic);
        });
        break;
    }
    case K::Skill_14_CreateFiveMarch: {
        Sound("skill_magicHat");
        Ref<Transform> start(Spawn(PoolType::FX_caihong_start, from));
        const float t = SkillFlightTime(d) * 0.5f;
        // Runs on timers instead of a tween's completion: the flying effect starts after 0.05 s
        // and the action follows 0.8 s later, whatever t is. At 12 cells t is 0.5 s, so the effect
        // has arrived before the hit appears.
        Common_Expand::delayCall(
            this,
            [self, from, to, t, start, land, cell] {
                LevelManager* lm = self.get();
                if (!lm) return;
                Ref<Transform> fly(Spawn(PoolType::FX_caihong_fly, from));
                if (Transform* f = fly.get())
                    engine::Tweens::Move(*f, to, t).SetEase(engine::Ease::OutCubic);
                Common_Expand::delayCall(
                    lm,
                    [self, to, start, fly, land] {
                        // This kind shows its own hit effect, so land is called without a ball, a
                        // burst or a shake. The hit effect is kept in a Ref for removal one second
                        // later.
                        Ref<Transform> hitFx(Spawn(PoolType::FX_caihong_hit, to));
                        Despawn(fly);
                        Despawn(start);
                        if (LevelManager* l = self.get())
                            Common_Expand::delayCall(
                                l, [hitFx] { Despawn(hitFx); }, 1.0f);
                        land({}, PoolType::Null, false, false); // the action alone
                    },
                    0.8f);
                (void)cell;
            },
            0.05f);
        break;
    }
    case K::Skill_15_CleanThreeBlock: {
        // The index picks the look and the side of the detour. Indices 0 and 3 share one ball, 1
        // and 4 another, and the rest, such as 2, 5 and 6, the third.
        const PoolType type = (i == 0 || i == 3)   ? PoolType::SkillBall_V
                              : (i == 1 || i == 4) ? PoolType::SkillBall_V_1
                                                   : PoolType::SkillBall_V_2;
        const float o = (i == 0 || i == 3) ? 80.0f : (i == 1 || i == 4) ? 650.0f : -250.0f;
        Transform* ball = Spawn(type, from);
        Sound("skill_bubble", "bubble", 0);
        if (!ball) {
            land({}, PoolType::Null, false, false);
            return;
        }
        ball->localScale = Vector3{0.3f, 0.3f, 0.3f};
        // The flight goes through a scattered middle point so that balls thrown together spread
        // out. Before the random part, x shifts by -420, +150 or -750 for the three groups.
        const Vector3 m{from.x - 500 + o + static_cast<float>(M_Functions::RandomInt(100)),
                        from.y + static_cast<float>(M_Functions::RandomInt(300)), from.z};
        // The first leg takes 1.5 times the normal flight time and the second the normal one. The
        // scale tweens use the same t1 and t2, so growing and shrinking stay in step with the
        // legs.
        const float t1 = SkillFlightTime(Distance(from, m)) * 1.5f;
        const float t2 = SkillFlightTime(Distance(m, to));
        Ref<Transform> ref(ball);
        engine::Tweens::Kill(*ball);
        engine::Tweens::Scale(*ball, 1.4f, t1)
            .SetEase(engine::Ease::OutCubic)
            .OnComplete([ref, t2] {
                if (Transform* b = ref.get())
                    engine::Tweens::Scale(*b, 0.7f, t2).SetEase(engine::Ease::InCubic);
            });
        engine::Tweens::Move(*ball, m, t1)
            .SetEase(engine::Ease::OutCubic)
            .OnComplete([ref, to, t2, land] {
                Transform* b = ref.get();
                // If the ball vanished on the first leg, the action runs at once and the second
                // leg is skipped.
                if (!b) {
                    land({}, PoolType::Null, false, false);
                    return;
                }
                engine::Tweens::Move(*b, to, t2)
                    .SetEase(engine::Ease::InCubic)
                    .OnComplete([ref, land] {
                        land(ref, PoolType::FX_qipao_hit, false, true);
                        Sound("skill_bubble", "bubble", 1);
                    });
            });
        break;
    }
    default:
        break;
    }
}

void LevelManager::FlyGreenHops(const engine::PooledVector<Vector2>& hops,
                                const std::shared_ptr<void>& token) {
    // Peak and closing scale for each hop, getting smaller as the ball goes on. The eight entries
    // cover the largest launch, 4 targets plus a bonus of 4.
    static constexpr float kFirst[8] = {3.2f, 2.2f, 1.6f, 1.3f, 1.3f, 1.2f, 1.1f, 1.0f};
    static constexpr float kSecond[8] = {1.3f, 1.1f, 0.7f, 0.3f, 0.3f, 0.2f, 0.1f, 0.1f};
    const Vector3 from = SkillBallPoint();
    Transform* ball = Spawn(PoolType::SkillBall_G, from);
    // Computed even without a ball, so the colour changes keep their staggered timing when nothing
    // is visible.
    const engine::PooledVector<float> times = HopTimes(from, hops);
    Ref<Transform> ref(ball);
    if (ball) {
        engine::Tweens::Kill(*ball);
        ball->localScale = Vector3{0.85f, 0.85f, 0.85f};
    }
    Ref<LevelManager> self(this);
    // The raw pointer stays valid because the callbacks that use it also capture token, which owns
    // the object.
    auto* launch = static_cast<Launch*>(token.get());
    float start = 0;
    for (std::size_t i = 0; i < hops.size(); ++i) {
        const float t = times[i];
        const Vector2 cell = hops[i];
        // Hops past the eighth would reuse the last scale entry instead of reading beyond the
        // tables.
        const std::size_t k = std::min<std::size_t>(i, 7);
        // The hops are all scheduled now, each delayed by the sum of the earlier durations. Times
        // of 0.25, 0.2 and 0.2 start at 0, 0.25 and 0.45, and the closing step at 0.65.
        Common_Expand::delayCall(
            this,
            [self, ref, cell, t, k, token, launch] {
                LevelManager* lm = self.get();
                Transform* b = ref.get();
                if (!lm) return;
                // A lost ball does not cost the player its targets: the action runs at the moment
                // the hop would have begun.
                if (!b) {
                    lm->SkillAction(K::Skill_1_PositiveCreate, cell, {}, token);
                    return;
                }
                // Two thirds of the hop swell the ball and one third shrinks it. For t = 0.3 that
                // is 0.2 s up and 0.1 s down, ending with the move.
                engine::Tweens::Scale(*b, kFirst[k], t * 2 / 3)
                    .SetEase(engine::Ease::OutSine)
                    .OnComplete([ref, k, t] {
                        if (Transform* bb = ref.get())
                            engine::Tweens::Scale(*bb, kSecond[k], t / 3)
                                .SetEase(engine::Ease::InSine);
                    });
                engine::Tweens::Move(*b, lm->SkillTargetPosition(cell), t)
                    .SetEase(engine::Ease::InSine)
                    .OnComplete([self, ref, cell, token, launch] {
                        LevelManager* l = self.get();
                        if (!l) return;
                        l->SkillAction(K::Skill_1_PositiveCreate, cell, {}, token);
                        if (Transform* bb = ref.get())
                            Spawn(PoolType::FX_piqiu_hit, bb->position());
                        // The clearing's "combo" is quiet while the green ball hops.
                        if (!launch->muted)
                            if (MoveEffectManager* mem = MoveEffectManager::Instance.get()) {
                                mem->BeginDefaultAudioMute();
                                launch->muted = true;
                            }
                        Sound("skill_ball_hit");
                        M_Functions::ShakeCamera(0);
                    });
            },
            start);
        start += t;
    }
    // Scheduled at the sum of the hop times, to close the flight: the ball swells for 0.5 s, then
    // is despawned and the mute lifted. Without a ball the same ending runs immediately.
    Common_Expand::delayCall(
        this,
        [ref, token, launch] {
            Transform* b = ref.get();
            auto end = [ref, token, launch] {
                Despawn(ref);
                if (launch->muted)
                    if (MoveEffectManager* mem = MoveEffectManager::Instance.get())
                        mem->EndDefaultAudioMute();
                launch->muted = false;
            };
            if (!b) {
                end();
                return;
            }
            engine::Tweens::Scale(*b, 1.5f, 0.5f).SetEase(engine::Ease::OutCubic).OnComplete(end);
        },
        start);
}

// ---- the kinds' actions ------------------------------------------------------------------------

void LevelManager::CollegeSkill_Create4March(Vector2 cell, M_ItemType itemType,
                                             const std::shared_ptr<void>& token) {
    M_GamePlay* gp = m_gamePlay ? m_gamePlay.get() : M_GamePlay::Instance.get();
    // Changes the item in place, unlike the cross and five kinds, which build a new object. A
    // missing item, or one of the two excluded types, is left alone but still reaches
    // EndSkillTurn.
    ItemManager* im = gp ? gp->ItemAt(cells::Round(cell.x), cells::Round(cell.y)) : nullptr;
    if (!im) {
        engine::Debug::LogError("目标元件为空");
    } else if (im->ItemType == M_ItemType::CocoField || im->ItemType == M_ItemType::YellowFlower) {
        engine::Debug::Log("college skill: " + EnumName(im->ItemType) + " stays as it is");
    } else {
        Sound("MultyItemCreate", "multyitemcreate", 0);
        im->SetItemType(itemType);
        // Slot 0 holds the row sprite and slot 1 the column sprite. If the list is too short, the
        // type changes and the old sprite stays.
        const std::size_t sprite = itemType == M_ItemType::FourMarch_Row ? 0 : 1;
        if (im->m_newSprChange.size() > sprite && im->m_spriteRenderer)
            im->m_spriteRenderer->sprite = im->m_newSprChange[sprite];
        im->TryCleanPower();
        im->isIcing = false;
        if (MoveEffectManager* mem = MoveEffectManager::Instance.get())
            mem->entrance(&im->gameObject(), cell, 0, false);
    }
    EndSkillTurn(token, 0.02f);
}

void LevelManager::CollegeSkill_CreateCrossMarch(Vector2 cell, const std::shared_ptr<void>& token) {
    M_GamePlay* gp = m_gamePlay ? m_gamePlay.get() : M_GamePlay::Instance.get();
    const int x = cells::Round(cell.x), y = cells::Round(cell.y);
    ItemManager* im = gp ? gp->ItemAt(x, y) : nullptr;
    if (im) {
        engine::GameObject* old = &im->gameObject();
        // The replacement takes the old item's colour, so an empty cell yields nothing. The old
        // object is destroyed just when creation succeeds; otherwise the cell keeps its item.
        if (engine::GameObject* made = gp->CreateCrossItem(cell, im->m_Color)) {
            engine::Destroy(old);
            if (MoveEffectManager* mem = MoveEffectManager::Instance.get())
                mem->entrance(made, cell, 0, false);
        }
    }
    EndSkillTurn(token, 0);
}

void LevelManager::CollegeSkill_CreateFiveMarch(Vector2 cell, const std::shared_ptr<void>& token) {
    M_GamePlay* gp = m_gamePlay ? m_gamePlay.get() : M_GamePlay::Instance.get();
    if (gp) {
        const int x = cells::Round(cell.x), y = cells::Round(cell.y);
        // Read before CreateFiveItem, so the object destroyed below is the earlier occupant even
        // if creation changes the pool entry. No colour is needed, so an empty cell can also
        // receive the new item.
        engine::GameObject* old = cells::InBounds(x, y) ? gp->ItemPool[x][y].get() : nullptr;
        if (engine::GameObject* made = gp->CreateFiveItem(cell)) {
            if (old) engine::Destroy(old);
            if (MoveEffectManager* mem = MoveEffectManager::Instance.get())
                mem->entrance(made, cell, 0, false);
        }
    }
    EndSkillTurn(token, 0.02f);
}

void LevelManager::CollegeSkill_CleanThreeBlock(Vector2 cell, Ref<engine::GameObject> item,
                                                const std::shared_ptr<void>& token) {
    M_GamePlay* gp = m_gamePlay ? m_gamePlay.get() : M_GamePlay::Instance.get();
    MoveEffectManager* mem = MoveEffectManager::Instance.get();
    const int x = cells::Round(cell.x), y = cells::Round(cell.y);
    // Even when nothing can be cleaned the turn has to end, hence the call before the early
    // return.
    if (!gp || !mem || !cells::InBounds(x, y)) {
        EndSkillTurn(token, 0.02f);
        return;
    }
    SquareManager* sq = gp->SquareAt(x, y);
    engine::GameObject* go = item.get();
    // item is the object noted at the throw. If it has been cleared in the meantime, im is null
    // and the square's own state decides what happens.
    ItemManager* im = go && go->alive() ? go->GetComponent<ItemManager>() : nullptr;
    // Items of a type other than Normal go through the block cleaning, with a new HandledCells set
    // for this one ball.
    if (im && im->ItemType != M_ItemType::Normal) {
        mem->TryCleanOneBlock(cell, im->m_Color, std::make_shared<cells::HandledCells>(), cell,
                              false);
    } else if (im) {
        // Both flags are taken before the square is touched, so the second test still acts on what
        // the ball found even if checkSquare has changed the state. Lock1 gets the removal and
        // check on both sides of the Destroy, a cookie only after it.
        const bool lock = sq && sq->SquareState_Top == M_SquareState::Lock1;
        const bool cookie = sq && (sq->SquareState_Down == M_SquareState::Cookie1 ||
                                   sq->SquareState_Down == M_SquareState::Cookie2);
        if (lock) {
            mem->removeItem(go, cell, 1, false, false, false);
            mem->checkSquare(cell, false);
        }
        if (engine::GameObject* now = gp->ItemPool[x][y].get()) engine::Destroy(now);
        if (lock || cookie) {
            mem->removeItem(go, cell, 1, false, false, false);
            mem->checkSquare(cell, false);
        }
        // Empties the cell's entry, so the board no longer refers to the destroyed item when the
        // refill looks at it.
        gp->ItemPool[x][y] = {};
    } else if (sq && sq->SquareState == M_SquareState::Macaroon) {
        // The plate whose block has this cell as its upper right loses one cake.
        const auto plates = gp->m_Macaroons; // a copy: the last cake takes the plate away
        for (const auto& plate : plates)
            if (plate && plate->m_Manager && plate->Macaroon_PosX + 1 == x &&
                plate->Macaroon_PosY + 1 == y)
                gp->CleanMacaroonOnce(plate, cell);
    } else if (sq && sq->SquareState == M_SquareState::TataGum) {
        gp->CleanTataGum(cell);
    }
    // The branches meet here, including the case where neither item nor square matched, so a ball
    // that changed nothing still ends its turn.
    EndSkillTurn(token, 0.02f);
}
