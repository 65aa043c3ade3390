// The reward fly-in after a won level and the small widgets it leans on: the text outline and
// the hard-look pairs.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "activities/ZQ_TaskManager.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/Prefs.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/Ui.h"
#include "foundation/sound/LevelSounds.h"
#include "shop/AddFlyCanvas.h"
#include "ui/CustomOutline.h"

namespace {

using engine::GameObject;

class RewardFly : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Reset();
        engine::Debug::SetEnabled(false);
        engine::Prefs::OpenInMemory();
        AddFlyCanvas::RegisterTemplates();
        ZQ_TaskManager::GetInstance().ClearAddFlyProcessData();
    }
    void TearDown() override {
        ZQ_TaskManager::GetInstance().ClearAddFlyProcessData();
        engine::Engine::Reset();
    }
    static void Seconds(float s) {
        for (int i = 0; i < static_cast<int>(s * 60 + 0.5f); ++i)
            engine::Engine::Tick(1.0f / 60.0f);
    }
    static std::shared_ptr<AddFlyProcessData> Record(ZQ_FlyItemType type, int add) {
        auto r = std::make_shared<AddFlyProcessData>();
        r->_zq_FlyItemType = type;
        r->_addCount = add;
        ZQ_TaskManager::GetInstance().AddAddFlyProcessData(r);
        return r;
    }
};

TEST_F(RewardFly, OneRecordFliesLabelsAndHandsBack) {
    Record(ZQ_FlyItemType::GoldPig, 12);
    GameObject& go = engine::Instantiate(*engine::Resources::FindTemplate(AddFlyCanvas::TemplatePath));
    auto* canvas = go.GetComponent<AddFlyCanvas>();
    bool ended = false;
    canvas->onShowEnd = [&] { ended = true; };
    canvas->AddFlyCanvasShow(0);
    engine::Engine::Tick(1.0f / 60.0f);
    AddFlyItem* token = GameObject::FindObjectOfType<AddFlyItem>();
    ASSERT_NE(token, nullptr);
    EXPECT_EQ(token->_addCountText->text, "+12");
    EXPECT_LE(std::abs(token->transform().localPosition.x), 100.0f);
    Seconds(0.15f);
    EXPECT_TRUE(ZQ_TaskManager::GetInstance().addFlyProcessDatas.empty()) << "emptied after the launch";
    Seconds(2.3f);
    EXPECT_FALSE(ended);
    Seconds(0.3f);
    EXPECT_TRUE(ended) << "the chain goes on 2.6 s after the launch";
    EXPECT_EQ(GameObject::FindObjectOfType<AddFlyItem>(), nullptr);
}

TEST_F(RewardFly, AValentineRecordTakesItsOwnToken) {
    Record(ZQ_FlyItemType::ValentineDay, 1);
    Record(ZQ_FlyItemType::OtherActivity, 1);
    GameObject& go = engine::Instantiate(*engine::Resources::FindTemplate(AddFlyCanvas::TemplatePath));
    go.GetComponent<AddFlyCanvas>()->AddFlyCanvasShow(0);
    Seconds(0.3f);
    int valentine = 0, plain = 0;
    for (AddFlyItem* t : GameObject::FindObjectsOfType<AddFlyItem>())
        (t->gameObject().name.find("ValentineDay") != std::string::npos ? valentine : plain) += 1;
    EXPECT_EQ(valentine, 1);
    EXPECT_EQ(plain, 1);
}

TEST_F(RewardFly, TheOutlineReachesFurtherStraightThanDiagonally) {
    GameObject& go = GameObject::Create("Label");
    auto& outline = go.AddComponent<CustomOutline>();
    std::vector<engine::UIVertex> v(3);
    for (auto& x : v) x.color = engine::Color{1, 1, 1, 1};
    outline.ModifyMesh(v);
    ASSERT_EQ(v.size(), 27u);
    float maxX = 0, maxDiag = 0;
    for (std::size_t i = 0; i < 24; ++i) {
        maxX = std::max(maxX, std::abs(v[i].position.x) * (v[i].position.y == 0 ? 1.0f : 0.0f));
        if (v[i].position.y != 0 && v[i].position.x != 0) maxDiag = std::max(maxDiag, std::abs(v[i].position.x));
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
    c._texts = {&text};
    c._colors = {engine::Color{1, 0, 0, 1}};
    c.RefreshColor(1);
    EXPECT_EQ(text.color.r, 1.0f);
    EXPECT_EQ(text.color.g, 1.0f) << "one colour only: nothing changes";
}

} // namespace
