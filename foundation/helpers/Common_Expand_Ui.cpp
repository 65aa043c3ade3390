// Interface helpers: alpha, labels, language fonts, animation durations (the pointer
// forwarder, onGui, is defined with the interface: ui/Common_Expand_Gui.cpp).

#include <stdexcept>
#include <unordered_map>

#include "engine/Skeleton.h"
#include "engine/Transform.h"
#include "engine/Ui.h"
#include "foundation/helpers/Common_Expand.h"
#include "foundation/text/IgnoreLanguageFont.h"
#include "foundation/text/LanguageManager.h"
#include "foundation/text/LanguageUtil.h"

namespace {

// The lift of each text that is shown raised for SimpleChinese, so that the lift is applied
// once and taken back when another language is set.
std::unordered_map<engine::Ref<engine::Text>, float>& ChineseLifts() {
    static std::unordered_map<engine::Ref<engine::Text>, float> lifts;
    return lifts;
}

void MoveUp(engine::Text& text, float dy) {
    engine::Transform& t = text.transform();
    if (t.isRect()) {
        auto& rt = static_cast<engine::RectTransform&>(t);
        engine::Vector2 p = rt.anchoredPosition();
        p.y += dy;
        rt.SetAnchoredPosition(p);
    } else {
        t.localPosition.y += dy;
    }
}

} // namespace

void Common_Expand::setAlpha(engine::Graphic* graphic, float alpha) {
    if (graphic == nullptr || !graphic->alive()) return;
    graphic->color.a = alpha;
}

void Common_Expand::setLabel(engine::GameObject* obj, std::string_view childPath,
                             const std::string& text) {
    if (obj == nullptr || !obj->alive()) return;
    engine::Transform* child = obj->transform().Find(childPath);
    if (child == nullptr) return;
    if (auto* label = child->gameObject().GetComponent<engine::Text>()) label->text = text;
}

void Common_Expand::SetFont(engine::Text* text) {
    if (text == nullptr || !text->alive()) return;
    if (text->gameObject().GetComponent<IgnoreLanguageFont>() != nullptr) return;
    // Without a font for the language the text keeps its own rather than showing nothing.
    if (auto font = LanguageManager::GetGameFont()) text->font = *font;

    auto& lifts = ChineseLifts();
    const engine::Ref<engine::Text> key(text);
    auto it = lifts.find(key);
    if (LanguageUtil::instance().languageType() == LanguageType::SimpleChinese) {
        if (it != lifts.end()) return; // already lifted
        const float lift = 0.1f * static_cast<float>(text->fontSize);
        MoveUp(*text, lift);
        if (lifts.size() >= 256) std::erase_if(lifts, [](const auto& e) { return !e.first; });
        lifts.emplace(key, lift);
    } else if (it != lifts.end()) {
        MoveUp(*text, -it->second);
        lifts.erase(it);
    }
}

void Common_Expand::SetFont(engine::Component* component) {
    if (component == nullptr || !component->alive()) return;
    component->gameObject().ForEachComponentInChildren<engine::Text>(
        false, [](engine::Text& text) { SetFont(&text); });
}

float Common_Expand::getDuration(const engine::SkeletonState& state, const std::string& name) {
    const engine::SkeletonData* data = state.data();
    if (data == nullptr) throw std::invalid_argument("Animation not found: " + name);
    return data->Duration(name);
}
