/*
 * Runs the stored callback before hiding the object, and relays the effect cue through
 * BoardSignals.
 */
#include "collect/AnimEventDestroy.h"

#include "board/BoardSignals.h"

void AnimEventDestroy::CompleteCallBack() {
    if (callBackAction) callBackAction();
    gameObject().SetActive(false);
}

void AnimEventDestroy::ShowEffect() {
    BoardSignals::topBarEffectDue().Invoke();
}
