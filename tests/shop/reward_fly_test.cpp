// The reward fly-in after a won level and the small widgets it leans on: the text outline and
// the hard-look pairs.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>

#include "activities/ZQ_TaskManager.h"
#include "engine/Audio.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/Prefs.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/Ui.h"
#include "foundation/helpers/Common_Expand.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/sound/LevelSounds.h"
#include "level/UIHeadManager.h"
#include "shop/AddFlyCanvas.h"
#include "support/Frames.h"
#include "foundation/widgets/CustomOutline.h"

using testkit::Seconds;

namespace {

using engine::GameObject;

// A test queues records in ZQ_TaskManager, creates the canvas and calls AddFlyCanvasShow, which
// launches a token for each record and empties the queue. The queue belongs to a shared instance,
// not to the scene, so it is cleared both before and after each test.
class RewardFly : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Reset();
        engine::Debug::SetEnabled(false);
        engine::Prefs::OpenInMemory();
        // Registered after the engine reset, so that the tests find the canvas template when they
        // instantiate it.
        AddFlyCanvas::RegisterTemplates();
        ZQ_TaskManager::GetInstance().ClearAddFlyProcessData();
    }
    void TearDown() override {
        ZQ_TaskManager::GetInstance().ClearAddFlyProcessData();
        engine::Engine::Reset();
    }
    // Queues one record for the canvas. It must be called before AddFlyCanvasShow, which works
    // from the records waiting at that time.
    static std::shared_ptr<AddFlyProcessData> Record(ZQ_FlyItemType type, int add) {
        auto r = std::make_shared<AddFlyProcessData>();
        r->_zq_FlyItemType = type;
        r->_addCount = add;
        ZQ_TaskManager::GetInstance().AddAddFlyProcessData(r);
        return r;
    }
};

// The "flyindex" values of the fly sound played so far.
std::vector<float> FlySounds() {
    std::vector<float> v;
    // The values come back in the order they were recorded, so the list's size tells how many fly
    // sounds have started.
    for (const engine::AudioRecord& r : engine::Audio::records())
        if (r.kind == engine::AudioRecord::Kind::Parameter && r.parameter == "flyindex")
            v.push_back(r.value);
    return v;
}

TEST_F(RewardFly, OneRecordFliesLabelsAndHandsBack) {
    // FlySounds reads everything recorded so far, so sounds from earlier tests have to be dropped
    // first.
    engine::Audio::Reset();
    engine::Audio::SetBank({"event:/UI/MapActiveFly"});
    Record(ZQ_FlyItemType::GoldPig, 12);
    GameObject& go =
        engine::Instantiate(*engine::Resources::FindTemplate(AddFlyCanvas::TemplatePath));
    auto* canvas = go.GetComponent<AddFlyCanvas>();
    bool ended = false;
    // Set before the show starts, so the end of the chain cannot be missed.
    canvas->onShowEnd = [&] { ended = true; };
    canvas->AddFlyCanvasShow(0);
    engine::Engine::Tick(1.0f / 60.0f);
    AddFlyItem* token = GameObject::FindObjectOfType<AddFlyItem>();
    ASSERT_NE(token, nullptr);
    EXPECT_EQ(token->_addCountText->text, "+12");
    EXPECT_LE(std::abs(token->transform().localPosition.x), 100.0f);
    EXPECT_EQ(FlySounds(), std::vector<float>{0}) << "at the launch";
    // Frame by frame from the launch: the list is emptied after the launch's pause (0.01 to
    // 0.1 s), the second sound 0.8 s after that, the chain 1.8 s after the sound.
    int emptied = -1, second = -1, end = -1;
    // Each variable keeps the first frame at which its event was seen, and -1 means not yet. The
    // limit of 180 frames ends the loop even if the chain never finishes, and the checks below
    // then fail on the -1.
    for (int f = 1; f <= 60 * 3 && end < 0; ++f) {
        engine::Engine::Tick(1.0f / 60.0f);
        if (emptied < 0 && ZQ_TaskManager::GetInstance().addFlyProcessDatas.empty()) emptied = f;
        if (second < 0 && FlySounds().size() == 2) second = f;
        if (ended) end = f;
    }
    EXPECT_GE(emptied, 1);
    // A pause of 0.1 s is 6 frames at 60 a second, with one frame more for rounding.
    EXPECT_LE(emptied, 7);
    EXPECT_EQ(FlySounds(), (std::vector<float>{0, 1}));
    // The random launch pause drops out by measuring from the emptied list: 0.8 s * 60 = 48
    // frames. The next step is measured from the sound in the same way, 1.8 s * 60 = 108.
    EXPECT_NEAR(second - emptied, 48, 1) << "0.8 s after the list was emptied";
    EXPECT_NEAR(end - second, 108, 1) << "1.8 s after the second sound";
    // 48 + 108 = 156 frames, and the margin of 7 takes in the launch pause, which is counted here.
    EXPECT_NEAR(end, 156, 7) << "the chain goes on 2.6 s after the launch";
    EXPECT_EQ(GameObject::FindObjectOfType<AddFlyItem>(), nullptr);
    engine::Audio::Reset();
}

TEST_F(RewardFly, AValentineRecordTakesItsOwnToken) {
    Record(ZQ_FlyItemType::ValentineDay, 1);
    Record(ZQ_FlyItemType::OtherActivity, 1);
    GameObject& go =
        engine::Instantiate(*engine::Resources::FindTemplate(AddFlyCanvas::TemplatePath));
    go.GetComponent<AddFlyCanvas>()->AddFlyCanvasShow(0);
    // Time enough for both tokens to launch, and short enough that neither has gone yet.
    Seconds(0.3f);
    int valentine = 0, plain = 0;
    // Every token without the Valentine name counts as plain, so one of each also shows that no
    // extra token was made.
    for (AddFlyItem* t : GameObject::FindObjectsOfType<AddFlyItem>())
        (t->gameObject().name.find("ValentineDay") != std::string::npos ? valentine : plain) += 1;
    EXPECT_EQ(valentine, 1);
    EXPECT_EQ(plain, 1);
}

TEST_F(RewardFly, TheOutlineReachesFurtherStraightThanDiagonally) {
    GameObject& go = GameObject::Create("Label");
    auto& outline = go.AddComponent<CustomOutline>();
    // One triangle whose corners all lie at the origin, so each position after the call is simply
    // the offset of its copy.
    std::vector<engine::UIVertex> v(3);
    for (auto& x : v)
        x.color = engine::Color{1, 1, 1, 1};
    outline.ModifyMesh(v);
    // Eight shifted copies and the text itself: (8 + 1) * 3 = 27 vertices. The first 24 are the
    // outline.
    ASSERT_EQ(v.size(), 27u);
    float maxX = 0, maxDiag = 0;
    for (std::size_t i = 0; i < 24; ++i) {
        // The factor is 0 for vertices that are also shifted in y, so only the purely sideways
        // copies count for maxX. The diagonal ones are gathered separately below.
        maxX = std::max(maxX, std::abs(v[i].position.x) * (v[i].position.y == 0 ? 1.0f : 0.0f));
        if (v[i].position.y != 0 && v[i].position.x != 0)
            maxDiag = std::max(maxDiag, std::abs(v[i].position.x));
    }
    EXPECT_FLOAT_EQ(maxX, 4.5f);
    EXPECT_FLOAT_EQ(maxDiag, 3.0f);
    EXPECT_EQ(v.back().color.a, 1.0f) << "the text comes last, on top";
    outline.effectColor.a = 0;
    std::vector<engine::UIVertex> w(3);
    outline.ModifyMesh(w);
    EXPECT_EQ(w.front().color.a, 0.0f) << "an invisible outline";
}

TEST_F(RewardFly, HardLookPairsSwitchOnlyWhatTheyHave) {
    GameObject& go = GameObject::Create("Img");
    auto& img = go.AddComponent<engine::Image>();
    UIImg_Spr_Pairs p;
    p._image = &img;
    p._sprites = {engine::Sprite::Create("Normal"), engine::Sprite::Create("Hard")};
    p.RefreshSpr(1, false);
    EXPECT_EQ(img.sprite->name, "Hard");
    p.RefreshSpr(2, false);
    EXPECT_EQ(img.sprite->name, "Hard") << "an index past the pictures changes nothing";
    GameObject& t = GameObject::Create("Text");
    auto& text = t.AddComponent<engine::Text>();
    UIText_Color_Pairs c;
    // Index 1 is past the single colour in the list. Green is the channel that tells: the listed
    // red has r = 1 as well, so r alone could not show whether it had been applied.
    c._texts = {&text};
    c._colors = {engine::Color{1, 0, 0, 1}};
    c.RefreshColor(1);
    EXPECT_EQ(text.color.r, 1.0f);
    EXPECT_EQ(text.color.g, 1.0f) << "one colour only: nothing changes";
}

TEST_F(RewardFly, AHardLevelsTopBarTakesTheHardLookOutsideActivityLevels) {
    // Level 9101 is a hard level; its tag is read once from a level file and then kept.
    const std::filesystem::path savedRoot = engine::Resources::root();
    const std::filesystem::path root = std::filesystem::temp_directory_path() /
                                       ("fizzlepop_hardlook_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "Maps");
    std::ofstream(root / "Maps" / "9101.txt") << "HARD 1\n";
    engine::Resources::SetRoot(root);
    // This call must come while the root points at the temporary folder. The result is kept, so
    // the top bars below still find level 9101 hard after the folder is gone.
    const bool hard = Common_Expand::isHardLevel(9101);
    engine::Resources::SetRoot(savedRoot);
    std::filesystem::remove_all(root);
    // Checked only after the root is restored and the folder removed, because a failing ASSERT
    // leaves the test at once.
    ASSERT_TRUE(hard);

    for (const bool inActivity : {false, true}) {
        SCOPED_TRACE(inActivity ? "activity level" : "map level");
        engine::Prefs::SetInt("MapLevel", 9101);
        M_GameData::SetIsInActivity(inActivity);
        UIHeadManager& head = UIHeadManager::CreateTopBar(nullptr);
        engine::Image& img = GameObject::Create("Frame").AddComponent<engine::Image>();
        engine::Text& text = GameObject::Create("Moves").AddComponent<engine::Text>();
        UIImg_Spr_Pairs pics;
        pics._image = &img;
        pics._sprites = {engine::Sprite::Create("Normal"), engine::Sprite::Create("Hard")};
        // Both the picture and the text begin with the normal look, so in the activity case the
        // checks show that the start left them alone.
        img.sprite = pics._sprites[0];
        UIText_Color_Pairs colours;
        colours._texts = {&text};
        colours._colors = {engine::Color{1, 1, 1, 1}, engine::Color{0.5f, 0, 0.5f, 1}};
        text.color = colours._colors[0];
        // The pairs must be in place before the first tick, since the top bar applies the look in
        // its start.
        head._imagePairs = {pics};
        head._textPairs = {colours};
        engine::Engine::Tick(1.0f / 60.0f); // its start
        EXPECT_EQ(head.isHardLevel, !inActivity);
        EXPECT_EQ(img.sprite->name, inActivity ? "Normal" : "Hard");
        EXPECT_FLOAT_EQ(text.color.r, inActivity ? 1.0f : 0.5f);
        // The bar is destroyed and a tick is run, so the next pass does not begin with the old one
        // still there.
        engine::Destroy(head.gameObject());
        engine::Engine::Tick(1.0f / 60.0f);
    }
    // The loop ends with the activity flag on, so it is put back for the tests that follow.
    M_GameData::SetIsInActivity(false);
}

} // namespace
