// The ladder pop-ups' shared steps and handlers.
#include "activities/SoloLadderPopup.h"

#include "activities/ActivityManage.h"
#include "activities/SoloPopupKit.h"
#include "engine/Transform.h"
#include "engine/Ui.h"
#include "foundation/helpers/Common_Expand.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/tuning/M_Functions.h"

// ---- the steps ------------------------------------------------------------------------------

engine::Transform* SoloLadderPopup::StepTrans(int k) const {
    // Steps count from 1 and the list from 0: with five steps, k = 1 reads level[0], while 0 and 6
    // answer null. An empty image reference also gives null.
    if (k < 1 || k > StepCount()) return nullptr;
    engine::Image* img = level[static_cast<std::size_t>(k - 1)].get();
    return img ? &img->transform() : nullptr;
}

engine::GameObject* SoloLadderPopup::Ornament(int k) const {
    engine::Transform* t = StepTrans(k);
    // A step outside the ladder and a step without children both end as null, so callers need a
    // single check.
    engine::Transform* c = t && t->childCount() > 0 ? t->GetChild(0) : nullptr;
    return c ? &c->gameObject() : nullptr;
}

void SoloLadderPopup::ShowImage(int k, bool on) {
    if (k < 1 || k > StepCount()) return;
    if (engine::Image* img = level[static_cast<std::size_t>(k - 1)].get()) img->SetEnabled(on);
}

void SoloLadderPopup::SetSprite(int k, const engine::SpriteRef& sprite) {
    if (k < 1 || k > StepCount()) return;
    if (engine::Image* img = level[static_cast<std::size_t>(k - 1)].get()) {
        // ShowImage may have switched this image off, so a new sprite also makes it visible again.
        img->SetEnabled(true);
        img->sprite = sprite;
    }
}

void SoloLadderPopup::ShowPlay(bool on) {
    if (engine::GameObject* p = playButton.get()) p->SetActive(on);
}

// ---- buttons, countdown, background ---------------------------------------------------------

void SoloLadderPopup::SlideOut() {
    isEnd = true;
    // The base's version is named outright, so a derived ClosePopupBase can call SlideOut without
    // looping back into itself.
    ActivityPopupBase::ClosePopupBase();
}

void SoloLadderPopup::CloseLadder() {
    if (isEnd) return;
    // PlayStep tests canPlay, so no level can be started from here on.
    canPlay = false;
    ClosePopupBase();
    SoloPopupKit::ContinueAfterClose();
}

void SoloLadderPopup::PlayStep() {
    SoloPopupKit::Sound(M_Functions::M_AudioName::UI_PushButton);
    // The lock is asked before the flags, so a press too soon after the last is dropped whatever
    // the pop-up's state; the sound has played by then.
    if (Common_Expand::isTimeLock("PlayButtonClick", 1.0f)) return;
    if (isEnd || !canPlay) return;
    // Once set, the flag also turns CloseLadder and Resumed into no-ops, so the pop-up is not
    // closed a second time while the level starts.
    isEnd = true;
    if (ActivityManage* hub = ActivityManage::instance()) hub->GoActivityCheckpoint();
}

void SoloLadderPopup::CloseClicked() {
    SoloPopupKit::Sound(M_Functions::M_AudioName::UI_PushButton);
    ClosePopup();
}

void SoloLadderPopup::StartCountdown() {
    engine::Ref<SoloLadderPopup> self(this);
    // The routine calls back on every pass; the Ref keeps a late tick from touching a destroyed
    // pop-up.
    StartCoroutine(SoloPopupKit::Countdown(countDown, [self] {
        if (SoloLadderPopup* p = self.get()) p->OnExpired();
    }));
}

void SoloLadderPopup::OnExpired() {
    // A payment still waiting is paid, even past the end.
    if (!SoloPopupKit::RunExpired() || M_GameData::GetActivityTakePrize()) return;
    // This must be set before closing: ContinueAfterClose, which CloseLadder calls, reads it to
    // decide on the refresh.
    if (ActivityManage* hub = ActivityManage::instance()) hub->isRefresh = true;
    ClosePopup();
}

void SoloLadderPopup::Resumed(bool pause) {
    if (pause || isEnd) return;
    SoloPopupKit::ShowTimeLeft(countDown.get());
    // A closed run is tested first and shuts the activity as well. One that has merely run out
    // goes through OnExpired, which keeps the pop-up open while a prize waits.
    if (M_GameData::GetActivityIsEnd()) {
        ClosePopup();
        if (ActivityManage* hub = ActivityManage::instance()) hub->CloseActivity();
    } else if (SoloPopupKit::RunExpired()) {
        OnExpired();
    }
}
