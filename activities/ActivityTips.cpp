/*
 * Answers the question once: both handlers return when isEnd is set, and yes goes through no
 * first, so the flag is up and the closing tweens replay before callBack runs.
 */
#include "activities/ActivityTips.h"

#include "foundation/sound/LevelSounds.h"
#include "foundation/tuning/M_Functions.h"
#include "foundation/tweens/Tween.h"

namespace {
void PushSound() {
    if (LevelSounds* s = LevelSounds::Instance())
        s->PlayAudio(M_Functions::M_AudioName::UI_PushButton);
}
} // namespace

void ActivityTips::ui_btnNo() {
    if (isEnd) return;
    PushSound();
    isEnd = true;
    for (auto& t : _out)
        if (CommonCode::Tween* tween = t.get()) tween->replay();
}

void ActivityTips::ui_btnYes() {
    if (isEnd) return;
    PushSound();
    ui_btnNo(); // plays the sound a second time, as the no button does
    // With no action given, yes closes just as no does.
    if (callBack) callBack();
}

void ActivityTips::ui_destroy() {
    engine::Destroy(gameObject());
}
