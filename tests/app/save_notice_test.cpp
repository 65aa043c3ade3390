// The window's word on a failed save: the store's sentence as a toast, made on the next frame.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>

#include "app/SaveNotice.h"
#include "engine/Engine.h"
#include "engine/Prefs.h"
#include "engine/Ui.h"
#include "ui/GameToast.h"

namespace fs = std::filesystem;

TEST(SaveNotice, AFailedSaveShowsOneToastOnTheNextFrame) {
    char tmpl[] = "/tmp/fizzlepop-notice-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const fs::path dir = tmpl;
    engine::Engine::Reset();
    ASSERT_TRUE(engine::Prefs::Open(dir / "prefs.db").ok);
    app::ShowSaveProblemsAsToasts();
    // Another program holds the file's write lock: the sets wait their budget and fail.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "prefs.db").c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    engine::Prefs::SetInt("a", 1);
    engine::Prefs::SetInt("b", 2);
    EXPECT_TRUE(engine::GameObject::FindObjectsOfType<GameToast>().empty()); // not mid-call
    engine::Engine::Tick(1.0f / 60.0f);
    const auto toasts = engine::GameObject::FindObjectsOfType<GameToast>();
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_NE(toasts[0]->_text.find("Your progress cannot be saved"), std::string::npos)
        << toasts[0]->_text;
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    engine::Prefs::SetInt("c", 3);
    EXPECT_EQ(engine::Prefs::Saving().pending, 0);
    engine::Prefs::SetSaveProblemHandler(nullptr);
    engine::Engine::Reset();
    engine::Prefs::OpenInMemory();
    fs::remove_all(dir);
}
