// The level's tutorial: its steps shown one after another in the guide overlay, and the
// active zone that limits touches while a step shows.
#include <algorithm>

#include "board/M_GamePlay.h"
#include "engine/Camera.h"
#include "engine/Debug.h"
#include "engine/Routine.h"
#include "engine/Transform.h"
#include "foundation/tuning/M_Functions.h"
#include "level/GuideCanvasManager.h"
#include "level/LevelManager.h"

using engine::Vector2;

namespace {

Vector2 V(LevelPoint p) {
    return Vector2{p.x, p.y};
}

} // namespace

void LevelManager::StartGuide() {
    if (m_GuideInfos.empty()) return;
    isGuiding = true;
    StartCoroutine(_StartGuide());
}

engine::Routine LevelManager::_StartGuide() {
    M_Functions::SetNoobGuideStartTime();
    co_await engine::WaitForSeconds{0.3f};
    // GuideOver may run during the wait and take steps off the list, so it is tested again before
    // front() is read.
    if (m_GuideInfos.empty()) co_return;
    if (m_GuideCanvas) {
        engine::GameObject& overlay =
            engine::Instantiate(*m_GuideCanvas, engine::Vector3{}, engine::Vector3{});
        m_guideCanvasManager = overlay.GetComponent<GuideCanvasManager>();
    } else {
        engine::Debug::LogError("level: no guide overlay template");
    }
    m_guideInfo = m_GuideInfos.front();
    const int skill = static_cast<int>(
        m_CollegeSkills[static_cast<std::size_t>(std::clamp(m_CurrentSkill, 0, 1))].Index);
    if (GuideCanvasManager* g = m_guideCanvasManager.get()) g->InitGuideCanvas(m_guideInfo, skill);

    // The first step's zone, for the screen's shape.
    float s = 1;
    if (m_guideInfo.WindowPos.y < -1)
        if (engine::GameObject* menu = engine::GameObject::Find("MeunCanvas"))
            s = menu->transform().localScale.x;
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    // A height of 0 falls back to 9:16, and wide screens are capped at 0.62. The factor below is
    // 0.5625 / rate: 1 at 1080x1920, 1.25 at 1080x2400 (rate 0.45).
    const float rate = std::min(h > 0 ? w / h : 0.5625f, 0.62f);
    Vector2 pos = V(m_guideInfo.WindowPos) - Vector2{4, 4};
    pos.x *= s;
    pos.y *= 1.0f / rate * 1080.0f / 1920.0f;
    m_guideInfo.WindowPos = {pos.x, pos.y};
    const Vector2 half = V(m_guideInfo.WindowScale) * 0.5f;
    if (pos.y < -10) {
        ActivePosMin_Guide = m_toolGuidePos - (half + Vector2{0.5f, 0.5f}) * UnitScale;
        ActivePosMax_Guide = m_toolGuidePos + (half - Vector2{0.5f, 0.5f}) * UnitScale;
    } else {
        // The zone runs between the centres of the window's outer cells. Window (4,4) with scale
        // (3,3) gives pos 0 and half 1.5, so -1 to 1 times UnitScale.
        ActivePosMin_Guide = (pos - half + Vector2{0.5f, 0.5f}) * UnitScale;
        ActivePosMax_Guide = (pos + half - Vector2{0.5f, 0.5f}) * UnitScale;
    }
    m_GuideInfos.erase(m_GuideInfos.begin());
}

// Moves to the next listed step, or ends the guide when none is left. The list holds the steps
// still to come, since a step is erased once taken.
void LevelManager::GuideOver() {
    if (!isGuiding) return; // no step is showing
    GuideCanvasManager* g = m_guideCanvasManager.get();
    if (!m_GuideInfos.empty()) {
        m_guideInfo = m_GuideInfos.front();
        m_GuideInfos.erase(m_GuideInfos.begin());
        if (g) {
            g->DialogBack();
            g->InitGuideCanvas(
                m_guideInfo,
                static_cast<int>(
                    m_CollegeSkills[static_cast<std::size_t>(std::clamp(m_CurrentSkill, 0, 1))]
                        .Index));
        }
        const Vector2 pos = V(m_guideInfo.WindowPos);
        const Vector2 half = V(m_guideInfo.WindowScale) * 0.5f;
        // The shift by 4 and the half cell are folded into one number here: position 4 and half
        // 1.5 again give -1 to 1.
        ActivePosMin_Guide = (pos - half - Vector2{3.5f, 3.5f}) * UnitScale;
        ActivePosMax_Guide = (pos + half - Vector2{4.5f, 4.5f}) * UnitScale;
        return;
    }
    isGuiding = false;
    isGuidingOver = true;
    if (g) g->EndGuide();
}

// Tells whether a touch may act. Without a guide it may; during one, the zone's borders count as
// inside. m_pos is a copy, so the caller's point stays unshifted.
bool LevelManager::CheckGuidePos(Vector2 m_pos, bool isItem) const {
    if (!isItem)
        if (const M_GamePlay* gp = M_GamePlay::Instance.get(); gp && !gp->checkEdgeByPixel(m_pos))
            m_pos -= M_Functions::GamePosOffset;
    if (!isGuiding) return true;
    return !(m_pos.x < ActivePosMin_Guide.x || m_pos.x > ActivePosMax_Guide.x ||
             m_pos.y < ActivePosMin_Guide.y || m_pos.y > ActivePosMax_Guide.y);
}
