#pragma once
// The panel that sells a booster when its button has nothing left: three boosters for gold, a
// store pack of gold and boosters when the gold is short, and a way to the coin shop.

#include <array>
#include <string>

#include "engine/Object.h"
#include "engine/Routine.h"
#include "foundation/enums/M_Tool_Type.h"

namespace engine {
class RectTransform;
class Text;
class Transform;
} // namespace engine
class ToolManager;
namespace engine {
class Template;
}

class GetMoreTool : public engine::Component {
public:
    static constexpr const char* kTemplate = "LevelRes/UI/GetMoreTool";
    // The coin shop's template, looked up when the panel needs it.
    static constexpr const char* kShopTemplate = "LevelRes/UI/Shop";
    static void RegisterTemplate();
    // The store pack of a booster, "" for the exchange and the mirror.
    static std::string PackProduct(M_Tool_Type kind);

    std::array<int, 5> GoldNeeds{190, 390, 690, 290, 490};
    int m_GoldNeed = 190;
    M_Tool_Type m_toolType = M_Tool_Type::Hammer;
    engine::Ref<ToolManager> m_toolManager;
    bool isEnd = false;
    bool isIAPEnd = false;
    int GoldCountLast = -1, GoldCountCurrent = -1;
    engine::Ref<engine::Transform> m_transform;
    engine::Ref<engine::GameObject> Button_Close, Button_Buy, Button_Pack, m_IAPObj;
    engine::Ref<engine::RectTransform> IPARectTrans;
    engine::Ref<engine::Text> Text_Item, Text_Title, Text_Buy, m_Text_Discribe, m_IAPToolCount,
        m_IAPGoldlCount, m_PriceCount, _text_gold, m_GoldCount;
    const engine::Template* Shop = nullptr;

    void InitItemPark(M_Tool_Type m_Type, ToolManager* m_toolMan);
    void Start() override;
    void OnButtonClick(engine::GameObject* go);
    void OnItemPackIPABuy();
    void OpenShop();
    void RefreshGold();

private:
    void FindParts();
    void Leave();
    void Claim();
    engine::Routine RefreshGoldLoop();
    engine::Routine BringInPack();
};
