// The camera fit's scan of a level file and the per-level move offsets.
#include "level/CameraAdjust.h"
#include "level/MapOffset.h"

#include "engine/Camera.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Prefs.h"
#include "engine/Resources.h"
#include "foundation/tuning/M_Functions.h"
#include "level/LevelManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include <unistd.h>

namespace {

// A 9-row matrix with cells above 0 in columns x0..x1 of file rows r0..r1.
std::string Block(int x0, int x1, int r0, int r1) {
    std::string s;
    for (int r = 0; r < 9; ++r) {
        for (int x = 0; x < 9; ++x) {
            s += (x >= x0 && x <= x1 && r >= r0 && r <= r1) ? "1" : "0";
            s += x < 8 ? " " : "\n";
        }
    }
    return s;
}

} // namespace

TEST(CameraFit, OffsetCentresTheUsedCells) {
    struct Case {
        std::string text;
        engine::Vector2 offset;
    };
    const std::string gum = "TATAGUM 0/0\n" + Block(0, 8, 0, 8);
    const Case cases[] = {
        {Block(0, 8, 0, 8), {0, 0}},
        {Block(2, 6, 1, 7), {0, 0}},
        {Block(0, 4, 1, 7), {320, 0}},
        {Block(0, 8, 0, 5), {0, -240}},
        // A cross-wall section between two layer sections adds nothing.
        {"GM 1\nLMT 0/20\nMATRIX_UP\n" + Block(2, 6, 1, 7) + "MATRIX_CROSSWALL\n" +
             "1 1 1 1 1 1 1 1 1 1\n" + "MATRIX_DOWN\n" + Block(2, 6, 1, 7),
         {0, 0}},
        // The gum section ends the scan: what follows does not count.
        {"MATRIX_UP\n" + Block(0, 4, 1, 7) + gum, {320, 0}},
        // Parameters count by their state; the portal section ends the scan.
        {"MATRIX_UP\n" + Block(0, 4, 1, 7) + "PASSDOOR\n" + Block(0, 8, 0, 8), {320, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 40));
        const auto box = CameraAdjust::ScanLevelBox(c.text);
        EXPECT_TRUE(box.any);
        EXPECT_EQ(CameraAdjust::OffsetForBox(box), c.offset);
        EXPECT_FLOAT_EQ(CameraAdjust::ZoomForBox(box), 1.0f);
    }
    const auto coco = CameraAdjust::ScanLevelBox("0 0 0 0 0 0 0 0 99_10\n");
    EXPECT_EQ(coco.minX, 8);
    EXPECT_EQ(coco.maxRow, 0);
    EXPECT_FALSE(CameraAdjust::ScanLevelBox("GM 1\nLMT 0/20\n").any);
    EXPECT_EQ(CameraAdjust::OffsetForBox(CameraAdjust::ScanLevelBox("")), engine::Vector2(0, 0));
}

TEST(CameraFit, SizeForTheScreenShape) {
    EXPECT_FLOAT_EQ(CameraAdjust::FitSizeForAspect(960, 0.5625f), 960);
    EXPECT_FLOAT_EQ(CameraAdjust::FitSizeForAspect(960, 0.75f), 960 * 0.5625f / 0.62f);
    EXPECT_FLOAT_EQ(CameraAdjust::FitSizeForAspect(960, 0.46f), 960 / (0.46f / 0.5625f));
}

TEST(MoveOffsets, TableAndCap) {
    engine::Debug::Capture log;
    MapOffsetTest::LoadTable("12:-3\n20:-5\n21:-4\n23:-10\n24:3\n0:7\n31:-2\nx1:abc\n", 30);
    EXPECT_EQ(MapOffsetTest::LevelOffsets.size(), 31u);
    EXPECT_EQ(MapOffsetTest::GetLevelOffset(12, 25), -3);
    EXPECT_EQ(MapOffsetTest::GetLevelOffset(20, 20), -4); // −5 would remove more than a fifth
    EXPECT_EQ(MapOffsetTest::GetLevelOffset(21, 20), -4);
    EXPECT_EQ(MapOffsetTest::GetLevelOffset(23, 23), -4);
    EXPECT_EQ(MapOffsetTest::GetLevelOffset(24, 20), 3);
    EXPECT_EQ(MapOffsetTest::LevelOffsets[0], 0);        // level 0 is ignored
    EXPECT_EQ(MapOffsetTest::GetLevelOffset(31, 20), 0); // above the level count
    EXPECT_EQ(MapOffsetTest::GetLevelOffset(0, 20), 0);
    EXPECT_EQ(MapOffsetTest::GetLevelOffset(110001, 20), 0); // activity levels
    EXPECT_TRUE(log.Contains("step offset = -4", engine::Debug::Level::Log));
    EXPECT_TRUE(log.ContainsError("关卡偏移获取失败:"));
    MapOffsetTest::ResetForTests();
}

TEST(CameraFit, RunsOnTheLevelCameraWhenCreated) {
    engine::Engine::Reset();
    engine::Prefs::OpenInMemory();
    engine::Prefs::SetInt("MapLevel", 1);
    engine::Screen::Configure(1440, 1920); // aspect 0.75
    M_Functions::GamePosOffset = {50, 50};
    engine::GameObject& go = engine::GameObject::Create("LevelCamera");
    engine::Camera& camera = go.AddComponent<engine::Camera>();
    camera.orthographicSize = 960;
    CameraAdjust& fit = go.AddComponent<CameraAdjust>();
    EXPECT_FLOAT_EQ(camera.orthographicSize, 960 * 0.5625f / 0.62f);
    EXPECT_FLOAT_EQ(fit.orthographicSize, camera.orthographicSize);
    // Level 1 uses the whole board.
    EXPECT_EQ(M_Functions::GamePosOffset_Level, engine::Vector2(0, 0));
    EXPECT_EQ(M_Functions::GamePosOffset, engine::Vector2(0, 0));
    engine::Screen::Reset();
    engine::Engine::Reset();
}

// The level start takes the file the camera fit of its scene read: the file is read once.
TEST(CameraFit, HandsItsLevelFileToTheLevelStartOnce) {
    engine::Engine::Reset();
    engine::Prefs::OpenInMemory();
    engine::Prefs::SetInt("MapLevel", 1);
    engine::GameObject& go = engine::GameObject::Create("LevelCamera");
    go.AddComponent<engine::Camera>();
    go.AddComponent<CameraAdjust>();
    const std::filesystem::path shipped = engine::Resources::root();
    const std::filesystem::path empty =
        std::filesystem::temp_directory_path() /
        ("fizzlepop_camera_fit_empty_" + std::to_string(::getpid()));
    std::filesystem::create_directories(empty);
    engine::Resources::SetRoot(empty); // a second read would find nothing
    {
        engine::Debug::Capture quiet;
        const LevelFileText scanned = CameraAdjust::TakeLevelFile(1);
        EXPECT_TRUE(scanned.found);
        EXPECT_EQ(scanned.text.rfind("GM 1", 0), 0u);
        EXPECT_FALSE(CameraAdjust::TakeLevelFile(1).found); // handed over already: read again
    }
    engine::Resources::SetRoot(shipped);
    EXPECT_TRUE(CameraAdjust::TakeLevelFile(2).found); // another level: read
    std::filesystem::remove_all(empty);
    engine::Engine::Reset();
}

TEST(MoveOffsets, InstanceLoadsTheShippedTableOnce) {
    engine::Engine::Reset();
    MapOffsetTest::ResetForTests();
    MapOffsetTest& first = MapOffsetTest::Instance();
    EXPECT_EQ(first.gameObject().name, "MapOffset");
    // One entry per main level of the tuning asset (57 shipped), plus the unused entry 0.
    EXPECT_EQ(MapOffsetTest::LevelOffsets.size(), 58u);
    MapOffsetTest::LevelOffsets[3] = -1;
    EXPECT_EQ(&MapOffsetTest::Instance(), &first);
    EXPECT_EQ(MapOffsetTest::LevelOffsets[3], -1); // not loaded again
    MapOffsetTest::ResetForTests();
    engine::Engine::Reset();
}
