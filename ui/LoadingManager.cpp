/*
 * Runs the curtain that covers a scene change, from the closing clip to the activation of the next
 * scene. startLoading plays "RC"; its completion reaches state_End, which waits and lets HandOver
 * call the opener's loader. FixedUpdate then watches the held load, in the shared slot or in
 * ActivityManage's own, until LevelSceneLoad or _delayed may release it. In the new scene
 * endLoading plays "TC" on another instance, which destroys itself afterwards. The load slot and
 * the goal hold are static and outlive a single curtain; closing_ tells which instance watches
 * them.
 */
#include "ui/LoadingManager.h"

#include <algorithm>
#include <exception>

#include "activities/ActivityManage.h"
#include "engine/Animation.h"
#include "engine/Debug.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Skeleton.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "engine/Ui.h"
#include "foundation/helpers/Common_Expand.h"
#include "foundation/pools/PoolMaster.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/text/LanguageManager.h"
#include "foundation/tuning/M_Functions.h"
#include "foundation/tuning/Vals.h"
#include "level/LevelManager.h"
#include "platform/Aux_PlatformAndroid.h"
#include "ui/ExitLevelManager.h"
#include "ui/PopupManager.h"
#include "ui/PopupManager_Fail.h"
#include "ui/PopupManager_Victory.h"
#include "foundation/widgets/WidgetKit.h"
#include "ui/TilteManager.h"
#include "ui/UiSignals.h"
#include "ui/CanvasAdjust.h"

namespace {

// No parent, no child of that name and no such component all give an empty Ref, so the code below
// tests a part before use and an incomplete template does not stop it.
template <class T> engine::Ref<T> Part(engine::Transform* parent, const char* name) {
    if (!parent) return {};
    engine::Transform* t = parent->Find(name);
    return t ? engine::Ref<T>(t->gameObject().GetComponent<T>()) : engine::Ref<T>{};
}

void SetAlpha(engine::Graphic* g, float a) {
    if (g) g->color.a = a;
}

// A duration of the curtain's animation; a missing name ends the caller's step.
float Duration(engine::SkeletonGraphic* sk, const char* name) {
    // The next line dereferences sk. startLoading and endLoading catch the exception, log it and
    // go on after their try block.
    if (!sk) throw std::invalid_argument(std::string("Animation not found: ") + name);
    return Common_Expand::getDuration(sk->state(), name);
}

} // namespace

// Returns null, after logging, when the template is not registered, so the opener must test the
// result before it calls startLoading.
LoadingManager* LoadingManager::Create() {
    const engine::Template* t = engine::Resources::FindTemplate(TemplatePath);
    if (!t) {
        engine::Debug::LogError("no loading curtain template");
        return nullptr;
    }
    engine::GameObject& go = engine::Instantiate(*t, engine::Vector3{}, engine::Vector3{});
    return go.GetComponentInChildren<LoadingManager>(true);
}

void LoadingManager::Awake() {
    // startLoading and endLoading use the parts at once, so they are looked up here and not left
    // to Start.
    FindParts();
    // Invoke in SetTaskTarget reaches _delayed through this name; the two strings must stay the
    // same.
    RegisterMessage("_delayed", [this](const engine::MessageArg&) { _delayed(); });
}

// The names must match those RegisterTemplate gives the objects. Without "Scaler" the parts all
// stay empty.
void LoadingManager::FindParts() {
    engine::Transform* scaler = transform().Find("Scaler");
    scalerTrans = scaler;
    m_animation = Part<engine::SkeletonGraphic>(scaler, "Loading");
    m_LoadText = Part<engine::Text>(scaler, "Text_Loading");
    m_LoadingGuideText = Part<engine::Text>(scaler, "Text_Guide");
    _imgLoading = Part<engine::Image>(scaler, "Img_Loading");
    _imgLoadingShadow = Part<engine::Image>(scaler, "Img_LoadingShadow");
    if (scaler)
        if (engine::Transform* row = scaler->Find("TaskTarget")) G_taskTarget = &row->gameObject();
    if (m_animation) m_animation->Initialize();
}

void LoadingManager::startLoading(M_LoadingSence target, int tipIndex) {
    m_loadingSence = target;
    closing_ = true;
    // A new change: the slot and the hold belong to it from now on.
    async = engine::AsyncOperation{};
    // Start raises the hold again when there are goals, so startLoading has to come before Start.
    // Run later, this line would drop the hold and the goals could go as soon as the load is
    // ready.
    eDeleObj = EDeleObj::immediately;
    SetAlpha(m_LoadText.get(), 0.0f);
    // Tips 0 to 11 are kept and anything else is stored as 100: 5 stays 5, while -1 and 12 become
    // 100.
    M_GameData::SetLoadingIndex(tipIndex >= 0 && tipIndex <= 11 ? tipIndex : 100);
    if (engine::Text* g = m_LoadingGuideText.get()) g->text.clear();
    try {
        engine::SkeletonGraphic* sk = m_animation.get();
        const float d = Duration(sk, "RC");
        // The completion of this clip on track 0 is what brings state_End, and through it
        // HandOver; nothing else times the closing.
        sk->state().SetAnimation(0, "RC", false);
        // The scene behind the curtain scales for one second at most, while the text fades over
        // the whole clip: a clip of 1.4 s gives z = 1 and a fade of 1.4 s.
        const float z = std::min(d, 1.0f);
        // Stays false unless a listener of the signal sets it, and false leads to the level's
        // branch.
        bool onMap = false;
        UiSignals::curtainClosing().Invoke(z, onMap);
        if (onMap) {
            Aux_PlatformAndroid::showAdIcon(false, 0, 0, -1, -1);
            Aux_PlatformAndroid::showAdBanner(false, true);
        } else if (LevelManager* lm = LevelManager::Instance.get()) {
            lm->glbScaleAni(1.0f, 0.7f, z);
        }
        StartCoroutine(coFadeImgAndText(0.0f, 1.0f, d));
        StartCoroutine(coAniText());
        if (M_GameData::GetIsPlayAds()) Aux_PlatformAndroid::showAdNative(-1, -1, -1, -1);
    } catch (const std::exception& e) {
        engine::Debug::LogError(e.what());
    }
}

void LoadingManager::startLoading(M_LoadingSence target, bool flag, int tipIndex) {
    // Stored before the hand-over, where only the fail and the victory replay targets read it.
    loadingArgument = flag;
    startLoading(target, tipIndex);
}

void LoadingManager::Start() {
    if (engine::Transform* s = scalerTrans.get()) s->localScale = engine::Vector3{1, 1, 1};
    SetTaskTarget();
    // One listener per curtain: with a second one each completed "RC" would hand over twice.
    if (engine::SkeletonGraphic* sk = m_animation.get(); sk && !subscribed_) {
        subscribed_ = true;
        engine::Ref<LoadingManager> self(this);
        sk->state().Complete.AddListener([self](engine::TrackEntry& e) {
            if (LoadingManager* m = self.get()) m->state_End(e);
        });
    }
    if (engine::Text* t = m_LoadText.get()) {
        t->text = LanguageManager::GetGameText(LanguageText::PleaseWait);
        Common_Expand::SetFont(t);
    }
}

void LoadingManager::SetTaskTarget() {
    // Without goals the shared hold is left alone, so the load is released as soon as it is ready.
    if (taskTargetData.IsNull()) return;
    eDeleObj = EDeleObj::Await;
    engine::GameObject* row = G_taskTarget.get();
    const int n = static_cast<int>(taskTargetData.counts.size());
    // Ends at the shorter of the two lists, at the first empty sprite or at the last slot of the
    // row. Five goals fill three slots; sprites {a, none, c} fill only the first.
    for (int i = 0; i < n && i < taskTargetData.spritesCount() && taskTargetData.sprites[i]; ++i) {
        if (!row || i >= row->transform().childCount()) break;
        engine::GameObject& slot = row->transform().GetChild(i)->gameObject();
        slot.SetActive(true);
        if (slot.transform().childCount() > 0) {
            engine::GameObject& icon = slot.transform().GetChild(0)->gameObject();
            if (auto* img = icon.GetComponent<engine::Image>()) {
                img->sprite = taskTargetData.sprites[i];
                img->SetNativeSize();
            }
            if (auto* anim = icon.GetComponent<engine::Animation>()) anim->Play();
        }
        // Child 0 is the icon and child 1 the count, in the order RegisterTemplate creates them.
        if (slot.transform().childCount() > 1)
            if (auto* t = slot.transform().GetChild(1)->gameObject().GetComponent<engine::Text>())
                t->text = std::to_string(taskTargetData.counts[i]);
    }
    Invoke("_delayed", 2.0f);
}

// The load and the goals' 2 s finish in either order, and the later one releases. Ready at 1.2 s,
// the load only marks the hold and _delayed releases at 2 s; ready at 3 s, it finds the hold
// already lifted and releases at once.
void LoadingManager::LevelSceneLoad(bool) {
    if (eDeleObj == EDeleObj::Await)
        eDeleObj = EDeleObj::MarkDestroyed;
    else
        Release();
}

void LoadingManager::_delayed() {
    if (eDeleObj == EDeleObj::Await) {
        eDeleObj = EDeleObj::immediately;
    } else if (eDeleObj == EDeleObj::MarkDestroyed) {
        eDeleObj = EDeleObj::immediately;
        Release();
    }
}

// During an activity the load lies in ActivityManage's slot and the shared one is not touched. An
// empty shared slot is passed over.
void LoadingManager::Release() {
    if (M_GameData::GetIsInActivity()) {
        if (ActivityManage* a = ActivityManage::instance()) {
            a->async.SetAllowSceneActivation(true);
            return;
        }
    }
    if (async) async.SetAllowSceneActivation(true);
}

void LoadingManager::FixedUpdate() {
    // Only the curtain that closed over this change watches its load.
    if (isLoadComplete || !closing_) return;
    // Must pick the same slot as Release, or one load would be watched and another activated.
    const engine::AsyncOperation& held = M_GameData::GetIsInActivity() && ActivityManage::instance()
                                             ? ActivityManage::instance()->async
                                             : async;
    if (!held || held.allowSceneActivation()) return;
    if (held.progress() >= 0.9f) {
        // Set before the call so that it happens once. A second call would find MarkDestroyed
        // instead of Await, take the other branch and release before the goals have had their
        // time.
        isLoadComplete = true;
        LevelSceneLoad(true);
    }
}

void LoadingManager::state_End(engine::TrackEntry& entry) {
    // Completions of the looping "XH" on track 1 arrive here too and match neither name.
    if (entry.animationName() == "RC") {
        engine::Ref<LoadingManager> self(this);
        Common_Expand::delayCall(
            this,
            [self] {
                if (LoadingManager* m = self.get()) m->HandOver();
            },
            _stayTime);
    } else if (entry.animationName() == "TC") {
        engine::Destroy(gameObject());
    }
}

void LoadingManager::HandOver() {
    // Track 1 leaves the finished "RC" in place on track 0; LoadingCurtainLook looks for "XH" on
    // this track.
    if (engine::SkeletonGraphic* sk = m_animation.get()) sk->state().SetAnimation(1, "XH", true);
    switch (m_loadingSence) {
    case M_LoadingSence::LoadingFromMap:
        M_GameData::isChallengeMod = false;
        // Without an opener the map's change still goes through, by loading the level scene
        // directly. The other targets do nothing when their opener is gone.
        if (PopupManager* p = m_popupManager.get()) {
            p->LoadLevelScene();
        } else {
            engine::Tweens::KillAll();
            M_Functions::SeedRandomFromClock();
            engine::SceneManager::LoadScene(2);
        }
        break;
    case M_LoadingSence::LoadingFromVictory:
        // The plain victory passes false; the replay target below calls the same loader with the
        // flag given to startLoading.
        if (PopupManager_Victory* p = m_popupManager_Victory.get()) p->LoadLevelScene(false);
        break;
    case M_LoadingSence::LoadingFromFail:
        if (PopupManager_Fail* p = m_popupManager_Fail.get()) p->LoadLevelScene(loadingArgument);
        break;
    case M_LoadingSence::LoadingTitle:
        if (TilteManager* t = m_titleManager.get()) t->LoadLevelScene();
        break;
    case M_LoadingSence::LoadingNextMap:
        UiSignals::nextMapDue().Invoke(m_mapsManager);
        break;
    case M_LoadingSence::LoadingExitLevel:
        if (ExitLevelManager* e = m_exitLevelManager.get()) e->LoadLevelScene();
        break;
    case M_LoadingSence::LoadingFromVictory_Replay:
        if (PopupManager_Victory* p = m_popupManager_Victory.get())
            p->LoadLevelScene(loadingArgument);
        break;
    case M_LoadingSence::LoadingFromActivity:
        M_GameData::isChallengeMod = false;
        if (ActivityManage* a = m_activityManager.get()) a->LoadLevelScene();
        break;
    default: // no sender uses the other targets: the curtain stays closed
        break;
    }
}

void LoadingManager::endLoading() {
    PoolMaster::GetInstance().PoolClear();
    if (engine::Text* g = m_LoadingGuideText.get()) g->text.clear();
    try {
        engine::SkeletonGraphic* sk = m_animation.get();
        const float d = Duration(sk, "TC");
        // Clears the pose the skeleton was left in, so "TC" starts from the setup pose.
        sk->skeleton().SetToSetupPose();
        sk->state().SetAnimation(0, "TC", false);
        const float z = std::min(d, 1.0f);
        bool onMap = false;
        UiSignals::curtainOpening().Invoke(z, onMap);
        if (onMap) {
            const engine::Rect r = Vals::Inst()._adIconRect;
            Aux_PlatformAndroid::showAdIcon(true, r.width, r.height, r.x, r.y);
        } else if (LevelManager* lm = LevelManager::Instance.get()) {
            // The reverse of the 1.0 to 0.7 scaling in startLoading.
            lm->glbScaleAni(0.7f, 1.0f, z);
        }
        StartCoroutine(coFadeImgAndText(1.0f, 0.0f, d));
    } catch (const std::exception& e) {
        engine::Debug::LogError(e.what());
    }
    // Outside the try block, so this and the ad's removal happen even when "TC" is missing.
    Common_Expand::gc();
    Aux_PlatformAndroid::hideAdNative();
}

// Steps the alpha by frame time: 0 to 1 in 0.5 s gives a speed of 2, so a frame of 0.1 s adds 0.2.
// A time of zero skips the loop and jumps straight to the end value.
engine::Routine LoadingManager::coFadeImgAndText(float from, float to, float time) {
    const float speed = time > 0 ? (to - from) / time : 0.0f;
    auto apply = [this](float a) {
        SetAlpha(m_LoadText.get(), a);
        SetAlpha(_imgLoading.get(), a);
        SetAlpha(_imgLoadingShadow.get(), a);
    };
    apply(from);
    while (time > 0) {
        co_await engine::NextFrame{};
        from += speed * engine::Time::deltaTime();
        time -= engine::Time::deltaTime();
        apply(from);
    }
    // The last frame can step past the target, for instance to 1.04; this puts the exact value in
    // before the routine ends.
    apply(to);
}

engine::Routine LoadingManager::coAniText() {
    // The text is read once. Zero to three more dots follow its four, so it shows 4, 5, 6, 7 and
    // again 4, a round of one second at 0.25 s a step.
    const std::string base = LanguageManager::GetGameText(LanguageText::PleaseWait) + "....";
    int counter = 0;
    for (;;) {
        if (engine::Text* t = m_LoadText.get())
            t->text = base + std::string(static_cast<std::size_t>(counter), '.');
        counter = counter >= 3 ? 0 : counter + 1;
        co_await engine::WaitForSeconds{_texAniInv};
    }
}

void LoadingCurtainLook::LateUpdate() {
    engine::SkeletonGraphic* sk = curtain.get();
    engine::Image* img = cover.get();
    if (!sk || !img) return;
    float a = 0;
    const engine::TrackEntry* top = sk->state().GetCurrent(1);
    const engine::TrackEntry* base = sk->state().GetCurrent(0);
    // Capped because the track time can run on past the end of a clip that does not loop. An empty
    // track counts as finished.
    const float t =
        base && base->duration() > 0 ? std::min(base->trackTime / base->duration(), 1.0f) : 1.0f;
    // "TC" comes first so that opening wins over a loop on track 1, and "XH" comes before the "RC"
    // still lying on track 0. A quarter of the way through, "RC" gives 0.25 and "TC" 0.75; with no
    // known clip the cover is clear.
    if (base && base->animationName() == "TC")
        a = 1.0f - t;
    else if (top && top->animationName() == "XH")
        a = 1.0f;
    else if (base && base->animationName() == "RC")
        a = t;
    img->color.a = a;
}

void LoadingManager::RegisterTemplate() {
    using engine::Color;
    using engine::GameObject;
    // The child names here are the ones FindParts looks for, and SetTaskTarget relies on the order
    // of children in the goal row.
    engine::Resources::RegisterTemplate(TemplatePath, [](GameObject& root) {
        WidgetKit::MakeCanvasOn(root, 500);
        GameObject& scaler = GameObject::Create("Scaler", &root.transform());
        scaler.AddComponent<engine::RectTransform>().sizeDelta = {1080, 1920};
        GameObject& cover = WidgetKit::MakePanel(scaler.transform(), "Cover", {0, 0}, {1080, 1920},
                                                 Color{0.98f, 0.62f, 0.72f, 0});
        GameObject& loading = GameObject::Create("Loading", &scaler.transform());
        loading.AddComponent<engine::RectTransform>().sizeDelta = {600, 600};
        auto& sk = loading.AddComponent<engine::SkeletonGraphic>();
        sk.skeletonData = engine::SkeletonData::Load(SkeletonPath);
        sk.raycastTarget = false;
        sk.skeleton().color.a = 0; // the cover shows the curtain; the skeleton only keeps time
        GameObject& img = WidgetKit::MakePanel(scaler.transform(), "Img_Loading", {0, -500},
                                               {120, 120}, Color{1, 1, 1, 0});
        img.GetComponent<engine::Image>()->raycastTarget = false;
        img.AddComponent<LoadingImg>();
        WidgetKit::MakePanel(scaler.transform(), "Img_LoadingShadow", {0, -510}, {130, 40},
                             Color{0, 0, 0, 0})
            .GetComponent<engine::Image>()
            ->raycastTarget = false;
        WidgetKit::MakeText(scaler.transform(), "Text_Loading", "", {0, -650}, {900, 90}, 56,
                            Color{1, 1, 1, 0});
        WidgetKit::MakeText(scaler.transform(), "Text_Guide", "", {0, -760}, {900, 90}, 40);
        GameObject& row = GameObject::Create("TaskTarget", &scaler.transform());
        row.AddComponent<engine::RectTransform>().sizeDelta = {900, 260};
        // The slots stand at x = -260, 0 and 260; being 220 wide, they leave 40 between them.
        for (int i = 0; i < 3; ++i) {
            GameObject& slot = GameObject::Create("Target" + std::to_string(i), &row.transform());
            auto& rt = slot.AddComponent<engine::RectTransform>();
            rt.sizeDelta = {220, 260};
            rt.SetAnchoredPosition({-260.0f + 260.0f * static_cast<float>(i), 0});
            GameObject& icon = WidgetKit::MakePanel(slot.transform(), "Icon", {0, 30}, {150, 150},
                                                    Color{1, 1, 1, 1});
            icon.GetComponent<engine::Image>()->raycastTarget = false;
            auto& anim = icon.AddComponent<engine::Animation>();
            anim.clip = engine::AnimationClip::Create("TaskTarget", 0.6f);
            WidgetKit::MakeText(slot.transform(), "Count", "", {0, -90}, {220, 70}, 52);
            // SetTaskTarget switches on just the slots it fills, so the rest of the row stays
            // unseen.
            slot.SetActive(false);
        }
        auto& look = root.AddComponent<LoadingCurtainLook>();
        look.curtain = &sk;
        look.cover = cover.GetComponent<engine::Image>();
        // Added last, when the children its Awake looks up already exist.
        root.AddComponent<LoadingManager>();
    });
}
