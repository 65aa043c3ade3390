/*
 * Builds and runs the panel offered when a level is lost: revive for gold, watch a video for a
 * free revive or a lower price, buy a pack, or give up. RegisterTemplate lays out the widgets, and
 * Start finds them again by path, works out the price and fills in the goals. Clicks pass through
 * OnButtonClick, apart from the pack, which has its own handler. Gold revives, the video's free
 * revive, the pack and giving up all end in Close, and isEnd keeps late clicks and callbacks from
 * acting on a panel that is already closing.
 */
#include "ui/BuyMovesManager.h"

#include <algorithm>
#include <string>

#include "board/M_GamePlay.h"
#include "engine/Debug.h"
#include "engine/Resources.h"
#include "engine/Ui.h"
#include "foundation/helpers/Common_Expand.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/sound/LevelSounds.h"
#include "foundation/text/LanguageManager.h"
#include "foundation/tuning/M_Functions.h"
#include "foundation/tuning/Vals.h"
#include "level/LevelManager.h"
#include "level/ToolManager.h"
#include "level/UIHeadManager.h"
#include "platform/Aux_PlatformAndroid.h"
#include "foundation/enums/ResourceType.h"
#include "ui/ExitLevelManager.h"
#include "foundation/widgets/WidgetKit.h"

namespace {

// The price table's key of the revive, made with the program (the pop-up asks as a level is
// lost).
const std::string kReviveId(BuyMovesManager::kReviveProduct);

// Silent when no sound object exists.
void Sound(const char* name) {
    if (LevelSounds* s = LevelSounds::Instance()) s->PlayAudio(name);
}

// Answers null when the object, the path or the text component is missing, so callers test one
// result instead of three.
engine::Text* TextOf(engine::GameObject* go, std::string_view path) {
    if (!go) return nullptr;
    engine::Transform* t = go->transform().Find(path);
    return t ? t->gameObject().GetComponent<engine::Text>() : nullptr;
}

} // namespace

// The object names given here are a contract: Start, ShowPrice, GiveVideoReward and the click
// handlers look the widgets up by these names, so a rename or a new parent has to be made there as
// well.
void BuyMovesManager::RegisterTemplate() {
    engine::Resources::RegisterTemplate(kTemplate, [](engine::GameObject& root) {
        WidgetKit::MakeCanvasOn(root, 150);
        auto& panel = root.AddComponent<BuyMovesManager>();
        engine::GameObject& body = WidgetKit::MakePopupPanel(root, {900, 1300});
        // Part of every "Curtain/Scaler/..." path used below and in Start.
        body.name = "Scaler";
        panel.scaler = &body;
        engine::GameObject& bg =
            WidgetKit::MakePanel(body.transform(), "Background_Level", {0, 0}, {900, 1300},
                                 engine::Color{0.95f, 0.9f, 0.8f, 1});
        // Two lines of text fit, below the gold counter in the corner.
        WidgetKit::MakeText(bg.transform(), "Text_Desribe", "", {0, 470}, {800, 150}, 54,
                            engine::Color{0.3f, 0.15f, 0.1f, 1});
        engine::GameObject& goals = WidgetKit::MakePanel(bg.transform(), "Goals", {0, 280},
                                                         {800, 240}, engine::Color{1, 1, 1, 0.4f});
        // The slots sit at x = -260, 0 and 260. At 220 wide they leave gaps of 40 and span -370 to
        // 370, inside the row's 800.
        for (int n = 1; n <= 3; ++n) {
            engine::GameObject& g = WidgetKit::MakePanel(
                goals.transform(), "Goal" + std::to_string(n), {(n - 2) * 260.f, 0}, {220, 220},
                engine::Color{1, 1, 1, 0.6f});
            WidgetKit::MakePanel(g.transform(), "Target", {0, 30}, {120, 120},
                                 engine::Color{0.8f, 0.8f, 1, 1});
            WidgetKit::MakeText(g.transform(), "Text_Count", "", {0, -70}, {200, 60}, 40,
                                engine::Color{0.2f, 0.2f, 0.2f, 1});
            WidgetKit::MakePanel(g.transform(), "Image", {80, 80}, {40, 40},
                                 engine::Color{0.5f, 0.5f, 0.5f, 1});
            WidgetKit::MakePanel(g.transform(), "Image_Leak", {80, 80}, {40, 40},
                                 engine::Color{1, 0.3f, 0.3f, 1});
            WidgetKit::MakePanel(g.transform(), "Image_Full", {80, 80}, {40, 40},
                                 engine::Color{0.3f, 1, 0.3f, 1});
        }
        WidgetKit::MakePanel(bg.transform(), "GoalBoss", {0, 280}, {200, 200},
                             engine::Color{1, 1, 1, 0.4f});
        engine::Ref<BuyMovesManager> self(&panel);
        // Makes a click handler that finds its button by name at click time and passes it to
        // OnButtonClick, which tells the buttons apart by object. The name has to be a direct
        // child of Background_Level.
        auto tap = [self](const char* name) {
            return [self, name] {
                if (BuyMovesManager* p = self.get())
                    if (engine::Transform* t = p->transform().Find(
                            std::string("Curtain/Scaler/Background_Level/") + name))
                        p->OnButtonClick(&t->gameObject());
            };
        };
        WidgetKit::MakeButton(bg.transform(), "Button_Close", "X", {380, 580}, {110, 110},
                              engine::Color{0.7f, 0.3f, 0.3f, 1}, tap("Button_Close"));
        // Both gold buttons share one place. The discount one starts hidden and replaces the plain
        // one in GiveVideoReward; it alone has a second bar, for the old price.
        for (const char* name : {"PlayOn", "DiscountPlayOn"}) {
            engine::Button& b =
                WidgetKit::MakeButton(bg.transform(), name, "+5 moves", {0, 20}, {520, 150},
                                      engine::Color{0.3f, 0.7f, 0.3f, 1}, tap(name));
            engine::GameObject& bar = WidgetKit::MakePanel(
                b.transform(), "GoldBar", {0, -110}, {300, 60}, engine::Color{1, 0.85f, 0.3f, 1});
            WidgetKit::MakeText(bar.transform(), "Text_Count", "", {0, 0}, {300, 60}, 40,
                                engine::Color{0.3f, 0.2f, 0.0f, 1});
            if (std::string(name) == "DiscountPlayOn") {
                engine::GameObject& old =
                    WidgetKit::MakePanel(b.transform(), "OldGoldBar", {0, 110}, {300, 60},
                                         engine::Color{0.8f, 0.8f, 0.8f, 1});
                WidgetKit::MakeText(old.transform(), "Text_Count", "", {0, 0}, {300, 60}, 40,
                                    engine::Color{0.4f, 0.4f, 0.4f, 1});
                b.gameObject().SetActive(false);
            }
        }
        WidgetKit::MakeButton(bg.transform(), "Button_Ads", "Watch a video", {0, -260}, {520, 150},
                              engine::Color{0.3f, 0.5f, 0.9f, 1}, tap("Button_Ads"));
        engine::GameObject& card = WidgetKit::MakePanel(
            body.transform(), "NewIpa", {0, -540}, {800, 180}, engine::Color{1, 0.95f, 0.7f, 1});
        WidgetKit::MakeText(card.transform(), "Text_Price", "", {-200, 0}, {300, 80}, 44,
                            engine::Color{0.3f, 0.2f, 0.0f, 1});
        WidgetKit::MakeButton(card.transform(), "Button_Buy", "Buy", {220, 0}, {260, 120},
                              engine::Color{0.9f, 0.6f, 0.2f, 1}, [self] {
                                  if (BuyMovesManager* p = self.get()) p->BuyButtonClick();
                              });
        // The player's gold sits in the panel's top-left corner, clear of the level's top bar
        // (its moves and level captions) and of the title below it.
        engine::GameObject& gold = WidgetKit::MakePanel(
            root.transform(), "GoldRect", {-330, 600}, {220, 80}, engine::Color{1, 0.85f, 0.3f, 1});
        WidgetKit::MakeText(gold.transform(), "Text_Gold", "", {0, 0}, {220, 80}, 44,
                            engine::Color{0.3f, 0.2f, 0.0f, 1});
    });
}

// The newest panel to wake becomes the one reached through inst.
void BuyMovesManager::Awake() {
    inst = this;
    m_levelManager = LevelManager::Instance;
}

void BuyMovesManager::Start() {
    // Read again, so a level manager that was not there at Awake is still picked up.
    m_levelManager = LevelManager::Instance;
    LevelManager* lm = m_levelManager.get();
    engine::GameObject& go = gameObject();
    // Answers null for a path that does not exist; the code below checks each widget before using
    // it.
    auto find = [&](std::string_view path) -> engine::GameObject* {
        engine::Transform* t = go.transform().Find(path);
        return t ? &t->gameObject() : nullptr;
    };
    Button_Close = find("Curtain/Scaler/Background_Level/Button_Close");
    Button_PlayOn = find("Curtain/Scaler/Background_Level/PlayOn");
    DiscountButton_PlayOn = find("Curtain/Scaler/Background_Level/DiscountPlayOn");
    Button_Ads = find("Curtain/Scaler/Background_Level/Button_Ads");
    newIpa = find("Curtain/Scaler/NewIpa");
    _text_gold = TextOf(&go, "GoldRect/Text_Gold");
    newipa_priceText = TextOf(&go, "Curtain/Scaler/NewIpa/Text_Price");
    Text_Desribe = TextOf(&go, "Curtain/Scaler/Background_Level/Text_Desribe");
    // Looked up under the plain gold button. GiveVideoReward later copies this caption to the
    // discount button.
    Text_ReviveGolds = TextOf(Button_PlayOn.get(), "Text");

    Common_Expand::SetFont(this);
    if (engine::Text* t = Text_Desribe.get())
        t->text = LanguageManager::GetGameText(LanguageText::Revive_Text);
    if (engine::Text* t = Text_ReviveGolds.get())
        t->text = LanguageManager::GetGameText(LanguageText::Revive_Golds);
    for (engine::Text* t : {newipa_priceText.get(), _buyCostText.get()})
        if (t) t->text = LanguageManager::GetGameText(LanguageText::DynamicPrice_offline);

    // The clamp keeps the shift below from going negative or past the highest revive step. Without
    // a level manager the first price applies.
    const int revives = lm ? std::clamp(lm->ReviveTime, 0, M_Functions::MaxReviveTime) : 0;
    // The price doubles with each revive: 80, then 160, then 320. A VIP pays four fifths of it, so
    // 80 becomes 64.
    GoldNeeds = 80 << revives;
    reviveStr = kReviveProduct;
    Aux_PlatformAndroid::GAEvent("OfferFail:Revive1:Appear");
    // No editor control shows the body here, so it stays shown.
    if (M_GameData::IsVIPPlayer()) GoldNeeds = static_cast<int>(GoldNeeds * 0.8f);
    ShowPrice(Button_PlayOn.get(), GoldNeeds);

    // Goals with their progress; the slots stop at the first one without a need.
    if (engine::GameObject* boss = find("Curtain/Scaler/Background_Level/GoalBoss"))
        boss->SetActive(false);
    UIHeadManager* head = lm ? lm->m_UIHeadManager.get() : nullptr;
    // Once set it stays set, so goals have to fill the slots from the first one on. With needs of
    // 20, 0 and 5 only the first slot is shown, although the third has a need.
    bool stop = false;
    static constexpr std::string_view kGoalSlots[] = {
        "Curtain/Scaler/Background_Level/Goals/Goal1",
        "Curtain/Scaler/Background_Level/Goals/Goal2",
        "Curtain/Scaler/Background_Level/Goals/Goal3"};
    for (int n = 1; n <= 3; ++n) {
        engine::GameObject* slot = find(kGoalSlots[n - 1]);
        const M_Functions::LevelTarget t =
            head ? head->GetLevelTarget(n) : M_Functions::LevelTarget{};
        if (t.NeedCount == 0) stop = true;
        if (!slot) continue;
        if (stop) {
            slot->SetActive(false);
            // No need in the first slot means there are no goals to show, so the row's background
            // goes too.
            if (n == 1)
                if (engine::GameObject* goals = find("Curtain/Scaler/Background_Level/Goals"))
                    goals->SetActive(false);
            continue;
        }
        if (engine::Text* count = TextOf(slot, "Text_Count")) {
            count->text = std::to_string(t.OwnCount) + "/" + std::to_string(t.NeedCount);
            // A goal that is reached gets a green count, the same test that later picks its marks.
            if (t.OwnCount >= t.NeedCount)
                count->color = engine::Color{1 / 255.f, 209 / 255.f, 153 / 255.f, 1};
        }
        // The goal's own picture, as the top bar shows it.
        if (engine::Transform* target = slot->transform().Find("Target")) {
            if (auto* img = target->gameObject().GetComponent<engine::Image>();
                img && !t.m_TargetSprite.empty()) {
                // The slot's placeholder is tinted, so the colour is set to white to show the
                // picture unchanged, and the image takes the picture's own size.
                img->sprite = engine::Sprite::Create(t.m_TargetSprite, {110, 110});
                img->color = engine::Color{1, 1, 1, 1};
                img->SetNativeSize();
            }
            // Set even when there is no picture to load.
            target->localEulerAngles = t.ImageRotation;
        }
        const bool full = t.OwnCount >= t.NeedCount;
        if (full)
            if (engine::Transform* mark = slot->transform().Find("Image"))
                if (auto* img = mark->gameObject().GetComponent<engine::Image>())
                    img->color = engine::Color{110 / 255.f, 220 / 255.f, 21 / 255.f, 1};
        // The two marks exclude each other: one for a goal still short, the other for a reached
        // one.
        if (engine::Transform* leak = slot->transform().Find("Image_Leak"))
            leak->gameObject().SetActive(!full);
        if (engine::Transform* img = slot->transform().Find("Image_Full"))
            img->gameObject().SetActive(full);
    }
    Aux_PlatformAndroid::umengEvent_Count("RevivePage_Show");
    Sound("PopShow");
    RefreshGold();
    // Gold can change while the panel is open, so the counter is polled twice a second instead of
    // relying on a message.
    StartCoroutine(RefreshGoldLoop());
    if (newipa_priceText) newipa_priceText->text = M_GameData::GetConsumePriceByID(kReviveId);
}

// Works for both gold buttons, since each has its own GoldBar. The old price sits in a different
// bar and is not touched.
void BuyMovesManager::ShowPrice(engine::GameObject* button, int price) {
    if (engine::Text* t = TextOf(button, "GoldBar/Text_Count")) t->text = std::to_string(price);
}

void BuyMovesManager::OnButtonClick(engine::GameObject* go) {
    // Checked before the time lock, so a click on a closing panel neither takes the lock nor makes
    // a sound.
    if (isEnd || !go) return;
    // One lock covers every button that comes through here, so a quick tap on a second button is
    // dropped like a double tap on the first.
    if (Common_Expand::isTimeLock("BuyMove_ButtonClick", 1.0f)) return;
    Sound("UI_PushButton");
    LevelManager* lm = m_levelManager.get();
    if (go == Button_Close.get()) {
        // A level that already has a star is left at once; otherwise the exit pop-up opens first
        // and the panel closes only when its callback comes.
        if (M_GameData::getLevelStar(M_GameData::getMapLevel(false)) > 0) {
            Exit(true);
        } else {
            engine::Ref<BuyMovesManager> self(this);
            ExitLevelManager::Open().SetCallBack([self] {
                if (BuyMovesManager* p = self.get()) p->Exit(true);
            });
        }
        return;
    }
    // Both buttons charge GoldNeeds, which already holds the lowered price when the discount
    // button is the one shown.
    if (go == Button_PlayOn.get() || go == DiscountButton_PlayOn.get()) {
        if (M_GameData::GetPlayerGold() < GoldNeeds) {
            OpenShop();
            return;
        }
        M_GameData::AddPlayerGold(-GoldNeeds, UseResourceType::Revive);
        // Shows the reduced sum straight away, as the panel stays up for another half second after
        // Close.
        RefreshGold();
        // Logged before Revive is called, so the entry carries the revive count the price was
        // based on.
        Aux_PlatformAndroid::umengGoldCost("Revive", 1, GoldNeeds,
                                           std::to_string(lm ? lm->ReviveTime : 0));
        if (lm) lm->Revive();
        Aux_PlatformAndroid::umengEvent_Count("Revive_Gold");
        Close(false);
        return;
    }
    if (go == Button_Ads.get()) {
        Aux_PlatformAndroid::umengEvent_Count("Revive_Ads");
        Aux_PlatformAndroid::showAdBanner(false, false);
        engine::Ref<BuyMovesManager> self(this);
        const float delay = Vals::Inst()._adsVideoAwardDelay;
        // Either callback can bring the reward: the first waits for the configured delay, the
        // second gives it directly. The panel may go away during the video or the delay, so the
        // reference is checked at each step.
        Aux_PlatformAndroid::showAdVideo(
            "Ads:Video:Revive:Show",
            [self, delay] {
                if (BuyMovesManager* p = self.get())
                    Common_Expand::delayCall(
                        p,
                        [self] {
                            if (BuyMovesManager* q = self.get()) q->GiveVideoReward();
                        },
                        delay);
            },
            [self] {
                if (BuyMovesManager* p = self.get()) p->GiveVideoReward();
            },
            {});
    }
}

// Gives at most one reward per panel, whichever callback arrives first. A draw below 3 out of 10
// gives a free revive and closes the panel; any other draw lowers the price and leaves the choice
// open.
void BuyMovesManager::GiveVideoReward() {
    if (hasAwarded || isEnd) return;
    hasAwarded = true;
    LevelManager* lm = m_levelManager.get();
    if (M_Functions::RandomInt(10) < 3) {
        if (lm) lm->AdsRevive();
        Close(false);
        return;
    }
    // A lower price: 30 % to 80 % of the current one, on the second gold button.
    const int plain = 80 << (lm ? std::clamp(lm->ReviveTime, 0, M_Functions::MaxReviveTime) : 0);
    // The factor applies to the price now asked, VIP cut included, and the fraction is dropped.
    // With k = 5 a price of 80 becomes 40, and a VIP's 64 becomes 32.
    const int k = 3 + M_Functions::RandomInt(6);
    GoldNeeds = static_cast<int>(k * 0.1f * static_cast<float>(GoldNeeds));
    if (engine::GameObject* b = Button_PlayOn.get()) b->SetActive(false);
    if (engine::GameObject* b = DiscountButton_PlayOn.get()) {
        b->SetActive(true);
        if (engine::Text* caption = TextOf(b, "Text"); caption && Text_ReviveGolds)
            caption->text = Text_ReviveGolds->text;
        // The old price is worked out from the revive count alone, so a VIP sees 80 here and not
        // 64.
        if (engine::Text* old = TextOf(b, "OldGoldBar/Text_Count"))
            old->text = std::to_string(plain);
        ShowPrice(b, GoldNeeds);
    }
    if (engine::GameObject* card = newIpa.get()) card->SetActive(false);
}

// Wired straight to the pack's button, so it skips the time lock of OnButtonClick and checks isEnd
// itself.
void BuyMovesManager::BuyButtonClick() {
    if (isEnd) return;
    Sound("UI_PushButton");
    LevelManager* lm = m_levelManager.get();
    const int revives = lm ? lm->ReviveTime : 0;
    static const char* const kClick[] = {"OfferFail:Revive1:Click", "OfferFail:Revive2:Click",
                                         "OfferFail:Revive3:Click"};
    // The count starts at zero, so a first revive is logged as Revive1. A count outside 0 to 2
    // takes the general name, which also keeps the index inside the table.
    Aux_PlatformAndroid::GAEvent(revives >= 0 && revives < 3 ? kClick[revives]
                                                             : "OfferFail:Revive:Click");
    engine::Ref<BuyMovesManager> self(this);
    Aux_PlatformAndroid::iapBuy(
        std::string(reviveStr), "Level_" + std::to_string(lm ? lm->MapCount : 0),
        [self] {
            BuyMovesManager* p = self.get();
            if (!p || p->isEnd) return;
            // Set before anything is granted, so a second callback or a click in between can't act
            // on the same panel.
            p->isEnd = true;
            p->RefreshGold();
            M_GameData::AddTool(M_Tool_Type::Hammer, 1, ResourceItemType::IAP);
            LevelManager* l = p->m_levelManager.get();
            // Read before Revive is called, so the event names the revive count at the time of the
            // purchase.
            const int n = l ? l->ReviveTime : 0;
            Aux_PlatformAndroid::GAEvent(n == 1   ? "OfferFail:Revive2:Complete"
                                         : n == 2 ? "OfferFail:Revive3:Complete"
                                                  : "OfferFail:Revive:Complete");
            if (l) l->Revive();
            p->Close(true);
        },
        // A cancelled or failed purchase leaves the panel as it was: the player still chooses.
        [] {});
}

// Gives up just as the close button does, but without the log line.
void BuyMovesManager::InActivityFail() {
    Exit(false);
}

// Giving up sets the revive count to its maximum and puts the board back into its playing state
// before the panel closes. The isEnd test matters because the exit pop-up's callback can arrive
// after the panel has ended another way.
void BuyMovesManager::Exit(bool log) {
    if (isEnd) return;
    if (LevelManager* lm = m_levelManager.get()) lm->ReviveTime = M_Functions::MaxReviveTime;
    if (M_GamePlay* gp = M_GamePlay::Instance.get()) gp->m_gameState(M_GameState::playing);
    Sound("PopEnd");
    if (log) engine::Debug::Log("失败咯！");
    Close(false);
}

// Raises isEnd first, as a delayed destroy leaves the panel and its buttons in place for half a
// second. The pack purchase passes true and has no such delay.
void BuyMovesManager::Close(bool destroyNow) {
    isEnd = true;
    Aux_PlatformAndroid::showAdBanner(false, false);
    engine::Destroy(gameObject(), destroyNow ? 0.0f : 0.5f);
}

void BuyMovesManager::OpenShop() {
    if (Common_Expand::isTimeLock("OpenShop", 0.3f)) return;
    // The coin shop belongs to the shop module; until it opens here the panel simply stays.
    engine::Debug::LogWarning("out-of-moves offer: not enough gold and no coin shop to open");
    // Stopping first keeps a single refresh loop; starting another beside it would add one more
    // with each visit.
    StopAllCoroutines();
    StartCoroutine(RefreshGoldLoop());
}

void BuyMovesManager::CloseButtonClick() {
    Sound("UI_PushButton");
}

// Removes the panel directly, without going through Close.
void BuyMovesManager::ui_destroy() {
    engine::Destroy(gameObject());
}

// Called from Start, from the polling loop and after each payment made on the panel.
void BuyMovesManager::RefreshGold() {
    GoldCountCurrent = M_GameData::GetPlayerGold();
    if (engine::Text* t = _text_gold.get()) t->text = std::to_string(GoldCountCurrent);
    // More gold (bought in the shop, or the pack) wakes the booster buttons.
    if (GoldCountCurrent > GoldCountLast) {
        if (ToolManager* tm = engine::GameObject::FindObjectOfType<ToolManager>())
            tm->refreshTools();
        else
            engine::Debug::Log("刷新道具失败！！！");
    }
    // Follows the sum down as well as up. After a drop from 100 to 20, a later 30 counts as a rise
    // although it is below the earlier 100.
    GoldCountLast = GoldCountCurrent;
}

// Has no end of its own: it runs until the coroutine is stopped or the panel is destroyed. It
// waits first, since Start has just refreshed the counter.
engine::Routine BuyMovesManager::RefreshGoldLoop() {
    for (;;) {
        co_await engine::WaitForSeconds{0.5f};
        RefreshGold();
    }
}
