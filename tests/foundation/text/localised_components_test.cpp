/*
 * Puts the language-following components on interface objects and checks what each changes when
 * LanguageUtil switches. A test usually fills in the fields while the object is inactive,
 * activates it and ticks one frame for the first draw; later switches reach enabled components at
 * once through onLanguageChange. The second fixture builds the language pop-up on top of the first
 * and drives the same LanguageUtil through its toggles. Engine objects, in-memory preferences and
 * the language singletons are shared state, which the fixtures reset for each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/PlatformSeen.h"
#include "engine/App.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Prefs.h"
#include "engine/Resources.h"
#include "engine/Skeleton.h"
#include "engine/Transform.h"
#include "engine/Ui.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/sound/LevelSounds.h"
#include "foundation/text/LanguageConfig.h"
#include "foundation/text/LanguageObjectActive.h"
#include "foundation/text/LanguageSkinAnimation.h"
#include "foundation/text/LanguageSwitchManager.h"
#include "foundation/text/LanguageTxtChineseOffset.h"
#include "foundation/text/LanguageUIAnchorPos.h"
#include "foundation/text/LanguageUIImg.h"
#include "foundation/text/LanguageUITxt.h"
#include "foundation/text/LanguageUITxtDefaultFont.h"
#include "foundation/text/LanguageUITxtFont.h"
#include "foundation/text/LanguageUtil.h"
#include "map/HeadInMap.h"
#include "ui/UIMovement.h"
#include "platform/Aux_PlatformAndroid.h"
#include "foundation/helpers/Glb.h"

namespace {

using engine::GameObject;

// Components on interface objects, with the small text table and configuration of the
// fixture (German and SimpleChinese fonts "de.ttf" and "zh.ttf").
class LocalisedComponents : public ::testing::Test {
protected:
    // The singletons are dropped after the root and the device language are set, so they are built
    // again from the fixture and start in English.
    void SetUp() override {
        engine::Engine::Reset();
        engine::Prefs::OpenInMemory();
        engine::Resources::SetRoot(std::filesystem::path(FIZZLEPOP_TEST_FIXTURES) / "language");
        engine::Settings::Set("language", "English");
        LanguageConfig::ResetInstance();
        LanguageUtil::ResetInstance();
    }
    // The engine is reset first, so the test's objects go before the language singletons that
    // their components use.
    void TearDown() override {
        engine::Engine::Reset();
        engine::Resources::SetRoot({});
        engine::Settings::ClearOverrides();
        LanguageConfig::ResetInstance();
        LanguageUtil::ResetInstance();
    }
    // Uses the ordinary switch, which tells the listeners before it returns; that is why tests can
    // check the result without ticking a frame.
    static void Set(LanguageType t) { LanguageUtil::instance().SetLanguageType(t); }
    // Advances a sixtieth of a second. Newly enabled components get their first draw here.
    static void Frame() { engine::Engine::Tick(1.0f / 60.0f); }
    // An interface object with a text (made inactive when asked, so that components can be
    // added before it wakes).
    static GameObject& Label(const char* name, bool active = true) {
        GameObject& go = GameObject::Create(name);
        go.SetActive(active);
        go.AddComponent<engine::RectTransform>();
        // 40 is the size that tests compare with when no entry should have changed it.
        go.AddComponent<engine::Text>().fontSize = 40;
        return go;
    }
    // As a member it is built before SetUp runs and lives through TearDown, so it also covers the
    // reading of the table at any point of a test.
    engine::Debug::Capture quiet_; // the fixture's table has a duplicate row on purpose
    // The cast relies on the object having been given a RectTransform, as Label does.
    static float Y(GameObject& go) {
        return static_cast<engine::RectTransform&>(go.transform()).anchoredPosition().y;
    }
};

TEST_F(LocalisedComponents, TextFollowsTheLanguage) {
    GameObject& go = Label("Gold", false);
    auto& c = go.AddComponent<LanguageUITxt>();
    // Set before the object becomes active, so the first draw already has a key.
    c.key = "Title.Gold";
    go.SetActive(true);
    Frame();
    EXPECT_EQ(c.text()->text, "Coins");
    EXPECT_EQ(c.text()->font, "Default"); // no English font configured: kept
    Set(LanguageType::German);
    EXPECT_EQ(c.text()->text, "Münzen");
    EXPECT_EQ(c.text()->font, "de.ttf");
}

TEST_F(LocalisedComponents, ExternalTextChangesOnlyItsFont) {
    GameObject& go = Label("Score", false);
    auto& c = go.AddComponent<LanguageUITxt>();
    c.key = "Title_Gold";
    c.externalText = true;
    go.SetActive(true);
    Frame();
    // Stands for a score written by other code. The component still has a valid key, so a switch
    // that refreshed the text would be noticed by "Coins" or its translation replacing the number.
    c.text()->text = "12345";
    Set(LanguageType::SimpleChinese);
    EXPECT_EQ(c.text()->text, "12345");
    EXPECT_EQ(c.text()->font, "zh.ttf");
}

TEST_F(LocalisedComponents, DirectKeyMissingShowsTheKey) {
    GameObject& go = Label("Direct", false);
    auto& c = go.AddComponent<LanguageUITxt>();
    // Takes the raw-key lookup, which also finds keys that are no LanguageText names and returns
    // the key itself when there is no text.
    c.directByKey = true;
    c.key = "Shop_title";
    go.SetActive(true);
    Frame();
    EXPECT_EQ(c.text()->text, "The shop");
    c.key = "Shop_nothing";
    // Applies the new key without a change of language.
    c.RefreshAll();
    EXPECT_EQ(c.text()->text, "Shop_nothing");
}

TEST_F(LocalisedComponents, ChineseLiftReturnsToTheSamePlace) {
    GameObject& go = Label("Lifted");
    go.AddComponent<LanguageTxtChineseOffset>();
    Frame();
    EXPECT_FLOAT_EQ(Y(go), 0.0f);
    // The second round shows that the lift is taken back exactly. If leaving Chinese did not undo
    // it, the offset would grow from 4 to 8.
    for (int round = 0; round < 2; ++round) {
        Set(LanguageType::SimpleChinese);
        EXPECT_FLOAT_EQ(Y(go), 4.0f) << round;
        Set(LanguageType::German);
        EXPECT_FLOAT_EQ(Y(go), 0.0f) << round;
    }
    // Switching off and on again while Chinese stays lifted once.
    Set(LanguageType::SimpleChinese);
    go.SetActive(false);
    go.SetActive(true);
    Frame();
    EXPECT_FLOAT_EQ(Y(go), 4.0f);
}

TEST_F(LocalisedComponents, DisabledComponentCatchesUpWhenEnabled) {
    GameObject& go = Label("Later");
    auto& c = go.AddComponent<LanguageUITxt>();
    c.key = "Title_Gold";
    Frame();
    go.SetActive(false);
    Set(LanguageType::German);
    EXPECT_EQ(c.text()->text, "Coins"); // not listening while disabled
    // Enabling compares the remembered English with the current German and, as they differ,
    // refreshes at once, so no frame is needed before the check.
    go.SetActive(true);
    EXPECT_EQ(c.text()->text, "Münzen");
}

TEST_F(LocalisedComponents, FirstEnableInEnglishWaitsForSceneStart) {
    GameObject& go = Label("Fresh", false);
    auto& c = go.AddComponent<LanguageUITxt>();
    c.key = "Title_Gold";
    go.SetActive(true); // enabled: its remembered language is already English
    // As the remembered and the current language agree, enabling draws nothing; the text appears
    // only when the component starts in the next frame.
    EXPECT_EQ(c.text()->text, "");
    Frame();
    EXPECT_EQ(c.text()->text, "Coins");
}

TEST_F(LocalisedComponents, PerLanguageEntriesFirstMatchWins) {
    GameObject& go = Label("Many", false);
    auto& font = go.AddComponent<LanguageUITxtFont>();
    // The first German entry has size 30 and no font name, so it changes the size alone. If the
    // second one won, the result would be 20 and "x.ttf".
    font.fonts = {{LanguageType::German, 30, ""},
                  {LanguageType::German, 20, "x.ttf"},
                  {LanguageType::French, 25, "fr.ttf"}};
    auto& anchor = go.AddComponent<LanguageUIAnchorPos>();
    anchor.offSets = {{LanguageType::German, {5, 6}}};
    auto& img = go.AddComponent<engine::Image>();
    auto& pic = go.AddComponent<LanguageUIImg>();
    const auto de = engine::Sprite::Create("de", {64, 32});
    pic.sprites = {{LanguageType::German, de}};
    GameObject& shownDe = GameObject::Create("DeOnly");
    GameObject& shownFr = GameObject::Create("FrOnly");
    auto& objects = go.AddComponent<LanguageObjectActive>();
    // The last entry refers to no object, and the switches below have to get past it.
    objects.fonts = {{LanguageType::German, engine::Ref<GameObject>(shownDe)},
                     {LanguageType::French, engine::Ref<GameObject>(shownFr)},
                     {LanguageType::German, {}}};
    go.AddComponent<LanguageUITxtDefaultFont>();
    go.SetActive(true);
    Frame();
    auto& text = *go.GetComponent<engine::Text>();
    EXPECT_EQ(text.fontSize, 40); // no English entries: unchanged
    // No entry names English, so the first refresh hides the object meant for German.
    EXPECT_FALSE(shownDe.activeSelf());

    Set(LanguageType::German);
    EXPECT_EQ(text.fontSize, 30);
    EXPECT_EQ(text.font, "de.ttf"); // the first entry keeps the font, the default font sets it
    auto& rt = static_cast<engine::RectTransform&>(go.transform());
    EXPECT_EQ(rt.anchoredPosition(), (engine::Vector2{5, 6}));
    EXPECT_EQ(img.sprite, de);
    EXPECT_EQ(rt.sizeDelta, (engine::Vector2{64, 32})); // native size
    EXPECT_TRUE(shownDe.activeSelf());
    EXPECT_FALSE(shownFr.activeSelf());

    Set(LanguageType::French);
    EXPECT_EQ(text.fontSize, 25);
    // The configuration has no French font, so LanguageUITxtDefaultFont leaves the font from the
    // French entry in place.
    EXPECT_EQ(text.font, "fr.ttf");
    EXPECT_EQ(rt.anchoredPosition(), (engine::Vector2{5, 6})); // no French entry: kept
    EXPECT_FALSE(shownDe.activeSelf());
    EXPECT_TRUE(shownFr.activeSelf());
}

TEST_F(LocalisedComponents, SkeletonWearsTheChineseOrTheWesternSkin) {
    // Registered under the same path that Load asks for below, so the test needs no skeleton file.
    // The skin names must match those that the component chooses by language.
    engine::SkeletonData::Register(
        "LevelRes/Skeletons/Sign",
        engine::SkeletonData::Parse(R"({"animations": {"idle": {"duration": 1}},
                                       "skins": ["default", "ZW", "YW"]})",
                                    "Sign"));
    GameObject& go = GameObject::Create("Sign");
    go.SetActive(false);
    auto& ani = go.AddComponent<engine::SkeletonAnimation>();
    // The data is set while the object is inactive, so the skeleton has its skins by the time the
    // language component picks one.
    ani.skeletonData = engine::SkeletonData::Load("LevelRes/Skeletons/Sign");
    go.AddComponent<LanguageSkinAnimation>();
    go.SetActive(true);
    Frame();
    EXPECT_EQ(ani.skeleton().skinName(), "YW");
    Set(LanguageType::SimpleChinese);
    EXPECT_EQ(ani.skeleton().skinName(), "ZW");
}

// The language pop-up with eight toggles in a group and their backgrounds.
class LanguagePopup : public LocalisedComponents {
protected:
    // Builds the pop-up by hand in the order it needs: panel, group and component first, then
    // toggles and backgrounds, then the binding. The listener that counts changes is added last.
    void SetUp() override {
        LocalisedComponents::SetUp();
        GameObject& root = GameObject::Create("LanguagePopup");
        root.AddComponent<engine::RectTransform>();
        GameObject& panel = GameObject::Create("Scaler", &root.transform());
        auto& scaler = panel.AddComponent<engine::RectTransform>();
        // Starts the panel far from its resting place at y 0, so that the slide can be observed.
        scaler.SetAnchoredPosition({0, -1500});
        auto& group = root.AddComponent<engine::ToggleGroup>(); // the pop-up starts next frame
        popup = &root.AddComponent<LanguageSwitchManager>();
        popup->m_Scaler = engine::Ref<engine::RectTransform>(scaler);
        popup->m_kNormalBgSprite = normal;
        popup->m_kSelectBgSprite = selected;
        // The position in both lists is the number of the language: 0 is English, 3 German and 4
        // French. Toggles and backgrounds must therefore be added in step.
        for (int i = 0; i < 8; ++i) {
            GameObject& b = GameObject::Create("Btn" + std::to_string(i), &panel.transform());
            auto& t = b.AddComponent<engine::Toggle>();
            t.group = engine::Ref<engine::ToggleGroup>(group);
            // English starts switched on without notifying, because setting up the group is not a
            // choice by the player.
            t.SetIsOnWithoutNotify(i == 0);
            popup->m_LanguageToggle.emplace_back(t);
            popup->m_BtnBgArray.emplace_back(b.AddComponent<engine::Image>());
        }
        // Needs the filled toggle list, so it comes after the loop.
        popup->BindToggles();
        LanguageUtil::instance().onLanguageChange.AddListener([this] { ++changes; });
    }
    engine::Image& Bg(int i) { return *popup->m_BtnBgArray[static_cast<size_t>(i)]; }
    engine::Toggle& Toggle(int i) { return *popup->m_LanguageToggle[static_cast<size_t>(i)]; }

    // Owned by its game object, not by the fixture.
    LanguageSwitchManager* popup = nullptr;
    engine::SpriteRef normal = engine::Sprite::Create("normal");
    engine::SpriteRef selected = engine::Sprite::Create("selected");
    int changes = 0;
};

TEST_F(LanguagePopup, OpensOnTheCurrentLanguageWithoutChoosingAnother) {
    // Switched before the first frame, while the pop-up has not yet started and English's toggle
    // is still on. Its start has to find French and move the mark from toggle 0 to toggle 4.
    Set(LanguageType::French);
    // The switch above was counted too; from zero, any count below would come from the opening
    // itself.
    changes = 0;
    Frame();
    EXPECT_TRUE(Toggle(4).isOn());
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(LanguageUtil::instance().languageType(), LanguageType::French);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(Bg(i).sprite, i == 4 ? selected : normal) << i;
    // Sixty frames are one second, enough for the slide from -1500 to 0.
    for (int i = 0; i < 60; ++i)
        Frame();
    EXPECT_FLOAT_EQ(popup->m_Scaler->anchoredPosition().y, 0.0f); // slid in
}

TEST_F(LanguagePopup, ChoosingALanguageSwitchesOnceAndRedrawsTheLives) {
    HeadInMap& head = GameObject::Create("HeadInMap").AddComponent<HeadInMap>();
    Frame();
    const int drawn = head.checkTimeCalls; // the bar's own start-up draw
    // Unlike the silent setting in SetUp, this notifies. The group then turns English off, and
    // that handler must ignore the false it gets, or a second change would be counted.
    Toggle(3).SetIsOn(true);               // German; English's toggle goes off and changes nothing
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(LanguageUtil::instance().languageType(), LanguageType::German);
    EXPECT_EQ(M_GameData::LanguageSelectType(), 3);
    // Measured against the count taken before the choice, so the start-up draw does not matter;
    // the choice itself accounts for exactly two calls.
    EXPECT_EQ(head.checkTimeCalls, drawn + 2);
    EXPECT_EQ(Bg(3).sprite, selected);
    EXPECT_EQ(Bg(0).sprite, normal);

    // Calls the handler directly, since the toggle is already on.
    popup->OnGermanToggleClick(true); // the current one again: nothing reloads
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(Bg(3).sprite, selected);
}

TEST_F(LanguagePopup, CloseTakesThePanelOut) {
    Frame();
    // Forgets the calls recorded while opening, so that the first one found below belongs to the
    // closing.
    PlatformSeen::Clear();
    popup->OnCloseBtnClick();
    // The mover takes the panel out: the banner goes at once.
    const auto& calls = ZQ_SDKAgent::Instance().adCalls;
    // Has to be an ASSERT: it leaves the test when the list is empty, where front() would be
    // undefined.
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front().name, "HideBanner");
}

} // namespace
