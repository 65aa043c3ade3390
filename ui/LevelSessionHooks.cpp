// The interface's answers to a level session (level/LevelSessionHooks.h): the level scene's
// layout, the victory and fail pop-ups as the session reads them, and the out-of-moves offer
// answered as a player would.
#include "level/LevelSessionHooks.h"

#include "engine/Object.h"
#include "foundation/enums/ResourceType.h"
#include "foundation/saved/M_GameData.h"
#include "level/LevelManager.h"
#include "platform/Aux_PlatformAndroid.h"
#include "ui/BuyMovesManager.h"
#include "ui/ExitLevelManager.h"
#include "ui/LevelScene.h"
#include "ui/PopupManager_Fail.h"
#include "ui/PopupManager_Victory.h"

namespace {

class SessionUi final : public LevelSessionHooks {
public:
    void BuildScene() override { LevelScene::Build(); }

    bool VictorySaved() override {
        const PopupManager_Victory* victory = PopupManager_Victory::_inst.get();
        return victory && victory->m_level > 0;
    }

    FailPopup Fail() override {
        const auto* fail = engine::GameObject::FindObjectOfType<PopupManager_Fail>();
        if (!fail) return FailPopup::None;
        return fail->isSetUp ? FailPopup::SetUp : FailPopup::Open;
    }

    bool OfferOpen() override { return static_cast<bool>(BuyMovesManager::inst); }

    void AnswerOutOfMoves(LevelSession::Options::OutOfMoves how, long& videoFrames) override {
        using OutOfMoves = LevelSession::Options::OutOfMoves;
        BuyMovesManager* offer = BuyMovesManager::inst.get();
        if (!offer || offer->isEnd || offer->m_levelManager.get() == nullptr) {
            videoFrames = -1;
            return;
        }
        if (ExitLevelManager* quit = ExitLevelManager::inst.get()) {
            quit->ui_btnExit();
            return;
        }
        if (Aux_PlatformAndroid::VideoWaiting()) {
            Aux_PlatformAndroid::AnswerVideo(true, true);
            videoFrames = 0;
            return;
        }
        // The watched video pays a moment after its answer: the offer is left alone until then
        // (for two seconds at most).
        if (videoFrames >= 0 && !offer->hasAwarded && ++videoFrames < 120) return;
        switch (how) {
        case OutOfMoves::Gold:
            if (M_GameData::GetPlayerGold() < offer->GoldNeeds)
                M_GameData::AddPlayerGold(offer->GoldNeeds, ResourceItemType::IAP);
            offer->OnButtonClick(offer->DiscountButton_PlayOn &&
                                         offer->DiscountButton_PlayOn->activeSelf()
                                     ? offer->DiscountButton_PlayOn.get()
                                     : offer->Button_PlayOn.get());
            break;
        case OutOfMoves::Video:
            if (!offer->hasAwarded) {
                offer->OnButtonClick(offer->Button_Ads.get());
                break;
            }
            offer->InActivityFail(); // a lower price is not taken: the exit
            break;
        default:
            offer->OnButtonClick(offer->Button_Close.get());
            break;
        }
    }
};

SessionUi sessionUi;
[[maybe_unused]] const bool kRegistered = LevelSessionHooks::Register(&sessionUi);

} // namespace
