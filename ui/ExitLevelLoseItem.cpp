/*
 * Builds the row template, an icon above a line of text, and lets Init fill an instance from a
 * data record.
 */
#include "ui/ExitLevelLoseItem.h"

#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/Ui.h"
#include "foundation/widgets/WidgetKit.h"

void ExitLevelLoseItem::RegisterTemplate() {
    engine::Resources::RegisterTemplate(kTemplate, [](engine::GameObject& root) {
        auto& rt = root.AddComponent<engine::RectTransform>();
        rt.sizeDelta = {380, 300};
        auto& item = root.AddComponent<ExitLevelLoseItem>();
        engine::GameObject& icon = WidgetKit::MakePanel(root.transform(), "Icon", {0, 40},
                                                        {120, 120}, engine::Color{1, 1, 1, 1});
        item._icon = icon.GetComponent<engine::Image>();
        item._text = &WidgetKit::MakeText(root.transform(), "Text", "", {0, -90}, {380, 80}, 48,
                                          engine::Color{0.25f, 0.12f, 0.10f, 1});
    });
}

void ExitLevelLoseItem::Init(const ExitLevelLoseItemData& data) {
    // The scale applies to the icon alone, so the text size and the row's own scale stay as they
    // are. With _scale 1.5 the 120-unit icon shows at 180. A null sprite is still assigned,
    // replacing the previous picture.
    if (engine::Image* i = _icon.get()) {
        i->sprite = data._iconSpr;
        i->transform().localScale = engine::Vector3{data._scale, data._scale, 1};
    }
    if (engine::Text* t = _text.get()) t->text = data._name;
}
