/*
 * Runs the new-item tag from its template to its end: SetIcon centres it and layers it above its
 * panel, NewItemMoveIn scales it in, and UnlockNewItem plays a clip and destroys it. SetIcon reads
 * the tag's ancestors, so the tag must be parented before it is called. On the two special levels
 * the icon is moved out to the tag's parent before the end and recorded in the map manager, so it
 * outlives the tag.
 */
#include "map/NewItemInMap.h"

#include "engine/Animation.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "engine/Ui.h"
#include "foundation/helpers/Common_Expand.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/sound/LevelSounds.h"
#include "foundation/tuning/M_Functions.h"
#include "foundation/tuning/Vals.h"
#include "map/Map_Sources.h"
#include "map/MapsManager.h"
#include "foundation/widgets/WidgetKit.h"

void NewItemInMap::RegisterTemplate() {
    engine::Resources::RegisterTemplate(TemplatePath, [](engine::GameObject& root) {
        auto& rt = root.AddComponent<engine::RectTransform>();
        rt.sizeDelta = {130, 130};
        root.AddComponent<engine::Canvas>();
        auto& tag = root.AddComponent<NewItemInMap>();
        engine::GameObject& icon = WidgetKit::MakePanel(root.transform(), "Icon", {0, 150},
                                                        {120, 120}, engine::Color{1, 1, 1, 1});
        // Neither this image nor the break image catches taps, so they reach the button
        // underneath.
        icon.GetComponent<engine::Image>()->raycastTarget = false;
        tag._Icon = icon.GetComponent<engine::Image>();
        engine::GameObject& brk = WidgetKit::MakePanel(root.transform(), "Break", {0, 150},
                                                       {160, 160}, engine::Color{1, 1, 0.8f, 0.8f});
        brk.GetComponent<engine::Image>()->raycastTarget = false;
        brk.SetActive(false);
        tag._animBreak = &brk;
        auto& anim = root.AddComponent<engine::Animation>();
        anim.AddClip(engine::AnimationClip::Create("NewItemInMap_JumpOut", 0.8f),
                     "NewItemInMap_JumpOut");
        anim.AddClip(engine::AnimationClip::Create("NewItemInMap_JumpOut_UI", 0.8f),
                     "NewItemInMap_JumpOut_UI");
        tag._anim = &anim;
    });
}

void NewItemInMap::SetIcon(const engine::SpriteRef& icon, bool isTool) {
    (void)isTool;
    if (engine::Image* img = _Icon.get()) {
        img->sprite = icon;
        // Without a sprite there is no native size to take, and the image keeps its present one.
        if (icon) img->SetNativeSize();
        img->transform().localScale = engine::Vector3{1, 1, 1};
    }
    if (transform().isRect())
        static_cast<engine::RectTransform&>(transform()).SetAnchoredPosition({0, 0});
    else
        transform().localPosition = engine::Vector3{0, 0, 0};
    transform().localScale = engine::Vector3{1, 1, 1};
    // Drawn above its panel (button, anchor, panel), as the marker is.
    auto* canvas = gameObject().GetComponent<engine::Canvas>();
    if (!canvas) canvas = &gameObject().AddComponent<engine::Canvas>();
    canvas->overrideSorting = true;
    // Starts at the button and climbs two more steps to the panel. A panel order of 10 gives the
    // tag 14; if the ancestors run out or the panel has no canvas, the order stays as it was.
    engine::Transform* p = transform().parent();
    for (int i = 0; i < 2 && p; ++i)
        p = p->parent();
    if (p)
        if (auto* pc = p->gameObject().GetComponent<engine::Canvas>())
            canvas->sortingOrder = pc->sortingOrder + 4;
}

void NewItemInMap::NewItemMoveIn() {
    // Grows from the current scale, and SetIcon leaves that at 1, so the tag has to be shrunk
    // beforehand for any growth to be seen.
    engine::Tweens::Scale(transform(), 1.0f, 0.6f).SetEase(_moveInCurve);
}

engine::Routine NewItemInMap::UnlockNewItem() {
    engine::Ref<NewItemInMap> self(this);
    if (engine::GameObject* b = _animBreak.get()) b->SetActive(true);
    const int L = M_GameData::getLastLevel();
    const Map_Sources* src = Map_Sources::_Inst();
    // If one level meets both conditions, the piggy bank wins when the icon is handed over below.
    // Without the map sources no level counts as the calendar's.
    const bool pig = L == Vals::Inst()._goldenPigLevel;
    const bool calendar = src && L == src->GetLevel(33);
    const char* clip = pig || calendar ? "NewItemInMap_JumpOut_UI" : "NewItemInMap_JumpOut";
    // Used when the component or the clip's state is missing; it equals the length the template
    // gives both clips.
    float length = 0.8f;
    if (engine::Animation* a = _anim.get()) {
        a->CrossFade(clip, 0.1f);
        if (engine::AnimationState* st = a->GetState(clip)) length = st->length();
    }
    // Scheduled on the side: the sound comes 0.2 seconds into the clip, and the wait below is not
    // lengthened.
    Common_Expand::delayCall(
        this,
        [] {
            if (LevelSounds* s = LevelSounds::Instance())
                s->PlayAudio(M_Functions::M_AudioName::Cover_in);
        },
        0.2f);
    co_await engine::WaitForSeconds{length};
    // The tag may have been destroyed during the wait, so everything from here goes through the
    // tested pointer.
    NewItemInMap* me = self.get();
    if (!me) co_return;
    if (pig || calendar) {
        if (engine::Image* icon = me->_Icon.get()) {
            // Must come before the tag is destroyed, or the icon would go with it. The true keeps
            // the icon where it is on screen.
            icon->transform().SetParent(me->transform().parent(), true);
            if (MapsManager* map = MapsManager::_inst.get()) {
                if (pig)
                    map->GoldPigIcon = &icon->gameObject();
                else
                    map->MonthlyActivityBtnIcon = &icon->gameObject();
            }
        }
    }
    engine::Destroy(me->gameObject());
}
