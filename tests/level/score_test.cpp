// Combos and praise, the floating score number, the star effects, and the top bar's score run.
#include "rules_fixture.h"

#include "activities/ZQ_TaskManager.h"
#include "engine/Skeleton.h"
#include "engine/Ui.h"
#include "level/EvaluateAnim.h"
#include "level/ScoreManager.h"

namespace {

// Scores, combos and star effects are driven through a ScoreManager placed in the rules fixture's
// scene, and the outcome is read back from the scene, the audio records and the fixture's head.
// Praise goes from addCombos through evaluateCombos to a word object plus a sound parameter, which
// JudgeIndex picks out of the recorded audio. Skeletons are built in memory with just the
// animations a test names, so the effects play without asset files. Effect objects get their
// skeleton first, then a frame, and are looked at or started after that.
engine::SkeletonAnimation& SkeletonOn(engine::GameObject& go, std::vector<std::string> names) {
    auto data = std::make_shared<engine::SkeletonData>();
    data->name = go.name;
    // Every skeleton offers this skin, so an object that doesn't wear it has not merely lacked it.
    data->skins.push_back("ZW");
    // Each animation lasts 0.5 s, so a one-second wait outlasts a single play.
    for (auto& n : names)
        data->animations.push_back(engine::SkeletonAnimationInfo{n, 0.5f, {}});
    auto& sk = go.AddComponent<engine::SkeletonAnimation>();
    // Initialize builds its state from skeletonData, so the data has to be in place first.
    sk.skeletonData = data;
    sk.Initialize(true);
    return sk;
}

// Returns the first match, so the records must be cleared before each measured action. An empty
// result means the parameter was never sent, which differs from a sent 0.
std::optional<float> JudgeIndex() {
    for (const auto& r : engine::Audio::records())
        if (r.kind == engine::AudioRecord::Kind::Parameter && r.parameter == "judgeindex")
            return r.value;
    return std::nullopt;
}

} // namespace

class ScoreTest : public RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        sm = &engine::GameObject::Create("ScoreManager").AddComponent<ScoreManager>();
    }
    ScoreManager* sm = nullptr;
};

TEST_F(ScoreTest, PraiseFromFifteenCombosAndTheBigWordFromTwenty) {
    struct Case {
        int combos;
        const char* word;
        float judge;
    };
    // The cases sit on both sides of each threshold: 14 gives nothing, 15 and 19 share a word, 20
    // moves to the next.
    for (const Case& c : {Case{14, nullptr, 0}, Case{15, "Evaluate 0", 1},
                          Case{19, "Evaluate 0", 1}, Case{20, "Evaluate 1", 2}}) {
        SCOPED_TRACE(c.combos);
        engine::Audio::ClearRecords();
        // Without the reset the second case would reach 14 + 15 = 29 combos.
        sm->resetCombos();
        for (int i = 0; i < c.combos; ++i)
            sm->addCombos();
        sm->evaluateCombos();
        engine::GameObject* word = engine::GameObject::Find(c.word ? c.word : "Evaluate 0");
        if (!c.word) {
            EXPECT_EQ(word, nullptr);
            EXPECT_FALSE(JudgeIndex());
            continue;
        }
        ASSERT_NE(word, nullptr);
        EXPECT_FLOAT_EQ(word->transform().position().y, M_Functions::GamePosOffset.y + 300.0f);
        EXPECT_EQ(JudgeIndex(), c.judge);
        // Removed at once, because the case of 19 searches for the same name as the case of 15 and
        // must find its own word.
        engine::DestroyImmediate(*word);
    }
}

TEST_F(ScoreTest, CombosRaiseTheOneShotTaskCounterOutsideTheBonusPhase) {
    auto& tasks = ZQ_TaskManager::GetInstance().TaskData_Buffer;
    tasks.clear();
    for (int i = 0; i < 4; ++i)
        sm->addCombos();
    sm->resetCombos();
    sm->addCombos();
    // A running total would be 5 here and the latest run 1; staying at 4 shows that a shorter run
    // doesn't lower the counter.
    EXPECT_EQ(tasks[ZQ_TaskDataType::Collect_Oneshot_Item_All], 4);
    gp->isHarvest = true;
    for (int i = 0; i < 6; ++i)
        sm->addCombos();
    EXPECT_EQ(tasks[ZQ_TaskDataType::Collect_Oneshot_Item_All], 4);
    // Combos themselves still count in the bonus phase, 1 + 6 = 7, although that longer run leaves
    // the task counter at 4.
    EXPECT_EQ(sm->Combos, 7);
}

TEST_F(ScoreTest, VictoryStarLoopsOnTopBarStarIsRemoved) {
    engine::GameObject& victory = sm->LightingAVictoryStar({0, 0}, {0, 0, 0});
    engine::SkeletonAnimation& vs =
        SkeletonOn(victory, {"shengli_tanchuang_ruchang", "shengli_tanchuang_xunhuan"});
    engine::GameObject& ui = sm->LightingAUIStar({0, 0}, {0, 0, 0});
    SkeletonOn(ui, {"UI_xingxing"});
    // The Ref turns empty when the object is destroyed, while the plain reference would dangle.
    engine::Ref<engine::GameObject> uiRef(&ui);
    Frames(1);
    victory.GetComponent<EvaluateAnim>()->setVictoryStar();
    ui.GetComponent<EvaluateAnim>()->setShiningStar();
    Seconds(1.0f);
    EXPECT_FALSE(uiRef);
    // The looping animation is expected on track 2, after the 0.5 s entrance has run out.
    ASSERT_NE(vs.state().GetCurrent(2), nullptr);
    EXPECT_EQ(vs.state().GetCurrent(2)->animationName(), "shengli_tanchuang_xunhuan");
    const float scale = vs.state().GetCurrent(2)->timeScale;
    EXPECT_GE(scale, 0.95f);
    EXPECT_LE(scale, 1.05f);
}

TEST_F(ScoreTest, ChinesePraiseWordsWearTheChineseSkin) {
    M_Functions::m_GameLanguage = LanguageIndex::Chinese;
    engine::GameObject& word = engine::GameObject::Create("Evaluate 0");
    auto& sk = SkeletonOn(word, {"a"});
    word.AddComponent<EvaluateAnim>();
    engine::GameObject& star = engine::GameObject::Create("UIStar");
    auto& starSk = SkeletonOn(star, {"UI_xingxing"});
    star.AddComponent<EvaluateAnim>();
    Frames(1);
    // The language is global, so it is put back before the checks; the skins were chosen by now.
    M_Functions::m_GameLanguage = LanguageIndex::English;
    EXPECT_EQ(sk.skeleton().skinName(), "ZW");
    EXPECT_NE(starSk.skeleton().skinName(), "ZW");
}

TEST_F(ScoreTest, ShownScoreCatchesUpWithSmallAndLargeGains) {
    head->setMaxScore(1000);
    head->setStars({0.25f, 0.5f, 1.0f});
    head->showScore(10); // below one point per frame at 60 frames a second
    // 0.6 s is 36 frames, so 10 points come to about 0.28 a frame; a step cut to a whole number
    // would never arrive.
    Seconds(0.6f);
    EXPECT_EQ(head->m_Scores, 10);
    EXPECT_FALSE(head->isChangeScore);
    ASSERT_TRUE(head->m_scoreText);
    EXPECT_EQ(head->m_scoreText->text, "10");
    head->showScore(997);
    Frames(6); // 0.1 s: partway
    EXPECT_GT(head->m_Scores, 10);
    EXPECT_LT(head->m_Scores, 997);
    Seconds(0.5f);
    EXPECT_EQ(head->m_Scores, 997);
    EXPECT_FLOAT_EQ(head->m_GrayFillAmount, 0.997f);
}

TEST_F(ScoreTest, StarsLightAtTheirMarks) {
    head->setMaxScore(1000);
    head->setStars({0.25f, 0.5f, 1.0f});
    // The head takes a lit star's picture from this array, so the test supplies a sprite it can
    // recognise by name.
    head->m_Stars[1] = engine::Sprite::Create("star_on");
    head->isHardLevel = false; // a plain level's lit star (the fixture's level 10 is hard)
    head->showScore(600);
    // 600 of 1000 is 0.6, past the marks 0.25 and 0.5 but short of 1.0. The count changes at once,
    // the picture only after a short wait.
    EXPECT_EQ(head->lightStar, 2);
    Seconds(0.2f);
    auto* img = head->m_StarGos[1]->GetComponent<engine::Image>();
    ASSERT_TRUE(img->sprite);
    EXPECT_EQ(img->sprite->name, "star_on");
    EXPECT_FALSE(head->m_StarGos[2]->GetComponent<engine::Image>()->sprite);
    head->showScore(1000);
    EXPECT_EQ(head->lightStar, 3);
}

TEST_F(ScoreTest, ShownScoreIgnoredUnderTheVictoryPopup) {
    auto& popup = engine::GameObject::Create("Victory").AddComponent<PopupManager_Victory>();
    head->showScore(500);
    EXPECT_EQ(head->newScores, 0);
    // Immediate removal matters, since no frame passes before the next showScore looks for the
    // popup.
    engine::DestroyImmediate(popup.gameObject());
    head->showScore(500);
    EXPECT_EQ(head->newScores, 500);
}
