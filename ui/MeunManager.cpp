/*
 * Drives the corner menu, both in a level and outside it: folding its buttons, switching music and
 * sound, and leaving. BuildCanvas makes the objects, and Start finds them by name, attaches the
 * clicks and decides isInLevel, on which most later choices depend. Clicks go through
 * OnButtonClick and the Escape key through Back; both feed one shared counter that brings an
 * interstitial on every second count. In a level it also sets up the booster buttons by unlock
 * progress, picks which booster to hint at, and passes the gift offer on to the gift board.
 */
#include "ui/MeunManager.h"

#include <algorithm>

#include "activities/ActiveGifts.h"
#include "board/ItemManager.h"
#include "board/M_GamePlay.h"
#include "engine/Debug.h"
#include "engine/Ease.h"
#include "engine/Input.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "engine/Ui.h"
#include "foundation/helpers/Common_Expand.h"
#include "foundation/helpers/Glb.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/sound/LevelSounds.h"
#include "foundation/sound/SndMgr.h"
#include "foundation/tuning/M_Functions.h"
#include "foundation/tuning/Vals.h"
#include "level/LevelManager.h"
#include "level/ToolManager.h"
#include "match/MarchManager.h"
#include "platform/Aux_PlatformAndroid.h"
#include "ui/ExitLevelManager.h"
#include "ui/PopupManager_Fail.h"
#include "ui/PopupManager_Victory.h"
#include "foundation/widgets/WidgetKit.h"

namespace {

bool InLevelScene() {
    return engine::SceneManager::GetActiveScene().name == "LevelScene";
}

// Writes the whole colour, so any tint on the image is replaced by white.
void SetAlpha(engine::Image* img, float a) {
    if (img) img->color = engine::Color{1, 1, 1, a};
}

} // namespace

// The index is not checked and must lie within Tools. An empty slot gives null, which callers have
// to test.
ToolManager* MeunManager::Tool(int i) const {
    return Tools[static_cast<std::size_t>(i)].get();
}

// The click handlers given here are empty; Start attaches the real ones. The gift board is built
// only for a level.
engine::GameObject& MeunManager::BuildCanvas(engine::Transform* parent, bool inLevel) {
    engine::GameObject& canvas = WidgetKit::MakeCanvas(kCanvasName, inLevel ? 60 : 110, parent);
    engine::Button& menu =
        WidgetKit::MakeButton(canvas.transform(), "Menu", "≡", {-470, -890}, {120, 120},
                              engine::Color{0.3f, 0.3f, 0.5f, 1}, [] {});
    engine::GameObject& buttons = engine::GameObject::Create("Buttons", &menu.transform());
    buttons.AddComponent<engine::RectTransform>().sizeDelta = {120, 120};
    // Used as object names and captions alike. Start finds the buttons by these names, so a
    // changed caption needs a separate name.
    const char* names[3] = {"Music", "Audio", "Quit"};
    // The group turns half a circle to open, so its buttons stand left of the pivot to open
    // inside the screen's edge. Each button's own image is its "on" look (white when on,
    // clear when off) over a plate that always shows.
    // Turned, a button's left becomes its right: the off mark stands at its local left so that
    // it shows at the open button's right end, clear of the caption.
    for (int i = 0; i < 3; ++i) {
        // Gives y = -140, -280 and -420. After the turn of -179 degrees the first button, at (-90,
        // -140), stands at about (88, 142) from the pivot.
        const engine::Vector2 at{-90, -140.0f * static_cast<float>(i + 1)};
        WidgetKit::MakeImage(buttons.transform(), std::string(names[i]) + "_Plate", at, {240, 110},
                             engine::Color{0.35f, 0.35f, 0.55f, 1});
        engine::Button& b = WidgetKit::MakeButton(buttons.transform(), names[i], names[i], at,
                                                  {240, 110}, engine::Color{1, 1, 1, 1}, [] {});
        if (engine::Transform* t = b.transform().Find("Text"))
            if (auto* caption = t->gameObject().GetComponent<engine::Text>()) {
                caption->color = engine::Color{0.15f, 0.15f, 0.3f, 1};
                caption->fontSize = 48;
            }
        WidgetKit::MakePanel(b.transform(), "Image", {-95, 0}, {36, 36},
                             engine::Color{1, 0.2f, 0.2f, 0});
    }
    // The folded angle, the same one CheckButtonsHide turns back to.
    buttons.transform().localEulerAngles = engine::Vector3{0, 0, 0};
    if (inLevel) ActiveGifts::Build(canvas.transform());
    return canvas;
}

void MeunManager::Start() {
    GuideToolName.clear();
    // A menu object that is already set is kept; otherwise it is looked up on the canvas
    // BuildCanvas names.
    if (!mainMenu)
        if (engine::GameObject* canvas = engine::GameObject::Find(kCanvasName))
            if (engine::Transform* m = canvas->transform().Find("Menu"))
                mainMenu = &m->gameObject();
    if (engine::GameObject* menu = mainMenu.get()) {
        if (engine::Transform* b = menu->transform().Find("Buttons")) {
            m_buttons = b;
            if (engine::Transform* t = b->Find("Music")) MusicButton = &t->gameObject();
            if (engine::Transform* t = b->Find("Audio")) AudioButton = &t->gameObject();
            if (engine::Transform* t = b->Find("Quit")) QuitButton = &t->gameObject();
        }
        engine::Ref<MeunManager> self(this);
        for (engine::GameObject* go :
             {mainMenu.get(), MusicButton.get(), AudioButton.get(), QuitButton.get()}) {
            if (!go) continue;
            if (auto* button = go->GetComponent<engine::Button>()) {
                engine::Ref<engine::GameObject> target(go);
                // Clears earlier handlers first, so that a click is answered once.
                button->onClick.RemoveAllListeners();
                button->onClick.AddListener([self, target] {
                    if (MeunManager* m = self.get()) m->OnButtonClick(target.get());
                });
            }
        }
        if (MusicButton) {
            // The button's own image is the "on" look and its child "Image" the "off" mark;
            // CheckButtonState shows one and clears the other.
            MusicOn = MusicButton->GetComponent<engine::Image>();
            if (engine::Transform* t = MusicButton->transform().Find("Image"))
                MusicOff = t->gameObject().GetComponent<engine::Image>();
        }
        if (AudioButton) {
            AudioOn = AudioButton->GetComponent<engine::Image>();
            if (engine::Transform* t = AudioButton->transform().Find("Image"))
                AudioOff = t->gameObject().GetComponent<engine::Image>();
        }
    }
    if (!_activeGifts)
        if (engine::GameObject* canvas = engine::GameObject::Find(kCanvasName))
            if (engine::Transform* g = canvas->transform().Find("ActiveGifts"))
                _activeGifts = g->gameObject().GetComponent<ActiveGifts>();
    // A living LevelManager counts as a level even when the scene has another name. This has to be
    // settled before the button and guide calls at the end of Start, which read isInLevel.
    if (InLevelScene() || LevelManager::Instance) {
        isInLevel = true;
        // Without the menu's canvas (the headless board) the gift board sits on the menu.
        if (!_activeGifts) _activeGifts = &ActiveGifts::Build(transform());
        // Skipped if CheckTools has already run, so the boosters are not set up a second time.
        if (!toolsChecked_) CheckTools();
        // Shown only while the bonus time runs and the player stands at the last level, not when
        // an earlier level is played again.
        if (M_GameData::GetDoubleSweetLeftTimeInSeconds() > 0 &&
            M_GameData::getMapLevel(false) == M_GameData::getLastLevel()) {
            engine::Ref<MeunManager> self(this);
            Common_Expand::delayCall(
                this,
                [self] {
                    MeunManager* m = self.get();
                    if (!m || !m->m_DoubleSweetGo) return;
                    m->m_DoubleSweetGo->SetActive(true);
                    // Starts at zero so that the tween below has something to grow from.
                    m->m_DoubleSweetGo->transform().localScale = engine::Vector3{0, 0, 0};
                    engine::Tweens::Scale(m->m_DoubleSweetGo->transform(), 1.0f, 0.5f)
                        .SetEase(engine::Ease::OutCubic)
                        .SetLink(*m);
                    if (engine::Text* t = m->m_DoubleSweetTimes.get())
                        t->text = "Lv " + std::to_string(M_GameData::DoubleSweetStage());
                },
                4.5f);
        }
    }
    // Applies the current fold state without a click, so the boosters are left where they are.
    CheckButtonsHide(false, false);
    CheckButtonState();
    if (engine::GameObject* b = _btnTestWin.get()) b->SetActive(M_Functions::IsTestMod());
    // With true, only an advert or purchase hint can result, and only when no booster is left;
    // ToolGuideChoice returns no choice while some are in stock.
    if (isInLevel && Tool(0)) toolUseGuide(true);
}

void MeunManager::Update() {
    if (!engine::Input::GetKeyDown(engine::KeyCode::Escape)) return;
    Back();
}

// Tries the cases in order: outside a level it leaves for the title, over a finished level it does
// nothing, an open exit pop-up is closed, and otherwise one is opened.
void MeunManager::Back() {
    if (!isInLevel) {
        QuitToTitle();
        return;
    }
    // A finished level's own pop-up says where to go next.
    if (PopupManager_Victory::_inst || engine::GameObject::FindObjectOfType<PopupManager_Fail>())
        return;
    if (ExitLevelManager* open = ExitLevelManager::inst.get()) {
        open->ui_btnClose();
        return;
    }
    // Shares its count with the menu button, so one opening of the menu and one press here already
    // make two. The first count shows nothing; the second asks for the interstitial and starts
    // again from 0.
    ++Vals::_menuClickTimes;
    if (Vals::_menuClickTimes > 1) {
        ShowInterstitial("Ads:Inter:ShowType:LevelESC");
        Vals::_menuClickTimes = 0;
    }
    OpenExitPop();
}

void MeunManager::ShowInterstitial(const std::string& eventId) {
    // Cleared even when the player gets no adverts, since the test for that comes after.
    Glb<Aux_PlatformAndroid>::Inst()._isAdInterPlaying = false;
    if (M_GameData::GetIsPlayAds()) Aux_PlatformAndroid::showAdInter(eventId, "main");
}

void MeunManager::QuitToTitle() {
    Aux_PlatformAndroid::showAdBanner(false, false);
    Aux_PlatformAndroid::showAdIcon(false, 0, 0, 0, 0);
    engine::SceneManager::LoadScene(0);
}

void MeunManager::OpenExitPop() {
    m_exitPop = &ExitLevelManager::Open();
}

void MeunManager::OnButtonClick(engine::GameObject* go) {
    // Comes before the null test, so a click whose target is gone is still heard.
    if (LevelSounds* s = LevelSounds::Instance())
        s->PlayAudio(M_Functions::M_AudioName::UI_PushButton);
    if (!go) return;
    if (go == mainMenu.get()) {
        // A second tap within 0.25 s returns before isHide flips, so a double tap does not open
        // and fold the menu at once.
        if (Common_Expand::isTimeLock("isMainMenu", 0.25f)) return;
        isHide = !isHide;
        CheckButtonsHide(true, false);
        // isHide has just been flipped, so false means the menu was opened; folding it is not
        // counted.
        if (isInLevel && !isHide) {
            ++Vals::_menuClickTimes;
            if (Vals::_menuClickTimes >= 2) {
                ShowInterstitial("Ads:Inter:ShowType:MeunClick");
                Vals::_menuClickTimes = 0;
            }
        }
    } else if (go == AudioButton.get()) {
        M_GameData::setIsAudioOpen(!M_GameData::isAudioOpen(), true);
        CheckButtonState();
    } else if (go == MusicButton.get()) {
        M_GameData::setIsMusicOpen(!M_GameData::isMusicOpen(), true);
        Glb<CommonCode::SndMgr>::Inst().CheckMusicState(M_GameData::getIsMusicOpen());
        CheckButtonState();
    } else if (go == QuitButton.get()) {
        if (!isInLevel)
            QuitToTitle();
        else
            OpenExitPop();
    }
}

// isReset forces the folded state. isClick says that the player caused the change, and only then
// do the boosters follow.
void MeunManager::CheckButtonsHide(bool isClick, bool isReset) {
    if (isReset) isHide = true;
    // The folded group is out of sight (it would cover the board's corner).
    if (engine::Transform* b = m_buttons.get()) b->gameObject().SetActive(!isHide);
    // The turn is set going for the folded state as well, although the group is already hidden, to
    // bring it back to angle 0 for the next opening.
    if (engine::Transform* b = m_buttons.get())
        engine::Tweens::LocalRotate(*b, engine::Vector3{0, 0, isHide ? 0.0f : -179.0f}, 0.8f)
            .SetLink(*this);
    if (!isClick || !isInLevel) return;
    const LevelManager* lm = LevelManager::Instance.get();
    if (!lm) return;
    // True for a level without a tutorial and for one whose tutorial has already been opened
    // before.
    const bool noGuide =
        !lm->isMod_Guide || M_GameData::isGuideOpened(M_GameData::getMapLevel(false));
    // The boosters follow only once the board's entry or its tutorial is over. In a tutorial level
    // played for the first time, with isGuidingOver still false, the menu opens but the boosters
    // stay put.
    if ((noGuide && lm->isMoveInAniEnd) || (lm->isMod_Guide && lm->isGuidingOver))
        for (int i = 0; i < 3; ++i)
            if (ToolManager* t = Tool(i)) t->HideOrShow(!isHide);
}

// Brings looks and music in line with the saved settings. It changes none of them, so it can be
// called after every switch and at the start.
void MeunManager::CheckButtonState() {
    M_GameData::resumeAudiostates();
    CommonCode::SndMgr& snd = Glb<CommonCode::SndMgr>::Inst();
    if (M_GameData::getIsMusicOpen()) {
        SetAlpha(MusicOff.get(), 0);
        SetAlpha(MusicOn.get(), 1);
        // While the board has isHarvest set, the current music is left running; without a board
        // the level's track is chosen.
        const M_GamePlay* gp = M_GamePlay::Instance.get();
        if (!isInLevel)
            snd.changeBgmFmod(0);
        else if (!(gp && gp->isHarvest))
            snd.changeBgmFmod(1);
    } else {
        SetAlpha(MusicOff.get(), 1);
        SetAlpha(MusicOn.get(), 0);
        snd.stopBgm(true);
    }
    if (M_GameData::getIsAudioOpen()) {
        SetAlpha(AudioOff.get(), 0);
        SetAlpha(AudioOn.get(), 1);
    } else {
        SetAlpha(AudioOff.get(), 1);
        SetAlpha(AudioOn.get(), 0);
    }
}

void MeunManager::CheckTools() {
    // The bar is searched only when the first slot is empty, so boosters that are already set are
    // kept.
    if (!Tool(0)) {
        // The level's booster buttons, found under the bar that holds them.
        if (engine::GameObject* tools = engine::GameObject::Find("ToolBar/Tools"))
            for (int i = 0; i < 5; ++i)
                if (engine::Transform* t = tools->transform().Find("Tool" + std::to_string(i + 1)))
                    Tools[static_cast<std::size_t>(i)] =
                        t->gameObject().GetComponent<ToolManager>();
    }
    toolsChecked_ = true;
    const int n = M_GameData::getToolUnlockNum();
    // Unlock numbers 1 and 2 show one booster, 3 and 4 two, 5 and above three, and 0 none. Slots 3
    // and 4 are therefore switched off here whatever the number.
    const int shown = n >= 5 ? 3 : n >= 3 ? 2 : n >= 1 ? 1 : 0;
    for (int i = 0; i < 5; ++i) {
        ToolManager* t = Tool(i);
        if (!t) continue;
        if (i < shown) {
            t->gameObject().SetActive(true);
            // The slot's index is also its M_Tool_Type value, so the order of Tools must follow
            // that enum.
            t->InitButtonTool(static_cast<M_Tool_Type>(i));
        } else {
            t->gameObject().SetActive(false);
        }
    }
}

// Returns the slot and the kind of hint: 'a' for using it by advert, 'b' for buying, 'g' for using
// one in stock, and {-1, 0} for none. It only decides; toolUseGuide shows the hint.
std::pair<int, char> MeunManager::ToolGuideChoice(bool checkAdsGuide,
                                                  const std::function<int()>& draw) const {
    const int n = M_GameData::getToolUnlockNum();
    if (n < 1) return {-1, 0};
    // Unlock numbers 1 to 5 give 1, 1, 2, 2 and 3, the same count of slots that CheckTools shows.
    const int k = (n + 1) / 2;
    std::array<int, 3> c{};
    int sum = 0;
    for (int i = 0; i < k && i < 3; ++i) {
        c[static_cast<std::size_t>(i)] = M_GameData::getToolCount(static_cast<M_Tool_Type>(i));
        sum += c[static_cast<std::size_t>(i)];
    }
    if (sum <= 0) {
        // Draws among three slots, whether unlocked or not. With one unlocked, a draw of 7 gives
        // slot 1, which is hidden, and toolUseGuide then shows nothing.
        if (checkAdsGuide && !IsHaveFreeUseTool()) return {draw() % 3, 'a'};
        // Also reached in an advert check when a free use is left, since that rules out the advert
        // hint.
        if (M_GameData::GetPlayerGold() >= 190 && Tool(0) && Tool(0)->CanGuideForBuyTool())
            return {0, 'b'};
        return {-1, 0};
    }
    if (checkAdsGuide) return {-1, 0};
    // An empty pick falls back to the highest slot in stock: counts {2, 0, 1} and a draw of 4 give
    // 4 % 3 = 1, which is empty, so slot 2 is taken. The sum above zero guarantees that the search
    // finds one.
    int b = draw() % k;
    if (c[static_cast<std::size_t>(b)] < 1)
        for (int i = k - 1; i >= 0; --i)
            if (c[static_cast<std::size_t>(i)] >= 1) {
                b = i;
                break;
            }
    return {b, 'g'};
}

void MeunManager::toolUseGuide(bool checkAdsGuide) {
    // The draw is taken only when the choice needs it.
    const auto [b, how] =
        ToolGuideChoice(checkAdsGuide, [] { return engine::Random::Range(0, 120); });
    // The slot of "no choice" is -1, which must not reach Tool, as it does not check its index.
    ToolManager* t = b >= 0 && b < 3 ? Tool(b) : nullptr;
    if (!t || !t->gameObject().activeSelf()) return;
    if (how == 'a')
        t->GuideAdsUseThisTool();
    else if (how == 'b')
        t->GuideBuyThisTool();
    else if (how == 'g')
        t->GuideThisTool();
}

// Looks at the three slots that can be shown. A single free use is enough to hold back the advert
// hint.
bool MeunManager::IsHaveFreeUseTool() const {
    for (int i = 0; i < 3; ++i)
        if (ToolManager* t = Tool(i); t && t->bHasOneFreeTime) return true;
    return false;
}

void MeunManager::CloseDoubleSweetUI() {
    if (engine::GameObject* g = m_DoubleSweetGo.get()) g->SetActive(false);
}

// Waits 2 s, then moves the picture up while it fades. The menu or the picture may be gone by
// then, so both are looked up again through their Refs.
void MeunManager::DoubleSweetFly() {
    engine::Ref<MeunManager> self(this);
    Common_Expand::delayCall(
        this,
        [self] {
            MeunManager* m = self.get();
            engine::GameObject* fly = m ? m->m_DoubleSweetFly.get() : nullptr;
            if (!fly) return;
            fly->SetActive(true);
            engine::Tweens::LocalMove(fly->transform(), engine::Vector3{0, 200, 0}, 0.5f)
                .SetLink(*fly);
            auto* img = fly->GetComponent<engine::Image>();
            if (!img) return;
            engine::Ref<engine::GameObject> ref(fly);
            // The fade takes 1 s and the move 0.5 s, so the picture has arrived when the reset
            // runs.
            engine::Tweens::Fade(*img, 0, 1.0f).SetLink(*fly).OnComplete([ref] {
                engine::GameObject* g = ref.get();
                if (!g) return;
                g->SetActive(false);
                if (auto* i = g->GetComponent<engine::Image>())
                    i->color = engine::Color{1, 1, 1, 1};
                // The flight ends at y = 200, so this returns the picture to 0, and with its
                // colour restored it is ready for another flight.
                g->transform().localPosition.y -= 200;
            });
        },
        2.0f);
}

void MeunManager::OnLanguageClick() {
    if (LanguageUIObj)
        engine::Instantiate(*LanguageUIObj, engine::Vector3{}, engine::Vector3{});
    else
        engine::Debug::LogError("menu: no language pop-up template");
}

void MeunManager::ui_btnTestWin() {
    if (LevelManager* lm = LevelManager::Instance.get()) lm->EndLevel("Win", true);
}

void MeunManager::OfferActiveGifts() {
    if (ActiveGifts* gifts = _activeGifts.get()) {
        gifts->InitGifts();
        return;
    }
    // A menu without its gift board: the board must not wait for gifts.
    engine::Debug::LogError("MeunManager: no gift board");
    if (M_GamePlay* gp = M_GamePlay::Instance.get()) gp->OfferGiftEnd();
}

// button counts from 1 to 3, one more than the index in Tools. Any other number, or a missing bar,
// clears the guide position and leaves GuideToolName as it was.
void MeunManager::SetGuideToolsInfo(int button) {
    LevelManager* lm = LevelManager::Instance.get();
    engine::GameObject* bar = engine::GameObject::Find("ToolBar");
    engine::Transform* tool = nullptr;
    if (bar && button >= 1 && button <= 3)
        tool = bar->transform().Find("Tools/Tool" + std::to_string(button));
    if (!tool) {
        if (lm) lm->m_toolGuidePos = {};
        return;
    }
    GuideToolName = tool->gameObject().name;
    // Read before the slide below starts, so the guide position is measured from the waiting
    // place: a tool at (100, -1300) gives (100, -540). The slide lifts it by 600 from wherever it
    // stands, so a repeated call would raise it further.
    const engine::Vector3 p = tool->position();
    if (lm) lm->m_toolGuidePos = engine::Vector2{p.x, p.y + 760};
    // It waits below with the bottom bar; the tutorial brings it in on its own.
    engine::Tweens::LocalMoveY(*tool, tool->localPosition.y + 600, 0.6f)
        .SetEase(engine::Ease::InOutBack);
}
