// The level-fail pop-up. Sections: template · set-up (the failure counted) · show routine and
// the hearts · buttons (close, retry, the extra-moves video) · scene load.
#include "ui/PopupManager_Fail.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <string_view>

#include "foundation/enums/ActivityName.h"
#include "activities/ZQ_TaskManager.h"
#include "board/ItemTemplates.h"
#include "board/M_GamePlay.h"
#include "rules/M_CollegeSkill.h"
#include "collect/SkillManManager.h"
#include "engine/Debug.h"
#include "engine/Particles.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Skeleton.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "engine/Ui.h"
#include "foundation/helpers/Common_Expand.h"
#include "foundation/pools/PoolMaster.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/sound/LevelSounds.h"
#include "foundation/text/LanguageManager.h"
#include "foundation/tuning/M_Functions.h"
#include "foundation/tuning/Vals.h"
#include "level/LevelManager.h"
#include "level/UIHeadManager.h"
#include "platform/Aux_PlatformAndroid.h"
#include "ui/LoadingManager.h"
#include "ui/PopupCanvas_Start_Bottom.h"
#include "ui/PopupManager.h"
#include "ui/SceneLoad.h"
#include "foundation/widgets/WidgetKit.h"
#include "ui/UIMovement.h"
#include "ui/UiSignals.h"

namespace {

constexpr std::string_view kDoubleSweetStage = "LevelRes/Skeletons/DoubleSweetStage";

// Silent when no LevelSounds exists, so callers need no check.
void Sound(const char* name) {
    if (LevelSounds* s = LevelSounds::Instance()) s->PlayAudio(name);
}

// Plays a clip on track 0, or with queue appends it behind the current one, as for an entrance
// followed by its loop. A missing or invalid skeleton is skipped. An unknown clip name throws
// std::invalid_argument, which is logged here so that a gap in the art does not stop the pop-up's
// flow.
void Play(engine::SkeletonGraphic* s, const std::string& name, bool loop, bool queue = false) {
    if (!s || !s->valid()) return;
    try {
        if (queue)
            s->state().AddAnimation(0, name, loop, 0);
        else
            s->state().SetAnimation(0, name, loop);
    } catch (const std::invalid_argument& e) {
        engine::Debug::LogError(e.what());
    }
}

// The index of the first college skill picks the hero, its skin and the variant of the lose voice.
// Without a LevelManager it falls back to 0.
int FirstSkill() {
    const LevelManager* lm = LevelManager::Instance.get();
    return lm ? static_cast<int>(lm->m_CollegeSkills[0].Index) : 0;
}

} // namespace

// ---- template ---------------------------------------------------------------------------------

void PopupManager_Fail::RegisterTemplate() {
    // The pop-up's skeleton files and the clips it moves in by are read as the level is built
    // (each once for the program), not when a lost level opens it.
    engine::SkeletonData::Load(kFailLightSkeleton);
    engine::SkeletonData::Load(kDoubleSweetStage);
    UIMovement::ReadClips();
    engine::Resources::RegisterTemplate(kTemplate, [](engine::GameObject& root) {
        WidgetKit::MakeCanvasOn(root, 100);
        auto& p = root.AddComponent<PopupManager_Fail>();
        engine::Ref<PopupManager_Fail> ref(&p);
        // Makes a click handler that passes the button's name on, and OnButtonClick chooses by
        // that string. The lambda keeps the bare pointer, so the name must outlive it; the string
        // literals passed below do.
        auto click = [ref](const char* name) {
            return [ref, name] {
                if (PopupManager_Fail* f = ref.get()) f->OnButtonClick(name);
            };
        };
        const engine::Color dark{0.25f, 0.12f, 0.10f, 1};
        engine::GameObject& outer = WidgetKit::MakePanel(root.transform(), "Scaler", {0, 0},
                                                         {1080, 1920}, engine::Color{0, 0, 0, 0});
        engine::GameObject& curtain = WidgetKit::MakePanel(
            outer.transform(), "Curtain", {0, 0}, {1080, 1920}, engine::Color{0, 0, 0, 0.6f});
        p.Curtain = curtain.GetComponent<engine::Image>();
        engine::GameObject& panel = WidgetKit::MakePanel(outer.transform(), "Scaler", {0, 0},
                                                         {880, 1100}, engine::Color{0, 0, 0, 0});
        engine::GameObject& bg =
            WidgetKit::MakePanel(panel.transform(), "Background_Level", {0, 0}, {880, 1100},
                                 engine::Color{0.96f, 0.90f, 0.80f, 1});
        engine::GameObject& info = WidgetKit::MakePanel(bg.transform(), "LevelInfo", {0, 470},
                                                        {800, 120}, engine::Color{0, 0, 0, 0});
        p.LevelInfo = &info;
        p.Text_Level =
            &WidgetKit::MakeText(info.transform(), "Text_Level", "", {0, 0}, {620, 110}, 64, dark);
        // The hero and the glow behind it.
        engine::GameObject& lightPos = engine::GameObject::Create("LightBgPos", &bg.transform());
        lightPos.AddComponent<engine::RectTransform>().SetAnchoredPosition({0, 250});
        p.LightBgPos = &lightPos;
        engine::GameObject& light = engine::GameObject::Create("FailLight", &bg.transform());
        light.AddComponent<engine::RectTransform>().SetAnchoredPosition({0, 250});
        auto& lightSk = light.AddComponent<engine::SkeletonGraphic>();
        lightSk.skeletonData = engine::SkeletonData::Load(kFailLightSkeleton);
        light.SetActive(false);
        p.FailLight = &lightSk;
        engine::GameObject& man = engine::GameObject::Create("LoseMan", &bg.transform());
        man.AddComponent<engine::RectTransform>().SetAnchoredPosition({0, 230});
        p.LoseMan = &man.AddComponent<engine::SkeletonGraphic>();
        man.SetActive(false);
        // The hearts: the full group, or one image per heart and the break point.
        engine::GameObject& hearts = WidgetKit::MakePanel(bg.transform(), "Hearts", {0, -60},
                                                          {820, 150}, engine::Color{0, 0, 0, 0});
        p.heartGroup = &hearts.AddComponent<engine::CanvasGroup>();
        hearts.SetActive(false);
        engine::GameObject& full = WidgetKit::MakePanel(
            hearts.transform(), "Go_Heart", {0, 0}, {140, 130}, engine::Color{0.9f, 0.2f, 0.3f, 1});
        p.Go_Heart = &full;
        engine::Text& text = WidgetKit::MakeText(hearts.transform(), "Go_Text", "-1", {180, 0},
                                                 {200, 100}, 60, dark);
        p.Go_Text = &text.gameObject();
        engine::GameObject& broke =
            WidgetKit::MakePanel(hearts.transform(), "Go_BrokeHeart", {0, 0}, {120, 110},
                                 engine::Color{0.5f, 0.5f, 0.5f, 1});
        p.Go_BrokeHeart = &broke;
        // Seven hearts 110 units apart: index 0 sits at x = -330, index 3 at 0 and index 6 at 330.
        // They start hidden, and ShowHearts turns on as many as it needs. The count must match the
        // size of Go_Hearts.
        for (int i = 0; i < 7; ++i) {
            engine::GameObject& h = WidgetKit::MakePanel(
                hearts.transform(), "Heart" + std::to_string(i), {-330.0f + 110.0f * i, 0},
                {90, 84}, engine::Color{0.9f, 0.2f, 0.3f, 1});
            h.SetActive(false);
            p.Go_Hearts[static_cast<std::size_t>(i)] = &h;
        }
        engine::GameObject& breakAt =
            WidgetKit::MakePanel(bg.transform(), "Go_HeartBreakAnim", {0, 70}, {130, 120},
                                 engine::Color{0.55f, 0.1f, 0.15f, 1});
        breakAt.SetActive(false);
        p.Go_HeartBreakAnim = &breakAt;
        // The buttons, shown once the hearts settled.
        engine::GameObject& buttons = WidgetKit::MakePanel(bg.transform(), "Buttons", {0, -300},
                                                           {800, 300}, engine::Color{0, 0, 0, 0});
        p.tryAgainGroup = &buttons.AddComponent<engine::CanvasGroup>();
        engine::Button& tryAgain =
            WidgetKit::MakeButton(bg.transform(), "TryAgain", "", {0, -250}, {560, 150},
                                  engine::Color{0.25f, 0.70f, 0.30f, 1}, click("TryAgain"));
        // The button is built under the background and then moved into the group that
        // LeaveAnimation fades. Its position is set again because it now counts from the new
        // parent: 50 inside a group at -300 gives -250, the height it was built at.
        tryAgain.transform().SetParent(&buttons.transform(), false);
        static_cast<engine::RectTransform&>(tryAgain.transform()).SetAnchoredPosition({0, 50});
        p.Button_TryAgain = &tryAgain.gameObject();
        // The label is built empty, because SetUp picks its wording by whether an activity is
        // running.
        if (engine::Transform* t = tryAgain.transform().Find("Text"))
            p.Text_TryAgain = t->gameObject().GetComponent<engine::Text>();
        tryAgain.gameObject().SetActive(false);
        engine::Button& ads = WidgetKit::MakeButton(
            buttons.transform(), "AdsButton", "+3 moves (video)", {0, -110}, {700, 120},
            engine::Color{0.3f, 0.5f, 0.9f, 1}, click("AdsButton"));
        p.adsButton = &ads.gameObject();
        engine::Button& close =
            WidgetKit::MakeButton(bg.transform(), "Button_Close", "X", {380, 490}, {110, 110},
                                  engine::Color{0.7f, 0.3f, 0.3f, 1}, click("Button_Close"));
        close.gameObject().SetActive(false);
        p.Button_Close = &close.gameObject();
        // The win-streak strip slides up to below the panel.
        engine::GameObject& strip = PopupCanvas_Start_Bottom::Build(outer.transform());
        static_cast<engine::RectTransform&>(strip.transform()).SetAnchoredPosition({0, -1140});
        p._bottomActivityGos = &strip;
        engine::GameObject& sweet = engine::GameObject::Create("DoubleSweet", &panel.transform());
        sweet.AddComponent<engine::RectTransform>().SetAnchoredPosition({0, 650});
        auto& sweetSk = sweet.AddComponent<engine::SkeletonGraphic>();
        sweetSk.skeletonData = engine::SkeletonData::Load(kDoubleSweetStage);
        sweet.SetActive(false);
        p.m_DoubleSweetGo = &sweet;
        p.m_DoubleSweetAni = &sweetSk;
        // The reference itself is handed to the signal for a listener to fill in. TryAgain tests
        // it before use, since it stays unset when nobody answers.
        UiSignals::livesTemplateWanted().Invoke(p.m_GetMovesPopup);
        // Both curves run from 0 to 1 over a unit of time; ShowHearts uses them to ease the flight
        // and the growth of the lost heart.
        p._heartMove = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
        p._heartScale = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    });
}

// ---- set-up -----------------------------------------------------------------------------------

void PopupManager_Fail::Start() {
    SetUp();
}

// Records the lost level and opens the pop-up. The loss is booked here, before the player touches
// a button, so neither leaving nor retrying takes it back. Activity levels have their numbers
// shortened: analytics gets the remainder by 100000 and the title the remainder by 10000, so a
// level 120345 would be reported as 20345 and shown as 345.
void PopupManager_Fail::SetUp() {
    // Read once and used for the whole set-up. In an activity the extra-moves button is hidden,
    // the retry button gets another label and the win-streak strip stays away.
    const bool inActivity = M_GameData::GetIsInActivity();
    // 1, 2.
    if (inActivity)
        if (engine::GameObject* a = adsButton.get()) a->SetActive(false);
    if (LevelManager* lm = LevelManager::Instance.get())
        if (UIHeadManager* head = lm->m_UIHeadManager.get()) head->CloseAddOneMoves();
    // 3. The hero by the first college skill.
    const auto skill = static_cast<M_CollegeSkillIndex>(FirstSkill());
    // A starting value that stands unless RoleOf sets another. The skin lookup below needs some
    // role even when the skill is unknown, which is just logged.
    roleType = RoleType::RoleRed;
    if (!SkillManManager::RoleOf(skill, roleType))
        engine::Debug::LogError("无效学院技能，请检查配置！");
    const std::string data = SkillManManager::HeroSkeletonOf(skill);
    if (engine::SkeletonGraphic* man = LoseMan.get()) {
        // The order matters: the data is assigned first, Initialize then builds the skeleton from
        // it, and the skin can be set once that skeleton exists. An empty name leaves the data as
        // it was.
        if (!data.empty()) man->skeletonData = ItemTemplates::LevelSkeleton(data);
        man->Initialize(true);
        if (man->valid()) {
            // An unknown skin name throws; it is logged and the hero appears without that skin, so
            // that the failure is still counted further down.
            try {
                man->skeleton().SetSkin(M_GameData::GetPlayerWearSkinName(roleType));
            } catch (const std::invalid_argument& e) {
                engine::Debug::LogError(std::string("SetRoleWearSkin: ") + e.what());
            }
        }
    }
    // 4. Texts.
    gameObject().ForEachComponentInChildren<engine::Text>(
        true, [](engine::Text& t) { Common_Expand::SetFont(&t); });
    if (engine::Text* t = Text_TryAgain.get())
        t->text = LanguageManager::GetGameText(inActivity ? LanguageText::Fail_ActivityAgain
                                                          : LanguageText::Fail_TryAgian);
    // 5, 6. The failure.
    m_level = M_GameData::getMapLevel(false);
    // A loss past the first level of an activity clears the activity win. All other losses,
    // including one on an activity's level 1, add one to the failure counter.
    if (inActivity && M_GameData::GetActivityLevel() > 1)
        M_GameData::SetActivityWin(false);
    else
        M_GameData::FailTimes(M_GameData::FailTimes() + 1);
    M_GameData::SetWinLevel(0);
    // 7. Analytics.
    if (inActivity)
        Aux_PlatformAndroid::umengLevel(
            m_level % 100000, Aux_PlatformAndroid::eUmengLevelState::Fail,
            EnumName(static_cast<ActivityName>(M_GameData::GetActivityIndex())), 0);
    else
        Aux_PlatformAndroid::umengLevel(m_level, Aux_PlatformAndroid::eUmengLevelState::Fail,
                                        "Normal", 0);
    // 8. Canvas.
    if (engine::Text* t = Text_Level.get())
        t->text = LanguageManager::GetGameText(LanguageText::Goals_Level) + " " +
                  std::to_string(inActivity ? m_level % 10000 : m_level);
    // The zero is written just when the lost level is the last level. Losing another one leaves
    // its stars as they are.
    if (m_level == M_GameData::getLastLevel()) M_GameData::setLevelStar(m_level, 0);
    // The routine begins with a wait of half a second, so the rest of this method runs first.
    // ShowHearts depends on that, because it reads the heart count that step 13 refreshes.
    StartCoroutine("ShowRoutine", ShowRoutine());
    // 9. The win-streak strip takes the banner's place.
    isBannerShow = !(!inActivity && M_GameData::GetActivityEnergyIndex() == 1);
    // 10. The DoubleSweet streak is lost.
    if (m_level == M_GameData::getLastLevel() && M_GameData::GetDoubleSweetLeftTimeInSeconds() > 0)
        DoubleSweetLoss();
    // 11. Move-in (with the banner when the strip does not take its place).
    if (engine::Transform* scaler = transform().Find("Scaler"))
        UIMovement::GetInstance().UI_MoveIn_Popup(&scaler->gameObject(), isBannerShow);
    // 12. Sounds.
    Sound("Fail");
    // The skill index goes along as the parameter "showindex", so that the voice can follow the
    // hero on show.
    if (LevelSounds* s = LevelSounds::Instance())
        s->PlayAudio("Voice_Lose", true, "showindex", static_cast<float>(FirstSkill()));
    // 13. Hearts and the level's failure count.
    M_GameData::UpdateHeart();
    M_GameData::SetLevelEnd(m_level, true);
    // 14. A lost level adds nothing to the tasks.
    ZQ_TaskManager::GetInstance().PushData(false);
    // 15. The strip.
    if (!isBannerShow) {
        engine::Ref<PopupManager_Fail> self(this);
        Common_Expand::delayCall(
            this,
            [self] {
                // The pop-up may be gone after the 0.9 s, so it is looked up again through the
                // Ref, and the strip through it.
                PopupManager_Fail* p = self.get();
                engine::GameObject* strip = p ? p->_bottomActivityGos.get() : nullptr;
                if (!strip) return;
                strip->SetActive(true);
                // Used when the root has no rectangle to read a height from; otherwise the root's
                // own height replaces it.
                float height = 1920;
                if (p->transform().isRect())
                    height = static_cast<engine::RectTransform&>(p->transform()).sizeDelta.y;
                if (auto* b = strip->GetComponent<PopupCanvas_Start_Bottom>())
                    b->InitData(BottomActivityType::Fail, p->transform().localScale.x, height);
            },
            0.9f);
    }
    isSetUp = true;
}

// Shows the streak breaking, 0.3 s after the set-up. The stored stage is reset inside the delayed
// call, so it stays as it was if the pop-up or the animation has gone by then.
void PopupManager_Fail::DoubleSweetLoss() {
    engine::Ref<PopupManager_Fail> self(this);
    Common_Expand::delayCall(
        this,
        [self] {
            PopupManager_Fail* p = self.get();
            if (!p || !p->m_DoubleSweetGo || !p->m_DoubleSweetAni) return;
            p->m_DoubleSweetGo->SetActive(true);
            // The stage is read before it is set to 0, since it names the clip: a streak lost at
            // stage 2 plays "cf_down_2_0". A value outside 1 to 3 has no such clip and loops "xh0"
            // instead.
            const int s = M_GameData::DoubleSweetStage();
            M_GameData::DoubleSweetStage(0);
            engine::SkeletonGraphic& ani = *p->m_DoubleSweetAni;
            engine::Ref<engine::SkeletonGraphic> ar(&ani);
            // Added before the clip starts, so that none of its events are missed. When the clip
            // reports "cf_down", the effect is spawned 160 units above the animation.
            ani.state().Event.AddListener(
                [ar](engine::TrackEntry&, const engine::SkeletonEvent& e) {
                    if (e.name != "cf_down" || !ar) return;
                    engine::Vector3 at = ar->transform().position();
                    at.y += 160;
                    PoolMaster::GetInstance().SpawnItem(PoolType::fx_wanwan_xiaoshi, at,
                                                        engine::Vector3{});
                });
            if (s >= 1 && s <= 3)
                Play(&ani, "cf_down_" + std::to_string(s) + "_0", false);
            else
                Play(&ani, "xh0", true);
        },
        0.3f);
}

void PopupManager_Fail::OnDestroy() {
    // The banner came in with the pop-up just when this flag was set, so it is taken down under
    // the same condition. Doing it on destruction also covers the retry, which destroys the pop-up
    // itself.
    if (isBannerShow) Aux_PlatformAndroid::showAdBanner(false, false);
}

// ---- show routine and the hearts --------------------------------------------------------------

engine::Routine PopupManager_Fail::ShowRoutine() {
    co_await engine::WaitForSeconds{0.5f};
    // The light and the hero follow the same pattern: an entrance clip played once, then a loop
    // queued behind it.
    if (engine::SkeletonGraphic* light = FailLight.get()) {
        light->gameObject().SetActive(true);
        Play(light, "rc", false);
        Play(light, "xh", true, true);
    }
    if (lightBgTemplate && LightBgPos) {
        engine::GameObject& glow =
            engine::Instantiate(*lightBgTemplate, engine::Vector3{}, engine::Vector3{});
        glow.transform().SetParent(&LightBgPos->transform(), false);
        // Kept so that LeaveAnimation can stop its particle systems.
        lightBg = &glow;
    }
    // Fetched after the first wait and not used after the next one, because the object may be
    // destroyed while the routine sleeps.
    engine::SkeletonGraphic* man = LoseMan.get();
    if (man) {
        man->gameObject().SetActive(true);
        Play(man, "lose_RC2", false);
        Play(man, "lose_XH", true, true);
    }
    // The hearts show once the entrance ends (at once without the hero's animation).
    float entrance = 0;
    if (man && man->valid())
        if (const auto* info = man->skeletonData->FindAnimation("lose_RC2"))
            entrance = info->duration;
    if (entrance > 0) co_await engine::WaitForSeconds{entrance};
    ShowHearts();
}

// Shows the hearts in one of two ways and ends in ShowButtons in both. With unlimited lives or a
// full count nothing was lost, so a single heart fades in. Otherwise the count is taken to be
// already without the lost heart: that one is drawn as an extra, flies to the break point and
// breaks.
void PopupManager_Fail::ShowHearts() {
    engine::CanvasGroup* group = heartGroup.get();
    if (group) group->gameObject().SetActive(true);
    const int hearts = M_GameData::getHeart();
    engine::Ref<PopupManager_Fail> self(this);
    if (M_GameData::IsLifeUnlimited() || hearts >= M_GameData::GetHeartUpperLimitCount()) {
        if (group) {
            group->alpha = 0;
            engine::Tweens::Fade(*group, 1, 0.2f).SetLink(*this);
        }
        if (Go_Heart) Go_Heart->SetActive(true);
        if (Go_Text) Go_Text->SetActive(false);
        if (Go_BrokeHeart) Go_BrokeHeart->SetActive(false);
        // The fade takes 0.2 s, so the buttons come 0.1 s after it has ended.
        Common_Expand::delayCall(
            this,
            [self] {
                if (PopupManager_Fail* p = self.get()) p->ShowButtons();
            },
            0.3f);
        return;
    }
    if (Go_Heart) Go_Heart->SetActive(false);
    // With 3 hearts left, four are shown and index 3 is the one that breaks; with none left, index
    // 0 is shown and breaks. The cap keeps the index inside Go_Hearts. n must be at least 1,
    // because the buttons appear at the end of the last heart's flight.
    const int n = std::min(hearts + 1, static_cast<int>(Go_Hearts.size()));
    for (int i = 0; i < n; ++i) {
        engine::Ref<engine::GameObject> heart = Go_Hearts[static_cast<std::size_t>(i)];
        // Each heart gets its own delay, so they pop up in no fixed order. The last index may
        // therefore appear before the others.
        const float delay = engine::Random::Range(0.0f, 0.3f);
        const bool last = i == n - 1;
        Common_Expand::delayCall(
            this,
            [self, heart, last, i] {
                PopupManager_Fail* p = self.get();
                engine::GameObject* h = heart.get();
                if (!p || !h) return;
                h->SetActive(true);
                if (!last) return;
                // Counted from the moment the last heart appeared. With up to 0.3 s before it and
                // the flight of 1 s after it, the buttons come 1.8 to 2.1 s after ShowHearts
                // began.
                Common_Expand::delayCall(
                    p,
                    [self, heart, i] {
                        PopupManager_Fail* q = self.get();
                        engine::GameObject* g = heart.get();
                        if (!q || !g) return;
                        // Without a break point the target is the heart's own place: it grows
                        // where it stands, and the buttons still follow.
                        engine::Vector3 to = g->transform().position();
                        if (q->Go_HeartBreakAnim)
                            to = q->Go_HeartBreakAnim->transform().position() + q->offsetPosOfHeart;
                        // Growth, turn and flight run side by side for one second. They are linked
                        // to the heart, so they end with it; the flight alone carries the
                        // completion step.
                        engine::Tweens::Scale(g->transform(), 1.4f, 1.0f)
                            .SetEase(q->_heartScale)
                            .SetLink(*g);
                        engine::Tweens::Rotate(g->transform(), engine::Vector3{0, 0, 0}, 1.0f)
                            .SetLink(*g);
                        engine::Tweens::Move(g->transform(), to, 1.0f)
                            .SetEase(q->_heartMove)
                            .SetLink(*g)
                            .OnComplete([self, heart, i] {
                                PopupManager_Fail* r = self.get();
                                if (!r) return;
                                // The broken heart takes over at the spot where the whole one has
                                // just arrived, and the whole one is hidden in the same step.
                                if (r->Go_HeartBreakAnim) r->Go_HeartBreakAnim->SetActive(true);
                                if (engine::GameObject* hh = heart.get()) hh->SetActive(false);
                                r->flownHeart = i;
                                r->ShowButtons();
                            });
                    },
                    0.8f);
            },
            delay);
    }
}

void PopupManager_Fail::ShowButtons() {
    if (engine::GameObject* b = Button_TryAgain.get()) b->SetActive(true);
    if (engine::GameObject* b = Button_Close.get()) b->SetActive(true);
}

// ---- buttons ----------------------------------------------------------------------------------

void PopupManager_Fail::OnButtonClick(const std::string& name) {
    // Set by LeaveAnimation, so once the pop-up is on its way out further clicks do nothing, not
    // even a sound.
    if (isEnd) return;
    Sound("UI_PushButton");
    // In an activity the retry button leads back to the map just like the close button; it does
    // not restart the level.
    if (name == "Button_Close" || (name == "TryAgain" && M_GameData::GetIsInActivity())) {
        ToMap();
    } else if (name == "TryAgain") {
        TryAgain();
    } else if (name == "AdsButton") {
        const float t = Vals::Inst()._adsVideoAwardDelay;
        // The same time serves twice: as the lock against a second press and as the delay before
        // the reward below.
        if (Common_Expand::isTimeLock("ads", t)) return;
        Aux_PlatformAndroid::GAEvent(M_Functions::Event_Count_AdsShow_Video_TryAgain_Click);
        engine::Ref<PopupManager_Fail> self(this);
        // Given to the video call twice, once directly and once through a delayed call that is
        // left out when Is4Ios is set. Both may fire for one video; AdsReward makes sure that the
        // moves are granted once.
        auto reward = [self] {
            if (PopupManager_Fail* p = self.get()) p->AdsReward();
        };
        Aux_PlatformAndroid::showAdVideo(M_Functions::Event_Count_AdsShow_Video_TryAgain,
                                         [self, reward, t] {
                                             PopupManager_Fail* p = self.get();
                                             if (!p || Aux_PlatformAndroid::Is4Ios) return;
                                             Common_Expand::delayCall(p, reward, t);
                                         },
                                         reward, {});
    }
}

// Plays the way out and blocks the buttons; the caller decides what follows. The fades last 0.6 s,
// and the curtain ends with them: 0.2 s of delay plus 0.4 s of fade. They are linked to the pop-up
// or its curtain, which matters for TryAgain, as it destroys the pop-up after 0.5 s while they
// still run.
void PopupManager_Fail::LeaveAnimation(bool retry) {
    isEnd = true;
    if (engine::GameObject* glow = lightBg.get())
        for (auto* ps : glow->GetComponentsInChildren<engine::ParticleSystem>(true))
            ps->Stop();
    Play(FailLight.get(), "tc", false);
    Play(LoseMan.get(), retry ? "lose_FH" : "lose_TC", false);
    if (engine::CanvasGroup* g = tryAgainGroup.get())
        engine::Tweens::Fade(*g, 0, 0.6f).SetLink(*this);
    // The strip is active just when it took the banner's place, so there is nothing to fade
    // otherwise.
    if (engine::GameObject* strip = _bottomActivityGos.get(); strip && strip->activeSelf())
        if (auto* g = strip->GetComponent<engine::CanvasGroup>())
            engine::Tweens::Fade(*g, 0, 0.6f).SetLink(*this);
    if (engine::GameObject* info = LevelInfo.get())
        engine::Tweens::Scale(info->transform(), 0.0f, 0.6f).SetLink(*this);
    if (engine::CanvasGroup* g = heartGroup.get()) engine::Tweens::Fade(*g, 0, 0.6f).SetLink(*this);
    engine::Ref<engine::Image> curtain = Curtain;
    Common_Expand::delayCall(
        this,
        [curtain] {
            if (engine::Image* c = curtain.get()) engine::Tweens::Fade(*c, 0, 0.4f).SetLink(*c);
        },
        0.2f);
}

void PopupManager_Fail::ToMap() {
    // Called just on the way to the map; TryAgain does not report the level this way.
    M_GameData::OnLevelFailedAction();
    LeaveAnimation(false);
    engine::Ref<PopupManager_Fail> self(this);
    // The curtain closes over the level and then calls LoadLevelScene.
    Common_Expand::delayCall(
        this,
        [self] {
            PopupManager_Fail* p = self.get();
            if (!p) return;
            if (LoadingManager* lm = LoadingManager::Create()) {
                lm->startLoading(M_LoadingSence::LoadingFromFail, false,
                                 M_Functions::RandomLoading);
                // The curtain reaches the pop-up through this pointer, so the pop-up must stay
                // alive until the curtain has closed and is not destroyed here, unlike in
                // TryAgain. It is set after startLoading has returned, so startLoading itself
                // cannot count on it.
                lm->m_popupManager_Fail = p;
            } else {
                // Without a curtain the map is loaded directly; false selects the map, true would
                // select the level.
                p->LoadLevelScene(false);
            }
        },
        0.6f);
}

void PopupManager_Fail::TryAgain() {
    // Brings the count up to date before the test below, since the pop-up may have been open for a
    // while.
    M_GameData::UpdateHeart();
    // Unlimited lives count as a heart, as at the level start.
    if (M_GameData::getHeart() <= 0 && !M_GameData::IsLifeUnlimited()) {
        // With no heart left the lives pop-up opens on top and the method returns before
        // LeaveAnimation. isEnd therefore stays false, and the retry button works again once the
        // player has got a life.
        if (m_GetMovesPopup)
            engine::Instantiate(*m_GetMovesPopup, engine::Vector3{}, engine::Vector3{});
        else
            engine::Debug::LogError("fail pop-up: no lives pop-up template");
        return;
    }
    LeaveAnimation(true);
    engine::Ref<PopupManager_Fail> self(this);
    Common_Expand::delayCall(
        this,
        [self] {
            PopupManager_Fail* p = self.get();
            if (!p) return;
            // Fetched before the pop-up is destroyed. From there on the code uses this local and
            // leaves p alone.
            M_GamePlay* gp = M_GamePlay::Instance.get();
            engine::Destroy(&p->gameObject());
            if (gp && gp->m_PopupCanvas_Start) {
                gp->OpenPopupStart();
            } else {
                // No level-start pop-up in this build: the level starts again at once.
                (void)SceneLoad::Load("LevelScene");
            }
        },
        0.5f);
}

void PopupManager_Fail::AdsReward() {
    if (hasAddStepAdsAwarded) return;
    // Set before anything is granted, so that a second callback from the same video returns at the
    // check above.
    hasAddStepAdsAwarded = true;
    if (engine::GameObject* a = adsButton.get()) a->SetActive(false);
    // The three moves are stored before the retry. If TryAgain then stops for want of a heart,
    // they are already granted, and a later press of the retry button does not add them again.
    M_GameData::AddRewardMoveChance(3);
    TryAgain();
}

// ---- scene load -------------------------------------------------------------------------------

void PopupManager_Fail::LoadLevelScene(bool isReplay) {
    (void)SceneLoad::Load(isReplay ? "LevelScene" : "MapSence");
}
