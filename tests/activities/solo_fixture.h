#pragma once
// The map scene with a solo run under way, for the solo pop-ups' tests: the map at level 30,
// the shipped activity configuration, and helpers to open a pop-up, tick and claim the map's
// gift.
#include <gtest/gtest.h>

#include <string>

#include "activities/ActivityManage.h"
#include "activities/ActivityPopupBase.h"
#include "activities/Activity_Config.h"
#include "engine/Clock.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Skeleton.h"
#include "engine/StandIn.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "engine/Ui.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/text/LanguageUtil.h"
#include "foundation/tuning/M_Functions.h"
#include "foundation/tuning/Vals.h"
#include "map/MapScene.h"
#include "map/Map_Sources.h"
#include "map/MapsManager.h"
#include "support/PlatformSeen.h"
#include "support/SceneFixture.h"
#include "ui/LevelSceneUi.h"
#include "ui/LoadingManager.h"
#include "ui/TitleScene.h"

class SoloTest : public MapFixture {
protected:
    void SetUp() override {
        MapFixture::SetUp();
        FixedStart(7);
        QuietMap({30, 30, 30}, 80);
        PlatformSeen::VideoReady(false);
        LanguageUtil::instance().SetLanguageType(LanguageType::English);
        Activity_Config::ResetInstance();
        engine::StandIns::Reset();
    }
    void TearDown() override {
        M_GameData::ResetRuntimeValues();
        Activity_Config::ResetInstance();
        PlatformSeen::VideoReady(true);
        engine::Clock::UseSystemClock();
        MapFixture::TearDown();
    }
    static void Seconds(float s) {
        for (int i = 0, n = static_cast<int>(s * 60 + 0.5f); i < n; ++i)
            engine::Engine::Tick(1.0f / 60.0f);
    }
    // A run of the solo activity `index` under way on the map at level 30: three days left.
    void StartRun(ActivityName name) {
        engine::Prefs::SetInt("CurrentActivityIndex", static_cast<int>(name));
        engine::Prefs::SetInt("ActivityIsEnd", 0);
        engine::Prefs::SetInt("ActivityMap" + std::to_string(static_cast<int>(name)), 0);
        M_GameData::SetActivityEndTimeStamp(M_Functions::GetTimeStampToInt64() + 3 * 86400);
        OpenMapAt(30);
        Seconds(2.0f / 60.0f);
        map = MapsManager::_inst.get();
        ASSERT_NE(map, nullptr);
        hub = ActivityManage::instance();
        ASSERT_NE(hub, nullptr) << "the map scene makes the hub";
        // The tests open their own pop-up: one the chain opened goes.
        Seconds(0.5f);
        for (ActivityPopupBase* p : engine::GameObject::FindObjectsOfType<ActivityPopupBase>())
            engine::DestroyImmediate(p->RootObject());
    }
    // How many activity levels were started since the last call: each one's loading curtain
    // is taken away, so that the map stays.
    static int LevelsStarted() {
        int n = 0;
        for (LoadingManager* lm : engine::GameObject::FindObjectsOfType<LoadingManager>()) {
            if (lm->m_loadingSence != M_LoadingSence::LoadingFromActivity) continue;
            ++n;
            engine::DestroyImmediate(lm->gameObject());
        }
        return n;
    }
    template <class P> P& Open() {
        if (!engine::Resources::FindTemplate(P::kTemplate)) P::RegisterTemplate();
        engine::GameObject& go = engine::Instantiate(*engine::Resources::FindTemplate(P::kTemplate),
                                                     engine::Vector3{}, engine::Vector3{});
        P* p = go.GetComponent<P>();
        EXPECT_NE(p, nullptr);
        p->InitPopupBase();
        engine::Engine::Tick(1.0f / 60.0f);
        return *p;
    }
    // The map's gift box is up (a payment has started).
    bool GiftBoxUp() const {
        engine::SkeletonGraphic* box = map ? map->_giftBoxAnim.get() : nullptr;
        return box && box->gameObject().activeInHierarchy();
    }
    static bool Shown(const engine::Ref<engine::GameObject>& go) { return go && go->activeSelf(); }
    static float Distance(const engine::Transform& a, const engine::Transform& b) {
        return (a.position() - b.position()).magnitude();
    }

    MapsManager* map = nullptr;
    ActivityManage* hub = nullptr;
};
