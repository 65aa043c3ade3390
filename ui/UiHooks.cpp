// The pop-up mover answers the pop-ups of the lower modules (the language pop-up's close, the
// activity pop-ups' moves).
#include "foundation/helpers/GameHooks.h"
#include "ui/UIMovement.h"

namespace {

class Ui final : public UiHooks {
public:
    void UI_MoveIn(engine::GameObject* panel) override { UIMovement::GetInstance().UI_MoveIn(panel); }
    void UI_MoveOut(engine::GameObject* panel, bool bUseAnim, float time) override {
        UIMovement::GetInstance().UI_MoveOut(panel, bUseAnim, time);
    }
};

Ui ui;
[[maybe_unused]] const bool kRegistered = GameHooks::Register(&ui);

} // namespace
