#pragma once
// The redeem pop-up: a gift code is typed and its form shown at once (19 or 5 characters).
// It sends nothing: codes the Android side redeems are granted by the Android facade.
#include <array>
#include <memory>
#include <string>

#include "engine/Object.h"

namespace engine {
class Image;
class InputField;
struct Sprite;
} // namespace engine
class ShopManager;

class RedeemGiftManager : public engine::Component {
public:
    static constexpr const char* kTemplate = "LevelRes/UI/RedeemGift";
    static void RegisterTemplate();

    engine::Ref<engine::InputField> m_TextReedom;
    engine::Ref<engine::Image> m_JudgeFormat;
    std::array<std::shared_ptr<const engine::Sprite>, 2> ImageIsFormatRight{}; // wrong, right
    engine::Ref<ShopManager> m_shop;
    engine::Ref<engine::GameObject> m_transform;
    bool isEnd = false;
    bool isFormatRight = false;

    // Whether a code has the accepted form (its length only).
    static bool IsRightFormat(const std::string& code);

    void Start() override;
    void OnEndEdit(const std::string& text);
    void ui_Redeem() {}
    void ui_Close();
};

// The message box with a close button.
class RedeemMessage : public engine::Component {
public:
    static constexpr const char* kTemplate = "LevelRes/UI/RedeemMessage";
    static void RegisterTemplate();

    void Start() override;
    void ui_destroy();
};
