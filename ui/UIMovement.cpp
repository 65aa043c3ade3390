/*
 * Moves panels, pop-ups and shop rows in and out with fades, tweens and animation clips. Most
 * entry points do the immediate part and start a coroutine on this one shared object, so the work
 * goes on while the panel itself is hidden. Coroutines hold a Ref and look it up again after a
 * wait, because the panel can be destroyed in between. Clips come from slots that coLoadClips
 * fills after Start; Clip loads one directly while its slot is empty. Several of the exits also
 * destroy the panel's parent or grandparent once the fade is over.
 */
#include "ui/UIMovement.h"

#include "engine/Random.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "engine/Ui.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/sound/LevelSounds.h"
#include "foundation/tweens/MyDotweenAdd.h"
#include "platform/Aux_PlatformAndroid.h"

namespace {

using engine::GameObject;
using engine::Ref;

void Sound(const char* name) {
    if (LevelSounds* s = LevelSounds::Instance()) s->PlayAudio(name);
}

// Gives null for null, so Parent(Parent(p)) needs no check in between.
GameObject* Parent(GameObject* go) {
    if (!go) return nullptr;
    engine::Transform* p = go->transform().parent();
    return p ? &p->gameObject() : nullptr;
}

// The dimmer beside a panel: "Curtain" under the panel's parent.
GameObject* CurtainOf(GameObject* panel) {
    GameObject* parent = Parent(panel);
    if (!parent) return nullptr;
    engine::Transform* c = parent->transform().Find("Curtain");
    return c ? &c->gameObject() : nullptr;
}

void DestroySafely(GameObject* go) {
    if (go) engine::Destroy(*go);
}

} // namespace

UIMovement& UIMovement::GetInstance() {
    // A destroyed instance reads as null and is replaced by a new one; Awake, not this method,
    // stores the new object in instance.
    if (UIMovement* live = instance.get()) return *live;
    GameObject& go = GameObject::Create("UIMovement");
    go.SetHideFlags(engine::HideFlags::HideAndDontSave);
    return go.AddComponent<UIMovement>();
}

void UIMovement::ReadClips() {
    for (const char* path : kClipPaths)
        engine::AnimationClip::Load(path);
}

void UIMovement::Awake() {
    instance = this;
}

void UIMovement::Start() {
    StartCoroutine(coLoadClips());
}

engine::Routine UIMovement::coLoadClips() {
    for (std::size_t i = 0; i < kClipPaths.size(); ++i) {
        m_animationChips[i] = engine::AnimationClip::Load(kClipPaths[i]);
        // One clip a frame, so the loading is spread out instead of stalling a single frame. Until
        // the last one is in, Clip may meet an empty slot.
        co_await engine::NextFrame{};
    }
}

engine::AnimationClipRef UIMovement::Clip(int slot, const char* path, bool& loaded) const {
    loaded = false;
    // A filled slot wins and path is ignored; it counts only while the slot is empty. loaded then
    // tells the caller that the clip was read just now, so it can let a frame pass before playing.
    // The slot stays empty, and its index is not range-checked.
    if (const auto& c = m_animationChips[static_cast<std::size_t>(slot)]) return c;
    loaded = true;
    return engine::AnimationClip::Load(path);
}

void UIMovement::Play(GameObject& obj, const engine::AnimationClipRef& clip,
                      const std::string& name) {
    auto* anim = obj.GetComponent<engine::Animation>();
    if (!anim) anim = &obj.AddComponent<engine::Animation>();
    if (clip) {
        anim->AddClip(clip, name);
        anim->Play(name);
    }
}

// ---- panel pop-ups ------------------------------------------------------------------------

void UIMovement::UI_MoveIn(GameObject* panel) {
    if (!panel) return;
    // Hidden until coMoveIn has its clip ready, so the panel isn't seen standing at its place
    // before it moves in.
    if (GameObject* parent = Parent(panel)) parent->SetActive(false);
    if (M_GameData::GetIsPlayAds()) Aux_PlatformAndroid::showAdBanner(true, false);
    StartCoroutine(coMoveIn(Ref<GameObject>(panel)));
}

engine::Routine UIMovement::coMoveIn(Ref<GameObject> panel) {
    co_await engine::NextFrame{};
    Sound("PopShow");
    GameObject* p = panel.get();
    // CurtainOf gives null for a destroyed panel as well, so past the next check p is known to be
    // alive.
    GameObject* curtain = CurtainOf(p);
    if (!curtain) co_return; // a panel without its dimmer stops here
    MyDotweenAdd::FadeFrom(curtain, 0.0f, 0.5f, engine::Ease::Linear);
    auto* anim = p->GetComponent<engine::Animation>();
    if (!anim) anim = &p->AddComponent<engine::Animation>();
    // A clip set on the panel itself takes precedence over the shared one in slot 0.
    engine::AnimationClipRef clip = anim->clip;
    if (!clip) {
        bool loaded = false;
        clip = Clip(0, kClipPaths[0], loaded);
        if (loaded) co_await engine::NextFrame{};
    }
    p = panel.get();
    if (!p) co_return;
    if (GameObject* parent = Parent(p)) parent->SetActive(true);
    Play(*p, clip, "UI_MoveIn");
}

void UIMovement::UI_MoveOut(GameObject* panel, bool bUseAnim, float time) {
    Aux_PlatformAndroid::showAdBanner(false, true);
    StartCoroutine(coMoveOut(Ref<GameObject>(panel), bUseAnim, time));
}

engine::Routine UIMovement::coMoveOut(Ref<GameObject> panel, bool bUseAnim, float time) {
    co_await engine::NextFrame{};
    Sound("PopEnd");
    GameObject* p = panel.get();
    if (!p) co_return;
    GameObject* curtain = CurtainOf(p);
    if (!curtain) co_return;
    MyDotweenAdd::FadeTo(curtain, 0.0f, time, engine::Ease::Linear);
    MyDotweenAdd::FadeTo(p, 0.0f, time, engine::Ease::Linear);
    // The root is two levels up and is destroyed after the same time the fades take: with 0.5
    // everything is gone half a second on. Without a grandparent nothing is destroyed.
    if (GameObject* root = Parent(Parent(p))) engine::Destroy(*root, time);
    if (bUseAnim && p->GetComponent<engine::Animation>()) {
        bool loaded = false;
        engine::AnimationClipRef clip = Clip(1, kClipPaths[1], loaded);
        if (loaded) co_await engine::NextFrame{};
        if (GameObject* q = panel.get()) Play(*q, clip, "UI_MoveOut");
    }
}

// ---- plain pop-ups ------------------------------------------------------------------------

void UIMovement::UI_MoveIn_Popup(GameObject* scaler, bool isShowBanner) {
    if (!scaler) return;
    Sound("PopShow");
    MyDotweenAdd::FadeFrom(scaler, 0.0f, 0.8f, engine::Ease::OutSine);
    // This runs outside a coroutine and can't wait a frame, so loaded is not looked at.
    bool loaded = false;
    Play(*scaler, Clip(3, kClipPaths[3], loaded), "UI_MoveIn_Popup");
    if (M_GameData::GetIsPlayAds() && isShowBanner) Aux_PlatformAndroid::showAdBanner(true, false);
}

void UIMovement::UI_MoveOut_Popup(GameObject* scaler, bool isCloseBanner) {
    if (isCloseBanner) Aux_PlatformAndroid::showAdBanner(false, true);
    StartCoroutine(coMoveOutPopup(Ref<GameObject>(scaler)));
}

engine::Routine UIMovement::coMoveOutPopup(Ref<GameObject> scaler) {
    co_await engine::NextFrame{};
    Sound("PopEnd");
    if (GameObject* s = scaler.get()) {
        MyDotweenAdd::FadeTo(s, 0.0f, 0.9f, engine::Ease::Linear);
        // Here the root is the direct parent, one level up and not two as for panels. It is taken
        // now and destroyed after the 0.9 s fade, provided the scaler still exists by then.
        Ref<GameObject> root(Parent(s));
        engine::Tweens::DelayedCall(0.9f, [scaler, root] {
            if (scaler.get()) DestroySafely(root.get());
        });
        bool loaded = false;
        engine::AnimationClipRef clip = Clip(4, kClipPaths[4], loaded);
        if (loaded) co_await engine::NextFrame{};
        if (GameObject* q = scaler.get()) Play(*q, clip, "UI_MoveOut_Popup");
    }
}

// ---- paper panels -------------------------------------------------------------------------

void UIMovement::UI_MoveIn_Paper(GameObject* panel) {
    if (!panel) return;
    StartCoroutine(coMoveInPaper(Ref<GameObject>(panel)));
}

engine::Routine UIMovement::coMoveInPaper(Ref<GameObject> panel) {
    if (GameObject* parent = Parent(panel.get())) parent->SetActive(false);
    co_await engine::NextFrame{};
    GameObject* p = panel.get();
    if (!p) co_return;
    MyDotweenAdd::FadeFrom(p, 0.0f, 0.6f, engine::Ease::Linear);
    // Unlike in coMoveIn, a missing curtain doesn't end the routine.
    if (GameObject* curtain = CurtainOf(p))
        MyDotweenAdd::FadeFrom(curtain, 0.0f, 0.6f, engine::Ease::Linear);
    bool loaded = false;
    engine::AnimationClipRef clip = Clip(5, "LevelRes/Animations/UI_MoveIn_Paper", loaded);
    if (loaded) co_await engine::NextFrame{};
    p = panel.get();
    if (!p) co_return;
    if (GameObject* parent = Parent(p)) parent->SetActive(true);
    Play(*p, clip, "UI_MoveIn_Paper");
}

void UIMovement::UI_MoveOut_Paper(GameObject* panel) {
    if (!panel) return;
    if (GameObject* curtain = CurtainOf(panel))
        MyDotweenAdd::FadeTo(curtain, 0.0f, 0.5f, engine::Ease::Linear);
    // The panel fades in 0.4 s, its curtain and the shrinking to 90 % take 0.5 s, and the root
    // goes at 0.5 s, so the tweens have their full time.
    MyDotweenAdd::FadeTo(panel, 0.0f, 0.4f, engine::Ease::Linear);
    engine::Tweens::Scale(panel->transform(), panel->transform().localScale * 0.9f, 0.5f);
    if (GameObject* root = Parent(Parent(panel))) engine::Destroy(*root, 0.5f);
}

// ---- slides -------------------------------------------------------------------------------

void UIMovement::UIMoveOut(GameObject* obj, engine::Vector2 direction, float time) {
    UIMoveOut(obj, direction, time, nullptr, nullptr);
}

void UIMovement::UIMoveOut(GameObject* obj, engine::Vector2 direction, float time,
                           GameObject* destroyObj) {
    GameObject* fade = nullptr;
    if (destroyObj)
        if (engine::Transform* c = destroyObj->transform().Find("Curtain")) fade = &c->gameObject();
    UIMoveOut(obj, direction, time, destroyObj, fade);
}

void UIMovement::UIMoveOut(GameObject* obj, engine::Vector2 direction, float time,
                           GameObject* destroyObj, GameObject* fadeObj) {
    if (!obj) return;
    const engine::Vector3 local = obj->transform().localPosition;
    // direction counts in steps of 1800 across and 3200 up, added to the present position: (0, -1)
    // from (0, 100) ends at (0, -3100).
    const engine::Vector3 to{local.x + direction.x * 1800.0f, local.y + direction.y * 3200.0f,
                             local.z};
    engine::Tweens::Move(obj->transform(), to, time).SetEase(engine::Ease::InOutBack);
    if (!destroyObj) return;
    Ref<GameObject> fade(fadeObj), dest(destroyObj);
    // The two delays add up to time: with 0.5 the dimmer goes at 0.3 s and the rest at 0.5 s, when
    // the slide ends. The Refs allow for either being destroyed earlier.
    engine::Tweens::DelayedCall(0.6f * time, [fade, dest, time] {
        DestroySafely(fade.get());
        engine::Tweens::DelayedCall(0.4f * time, [dest] { DestroySafely(dest.get()); });
    });
}

void UIMovement::UIMoveIn(GameObject* obj, engine::Vector2 direction, float time) {
    if (!obj) return;
    obj->SetActive(false);
    StartCoroutine(coMoveIn(Ref<GameObject>(obj), direction, time));
}

engine::Routine UIMovement::coMoveIn(Ref<GameObject> obj, engine::Vector2 direction, float time) {
    // Measured from the origin, not from where the object stands: direction (1, 0) starts at x
    // 1800 and ends at 0, so the object's placement before the call is lost.
    const engine::Vector3 start{direction.x * 1800.0f, direction.y * 3200.0f, 0};
    co_await engine::EndOfFrame{};
    if (GameObject* o = obj.get()) {
        o->SetActive(true);
        o->transform().SetPosition(start);
    }
    co_await engine::NextFrame{};
    if (GameObject* o = obj.get()) {
        // Placed again after a frame, in case something moved it since its activation; the tween
        // then starts from the intended point.
        o->transform().SetPosition(start);
        engine::Tweens::Move(o->transform(), engine::Vector3{0, 0, 0}, time)
            .SetEase(engine::Ease::OutBack);
    }
}

void UIMovement::MoveItems(const std::vector<GameObject*>& objects) {
    if (objects.size() < 5) return; // the shop rows come in fives
    std::vector<Ref<GameObject>> items;
    // The rows are the parents of the given objects. Entries after the fifth are ignored, and a
    // missing parent is kept as an empty Ref that the routine skips.
    for (std::size_t i = 0; i < 5; ++i) {
        GameObject* parent = Parent(objects[i]);
        if (parent) parent->SetActive(false);
        items.emplace_back(parent);
    }
    StartCoroutine(coMoveItems(std::move(items)));
}

engine::Routine UIMovement::coMoveItems(std::vector<Ref<GameObject>> items) {
    co_await engine::WaitForSeconds{0.4f};
    for (Ref<GameObject>& item : items) {
        GameObject* o = item.get();
        if (!o) continue;
        o->SetActive(true);
        // Stops earlier tweens on the row that would work against the fade.
        engine::Tweens::Kill(o->transform());
        co_await engine::NextFrame{};
        if (!(o = item.get())) continue;
        MyDotweenAdd::FadeTo(o, 1.0f, 0.5f, engine::Ease::Linear);
        bool loaded = false;
        engine::AnimationClipRef clip = Clip(2, kClipPaths[2], loaded);
        if (loaded) co_await engine::NextFrame{};
        if ((o = item.get())) Play(*o, clip, "UI_MoveIn_ShopItems");
        // The wait sits inside the loop, so the rows come one after another with an uneven gap of
        // up to 0.15 s.
        co_await engine::WaitForSeconds{engine::Random::Range(0.0f, 0.15f)};
    }
}

void UIMovement::UI_MoveIn_Challenge(GameObject* obj) {
    if (!obj) return;
    MyDotweenAdd::FadeFrom(obj, 0.0f, 0.5f, engine::Ease::Linear);
    StartCoroutine(coMoveInChallenge(Ref<GameObject>(obj)));
}

engine::Routine UIMovement::coMoveInChallenge(Ref<GameObject> obj) {
    bool loaded = false;
    engine::AnimationClipRef clip = Clip(3, "LevelRes/Animations/UI_MoveIn_Challenge", loaded);
    // A frame passes here in either case, so loaded needs no check.
    co_await engine::NextFrame{};
    if (GameObject* o = obj.get()) Play(*o, clip, "UI_MoveIn_Challenge");
}

void UIMovement::UI_MoveOut_Challenge(GameObject* obj) {
    StartCoroutine(coMoveOutChallenge(Ref<GameObject>(obj)));
}

engine::Routine UIMovement::coMoveOutChallenge(Ref<GameObject> obj) {
    co_await engine::NextFrame{};
    GameObject* o = obj.get();
    if (!o) co_return;
    // Unlike coMoveOutPopup, this routine destroys nothing: the object stays after the fade.
    MyDotweenAdd::FadeTo(o, 0.0f, 0.9f, engine::Ease::Linear);
    bool loaded = false;
    engine::AnimationClipRef clip = Clip(4, "LevelRes/Animations/UI_MoveOut_Challenge", loaded);
    if (loaded) co_await engine::NextFrame{};
    if ((o = obj.get())) Play(*o, clip, "UI_MoveOut_Challenge");
}
