#pragma once
// A fresh saved state on a set clock, with the platform stand-ins' records cleared.

#include <gtest/gtest.h>

#include <string>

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
        ZQ_SDKAgent::Instance().calls.clear();
        Glb<Aux_PlatformAndroid>::Inst().calls.clear();
        ZQ_TaskManager::GetInstance().TaskData_DataChange.clear();
        engine::Clock::Set(T0());
    }
    void TearDown() override {
        Vals::ClearCache();
        M_GameData::ResetRuntimeValues();
        engine::Engine::Reset();
    }

    static void At(double secondsAfterT0) { engine::Clock::Set(T0() + secondsAfterT0); }

    // Calls of that name recorded by the Android facade (and their first argument).
    static int AndroidCalls(const std::string& name, const std::string& arg0 = "") {
        int n = 0;
        for (const auto& c : Glb<Aux_PlatformAndroid>::Inst().calls)
            if (c.name == name && (arg0.empty() || (!c.args.empty() && c.args[0] == arg0))) ++n;
        return n;
    }
    static int AgentCalls(const std::string& name) {
        int n = 0;
        for (const auto& c : ZQ_SDKAgent::Instance().calls)
            n += c.name == name ? 1 : 0;
        return n;
    }
};
