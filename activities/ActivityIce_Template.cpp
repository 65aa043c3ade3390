// The Ice pop-up's look: the steps up a winding path, the gift pack on the last one, the
// marker, the countdown and the buttons.
#include "activities/ActivityIce.h"
#include "activities/SoloPopupTemplates.h"
#include "engine/Resources.h"
#include "engine/Skeleton.h"
#include "engine/Transform.h"
#include "engine/Ui.h"
#include "foundation/widgets/WidgetKit.h"

void ActivityIce::RegisterTemplate() {
    SoloPopupTemplates::RegisterSkeletonTemplate(
        kSnowSugarTemplate, "LevelRes/Skeletons/IceSnowSugar", {130, 130}, {0.85f, 0.95f, 1});
    engine::Resources::RegisterTemplate(kTemplate, [](engine::GameObject& root) {
        auto& p = root.AddComponent<ActivityIce>();
        engine::Ref<ActivityIce> self(&p);
        // One step per level of the run (10 in the shipped configuration).
        engine::Transform& steps = SoloPopupTemplates::MakeLadder(
            root, p, "Ice", ActivityName::Ice, 10, {0.35f, 0.6f, 0.85f}, {0.8f, 0.92f, 1},
            [self] {
                if (ActivityIce* i = self.get()) i->CloseButtonClick();
            },
            [self] {
                if (ActivityIce* i = self.get()) i->playButtonClick();
            });
        p.snowAnimGo = engine::Resources::FindTemplate(kSnowSugarTemplate);
        const int kSteps = static_cast<int>(p.level.size());
        // The gift pack stands on the last step, its preview button beside it.
        engine::GameObject& pack = engine::GameObject::Create("GiftPack", &steps);
        WidgetKit::PlaceRect(
            pack, SoloPopupTemplates::LadderPosition(kSteps, kSteps) + engine::Vector2{0, 40},
            {220, 220});
        auto& sk = pack.AddComponent<engine::SkeletonGraphic>();
        sk.skeletonData = engine::SkeletonData::Load("LevelRes/Skeletons/IceGiftPack");
        sk.skeleton().color = engine::Color{0.95f, 0.5f, 0.6f, 1};
        sk.raycastTarget = false;
        pack.SetActive(false);
        p.giftPackAnim = &sk;
        engine::Button& prize = WidgetKit::MakeButton(
            steps, "Prize", "?",
            SoloPopupTemplates::LadderPosition(kSteps, kSteps) + engine::Vector2{150, 0}, {80, 80},
            engine::Color{1, 0.8f, 0.3f, 1}, [self] {
                if (ActivityIce* i = self.get()) i->ShowPirzeUI();
            });
        p.m_PrizeTrans = &prize.transform();
        SoloPopupTemplates::MakeMarker(steps, p);
    });
}

void ActivityPopups::RegisterIce() {
    if (!engine::Resources::FindTemplate(kIce)) ActivityIce::RegisterTemplate();
}
