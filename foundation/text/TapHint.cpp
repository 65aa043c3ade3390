/*
 * Builds the hint as a plain text object and leaves its words to a LanguageUITxt component.
 */
#include "foundation/text/TapHint.h"

#include "engine/Ui.h"
#include "foundation/text/LanguageUITxt.h"
#include "foundation/widgets/WidgetKit.h"

namespace TapHint {

engine::GameObject& Make(engine::Transform& parent, engine::Vector2 pos, float width,
                         engine::Color color) {
    engine::Text& text = WidgetKit::MakeText(parent, kName, "", pos, {width, 50}, 32, color);
    text.raycastTarget = false;
    auto& lang = text.gameObject().AddComponent<LanguageUITxt>();
    lang.key = kKey;
    // kKey names a key=value line, so it is looked up by key.
    lang.directByKey = true;
    return text.gameObject();
}

} // namespace TapHint
