// Common_Expand's pointer-forwarder helper: it adds an interface component, so it is defined
// with the interface.
#include "foundation/helpers/Common_Expand.h"
#include "ui/GuiEvt.h"

GuiEvt& Common_Expand::onGui(engine::GameObject& obj) {
    if (GuiEvt* evt = obj.GetComponent<GuiEvt>()) return *evt;
    return obj.AddComponent<GuiEvt>();
}
