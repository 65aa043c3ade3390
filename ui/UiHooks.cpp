// The pop-up mover answers foundation's pop-ups (the language pop-up's close).
#include "foundation/helpers/GameHooks.h"
#include "ui/UIMovement.h"

namespace {

class Ui final : public UiHooks {
public:
    void UI_MoveOut(engine::GameObject* panel, bool bUseAnim, float time) override {
        UIMovement::GetInstance().UI_MoveOut(panel, bUseAnim, time);
    }
};

Ui ui;
[[maybe_unused]] const bool kRegistered = GameHooks::Register(&ui);

} // namespace
