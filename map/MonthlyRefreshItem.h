#pragma once
// The new month's notice: on the first map visit of a month a star flies up and opens into the
// month's name; a tap sends it to the top bar's calendar button and hands the map's chain on.
#include "engine/Object.h"
#include "engine/Routine.h"

namespace engine {
class Text;
class Transform;
} // namespace engine

class MonthlyRefreshItem : public engine::Component {
public:
    static constexpr const char* kTemplate = "LevelRes/UI/MonthlyRefreshItem";
    static void RegisterTemplate();
    static MonthlyRefreshItem* Create();

    engine::Ref<engine::GameObject> m_TextGo, m_Icon, m_MarkIcon, m_flyEffect, m_loopEffect;
    engine::Ref<engine::Text> m_Text1;
    engine::Ref<engine::Transform> m_tuoweiEffect; // the trail while it flies to the button
    bool m_canClick = false;

    void Start() override;
    // The notice's tap: only once it has arrived, and once.
    void CloseMonthlyNotice();

private:
    engine::Routine ShowRoutine();
    bool closing_ = false;
};
