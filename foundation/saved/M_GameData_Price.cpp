#include "foundation/helpers/Glb.h"
#include "foundation/text/LanguageUtil.h"
#include "foundation/saved/M_GameData.h"
#include "platform/Aux_PlatformAndroid.h"
#include "platform/ZQ_SDKConfig.h"

namespace {

std::string OfflinePriceText() {
    return LanguageUtil::instance().GetGameText(LanguageText::DynamicPrice_offline);
}

} // namespace

void M_GameData::CallIapConsumeDetails() {
    for (const std::string& id : ZQ_SDKConfig::IAP_SKU_consumes) {
        const std::string offline = OfflinePriceText();
        priceDic[id] = offline.empty() ? std::string("0") : offline;
        Glb<Aux_PlatformAndroid>::Inst().IapConsumeDetails(id);
    }
}

void M_GameData::SetPriceDic(const std::string& id, const std::string& price) {
    auto it = priceDic.find(id);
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
