// The Pearl pop-up's look: the shells up a winding path, gift boxes on steps 4 and 7, the
// marker, the countdown and the buttons.
#include "activities/ActivityPearl.h"
#include "activities/SoloPopupTemplates.h"
#include "engine/Resources.h"
#include "engine/Skeleton.h"
#include "engine/Transform.h"
#include "engine/Ui.h"
#include "foundation/widgets/WidgetKit.h"

// Registers the shell's skeleton template ahead of the pop-up's, because the pop-up's builder ends
// by looking the shell up by its path. The builder sets the gift sprites first, then lets
// MakeLadder lay out the steps with giftStep for the extras, and adds the marker to the steps it
// gets back.
void ActivityPearl::RegisterTemplate() {
    SoloPopupTemplates::RegisterSkeletonTemplate(
        kShellTemplate, "LevelRes/Skeletons/PearlShellStep", {130, 130}, {1, 0.9f, 0.95f});
    engine::Resources::RegisterTemplate(kTemplate, [](engine::GameObject& root) {
        auto& p = root.AddComponent<ActivityPearl>();
        engine::Ref<ActivityPearl> self(&p);
        p.giftBoxSprite[0] = engine::Sprite::Create("Pearl_GiftBox", {110, 110});
        p.giftBoxSprite[1] = engine::Sprite::Create("Pearl_GiftBox_Open", {110, 110});
        // One step per level of the run (7 in the shipped configuration); a gift step carries
        // its opened box, and its gift box and preview button stand beside it.
        auto giftStep = [&p, self](int k, engine::Image& s, engine::Vector2 at) {
            if (!ActivityPearl::IsGiftStep(k)) return;
            // The box and the prize button hang on the steps' parent, so only the opened gift
            // image is a child of the step itself.
            engine::Transform& steps = *s.transform().parent();
            engine::Image& gift = WidgetKit::MakeImage(
                s.transform(), "OpenGift", {0, 0}, {100, 100}, engine::Color{1, 0.85f, 0.4f, 1});
            gift.sprite = p.giftBoxSprite[1];
            gift.gameObject().SetActive(false);
            engine::GameObject& box =
                engine::GameObject::Create("GiftBox" + std::to_string(k), &steps);
            WidgetKit::PlaceRect(box, at + engine::Vector2{0, 30}, {180, 180});
            auto& sk = box.AddComponent<engine::SkeletonGraphic>();
            sk.skeletonData = engine::SkeletonData::Load("LevelRes/Skeletons/PearlGiftBox");
            sk.skeleton().color = engine::Color{0.95f, 0.55f, 0.65f, 1};
            sk.raycastTarget = false;
            box.SetActive(false);
            p.giftBoxAnim.emplace_back(&sk);
            // The group is the box's index in giftBoxAnim: the first gift step built gets 0, the
            // second 1. m_PrizeTrans grows by one in the same call, so both lists must be filled
            // together for a group to mean the same step.
            const int group = static_cast<int>(p.giftBoxAnim.size()) - 1;
            engine::Button& prize = WidgetKit::MakeButton(
                steps, "Prize" + std::to_string(k), "?", at + engine::Vector2{130, 0}, {70, 70},
                engine::Color{1, 0.8f, 0.3f, 1}, [self, group] {
                    // The click comes long after the build, so it asks the Ref for the pop-up and
                    // does nothing once that is gone.
                    if (ActivityPearl* i = self.get()) i->ShowPirzeUI(group);
                });
            p.m_PrizeTrans.emplace_back(&prize.transform());
        };
        engine::Transform& steps = SoloPopupTemplates::MakeLadder(
            root, p, "Pearl", ActivityName::Pearl, 7, {0.25f, 0.55f, 0.65f}, {0.9f, 0.95f, 1},
            [self] {
                if (ActivityPearl* i = self.get()) i->CloseButtonClick();
            },
            [self] {
                if (ActivityPearl* i = self.get()) i->playButtonClick();
            },
            giftStep);
        p.pearlAnimGo = engine::Resources::FindTemplate(kShellTemplate);
        SoloPopupTemplates::MakeMarker(steps, p);
    });
}

void ActivityPopups::RegisterPearl() {
    // Tests the pop-up's path alone; the shell template is registered along with it.
    if (!engine::Resources::FindTemplate(kPearl)) ActivityPearl::RegisterTemplate();
}
