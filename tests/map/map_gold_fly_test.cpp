// Gold bought while the coin shop is closed, on the map: its coins fly into the top bar's
// counter one by one, by the fly types' plans; a purchase is saved before its coins fly.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Ui.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/tuning/M_Functions.h"
#include "foundation/tuning/Vals.h"
#include "map/HeadInMap.h"
#include "map/MapScene.h"
#include "map/Map_Sources.h"
#include "map/MapsManager.h"
#include "foundation/enums/ResourceType.h"
#include "shop/ShopManager.h"
#include "support/Frames.h"
#include "support/SceneFixture.h"
#include "ui/LevelSceneUi.h"
#include "ui/RewardClaimPopup.h"
#include "ui/TitleScene.h"

using testkit::Frames;

namespace {

// Loads the map on level 5 with 1000 gold saved, and keeps the map and the top bar, whose text is
// the number the player sees while the coins are in the air.
class MapGoldFly : public MapFixture {
protected:
    MapsManager* maps = nullptr;
    HeadInMap* head = nullptr;
    // The gold has to be saved before the scene loads, as the bar takes its starting number from
    // the save. Two frames later both objects must exist.
    void SetUp() override {
        MapFixture::SetUp();
        M_GameData::ResetRuntimeValues();
        engine::Random::InitState(8);
        Chapters({30, 30, 30});
        EmptySources();
        engine::Prefs::SetInt(M_Functions::LastLevel, 5);
        M_GameData::SetPlayerGold(1000);
        engine::SceneManager::LoadScene(MapScene::kName);
        Frames(2);
        maps = MapsManager::_inst.get();
        head = HeadInMap::Instance.get();
        ASSERT_NE(maps, nullptr);
        ASSERT_NE(head, nullptr);
    }
    // Reads the number from the label itself, so it can differ from the saved gold during a fly.
    int Shown() const { return std::stoi(head->m_Gold->text); }
};

TEST_F(MapGoldFly, CoinsLandByTheirPlanAndCallBackEachTime) {
    struct Case {
        GoldFlyType type;
        bool isDouble;
        int first, each, total;
    };
    // Twenty coins land in each case. 29 + 19 x 30 = 599, doubled 58 + 19 x 60 = 1198, and 20 x 5
    // = 100: the first coin carries the odd remainder.
    for (const Case c : {Case{GoldFlyType::Buy_SpecialOffer, false, 29, 30, 599},
                         Case{GoldFlyType::Buy_SpecialOffer, true, 58, 60, 1198},
                         Case{GoldFlyType::Buy_Gold100, false, 5, 5, 100}}) {
        SCOPED_TRACE(static_cast<int>(c.type) * 10 + c.isDouble);
        const int start = M_GameData::GetPlayerGold();
        std::vector<int> landed;
        int last = Shown();
        // Not saved yet: each landed coin adds its gold.
        maps->AddFlyGold(
            {0, -400}, c.type,
            [&] {
                landed.push_back(Shown() - last);
                last = Shown();
            },
            c.isDouble, false);
        // Long enough for the last coin to land; a coin still flying would leave fewer than twenty
        // entries.
        Frames(120);
        ASSERT_EQ(landed.size(), 20u);
        EXPECT_EQ(landed[0], c.first);
        for (std::size_t i = 1; i < landed.size(); ++i)
            EXPECT_EQ(landed[i], c.each);
        EXPECT_EQ(M_GameData::GetPlayerGold(), start + c.total);
        EXPECT_EQ(Shown(), start + c.total);
    }
}

// With the gold saved beforehand the coins only move the counter: it starts at 1000 and climbs to
// 1599, while the save holds 1599 throughout.
TEST_F(MapGoldFly, SavedGoldIsHeldBackOnTheCounterUntilItLands) {
    M_GameData::AddPlayerGold(599, ResourceItemType::IAP);
    int calls = 0;
    maps->AddFlyGold(
        {0, -400}, GoldFlyType::Buy_SpecialOffer,
        [&] {
            ++calls;
            // Thrown on the third landing, so seventeen coins still have to arrive after the
            // failure.
            if (calls == 3) throw std::runtime_error("a failing callback");
        },
        false);
    Frames(1);
    EXPECT_EQ(Shown(), 1000) << "the counter starts from the gold before the purchase";
    Frames(120);
    EXPECT_EQ(calls, 20) << "a failing callback stops nothing";
    EXPECT_EQ(Shown(), 1599);
    EXPECT_EQ(M_GameData::GetPlayerGold(), 1599) << "the coins add nothing more";
    // Nothing may stay held back after the last coin, or the counter would remain below the saved
    // gold.
    EXPECT_EQ(head->flyingGold, 0);
}

TEST_F(MapGoldFly, APurchaseClaimedWithTheShopClosedFliesIntoTheBar) {
    ShopManager::GrantPurchase("com.fizzlepop.free.package6", nullptr);
    EXPECT_EQ(M_GameData::GetPlayerGold(), 1000 + 8800) << "saved in the store's callback";
    auto* claim = engine::GameObject::FindObjectOfType<RewardClaimPopup>();
    ASSERT_NE(claim, nullptr);
    // Calls the claim pop-up's callback directly, as a claim would; this is what starts the coins.
    claim->_callBack(claim->_rewardClaimItemDatas);
    Frames(1);
    EXPECT_LT(Shown(), 1000 + 8800);
    Frames(120);
    EXPECT_EQ(Shown(), 1000 + 8800);
    EXPECT_EQ(M_GameData::GetPlayerGold(), 1000 + 8800);
    engine::Destroy(&claim->gameObject());
    Frames(1);
    // Leaving the map in the middle of a fly loses nothing.
    ShopManager::GrantPurchase("com.fizzlepop.free.package6", nullptr);
    claim = engine::GameObject::FindObjectOfType<RewardClaimPopup>();
    ASSERT_NE(claim, nullptr);
    claim->_callBack(claim->_rewardClaimItemDatas);
    Frames(20);
    // Tears everything down with coins in the air. The total is still 1000 + 2 x 8800 = 18600,
    // because the save never waited for them.
    engine::Engine::Reset();
    EXPECT_EQ(M_GameData::GetPlayerGold(), 1000 + 2 * 8800);
}

} // namespace
