// The Ice pop-up's look: the steps up a winding path, the gift pack on the last one, the
// marker, the countdown and the buttons.
#include "activities/ActivityIce.h"
#include "activities/Activity_Config.h"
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
        const SoloPopupTemplates::Frame f = SoloPopupTemplates::MakeFrame(
            root, p, "Ice", {0.35f, 0.6f, 0.85f},
            [self] {
                if (ActivityIce* i = self.get()) i->CloseButtonClick();
            },
            [self] {
                if (ActivityIce* i = self.get()) i->playButtonClick();
            });
        p.countDown = f.countDown;
        p.playButton = f.play;
        p.snowAnimGo = engine::Resources::FindTemplate(kSnowSugarTemplate);
        for (int i = 0; i < 3; ++i)
            p.levelSprite[static_cast<std::size_t>(i)] =
                engine::Sprite::Create(i == 0   ? "Ice_Step_Ahead"
                                       : i == 1 ? "Ice_Step_Current"
                                                : "Ice_Step_Passed",
                                       {110, 110});
        engine::GameObject& steps =
            WidgetKit::MakeNode(f.panel->transform(), "Steps", {0, 0}, {1000, 1300});
        // One step per level of the run (10 in the shipped configuration).
        const ActivityInfo* info = Activity_Config::Inst().GetActivityInfo(ActivityName::Ice);
        const int kSteps = info && info->totalLevel > 0 ? info->totalLevel : 10;
        for (int k = 1; k <= kSteps; ++k) {
            engine::Image& s = SoloPopupTemplates::MakeStep(
                steps.transform(), k, SoloPopupTemplates::LadderPosition(k, kSteps),
                {0.8f, 0.92f, 1});
            s.sprite = p.levelSprite[0];
            p.level.emplace_back(&s);
        }
        // The gift pack stands on the last step, its preview button beside it.
        engine::GameObject& pack = engine::GameObject::Create("GiftPack", &steps.transform());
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
            steps.transform(), "Prize", "?",
            SoloPopupTemplates::LadderPosition(kSteps, kSteps) + engine::Vector2{150, 0}, {80, 80},
            engine::Color{1, 0.8f, 0.3f, 1}, [self] {
                if (ActivityIce* i = self.get()) i->ShowPirzeUI();
            });
        p.m_PrizeTrans = &prize.transform();
        engine::Image& marker = WidgetKit::MakeImage(steps.transform(), "Marker", {0, 0}, {90, 90},
                                                     engine::Color{1, 0.9f, 0.4f, 1});
        marker.sprite = engine::Sprite::Create("Activity_Marker", {90, 90});
        p.step = &marker.transform();
    });
}

void ActivityPopups::RegisterIce() {
    if (!engine::Resources::FindTemplate(kIce)) ActivityIce::RegisterTemplate();
}
