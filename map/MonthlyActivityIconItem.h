#pragma once
// One activity's icon in the monthly calendar: its picture and name, locked below its unlock
// level, and the finished badge, which drops onto the icon the first time the calendar shows
// the activity finished.
#include "engine/Object.h"
#include "engine/Render.h"
#include "foundation/enums/ActivityInfo.h"

namespace engine {
class Animation;
class Image;
class Text;
} // namespace engine

class MonthlyActivityIconItem : public engine::Component {
public:
    static constexpr const char* kTemplate = "LevelRes/UI/MonthlyActivityIconItem";
    static void RegisterTemplate();

    engine::Ref<engine::GameObject> m_NormalObj, m_LockObj, m_ActivityFinished, m_LoopEffect;
    engine::Ref<engine::Image> m_NormalSprite, m_BgSprite, m_LockSprite;
    engine::Ref<engine::Text> m_UnLockLevel, m_ActivityNameNormal, m_ActivityNameLock,
        m_ActivityNameUnfinish;
    engine::SpriteRef m_UnFinishBg, m_FinishBg;
    engine::Ref<engine::Animation> m_Ani;

    // Sets the icon up for the activity; true when the activity was finished since the
    // calendar last showed it (its badge drops now, and the saved mark is cleared).
    bool Init(const ActivityInfo& info);
};
