/*
 * Builds the calendar's icon template and fills one copy of it with an activity's state. The
 * template holds a normal and a lock branch, and Init shows one of them by comparing the player's
 * last level with the activity's unlock level. The finished or unfinished look comes from saved
 * data. When a saved mark names this activity, Init starts from the unfinished look instead and
 * leaves it to two delayed tweens to drop the badge and switch to the finished one. The return
 * value tells the caller whether the mark matched.
 */
#include "map/MonthlyActivityIconItem.h"

#include <string>

#include "engine/Animation.h"
#include "engine/Prefs.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "engine/Ui.h"
#include "foundation/enums/EnumInfo.h"
#include "foundation/pools/PoolMaster.h"
#include "foundation/pools/PoolType.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/text/LanguageManager.h"
#include "foundation/widgets/WidgetKit.h"
#include "map/MonthlyActivityCalendarManager.h"

namespace {

// Holds the enum name of one activity at most; an absent or empty value means that no badge is
// waiting to drop.
const std::string kCurrentKey = "MonthlyActivityCalendar_Current";

// A null reference is skipped, so an icon that lacks one of its parts can still be set up.
void Show(engine::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}
void Show(engine::Component* c, bool on) {
    if (c) c->gameObject().SetActive(on);
}

} // namespace

void MonthlyActivityIconItem::RegisterTemplate() {
    engine::Resources::RegisterTemplate(kTemplate, [](engine::GameObject& root) {
        WidgetKit::PlaceRect(root, {0, 0}, {600, 600});
        auto& item = root.AddComponent<MonthlyActivityIconItem>();
        auto& ani = root.AddComponent<engine::Animation>();
        // A clip that fails to load is left out, so the component may end up with fewer clips than
        // are named here.
        for (const char* clip :
             {"LevelRes/Animations/MonthItemPunch", "LevelRes/Animations/MonthItemClose"})
            if (engine::AnimationClipRef c = engine::AnimationClip::Load(clip))
                ani.AddClip(c, c->name);
        // Nothing plays on creation; a clip has to be started through m_Ani.
        ani.playAutomatically = false;
        item.m_Ani = &ani;
        engine::Image& bg = WidgetKit::MakeImage(root.transform(), "Bg", {0, 0}, {560, 560},
                                                 engine::Color{1, 0.96f, 0.88f, 1});
        item.m_BgSprite = &bg;
        item.m_UnFinishBg = engine::Sprite::Create("Calendar_Item_Unfinish", {560, 560});
        item.m_FinishBg = engine::Sprite::Create("Calendar_Item_Finish", {560, 560});
        engine::GameObject& normal =
            WidgetKit::MakeNode(root.transform(), "Normal", {0, 0}, {560, 560});
        item.m_NormalObj = &normal;
        item.m_NormalSprite = &WidgetKit::MakeImage(normal.transform(), "Icon", {0, 20}, {360, 360},
                                                    engine::Color{1, 1, 1, 1});
        item.m_ActivityNameNormal =
            &WidgetKit::MakeText(normal.transform(), "Name", "", {0, -220}, {520, 70}, 44,
                                 engine::Color{0.35f, 0.2f, 0.1f, 1});
        // Shares its place and size with the normal name, so the two would overlap if both were
        // shown. Init switches them as a pair.
        item.m_ActivityNameUnfinish =
            &WidgetKit::MakeText(normal.transform(), "NameUnfinish", "", {0, -220}, {520, 70}, 44,
                                 engine::Color{0.55f, 0.5f, 0.45f, 1});
        engine::GameObject& loop =
            WidgetKit::MakeNode(normal.transform(), "LoopEffect", {0, 20}, {420, 420});
        loop.SetActive(false);
        item.m_LoopEffect = &loop;
        // The resting height of 230 is also where the drop tween in Init ends; change both
        // together.
        engine::Image& badge =
            WidgetKit::MakeImage(normal.transform(), "Finished", {0, 230}, {160, 160},
                                 engine::Color{0.95f, 0.3f, 0.3f, 1});
        badge.sprite = engine::Sprite::Create("Calendar_Finished", {160, 160});
        badge.gameObject().SetActive(false);
        item.m_ActivityFinished = &badge.gameObject();
        engine::GameObject& lock =
            WidgetKit::MakeNode(root.transform(), "Lock", {0, 0}, {560, 560});
        item.m_LockObj = &lock;
        item.m_LockSprite = &WidgetKit::MakeImage(lock.transform(), "Icon", {0, 20}, {360, 360},
                                                  engine::Color{0.6f, 0.6f, 0.6f, 1});
        item.m_ActivityNameLock =
            &WidgetKit::MakeText(lock.transform(), "Name", "", {0, -220}, {520, 70}, 44,
                                 engine::Color{0.4f, 0.4f, 0.4f, 1});
        item.m_UnLockLevel = &WidgetKit::MakeText(lock.transform(), "Level", "", {0, 0}, {520, 90},
                                                  60, engine::Color{1, 1, 1, 1});
        lock.SetActive(false);
    });
}

bool MonthlyActivityIconItem::Init(const ActivityInfo& info) {
    const std::string current = engine::Prefs::GetString(kCurrentKey, "");
    // The bound is inclusive: with an unlock level of 20, a last level of 20 shows the normal
    // branch and 19 the lock.
    const bool unlocked = M_GameData::getLastLevel() >= info.unlockLevel;
    Show(m_NormalObj.get(), unlocked);
    Show(m_LockObj.get(), !unlocked);

    LanguageText key{};
    // An activity without a calendar name gets an empty string, which also replaces text already
    // in the labels.
    const std::string name = MonthlyActivityCalendarManager::NameKey(info.name, key)
                                 ? LanguageManager::GetGameText(key)
                                 : std::string();
    for (engine::Text* t :
         {m_ActivityNameNormal.get(), m_ActivityNameLock.get(), m_ActivityNameUnfinish.get()})
        if (t) t->text = name;
    engine::Image* picture = m_NormalSprite.get();
    if (picture) picture->sprite = info.calendarNormalIcon;
    if (engine::Image* l = m_LockSprite.get()) l->sprite = info.calendarLockIcon;
    const bool finished = M_GameData::IsActivityHaveFinished(info.name);
    // An unfinished activity's picture is shrunk to 70 percent and raised by 35, from the
    // template's 20 to 55. The shift is added to the current position, so Init counts on a freshly
    // made icon.
    if (picture && !finished) {
        picture->transform().localScale = engine::Vector3{0.7f, 0.7f, 1};
        picture->transform().localPosition.y += 35;
    }

    // The mark is cleared before the animation starts, so closing the calendar halfway does not
    // replay the drop. This branch returns early and does its own switching of names, background
    // and badge.
    if (!current.empty() && current == EnumName(info.name)) {
        // Finished since the calendar last showed it: the badge drops onto the icon.
        engine::Prefs::SetString(kCurrentKey, "");
        Show(m_ActivityNameUnfinish.get(), true);
        Show(m_ActivityNameNormal.get(), false);
        if (engine::Image* bg = m_BgSprite.get()) bg->sprite = m_UnFinishBg;
        engine::GameObject* badge = m_ActivityFinished.get();
        // The mark is already used up here, so the answer is still true although there is nothing
        // to drop.
        if (!badge) return true;
        badge->SetActive(true);
        engine::Transform& b = badge->transform();
        // The badge starts 70 above its resting place and at 1.4 times its size. Both tweens wait
        // one second and run for 0.3, so it lands about 1.3 seconds after Init.
        b.localPosition = engine::Vector3{0, 300, 0};
        b.localScale = engine::Vector3{1.4f, 1.4f, 1};
        // The landing callback runs long after Init has returned, so it holds a reference it can
        // test instead of a bare pointer.
        engine::Ref<MonthlyActivityIconItem> self(this);
        engine::Tweens::Scale(b, 1.0f, 0.3f)
            .SetDelay(1.0f)
            .SetEase(engine::Ease::OutCubic)
            .SetLink(*badge);
        engine::Tweens::LocalMoveY(b, 230, 0.3f)
            .SetDelay(1.0f)
            .SetEase(engine::Ease::OutCubic)
            .SetLink(*badge)
            .OnComplete([self] {
                MonthlyActivityIconItem* item = self.get();
                if (!item) return;
                const engine::Vector3 at =
                    item->transform().position() + engine::Vector3{0, -60, 0};
                PoolMaster::GetInstance().SpawnItem(PoolType::FX_jiemian_bomb, at, {});
                // From here on the icon gets the look that an already finished activity is given
                // directly at the end of Init: finished name, finished background and loop effect.
                Show(item->m_ActivityNameNormal.get(), true);
                Show(item->m_ActivityNameUnfinish.get(), false);
                if (engine::Image* bg = item->m_BgSprite.get()) bg->sprite = item->m_FinishBg;
                if (engine::Image* p = item->m_NormalSprite.get())
                    p->transform().localScale = engine::Vector3::one();
                Show(item->m_LoopEffect.get(), true);
            });
        return true;
    }

    // Set for unlocked activities too, where it stays unseen inside the hidden lock branch. An
    // unlock level of 12 reads "Lv12".
    if (engine::Text* lv = m_UnLockLevel.get()) lv->text = "Lv" + std::to_string(info.unlockLevel);
    // One flag drives both names, the background, the loop effect and the badge, so they cannot
    // disagree.
    Show(m_ActivityNameNormal.get(), finished);
    Show(m_ActivityNameUnfinish.get(), !finished);
    if (engine::Image* bg = m_BgSprite.get()) bg->sprite = finished ? m_FinishBg : m_UnFinishBg;
    Show(m_LoopEffect.get(), finished);
    Show(m_ActivityFinished.get(), finished);
    return false;
}
