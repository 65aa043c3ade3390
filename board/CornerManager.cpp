/*
 * Raises an item's power and shows it on a badge. setCorner changes the power itself, while
 * changePower only redraws a value the item has already stored.
 */
#include "board/CornerManager.h"

#include <string>

#include "board/ItemManager.h"
#include "engine/Render.h"
#include "engine/Ui.h"

namespace {
engine::TextMesh* CornerText(engine::Transform& t) {
    auto* c = t.Find("CornerText");
    return c ? c->gameObject().GetComponent<engine::TextMesh>() : nullptr;
}
} // namespace

void CornerManager::Awake() {
    m_transform = &transform();
}

void CornerManager::Start() {
    m_transform = &transform();
    // The number draws with its badge.
    auto* text = transform().Find("CornerText");
    // The order is copied once, so a later change to the badge's layer does not reach the number.
    auto* own = gameObject().GetComponent<engine::SpriteRenderer>();
    if (!text || !own) return;
    if (auto* mr = text->gameObject().GetComponent<engine::MeshRenderer>())
        mr->sortingOrder = own->sortingOrder;
}

void CornerManager::ShowNumber(int n) {
    if (auto* tm = CornerText(transform())) {
        tm->text = std::to_string(n);
        // Two digits need smaller letters: 9 is drawn at size 7, 10 at size 5.
        tm->characterSize = n < 10 ? 7.f : 5.f;
    }
}

void CornerManager::setCorner(engine::GameObject* m_item, int n) {
    if (!m_item) return;
    auto* im = m_item->GetComponent<ItemManager>();
    if (!im) return;
    im->m_Power += n;
    ShowNumber(im->m_Power);
    if (auto* item = m_item->transform().Find("Item")) {
        // Parented without keeping the world position; the offset below counts from the picture.
        transform().SetParent(item, false);
        transform().localPosition = engine::Vector3{40, -56, -0.5f};
    }
}

void CornerManager::changePower(int newPower) {
    ShowNumber(newPower);
    if (newPower < 2) engine::Destroy(gameObject());
}
