/*
 * Keeps one price text per product id in priceDic: CallIapConsumeDetails seeds an entry for each
 * consumable and then asks the platform for its details, SetPriceDic replaces the text of seeded
 * entries, and GetConsumePriceByID answers with the offline text when an id has no entry.
 */
#include "foundation/helpers/GameHooks.h"
#include "foundation/helpers/Glb.h"
#include "foundation/text/LanguageUtil.h"
#include "foundation/saved/M_GameData.h"

namespace {

std::string OfflinePriceText() {
    return LanguageUtil::instance().GetGameText(LanguageText::DynamicPrice_offline);
}

} // namespace

void M_GameData::CallIapConsumeDetails() {
    for (const std::string& id : GameHooks::Platform().ConsumableProducts()) {
        const std::string offline = OfflinePriceText();
        // Stored before the request, so that a SetPriceDic for this id finds an entry.
        priceDic[id] = offline.empty() ? std::string("0") : offline;
        GameHooks::Platform().IapConsumeDetails(id);
    }
}

void M_GameData::SetPriceDic(const std::string& id, const std::string& price) {
    auto it = priceDic.find(id);
    // An id without an entry is ignored, not added.
    if (it != priceDic.end()) {
        it->second = price;
    }
}

std::string M_GameData::GetConsumePriceByID(const std::string& id) {
    auto it = priceDic.find(id);
    if (it != priceDic.end()) {
        return it->second;
    }
    return OfflinePriceText();
}
