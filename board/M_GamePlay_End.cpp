// The level's end hand-over: after the bonus phase the won level's interstitial and score,
// the victory pop-up with the board sliding out behind it; the fail pop-up's retry.
#include <string>

#include "board/BoardSignals.h"
#include "board/M_GamePlay.h"
#include "engine/Debug.h"
#include "engine/Tween.h"
#include "foundation/helpers/Common_Expand.h"
#include "foundation/helpers/Glb.h"
#include "foundation/tuning/M_Functions.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/tuning/Vals.h"
#include "rules/LevelRules.h"
#include "platform/Aux_PlatformAndroid.h"

namespace {

constexpr float kBoardOutDelay = 0.9f;
constexpr float kBoardOutTime = 0.5f;
constexpr float kBoardOutX = -3700.0f;

} // namespace

// Runs in a fixed order: the interstitial, the saved score, the victory pop-up, then the delayed
// slide of the board.
void M_GamePlay::StartPopupVictory() {
    // Levels up to 10 never show an interstitial from here.
    if (M_GameData::getLastLevel() > 10) {
        ++Vals::_playTimes;
        engine::Debug::Log("次数：" + std::to_string(Vals::_playTimes));
        // Cleared before the request below, and also when ads are turned off and no request
        // follows.
        Glb<Aux_PlatformAndroid>::Inst()._isAdInterPlaying = false;
        if (M_GameData::GetIsPlayAds())
            Aux_PlatformAndroid::showAdInter(M_Functions::Event_Count_AdsShow_Inter_LevelPass,
                                             "main");
        Vals::_playTimes = 0;
    }
    // Stored before levelWon is raised, so its listeners and the pop-up come after the score is
    // saved; without a LevelRules instance nothing is saved.
    if (const LevelRules* lm = LevelRules::Instance.get())
        M_GameData::SetLevelScore(M_GameData::getMapLevel(false), lm->m_scoreInLevel);

    // The callback holds a Ref and tests it when run, because a levelWon listener may call it
    // later; if the Ref is then empty, no pop-up opens.
    engine::Ref<M_GamePlay> self(this);
    auto openPopup = [self] {
        M_GamePlay* gp = self.get();
        if (!gp) return;
        if (gp->m_PopupCanvas_Victory)
            engine::Instantiate(*gp->m_PopupCanvas_Victory, engine::Vector3{}, engine::Vector3{});
        else
            engine::Debug::LogError("board: no victory pop-up template");
    };
    bool shown = false;
    // A listener that sets shown takes over opening the pop-up through openPopup; otherwise it
    // opens here at once.
    BoardSignals::levelWon().Invoke(*this, openPopup, shown);
    if (!shown) openPopup();

    // Timed from this call, not from the pop-up: the slide starts after 0.9 and ends at about 0.9
    // + 0.5 = 1.4, even if a listener holds the pop-up back.
    Common_Expand::delayCall(
        this, [this] { engine::Tweens::MoveX(transform(), kBoardOutX, kBoardOutTime); },
        kBoardOutDelay);
}

void M_GamePlay::OpenPopupStart() {
    if (!m_PopupCanvas_Start) {
        engine::Debug::LogError("board: no level-start pop-up template");
        return;
    }
    engine::GameObject& popup =
        engine::Instantiate(*m_PopupCanvas_Start, engine::Vector3{}, engine::Vector3{});
    // Raised only once the pop-up exists, so listeners receive the new instance, not the template.
    BoardSignals::startPopupMade().Invoke(popup);
}

void M_GamePlay::callBack(const std::string&) {
    (void)engine::GameObject::FindWithTag("ChallengeLevel");
}
