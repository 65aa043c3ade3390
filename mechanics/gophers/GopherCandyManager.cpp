/*
 * Drives one gopher hole: its state, the animation and item type that go with that state, and the
 * flight of a collected gopher. SetApearGopher raises or sinks the gopher,
 * ChangeGopherStateAnimation moves it towards running as the shared count grows, and
 * CollectGopher_Animation sends a copy flying and then empties the hole. The board square above
 * the hole decides whether collecting and the cycle may touch it, through IsCanChangeState.
 * Effects come from the pool and go back to it after a delay, while the flying copy is destroyed
 * when it lands.
 */
#include "mechanics/gophers/GopherCandyManager.h"

#include <algorithm>
#include <string>

#include "board/ItemManager.h"
#include "board/M_GamePlay.h"
#include "board/SquareManager.h"
#include "engine/Debug.h"
#include "engine/Particles.h"
#include "engine/Random.h"
#include "engine/Render.h"
#include "engine/Tween.h"
#include "foundation/pools/PoolMaster.h"
#include "foundation/sound/LevelSounds.h"
#include "foundation/tuning/M_Functions.h"

using engine::Ref;
using engine::Vector3;
using State = GopherCandyManager::m_GopherState;

namespace {

void Sound(const std::string& name) {
    if (LevelSounds* s = LevelSounds::Instance()) s->PlayAudio(name);
}

// Accepts null, so a spawn's result can be passed straight in. The ref is looked up again when the
// delay ends, and an effect that is gone by then is skipped.
void DespawnLater(engine::Transform* fx, float delay) {
    if (!fx) return;
    Ref<engine::Transform> ref(fx);
    engine::Tweens::DelayedCall(delay, [ref] {
        if (engine::Transform* f = ref.get()) PoolMaster::GetInstance().DespawnItem(f);
    });
}

} // namespace

// Limits the task's need by the maximum, then raises the result to the number already up. A need
// of 0 means no limit from the task: with a maximum of 4 it gives 4. A need of 2 with 3 gophers up
// gives 3.
int GopherCandyManager::GetNeedGopherQantity(int TaskNeed, int ApearGopher,
                                             int MaximumGopherQantity) {
    const int t =
        TaskNeed != 0 && TaskNeed < MaximumGopherQantity ? TaskNeed : MaximumGopherQantity;
    return std::max(t, ApearGopher);
}

engine::Vector2Int GopherCandyManager::Cell() const {
    if (const auto* im = gameObject().GetComponent<ItemManager>()) return {im->X, im->Y};
    // Without an item the cell is worked out from the position, with cells 160 units apart and
    // cell 4 at the origin: x = -320 gives -2 + 4 = 2. Rounding absorbs small offsets from the
    // cell's centre.
    const Vector3 p = transform().localPosition;
    return {static_cast<int>(std::lround(p.x / 160.0f + 4)),
            static_cast<int>(std::lround(p.y / 160.0f + 4))};
}

void GopherCandyManager::Play(const char* animation, bool loop) {
    engine::SkeletonAnimation* a = GopherAnim.get();
    if (a && a->valid()) a->state().SetAnimation(0, animation, loop);
}

void GopherCandyManager::SetItemType(int type) {
    if (auto* im = gameObject().GetComponent<ItemManager>())
        im->ItemType = static_cast<M_ItemType>(type);
}

bool GopherCandyManager::IsCanChangeState() {
    const engine::Vector2Int c = Cell();
    if (engine::Debug::enabled())
        engine::Debug::Log("IsCanChangeState   " + std::to_string(c.x) + "  " +
                           std::to_string(c.y));
    const M_GamePlay* gp = m_gamePlay.get();
    const SquareManager* sq = gp ? gp->SquareAt(c.x, c.y) : nullptr;
    if (!sq) return false;
    const int top = static_cast<int>(sq->SquareState_Top);
    // Any other top state counts as a cover: the gopher under it can be neither collected nor
    // moved on by the cycle, and keeps its state until the cover is gone.
    return top == 1 || top == 210 || top == 211;
}

bool GopherCandyManager::IsCollect(M_ItemColor CollectColor) {
    return IsCanChangeState() && GopherState != State::GopherState_NoGopher &&
           (Color == M_ItemColor::Color_Null || CollectColor == Color);
}

// Acts only on a real change, so a refresh may call it for holes that are already as wanted. A
// gopher that is ready to run counts as up: passing true leaves it in that state. This method does
// not test the square; callers that care ask IsCanChangeState first.
void GopherCandyManager::SetApearGopher(bool IsApear) {
    if (GopherState == State::GopherState_NoGopher && IsApear) {
        engine::Debug::Log("播放出现动画");
        if (engine::SkeletonAnimation* a = GopherAnim.get(); a && a->valid()) {
            // The entrance plays once and the looping idle is queued behind it on the same track;
            // setting the idle directly would cut the entrance off.
            a->state().SetAnimation(0, "RC", false);
            a->state().AddAnimation(0, "XH2", true, 0);
        }
        GopherState = State::GopherState_Apear;
        SetItemType(211);
    } else if (GopherState != State::GopherState_NoGopher && !IsApear) {
        engine::Debug::Log("播放消失动画");
        Play("TC", false);
        GopherState = State::GopherState_NoGopher;
        SetItemType(210);
    }
}

// With ChangeStateCount 2 and RefreshCount 3, counts 0 and 1 change nothing, 2 turns an appeared
// gopher into one ready to run, and 3 sinks it and returns true. At the refresh count the result
// is true even for an empty or covered hole, since it speaks for the whole level and not for this
// hole.
bool GopherCandyManager::ChangeGopherStateAnimation(int GopherApearCount, int ChangeStateCount,
                                                    int RefreshCount) {
    if (GopherApearCount < RefreshCount) {
        if (GopherApearCount >= ChangeStateCount && GopherState == State::GopherState_Apear &&
            IsCanChangeState()) {
            engine::Debug::Log("播放准备逃跑动画");
            if (engine::SkeletonAnimation* a = GopherAnim.get(); a && a->valid()) {
                a->state().SetAnimation(0, "TZ", false);
                a->state().AddAnimation(0, "XH3", true, 0);
            }
            GopherState = State::GopherState_ReadyToRun;
        }
        return false;
    }
    if (GopherState == State::GopherState_ReadyToRun && IsCanChangeState()) SetApearGopher(false);
    return true;
}

void GopherCandyManager::CollectGopher_Animation(engine::Vector2 EndPos) {
    // Stored first because GopherFly reads its target from this field.
    m_GopherEndPos = EndPos;
    if (engine::SkeletonAnimation* a = GopherAnim.get(); a && a->valid()) {
        a->state().SetAnimation(0, GopherState == State::GopherState_ReadyToRun ? "SJ" : "SJ2",
                                false);
        a->state().SetAnimation(0, "CF", false);
        a->state().AddAnimation(0, "XH", true, 0);
    }
    // The flying gopher: a copy of the hole's picture, placed where the hole is on screen.
    const Vector3 at = transform().position();
    engine::GameObject* fly = nullptr;
    if (engine::SkeletonAnimation* a = GopherAnim.get()) {
        fly = &engine::Instantiate(a->gameObject());
    } else {
        // A hole without a skeleton still sends an empty object, so the landing effect and sound,
        // which hang on the flight's end, are not lost.
        fly = &engine::GameObject::Create("GopherFly");
    }
    fly->name = "GopherFly";
    fly->SetActive(true);
    fly->transform().SetPosition(at);
    if (auto* mesh = fly->GetComponentInChildren<engine::MeshRenderer>()) mesh->sortingOrder = 201;
    if (auto* sk = fly->GetComponent<engine::SkeletonAnimation>(); sk && sk->valid()) {
        sk->Initialize();
        sk->state().SetAnimation(0, "SJ_XH", true);
    }
    Sound(M_Functions::M_AudioName::Item_Worm_Collect);
    DespawnLater(PoolMaster::GetInstance().SpawnItem(PoolType::fx_worm_bomb, at, Vector3{}),
                 CollectTime);
    GopherFly(*fly);
    // Comes last, since the state before it chooses the animation above. The state changes at
    // once, not when the flight ends, so GopherHoles::GopherCheck already sees this hole as empty
    // when the call returns.
    SetApearGopher(false);
}

void GopherCandyManager::GopherFly(engine::GameObject& FlyItem) {
    constexpr float U = 160.0f;
    const Vector3 s = FlyItem.transform().position();
    const Vector3 e(m_GopherEndPos.x, m_GopherEndPos.y, 0);
    // The offset's y is drawn before its x, one draw a statement (as a constructor's arguments
    // their order is unspecified).
    const float ry = static_cast<float>(engine::Random::Range(-100, 100));
    const float rx = static_cast<float>(engine::Random::Range(-100, 100));
    const Vector3 r(rx, ry, 0);
    // The cast cuts towards zero: 1.7 gives 1 and -0.9 gives 0. The middle point is thus shifted
    // by whole steps of 160 units, and a shift of 0 covers half of the drawn range.
    const float i = static_cast<float>(static_cast<int>(engine::Random::Range(-2.0f, 2.0f)));
    const float j = static_cast<float>(static_cast<int>(engine::Random::Range(-2.0f, 2.0f)));
    const Vector3 m = (e - s) / 2.0f + Vector3(i * U, j * U, 0);
    Ref<engine::GameObject> fly(&FlyItem);
    engine::Tweens::Path(FlyItem.transform(), {r, m, e}, 1.8f, engine::PathType::CatmullRom,
                         engine::PathMode::Sidescroller2D, 10)
        .SetEase(GopherCollectSpeed_Curve)
        .SetLink(FlyItem)
        .OnComplete([fly, e] {
            PoolMaster::GetInstance().SpawnItem(PoolType::fx_win_bomb01, e, Vector3{});
            Sound(M_Functions::M_AudioName::SpecialItemDrop_End);
            if (engine::GameObject* f = fly.get()) engine::Destroy(*f);
        });
    // Lasts 1.8 seconds like the path, so the gopher reaches its full size as it lands.
    engine::Tweens::Scale(FlyItem.transform(), 1.9f, 1.8f)
        .SetEase(GopherCollectScale_Curve)
        .SetLink(FlyItem);

    // The trail runs through the gopher's points, all moved by the same offset, with the same
    // duration and curve, so it keeps a fixed distance from the gopher. Change both paths
    // together.
    const Vector3 o(50, 50, 0);
    engine::Transform* trail =
        PoolMaster::GetInstance().SpawnItem(PoolType::fx_worm_fly, s - o, Vector3{});
    if (!trail) return;
    Ref<engine::Transform> t(trail);
    engine::Tweens::Path(*trail, {r - o, m - o, e - o}, 1.8f, engine::PathType::CatmullRom,
                         engine::PathMode::Sidescroller2D, 10)
        .SetEase(GopherCollectSpeed_Curve)
        .SetLink(trail->gameObject())
        .OnComplete([t] {
            engine::Transform* tr = t.get();
            if (!tr) return;
            // Only emission stops here; particles already in the air get 0.3 seconds to fade
            // before the trail returns to the pool.
            if (auto* ps = tr->gameObject().GetComponent<engine::ParticleSystem>())
                ps->Stop(true, engine::ParticleSystem::StopBehavior::StopEmitting);
            DespawnLater(tr, 0.3f);
        });
}
