/*
 * Splits a level jump into two steps: ChangeTestLevel only checks the typed number and saves the
 * level, its map and the last level, and StartLevel only loads the level scene. Start hides the
 * whole panel outside test mode.
 */
#include "ui/TestUI.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>

#include "engine/Debug.h"
#include "engine/Scene.h"
#include "engine/Ui.h"
#include "foundation/enums/ResourceType.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/tuning/M_Functions.h"
#include "ui/LevelScene.h"
#include "ui/UiSignals.h"

void TestUI::Start() {
    if (!M_Functions::IsTestMod()) gameObject().SetActive(false);
}

void TestUI::ChangeTestLevel() {
    const std::string text = TestLevel ? TestLevel->text() : std::string();
    errno = 0;
    char* end = nullptr;
    const long level = std::strtol(text.c_str(), &end, 10);
    // strtol stops at the first character it can't use, so "12a" leaves end on 'a' and is refused
    // before any saved value changes.
    if (text.empty() || end == text.c_str() || *end != '\0' || errno == ERANGE || level < INT_MIN ||
        level > INT_MAX) {
        engine::Debug::LogError("输入格式不对：[" + text + "]");
        return;
    }
    const int n = static_cast<int>(level);
    M_GameData::setMapLevel(n);
    M_GameData::GameMapID(M_GameData::GetMapIdFromMapLevel(n));
    M_GameData::setLastLevel(n);
}

void TestUI::StartLevel() {
    engine::SceneManager::LoadScene(LevelScene::kBuildIndex);
}

void TestUI::TestGold() {
    M_GameData::AddPlayerGold(1000, ResourceItemType::Test);
    UiSignals::goldChanged().Invoke();
}
