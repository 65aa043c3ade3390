/*
 * Builds the nodes, buttons and skeletal pictures of pop-ups made in code, and wraps the later
 * calls on them. Layout is passed on to ActivityPopupKit and WidgetKit. The animation calls share
 * one pattern: a null or invalid picture is skipped, and a std::exception from the skeleton is
 * logged, so a missing clip does not break the caller's sequence. Play and Queue both work on
 * track 0, so what Queue adds follows what Play started.
 */
#include "activities/CollectEventParts.h"

#include <exception>

#include "activities/ActivityPopupBase.h"
#include "activities/ActivityPopupKit.h"
#include "engine/Debug.h"
#include "engine/Random.h"
#include "engine/Skeleton.h"
#include "engine/Transform.h"
#include "engine/Ui.h"
#include "foundation/helpers/Common_Expand.h"
#include "foundation/sound/LevelSounds.h"
#include "foundation/tuning/M_Functions.h"
#include "foundation/widgets/WidgetKit.h"

namespace CollectEventParts {

engine::GameObject& MakeShell(engine::GameObject& root, ActivityPopupBase& popup,
                              engine::Vector2 size, engine::Color panelColor) {
    return ActivityPopupKit::MakeShell(root, popup, size, 200, panelColor);
}

engine::Button& MakeButton(engine::Transform& parent, const std::string& name,
                           const std::string& caption, engine::Vector2 pos, engine::Vector2 size,
                           engine::Color color, std::function<void()> onClick) {
    return WidgetKit::MakeButton(parent, name, caption, pos, size, color, std::move(onClick));
}

engine::SkeletonGraphic& MakeSkeleton(engine::Transform& parent, const std::string& name,
                                      const char* path, engine::Vector2 pos, engine::Vector2 size,
                                      engine::Color color) {
    engine::GameObject& go = WidgetKit::MakeNode(parent, name, pos, size);
    auto& sk = go.AddComponent<engine::SkeletonGraphic>();
    sk.skeletonData = engine::SkeletonData::Load(path);
    sk.skeleton().color = color;
    // The picture takes no clicks, so a button lying under it still receives them.
    sk.raycastTarget = false;
    return sk;
}

void Play(engine::SkeletonGraphic* anim, std::string_view name, bool loop) {
    if (!anim || !anim->valid()) return;
    try {
        // Setting a clip replaces the one running on track 0, whereas Queue leaves it to play out.
        anim->state().SetAnimation(0, name, loop);
    } catch (const std::exception& e) {
        engine::Debug::LogError(e.what());
    }
}

void Queue(engine::SkeletonGraphic* anim, std::string_view name, bool loop) {
    if (!anim || !anim->valid()) return;
    try {
        // The final 0 is the delay: the clip follows on from the one before it instead of waiting
        // a fixed time.
        anim->state().AddAnimation(0, name, loop, 0);
    } catch (const std::exception& e) {
        engine::Debug::LogError(e.what());
    }
}

void Skin(engine::SkeletonGraphic* anim, const std::string& skin) {
    if (!anim || !anim->valid()) return;
    try {
        anim->skeleton().SetSkin(skin);
    } catch (const std::exception& e) {
        engine::Debug::LogError(e.what());
    }
}

void LoopAtRandomSpeed(engine::SkeletonGraphic* anim, std::string_view name) {
    if (!anim || !anim->valid()) return;
    try {
        // The speed is set on the returned track entry, so it affects this clip alone. A 2 s loop
        // lasts about 2.1 s at 0.95 and 1.9 s at 1.05, so pictures started together drift out of
        // step.
        anim->state().SetAnimation(0, name, true).timeScale = engine::Random::Range(0.95f, 1.05f);
    } catch (const std::exception& e) {
        engine::Debug::LogError(e.what());
    }
}

void ButtonSound() {
    Sound(M_Functions::M_AudioName::UI_PushButton);
}

void Sound(const std::string& name) {
    // Without a LevelSounds instance the call is silent, so callers need no check of their own.
    if (LevelSounds* s = LevelSounds::Instance()) s->PlayAudio(name);
}

void SetText(engine::Text* text, const std::string& value) {
    if (!text) return;
    text->text = value;
    Common_Expand::SetFont(text);
}

} // namespace CollectEventParts
