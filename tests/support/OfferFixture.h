#pragma once
// A fresh saved state on a set clock for the map's paid offers, with the store's answers in
// the test's hands and, when asked, the map scene with its top bar.
#include "support/PlatformSeen.h"
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/App.h"
#include "engine/Clock.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "foundation/helpers/Glb.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/tuning/M_Functions.h"
#include "foundation/tuning/Vals.h"
#include "map/HeadInMap.h"
#include "platform/Aux_PlatformAndroid.h"
#include "support/Frames.h"
#include "ui/RewardClaimPopup.h"

using testkit::Frames;
using testkit::Seconds;

class OfferTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Reset();
        engine::Debug::SetEnabled(false);
        engine::Prefs::OpenInMemory();
        M_GameData::ResetRuntimeValues();
        Vals::ClearCache();
        engine::Random::InitState(5);
        engine::Clock::Set(engine::Clock::FromDate(2026, 3, 10, 12, 0, 0));
        engine::Application::ResetForTests();
        PlatformSeen::Clear();
        M_GameData::SetPlayerGold(1000);
    }
    void TearDown() override {
        engine::Engine::Reset();
        Vals::ClearCache();
    }

    // The map scene with its top bar (gold bought there flies into it).
    HeadInMap* EnterMap() {
        engine::SceneManager::Register(1, "MapSence", [] {});
        engine::SceneManager::LoadScene("MapSence");
        Frames(1);
        engine::GameObject& root = engine::GameObject::Create("UIHead");
        HeadInMap::Build(root);
        Frames(1);
        return root.GetComponent<HeadInMap>();
    }
    static int Calls(const std::string& name) { return PlatformSeen::Asked(name); }
    static bool Called(const std::string& name, const std::vector<std::string>& args) {
        return PlatformSeen::Asked(name, args) > 0;
    }
    static bool AnswerPurchase(bool ok) { return PlatformSeen::AnswerPurchase(ok); }
    static bool PurchaseWaiting() { return PlatformSeen::PurchaseWaiting(); }
    // The lines of the claim pop-up showing now (none: empty).
    static std::vector<RewardClaimItemData> ClaimLines() {
        auto* claim = engine::GameObject::FindObjectOfType<RewardClaimPopup>();
        return claim ? claim->_rewardClaimItemDatas : std::vector<RewardClaimItemData>{};
    }
    template <class T> static bool Exists() {
        return engine::GameObject::FindObjectOfType<T>(true) != nullptr;
    }
};
