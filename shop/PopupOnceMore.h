#pragma once
// The once-more pop-up after a map pack was opened the plain way: the same gifts (up to three)
// once more for one rewarded video. While it stands the map's gold-chest opening waits.
#include <functional>
#include <vector>

#include "engine/Object.h"
#include "engine/Render.h"
#include "foundation/saved/M_GameData.h"

namespace engine {
class Image;
class Text;
} // namespace engine

class PopupOnceMore : public engine::Component {
public:
    static constexpr const char* TemplatePath = "LevelRes/Map/PopupOnceMore";
    static void RegisterTemplate();
    // The slots' places for n gifts (one gift keeps the template's place: nothing).
    static std::vector<engine::Vector2> SlotPositions(int n);

    engine::Ref<engine::GameObject> m_Scaler;
    std::vector<engine::Ref<engine::GameObject>> Go_Bonus;
    std::vector<engine::Ref<engine::Text>> Bonus_Numbers;
    std::vector<engine::Ref<engine::Image>> Bonus_Icons;
    std::vector<engine::SpriteRef> m_tools;

    std::vector<ActivityReward> _giftInPack;
    std::function<void()> _callBack;
    PackType _packType = PackType::Default;
    bool isGoldChest = false;
    bool hasAwarded = false;
    bool bEnd = false;

    void Awake() override;
    void OnDestroy() override;
    void InitPack(PackType packType, bool isGoldChest,
                  const std::vector<ActivityReward>* giftInPack, std::function<void()> callBack);
    void AdsClaimPrize(bool isAds);
    void CloseClick();
    void ButtonsOut(bool bCallBack);
    // The video's grant (once).
    void Grant();
};
