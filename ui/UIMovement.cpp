#include "ui/UIMovement.h"
#include "engine/StandIn.h"

#include "foundation/helpers/Glb.h"

UIMovement& UIMovement::GetInstance() {
    return Glb<UIMovement>::Inst();
}

void UIMovement::UI_MoveOut(engine::GameObject* popup, bool bUseAnim, float time) {
    STAND_IN("UIMovement.UI_MoveOut");
    (void)bUseAnim;
    ++moveOutCalls;
    if (popup != nullptr) engine::Destroy(popup, time > 0.0f ? time : 0.0f);
}
