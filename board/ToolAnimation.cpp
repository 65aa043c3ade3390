/*
 * Runs one booster's skeletal clips from appearance to destruction and turns their events into
 * board actions. Start picks the clip from the current tool type unless an Init method has already
 * started one, and Bind routes the skeleton's completions to OnComplete and its named events to
 * OnEvent. OnComplete chains the clips and destroys the object after a final one; OnEvent fires
 * the booster, spawns effects, or grabs and drops a candy. An exchange hand needs InitExhangeHand
 * before StartExchange, and carries its candy only once its arrival clips have completed and a
 * target has been given.
 */
#include "board/ToolAnimation.h"

#include <cmath>

#include "board/BoardSignals.h"
#include "board/ItemManager.h"
#include "board/M_GamePlay.h"
#include "engine/Debug.h"
#include "engine/Ease.h"
#include "engine/Resources.h"
#include "engine/Skeleton.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "foundation/pools/PoolMaster.h"
#include "foundation/sound/LevelSounds.h"
#include "foundation/tuning/M_Functions.h"

using engine::Vector2;
using engine::Vector3;

namespace {

void Sound(const std::string& name, const char* parameter, float value) {
    if (LevelSounds* s = LevelSounds::Instance()) s->PlayAudio(name, true, parameter, value);
}

// Clips that end the booster's life: OnComplete destroys the object when one of them completes, so
// a clip that another must follow doesn't belong here.
bool IsLast(const std::string& n) {
    return n == M_Functions::Tool_Hammer_Launch || n == M_Functions::Tool_FlyBroom_Launch ||
           n == M_Functions::Tool_MagicCap_Launch_Out ||
           n == M_Functions::Tool_Mirror_Launch_Bottom ||
           n == M_Functions::Tool_Mirror_Launch_Middle ||
           n == M_Functions::Tool_Mirror_Launch_Top || n == M_Functions::Tool_Hand_Move_Out;
}

} // namespace

void ToolAnimation::RegisterTemplate() {
    engine::Resources::RegisterTemplate(kTemplate, [](engine::GameObject& root) {
        auto& sk = root.AddComponent<engine::SkeletonAnimation>();
        sk.skeletonData = engine::SkeletonData::Load(kSkeleton);
        auto& anim = root.AddComponent<ToolAnimation>();
        anim.m_ItemBone = &engine::GameObject::Create("ItemBone", &root.transform()).transform();
        auto anchor = [&root](const char* name) {
            return &engine::GameObject::Create(name, &root.transform()).transform();
        };
        anim.m_FlyBroomUp = anchor("FlyBroomUp");
        anim.m_FlyBroomdDown = anchor("FlyBroomDown");
        anim.m_FlyBroomdLeft = anchor("FlyBroomLeft");
        anim.m_FlyBroomdRight = anchor("FlyBroomRight");
    });
}

void ToolAnimation::Awake() {
    // Hidden until its second frame, so the clip's first pose never shows.
    transform().localScale = Vector3::zero();
}

void ToolAnimation::Start() {
    m_gamePlay = M_GamePlay::Instance;
    m_animation = GetComponent<engine::SkeletonAnimation>();
    BoardSignals::boosterShown().Invoke();
    // An Init method called before Start has already chosen the clip; playing the tool type's clip
    // here would replace it.
    if (!isInit && m_gamePlay) {
        switch (m_gamePlay->m_tool_Type) {
        case M_Tool_Type::Hammer:
            Play(M_Functions::Tool_Hammer_Launch, false);
            break;
        case M_Tool_Type::FlyBroom:
            Play("shaoba_shifa", false);
            Sound(M_Functions::M_AudioName::ToolItem, "itemindex", 3);
            // The opening clip isn't in IsLast, so its completion changes nothing; the coroutine
            // starts the launch clip on its own timer.
            StartCoroutine(FlyBroomJump());
            break;
        case M_Tool_Type::MagicCap:
            Play(M_Functions::Tool_MagicCap_Launch_In, false);
            Sound(M_Functions::M_AudioName::ToolItem, "itemindex", 2);
            break;
        case M_Tool_Type::ResetAllItems:
            Play(M_Functions::Tool_Mirror_Launch_Top, false);
            break;
        default:
            break;
        }
    }
    Bind();
}

void ToolAnimation::Update() {
    if (!shown_) {
        // With _skipFrame at 1, the first Update only counts down and the second sets full scale.
        if (_skipFrame > 0) {
            --_skipFrame;
        } else {
            transform().localScale = Vector3::one();
            shown_ = true;
        }
    }
    // Runs down while the hand is still arriving, so the arrival counts towards the first hand's
    // pause: if it takes 0.5 s after StartExchange, 1.5 s of the 2 s remain.
    if (!isReadyToExchange && waitExchangeTime > 0)
        waitExchangeTime = std::max(0.0f, waitExchangeTime - engine::Time::deltaTime());
}

void ToolAnimation::Play(const std::string& name, bool loop) {
    // Init methods can get here before Start has fetched the skeleton, so it is looked up on
    // demand and kept for Bind.
    engine::SkeletonAnimation* sk =
        m_animation ? m_animation.get() : GetComponent<engine::SkeletonAnimation>();
    if (!sk) return;
    m_animation = sk;
    sk->Initialize();
    try {
        sk->state().SetAnimation(0, name, loop);
    } catch (const std::invalid_argument& e) {
        // Without its clip the object would wait for ever: it goes at once.
        engine::Debug::LogError(std::string("booster animation: ") + e.what());
        engine::Destroy(&gameObject());
    }
}

void ToolAnimation::Bind() {
    // Start and the Init methods both call this; a second pair of listeners would handle each
    // event twice and fire the booster twice.
    if (bound_) return;
    engine::SkeletonAnimation* sk = m_animation.get();
    if (!sk) return;
    bound_ = true;
    engine::Ref<ToolAnimation> self(this);
    sk->state().Complete.AddListener([self](engine::TrackEntry& e) {
        if (self) self->OnComplete(e);
    });
    sk->state().Event.AddListener([self](engine::TrackEntry&, const engine::SkeletonEvent& ev) {
        if (self) self->OnEvent(ev);
    });
}

engine::Routine ToolAnimation::FlyBroomJump() {
    co_await engine::WaitForSeconds{0.43f};
    // m_targetPos is read after the wait, so its value at the jump counts; the depth stays as it
    // was.
    transform().SetPosition(Vector3{m_targetPos.x, m_targetPos.y, transform().position().z});
    Play(M_Functions::Tool_FlyBroom_Launch, false);
}

void ToolAnimation::InitToolAnimation(const std::string& m_AnimationName) {
    isInit = true;
    Play(m_AnimationName, false);
    Bind();
}

void ToolAnimation::InitExhangeHand(engine::GameObject* m_item) {
    isInit = true;
    const Vector3 p = m_item ? m_item->transform().position() : transform().position();
    // Until StartExchange supplies a target it equals the origin, so a hand stopped early puts the
    // candy back where it was.
    m_ExchangeOrigPos = m_ExchangeTargetPos = Vector2{p.x, p.y};
    if (engine::Transform* bone = transform().Find("ItemBone")) m_ItemBone = bone;
    m_FollowItem = m_item ? &m_item->transform() : nullptr;
    Play(M_Functions::Tool_Hand_Launch_In, false);
    if (transform().position().x > 0) transform().localEulerAngles.y = 180; // mirrored
    Bind();
}

void ToolAnimation::StartExchange(Vector3 m_pos, bool isFirstHand) {
    m_ExchangeTargetPos = Vector2{m_pos.x, m_pos.y};
    isAllowToExchange = true;
    // A hand that is already hovering waits two seconds from now. Otherwise OnComplete starts the
    // carry on arrival with whatever is left of waitExchangeTime, which is set here for the first
    // hand alone.
    if (isReadyToExchange)
        StartCoroutine(MoveExchange(2.0f));
    else if (isFirstHand)
        waitExchangeTime = 2.0f;
}

Vector2 ToolAnimation::ExchangeMiddle(Vector2 o, Vector2 t) {
    // From (0, 0) to (100, 0) this gives (30, 20): 30 along the way and 20 to the side.
    return Vector2{0.2f * (o.y - t.y) + 0.7f * o.x + 0.3f * t.x,
                   0.2f * (t.x - o.x) + 0.7f * o.y + 0.3f * t.y};
}

engine::Routine ToolAnimation::MoveExchange(float wait) {
    // Both ends are copied before the wait, so a target changed meanwhile doesn't bend this path,
    // though Drop reads the field afresh.
    const Vector2 o = m_ExchangeOrigPos, t = m_ExchangeTargetPos;
    const float length = std::hypot(t.x - o.x, t.y - o.y);
    // Within 50 units there is no carry, and the hand keeps looping until StopExchangeHand is
    // called from elsewhere.
    if (length <= 50) co_return;
    if (wait > 0) co_await engine::WaitForSeconds{wait};
    const float duration = ExchangeDuration(length);
    const float z = transform().position().z;
    const Vector2 mid = ExchangeMiddle(o, t);
    engine::Tweens::Path(transform(), {Vector3{mid.x, mid.y, z}, Vector3{t.x, t.y, z}}, duration,
                         engine::PathType::CatmullRom, engine::PathMode::Full3D, 10)
        .SetEase(engine::Ease::OutSine)
        .SetLink(gameObject());
    // The exit clip starts while the last fifth of the move is still running: 400 units take 0.3
    // s, so it starts after 0.24 s.
    co_await engine::WaitForSeconds{0.8f * duration};
    StopExchangeHand();
}

void ToolAnimation::Grab(float scale, float seconds) {
    engine::Transform* item = m_FollowItem.get();
    engine::Transform* bone = m_ItemBone.get();
    // Can run twice for one candy, from the clip's event and from StopExchangeHand; the second
    // call sets the same parent and offset and starts a new scale tween.
    if (!item || !bone) return;
    item->SetParent(bone, true);
    item->localPosition = Vector3{0, 0, -50};
    if (auto* im = item->gameObject().GetComponent<ItemManager>()) im->SetItemLayer(101);
    engine::Tweens::Scale(*item, scale, seconds).SetLink(item->gameObject());
}

void ToolAnimation::StopExchangeHand() {
    if (isExchangeCancle) return;
    // Besides making this run once, the flag keeps a late Tool_Hand_Move_In completion from
    // starting the loop and a late grab event from rescaling the candy.
    isExchangeCancle = true;
    Play(M_Functions::Tool_Hand_Move_Out, false);
    Grab(1.4f, 0.7f);
}

void ToolAnimation::Drop() {
    M_GamePlay* gp = m_gamePlay ? m_gamePlay.get() : M_GamePlay::Instance.get();
    engine::Transform* item = m_FollowItem.get();
    if (gp && item) {
        item->SetParent(&gp->transform(), true);
        const Vector2 t = m_ExchangeTargetPos;
        const Vector2 off = M_Functions::GamePosOffset;
        // Turns the target position into a cell, with cell 4 at the offset: a target two UnitScale
        // to the right of it gives 2 + 4 = 6.
        const int x = engine::Mathf::RoundToInt((t.x - off.x) / gp->UnitScale) + 4;
        const int y = engine::Mathf::RoundToInt((t.y - off.y) / gp->UnitScale) + 4;
        if (cells::InBounds(x, y)) {
            gp->ItemPool[x][y] = &item->gameObject();
        } else {
            engine::Debug::LogError("exchange hand: its candy's place is off the board");
        }
        item->localEulerAngles = Vector3::zero();
        // Sets the exact target whatever point the carry tween has reached, so the candy sits
        // where its cell was computed from.
        item->SetPosition(Vector3{t.x, t.y, item->position().z});
        if (auto* im = item->gameObject().GetComponent<ItemManager>()) {
            im->SetItemLayer(100);
            engine::Ref<ItemManager> ref(im);
            engine::Tweens::DelayedCall(0.05f, [ref] {
                if (ItemManager* m = ref.get()) m->Punch();
            }).SetLink(*im);
        }
    }
    // Called even when there is no candy to put down, so the board still learns that the hand has
    // finished.
    if (gp) gp->stopEchangeHand(false);
}

void ToolAnimation::StopMagicCap() {
    Play(M_Functions::Tool_MagicCap_Launch_Out, false);
    M_Functions::ShakeCamera(1);
}

void ToolAnimation::SpawnRockets() {
    PoolMaster& pool = PoolMaster::GetInstance();
    auto spawn = [&pool](PoolType type, engine::Transform* anchor) -> engine::Transform* {
        if (!anchor) return nullptr;
        engine::Transform* fx = pool.SpawnItem(type, anchor->position(), Vector3::zero());
        if (fx) pool.SetFollowTarget(fx, anchor, false);
        return fx;
    };
    up = spawn(PoolType::fx_huojian_shang, m_FlyBroomUp.get());
    down = spawn(PoolType::fx_huojian_xia, m_FlyBroomdDown.get());
    left = spawn(PoolType::fx_huojian_zuo, m_FlyBroomdLeft.get());
    right = spawn(PoolType::fx_huojian_you, m_FlyBroomdRight.get());
}

void ToolAnimation::DespawnRockets() {
    // The references are empty until SpawnRockets has run, so other boosters stop here. Resetting
    // them below keeps a repeated call from returning the same effects twice.
    if (!up || !down || !left || !right) return;
    PoolMaster& pool = PoolMaster::GetInstance();
    for (engine::Ref<engine::Transform>* fx : {&up, &down, &left, &right, &bomb_hit}) {
        if (engine::Transform* t = fx->get()) pool.DespawnItem(t);
        fx->reset();
    }
}

void ToolAnimation::OnComplete(engine::TrackEntry& e) {
    const std::string& n = e.animationName();
    if (IsLast(n)) {
        DespawnRockets();
        engine::Destroy(&gameObject());
    } else if (n == M_Functions::Tool_MagicCap_Launch_In) {
        // The cap fires when its entry clip completes, not on a clip event, and then loops until
        // StopMagicCap plays the exit.
        Play(M_Functions::Tool_MagicCap_Launch_Loop, true);
        if (M_GamePlay* gp = m_gamePlay.get()) gp->LaunchTool();
    } else if (n == M_Functions::Tool_Hand_Launch_In) {
        Play(M_Functions::Tool_Hand_Move_In, false);
    } else if (n == M_Functions::Tool_Hand_Move_In && !isExchangeCancle) {
        isReadyToExchange = true;
        Play(M_Functions::Tool_Hand_Move_Loop, true);
        // StartExchange may come before or after this point; whichever is second starts the carry.
        if (isAllowToExchange) StartCoroutine(MoveExchange(waitExchangeTime));
    }
}

void ToolAnimation::OnEvent(const engine::SkeletonEvent& e) {
    M_GamePlay* gp = m_gamePlay.get();
    if (e.name == "yuanjian_baozha") {
        if (gp) gp->LaunchTool();
        Sound(M_Functions::M_AudioName::ToolItem, "itemindex", 0);
        M_Functions::ShakeCamera(0);
    } else if (e.name == "huojianbaozha") {
        if (gp) gp->LaunchTool();
        M_Functions::ShakeCamera(0);
        SpawnRockets();
        Sound(M_Functions::M_AudioName::Explosion, "explosion", 0);
        // Kept beside the rockets so that DespawnRockets returns it to the pool with them.
        bomb_hit = PoolMaster::GetInstance().SpawnItem(PoolType::fx_huojian_bomb,
                                                       transform().position(), Vector3::zero());
    } else if (e.name == "yuanjian_Z") {
        if (!isExchangeCancle) Grab(1.3f, 0.2f);
    } else if (e.name == "yuanjian_DL") {
        Drop();
    } else if (e.name == "yuanjian_R") {
        // Undoes the enlargement that Grab gave the candy.
        if (engine::Transform* item = m_FollowItem.get())
            engine::Tweens::Scale(*item, 1.0f, 0.1f).SetLink(item->gameObject());
    }
}
