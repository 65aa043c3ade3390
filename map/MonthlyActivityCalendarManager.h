#pragma once
// The monthly activity calendar: this month's activities as icons (finished or not), the
// month's stamps as a bar and two skin prizes, the first at half the activities shown, the
// second at all of them. A skin the month's prize set can no longer give is paid as 500 gold.
// It lives on the map: the map's chain and its top-bar button open it, and its close hands the
// chain on.
#include <map>
#include <vector>

#include "activities/ActivityPopups.h"
#include "engine/Ease.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "foundation/enums/ActivityInfo.h"
#include "foundation/enums/ActivityName.h"
#include "foundation/text/LanguageText.h"

class MonthlyActivityIconItem;
namespace engine {
class Image;
class RectTransform;
class ScrollRect;
class Template;
class SkeletonGraphic;
class Text;
class Transform;
} // namespace engine

class MonthlyActivityCalendarManager : public engine::Component {
public:
    static constexpr const char* kTemplate = ActivityPopups::kMonthlyActivityCalendar;
    static constexpr const char* kHandSkeleton = "LevelRes/Skeletons/MonthlyHand";
    static constexpr int kSkinGold = 500; // a skin the prize set cannot give
    static void RegisterTemplate();
    // Creates the calendar from its template (registered when missing); the opener may then
    // hand it its flags with SetShowIsOpen.
    static MonthlyActivityCalendarManager* Create();

    // The month's activities in the calendar's order: the configuration walked from its last
    // group to its first and each group from its last entry, those listed in the month and in
    // their time, each name once.
    static std::vector<const ActivityInfo*> ShownActivities();
    static bool FirstPrizeReached(int stamps, int count) { return stamps >= count / 2; }
    static bool SecondPrizeReached(int stamps, int count) { return stamps >= count; }
    // How far the stamp bar fills: with no activity shown both prizes count as reached, and
    // the bar shows full.
    static float BarFill(int stamps, int count);
    // The month's name key: months 2 to 12 their own, anything else January's.
    static LanguageText MonthKey(int month);
    // The calendar's name key of an activity; false for an activity it has no name for.
    static bool NameKey(ActivityName name, LanguageText& key);

    // Template references.
    engine::Ref<engine::Transform> topScaler;
    engine::Ref<engine::GameObject> m_Scaler, m_ButtomObj, m_TopObj;
    engine::Ref<engine::RectTransform> m_ContentRectTrans, m_ItemParentTrans;
    engine::Ref<engine::Text> m_MonthText, One, OneRandom, Two, TwoRandom;
    const engine::Template* m_MonthlyActivityCalendarItem = nullptr;
    engine::Ref<engine::Image> m_ProgressBar;
    engine::Ref<engine::GameObject> m_prize1, m_prize2, m_PopPaoPao1, m_PopPaoPao2;
    engine::Ref<engine::ScrollRect> m_kContentScrollRect;
    engine::Ref<engine::SkeletonGraphic> m_Hand1, m_Hand2;
    engine::Ref<engine::Transform> m_Effect1, m_Effect2; // pooled effects, when set

    // Settings.
    float duration = 0.1f;
    float delayTime = 0.2f;
    engine::Ease easeType = engine::Ease::OutCubic;

    std::map<ActivityName, engine::Ref<MonthlyActivityIconItem>> m_MonthlyActivityCalendarDic;
    bool m_bIsOpen = false;
    bool m_bCallEndFunc = true;
    int forward1 = 1, forward2 = 1;
    // The number of icons built (set one frame after the opening).
    int shownCount = 0;

    void SetShowIsOpen(bool isOpen, bool bCallEndFunc);
    void CloseButtonClick();
    void OnFirstPrizeButtonClick();
    void OnSecondPrizeButtonClick();
    void _showSkinRewardClain(int prize, int skins);

    void Start() override;

private:
    engine::Routine BuildRoutine();
    engine::Routine BubbleSwing(int which);
    void ShowPrize(int which, bool reached, bool taken);
    void TakePrize(int which, int skins);
    bool closing_ = false;
};
