#pragma once
// The remove-ads offer: one store purchase that switches the advertisements off. Nothing in
// code opens it; a scene places its template.
#include "engine/Object.h"

namespace engine {
class Text;
} // namespace engine

class RemoveAds : public engine::Component {
public:
    static constexpr const char* kTemplate = "LevelRes/UI/RemoveAds";
    static constexpr const char* kProduct = "com.vizorezevi.fizzlepop.noads";
    static void RegisterTemplate();
    static RemoveAds* Open();

    engine::Ref<engine::GameObject> Button_Close, Button_Buy, m_transform;
    engine::Ref<engine::Text> Title, Cost;
    bool isEnd = false;
    bool purchasePending = false;

    void Start() override;
    void OnButtonClick(engine::GameObject& go);

    static void GrantPurchase(engine::Ref<RemoveAds> offer);

private:
    void Close();
};
