#pragma once
// A fresh saved state on a set clock, with the platform stand-ins' records cleared.

#include <gtest/gtest.h>

#include <string>

#include "support/PlatformSeen.h"
#include "activities/ZQ_TaskManager.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Prefs.h"
#include "foundation/helpers/Glb.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/tuning/Vals.h"
#include "platform/Aux_PlatformAndroid.h"
#include "platform/ZQ_SDKAgent.h"

class SavedStateTest : public ::testing::Test {
protected:
    // 2026-03-10 12:00 local.
    static double T0() { return engine::Clock::FromDate(2026, 3, 10, 12, 0, 0); }

    void SetUp() override {
        engine::Engine::Reset();
        engine::Prefs::OpenInMemory();
        M_GameData::ResetRuntimeValues();
        Vals::ClearCache();
        PlatformSeen::Clear();
        PlatformSeen::Clear();
        ZQ_TaskManager::GetInstance().TaskData_DataChange.clear();
        engine::Clock::Set(T0());
    }
    void TearDown() override {
        Vals::ClearCache();
        M_GameData::ResetRuntimeValues();
        engine::Engine::Reset();
    }

    static void At(double secondsAfterT0) { engine::Clock::Set(T0() + secondsAfterT0); }

    // Design events sent through the facade's GAEvent or umengEvent_Count (with that id).
    static int DesignEvents(const std::string& id = "") {
        return id.empty() ? PlatformSeen::Sent("design") : PlatformSeen::Sent("design", {id});
    }
    // Analytics or attribution events of a kind ("resource", "attribution").
    static int Sent(const std::string& kind) { return PlatformSeen::Sent(kind); }
};
