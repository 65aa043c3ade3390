/*
 * Builds a tooltip in code, fills it from a prize list and animates it away from an anchor point.
 * The template holds the close area and a fixed row of slots; Open clones it and hands the clone
 * straight to Init, which fills the slots but only records the anchor and the current frame. Start
 * then puts the body on the anchor at half size, and the first Update of a later frame starts the
 * move and the growth.
 */
#include "ui/Popup_RewardTips.h"

#include <algorithm>
#include <string>

#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "engine/Ui.h"
#include "foundation/enums/EnumInfo.h"
#include "foundation/helpers/Common_Expand.h"
#include "foundation/widgets/WidgetKit.h"

void Popup_RewardTips::RegisterTemplate() {
    engine::Resources::RegisterTemplate(kTemplate, [](engine::GameObject& root) {
        WidgetKit::MakeCanvasOn(root, 260);
        auto& p = root.AddComponent<Popup_RewardTips>();
        engine::Ref<Popup_RewardTips> ref(&p);
        // The close area covers the whole screen, the body sits above it.
        engine::Button& close =
            WidgetKit::MakeButton(root.transform(), "CloseArea", "", {0, 0}, {1080, 1920},
                                  engine::Color{0, 0, 0, 0.01f}, [ref] {
                                      if (Popup_RewardTips* t = ref.get()) t->ClickCloseBtn();
                                  });
        (void)close;
        engine::GameObject& body = WidgetKit::MakePanel(
            root.transform(), "Content", {0, 0}, {600, 180}, engine::Color{1, 0.95f, 0.8f, 1});
        p.m_kContentTrans = static_cast<engine::RectTransform*>(&body.transform());
        // With five slots the centres fall at -240, -120, 0, 120 and 240. Slots 110 wide leave
        // gaps of 10, and the outer edges at ±295 just fit the body's 600.
        for (int i = 0; i < kSlots; ++i) {
            engine::GameObject& slot = WidgetKit::MakePanel(
                body.transform(), "Item" + std::to_string(i), {-240.0f + 120.0f * i, 0}, {110, 150},
                engine::Color{0.9f, 0.8f, 0.6f, 1});
            p.m_kRewardItemTransArray.emplace_back(&slot);
            engine::GameObject& icon = WidgetKit::MakePanel(slot.transform(), "Icon", {0, 20},
                                                            {90, 90}, engine::Color{1, 1, 1, 1});
            p.m_kItemIconArray.emplace_back(icon.GetComponent<engine::Image>());
            p.m_kItemCountArray.emplace_back(
                &WidgetKit::MakeText(slot.transform(), "Count", "", {0, -50}, {110, 50}, 36,
                                     engine::Color{0.25f, 0.12f, 0.10f, 1}));
        }
        // Init picks a sprite by the numeric value of the prize type, so the enum's members must
        // be listed from 0 upwards without gaps for the right picture to appear.
        for (const auto& [type, name] : EnumInfo<ActivityRewardType>::members)
            p.m_kRewardIconSpriteArray.push_back(
                engine::Sprite::Create("Reward_" + std::string(name), {90, 90}));
    });
}

Popup_RewardTips* Popup_RewardTips::Open(const std::vector<ActivityReward>& rewardArray,
                                         engine::Vector3 packagePos) {
    const engine::Template* t = engine::Resources::FindTemplate(kTemplate);
    if (!t) {
        RegisterTemplate();
        t = engine::Resources::FindTemplate(kTemplate);
    }
    auto* tips = engine::Instantiate(*t, engine::Vector3{}, engine::Vector3{})
                     .GetComponent<Popup_RewardTips>();
    tips->Init(rewardArray, packagePos);
    return tips;
}

void Popup_RewardTips::Init(const std::vector<ActivityReward>& rewardArray,
                            engine::Vector3 packagePos) {
    m_kRewardInfoArray = rewardArray;
    const std::size_t n = m_kRewardInfoArray.size();
    // Two prizes leave slots 0 and 1 active and hide the rest. Prizes beyond the last slot are
    // dropped without a message, and an empty list hides the whole row.
    for (std::size_t i = 0; i < m_kRewardItemTransArray.size(); ++i)
        if (m_kRewardItemTransArray[i]) m_kRewardItemTransArray[i]->SetActive(i < n);
    for (std::size_t i = 0; i < m_kItemIconArray.size() && i < n; ++i) {
        engine::Image* icon = m_kItemIconArray[i].get();
        const int type = static_cast<int>(m_kRewardInfoArray[i].type);
        // A type without a sprite leaves the slot's plain panel in place; its count is still
        // written below.
        if (!icon || type < 0 || type >= static_cast<int>(m_kRewardIconSpriteArray.size()))
            continue;
        icon->sprite = m_kRewardIconSpriteArray[static_cast<std::size_t>(type)];
        if (type >= 1 && type <= 3) {
            engine::Vector3& s = icon->transform().localScale;
            s = {0.95f, 0.95f, s.z};
        }
        icon->SetNativeSize();
    }
    for (std::size_t i = 0; i < m_kItemCountArray.size() && i < n; ++i)
        if (m_kItemCountArray[i])
            m_kItemCountArray[i]->text = std::to_string(m_kRewardInfoArray[i].number);
    m_kTargetPos = {packagePos.x, packagePos.y, 0};
    placePending_ = true;
    initFrame_ = engine::Time::frameCount();
}

void Popup_RewardTips::Start() {
    if (!m_kContentTrans) return;
    m_kContentTrans->SetAnchoredPosition({m_kTargetPos.x, m_kTargetPos.y});
    m_kContentTrans->localScale = {0.5f, 0.5f, 0.5f};
}

void Popup_RewardTips::Update() {
    // Waiting for a frame after Init keeps the tweens from starting in the opening frame, so they
    // set out from the pose that Start gives the body.
    if (placePending_ && engine::Time::frameCount() > initFrame_) {
        placePending_ = false;
        _setContentPos();
    }
}

void Popup_RewardTips::_setContentPos() {
    if (!m_kContentTrans) return;
    // For the 600 wide body the limit is 768 - 10 - 300 = 458: an anchor at x 700 ends at 458, one
    // at 100 stays. A body wider than 1516 would make the limit negative, which std::clamp does
    // not allow.
    const float limit = 768.0f - 10.0f - m_kContentTrans->sizeDelta.x / 2.0f;
    const float x = std::clamp(m_kTargetPos.x, -limit, limit);
    const float y = m_kTargetPos.y + 200.0f;
    engine::Tweens::AnchorPos(*m_kContentTrans, {x, y}, 0.4f).SetEase(engine::Ease::OutCubic);
    engine::Tweens::Scale(*m_kContentTrans, 1.0f, 0.4f);
}

void Popup_RewardTips::ClickCloseBtn() {
    // The lock goes by its name, so other callers using the same key share it with this tooltip.
    if (Common_Expand::isTimeLock("NoviceUIClose", 1.0f)) return;
    // This destroys the component's own object at once, so it has to stay the last statement.
    engine::DestroyImmediate(&gameObject());
}
