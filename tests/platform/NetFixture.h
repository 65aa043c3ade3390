#pragma once
// Shared set-up of the data-server and hot-update tests: a fresh engine and store, the log
// captured, the servers' addresses cleared, and frames run with real time passing.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "engine/App.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Prefs.h"
#include "engine/WebRequest.h"
#include "foundation/saved/M_GameData.h"
#include "platform/DataNetManager.h"
#include "platform/HUpdater.h"

class NetFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Reset();
        engine::Prefs::OpenInMemory();
        M_GameData::ResetRuntimeValues();
        engine::Debug::SetEnabled(true);
        capture = std::make_unique<engine::Debug::Capture>();
        DataNetManager::ResetForTests();
        HUpdateSetting::Reload();
    }
    void TearDown() override {
        engine::Engine::Reset();
        capture.reset();
        engine::Settings::ClearOverrides();
        DataNetManager::ResetForTests();
        HUpdateSetting::Reload();
        engine::Debug::SetEnabled(false);
    }
    // Frames until the predicate holds or the limit (real seconds) passes; false then.
    static bool FramesUntil(const std::function<bool()>& done, double limit = 5) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(limit);
        while (!done() && std::chrono::steady_clock::now() < end) {
            engine::Engine::Tick(1.0f / 60.0f);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    // Frames until no request has been open for three frames in a row (an answer may start
    // a new request, which is built a frame later).
    static void Settle() {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        int quiet = 0;
        while (quiet < 3 && std::chrono::steady_clock::now() < end) {
            engine::Engine::Tick(1.0f / 60.0f);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            quiet = engine::WebRequest::openCount() == 0 ? quiet + 1 : 0;
        }
    }
    int LogCount(const std::string& fragment) const {
        int n = 0;
        for (const auto& l : capture->lines())
            n += l.text.find(fragment) != std::string::npos ? 1 : 0;
        return n;
    }
    bool Logged(const std::string& fragment) const { return LogCount(fragment) > 0; }
    std::unique_ptr<engine::Debug::Capture> capture;
};
