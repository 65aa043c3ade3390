/*
 * Merges three product lists into one buying order and registers them with the Android activity.
 * Start must run before OnClick has anything to buy, unless sku_list is already filled.
 */
#include "platform/testIAP.h"

#include <algorithm>

#include "engine/Android.h"
#include "engine/Debug.h"
#include "platform/DebugConsole.h"

void testIAP::Start() {
    // Keeps the first occurrence of an id: {a, b} and {b, c} give a, b, c. The activity still
    // receives the unmerged lists.
    for (const auto* list : {&SKU_consumes, &SKU_noconsumes, &SKU_subscribes})
        for (const std::string& id : *list)
            if (std::find(sku_list.begin(), sku_list.end(), id) == sku_list.end())
                sku_list.push_back(id);
    const engine::android::JavaObject activity = engine::android::CurrentActivity();
    activity.Call("AddIapItems", "SKU_consumes", SKU_consumes);
    activity.Call("AddIapItems", "SKU_noconsumes", SKU_noconsumes);
    activity.Call("AddIapItems", "SKU_subscribes", SKU_subscribes);
    activity.Call("InitSDK");
}

void testIAP::OnClick() {
    // Also guards the modulo below against a zero divisor.
    if (sku_list.empty()) {
        engine::Debug::LogWarning("testIAP: no product to buy");
        return;
    }
    // Wraps round the list: with three products, index 3 buys the first again.
    const std::string& id = sku_list[static_cast<std::size_t>(index) % sku_list.size()];
    engine::android::CurrentActivity().Call("IapBuy", id);
    ++index;
}

void testIAP::JavaCall(const std::string& text) {
    // A purchase answer can carry receipts: logged cleaned.
    engine::Debug::Log("testIAP: " + DebugConsole::Clean(text));
}
