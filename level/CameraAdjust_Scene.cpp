// The camera fit on the level camera: the screen's shape and the level scan.
#include "engine/Camera.h"
#include "foundation/tuning/M_Functions.h"
#include "foundation/saved/M_GameData.h"
#include "level/CameraAdjust.h"
#include "level/LevelManager.h"

#include <optional>
#include <utility>

namespace {
// The file the last level scan found, and the level it belongs to.
std::optional<std::pair<int, LevelFileText>> g_scanned;
} // namespace

LevelFileText CameraAdjust::TakeLevelFile(int fullLevelId) {
    // A match moves the text out and clears the slot, so a second call for the same level searches
    // again; a mismatch drops the stale file first.
    if (g_scanned && g_scanned->first == fullLevelId) {
        LevelFileText file = std::move(g_scanned->second);
        g_scanned.reset();
        return file;
    }
    g_scanned.reset();
    return FindLevelFileText(fullLevelId);
}

void CameraAdjust::Awake() {
    engine::Camera* camera = GetComponent<engine::Camera>();
    const float aspect = static_cast<float>(engine::Screen::width()) / engine::Screen::height();
    if (camera) {
        // The aspect fit has to come before initLevelConfig, which divides the size left here by
        // the zoom.
        camera->orthographicSize = FitSizeForAspect(camera->orthographicSize, aspect);
        orthographicSize = camera->orthographicSize;
    }
    initLevelConfig();
}

void CameraAdjust::initLevelConfig() {
    const int level = M_GameData::getMapLevel(false);
    LevelFileText file = FindLevelFileText(level);
    const CellBox box = ScanLevelBox(file.text);
    // The scan reads file.text through a view, so it must finish before the file is moved away;
    // the box holds plain numbers and stays valid.
    g_scanned.emplace(level, std::move(file));
    const float zoom = ZoomForBox(box);
    if (engine::Camera* camera = GetComponent<engine::Camera>()) {
        // Works on the current size, so repeated calls compound: size 9 at zoom 1.5 becomes 6,
        // then 4.
        camera->orthographicSize /= zoom;
        orthographicSize = camera->orthographicSize;
    }
    M_Functions::GamePosOffset_Level = OffsetForBox(box);
    M_Functions::GamePosOffset = M_Functions::GamePosOffset_Level;
    M_Functions::GamePosOffsetV3 =
        engine::Vector3(M_Functions::GamePosOffset.x, M_Functions::GamePosOffset.y, 0.0f);
}
