// The turn machine: the frame step over the 23 board states, the turn's decision after a
// check, the end-of-turn chain of board elements in its fixed order, the game-over countdown,
// the extra-moves and fail hand-offs.
//
// Sections: 1. frame step  2. playing  3. checkMatch  4. end-of-turn chain  5. hand-offs
#include <algorithm>
#include <map>
#include <string>

#include "board/BoardSignals.h"
#include "board/ItemManager.h"
#include "board/M_GamePlay.h"
#include "board/MoveEffectManager.h"
#include "board/SquareManager.h"
#include "collect/SkillManManager.h"
#include "engine/Debug.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "foundation/helpers/Common_Expand.h"
#include "foundation/helpers/Glb.h"
#include "foundation/sound/LevelSounds.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/pools/PoolMaster.h"
#include "foundation/pools/PoolType.h"
#include "foundation/tuning/Vals.h"
#include "rules/LevelRules.h"
#include "board/ToolAnimation.h"
#include "match/MarchManager.h"
#include "mechanics/ColorBombManager.h"
#include "mechanics/CrossWallBlockManager.h"
#include "mechanics/ExtendBombManager.h"
#include "mechanics/pudding/PuddingMechineManager.h"
#include "rules/StoneMakerInfo.h"
#include "mechanics/StoneManager.h"
#include "mechanics/bless/Blessings.h"
#include "platform/AIManager.h"
#include "platform/Aux_PlatformAndroid.h"
#include "mechanics/rockets/ChargedRockets.h"

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

namespace {

// remove_if moves the live entries forward in their order and erase cuts off the leftover tail, so
// the list holds no reference that tests false afterwards.
template <class List> void PruneDead(List& v) {
    v.erase(std::remove_if(v.begin(), v.end(), [](const auto& r) { return !r; }), v.end());
}

} // namespace

// ---- 1. frame step -----------------------------------------------------------------------------

void M_GamePlay::TurnStep() {
    LevelRules* lm = LevelRules::Instance.get();
    const float dt = engine::Time::deltaTime();

    // m_ButtonMoveIn latches, so entranceOver fires once. A level whose guide has yet to be opened
    // waits for isGuidingOver; the others wait for the end of the move-in animation.
    if (!m_ButtonMoveIn && lm) {
        const bool shown =
            !lm->isMod_Guide || M_GameData::isGuideOpened(M_GameData::getMapLevel(false));
        if ((shown && lm->isMoveInAniEnd) || (lm->isMod_Guide && lm->isGuidingOver)) {
            m_ButtonMoveIn = true;
            if (SkillManManager* s = SkillManege.get()) s->ResetSkillManSortingOrder();
            BoardSignals::entranceOver().Invoke(*this);
        }
    }

    // An index outside DropSpeeds, such as a negative one, means no speed grows. The factor 60
    // makes acceleration a gain per frame at 60 frames a second: dt 1/60 adds it once, dt 1/30
    // twice, up to maxDropSpeed.
    if (DropSpeedIndex >= 0 && DropSpeedIndex < static_cast<int>(DropSpeeds.size())) {
        float& speed = DropSpeeds[static_cast<std::size_t>(DropSpeedIndex)];
        speed = std::min(speed + acceleration * dt * 60.0f, maxDropSpeed);
    }

    switch (m_gameState()) {
    case M_GameState::start:
        // The state is not changed here; lowering isReadyToStart is what keeps the items and walls
        // from being built again next frame.
        if (isReadyToStart) {
            initItems();
            if (lm)
                CrossWallBlockManager::Instance().GenerateCrossWallBlckMap(lm->m_CrossWallBlocks,
                                                                           UnitScale, m_transform);
            isReadyToStart = false;
        }
        break;
    case M_GameState::playing:
        if (lm) PlayingStep(*lm, dt);
        break;
    case M_GameState::checkAndChange:
        if (!isPendingSpace) checkMatch();
        break;
    case M_GameState::waitToPlay:
        WaitToPlayStep(lm, dt);
        break;
    case M_GameState::waitToCheck:
        if (waitTime > 0) waitTime -= dt;
        if (waitTime <= 0) {
            waitTime = 0;
            m_gameState(M_GameState::checkAndChange);
        }
        break;
    case M_GameState::waitToCreateNew:
        if (isHarvest && isSkipHarvest) {
            // The rest of this frame still runs: a finished clear starts the refill at once.
            m_gameState(M_GameState::levelComplete);
            CallHarvestEnd();
            BoardSignals::bonusPhaseEnded().Invoke(*this);
        }
        ExplosionHold::RepairNegative(*this);
        if (explosionCount() > 0) break;
        // Counts only once no clear is running, so the delay starts after the last clear. A
        // waitTime of 0 passes in the first frame with a positive dt, because 0 - dt is below 0.
        waitTime -= dt;
        if (waitTime >= 0) break;
        if (isInFiveMarchExplosion) {
            // The routine receives a hold on the clear count. This branch leaves the state alone,
            // so the count test above is what keeps the refill back.
            StartCoroutine(doFiveMarchMultyExplosionList(ExplosionHold(*this)));
            break;
        }
        isToolFiveMarch = false;
        isReadyToHint = false;
        // The swap's cells name the swap only for the check right after it: once its clears
        // are done, a later check must not take two specials standing there for a combo.
        m_SortExchange.clear();
        m_typeCur = m_typeTar = M_ItemType::Normal;
        // Written before the routine starts, so a state that CreateNewItems sets itself is not
        // overwritten here.
        m_gameState(M_GameState::justWait);
        StartCoroutine(CreateNewItems());
        break;
    case M_GameState::waitToFiveMarchExplosion:
        if (fiveMarchCount > 0) break;
        if (isToolFiveMarch) {
            if (ToolAnimation* anim = m_Tool_Anim.get()) anim->StopMagicCap();
            // The hold is moved out of the member: from here on the routine owns it, and
            // m_toolFiveHold must not be counted on again until it is refilled.
            StartCoroutine(doFiveMarchMultyExplosionList(std::move(m_toolFiveHold)));
        }
        m_gameState(M_GameState::waitToCreateNew);
        waitTime = 0.1f;
        break;
    case M_GameState::harvest:
        // The bonus phase joins the normal path here: with waitTime 0, waitToCheck passes in its
        // next frame and checkMatch then decides on the bonus step.
        if (isReadyToHarvest) {
            waitTime = 0;
            m_gameState(M_GameState::waitToCheck);
            if (Blessings* bless = FindMechanic<Blessings>()) bless->isChangeBless = false;
        }
        break;
    case M_GameState::waitToOpenExtend:
        if (isClick) {
            if (isCheckTags) {
                isCheckTags = false;
                CheckTags();
            }
            GetInput();
        }
        break;
    default:
        // justWait, waitToReset, levelComplete, gameOver, revive, useTools, waitToolLaunch,
        // waitItemFly, waitToColorBomb and 18..22: the running routine moves the board on.
        break;
    }
    // Runs after the switch, so the watch sees the state this frame ended in and a wait that has
    // just finished is not timed further.
    WatchWaits(dt);
}

// ---- 2. playing --------------------------------------------------------------------------------

void M_GamePlay::PlayingStep(LevelRules& lm, float dt) {
    if (isBombing) return;
    if (isPrepareHarvest) {
        m_gameState(M_GameState::justWait);
        lm.StartPrepareHarvest();
        isPrepareHarvest = false;
        BoardSignals::bonusPhaseStarted().Invoke(*this);
        return;
    }
    if (isHarvest) {
        m_gameState(M_GameState::harvest);
        isReadyToHarvest = true;
        lm.SetHarvestRate();
        return;
    }
    if (lm.isGameOver) {
        OutOfMoves(lm);
        return;
    }
    // An item destroyed in flight would otherwise keep the list non-empty and hold off the
    // countdown below for good.
    PruneDead(flyItems);
    if (lm.StepLeft > 0 || !flyItems.empty()) {
        if (lm.TryLaunchCollegeSkill()) {
            m_gameState(M_GameState::justWait);
            return;
        }
    } else {
        GameOverCountdown(dt);
    }
    if (isReadyToEvaluateCombos) {
        // Playing runs every frame, so the flag limits the signal to one for each time it is
        // raised.
        BoardSignals::turnEnded().Invoke();
        isReadyToEvaluateCombos = false;
    }
    if (isClick) {
        if (isCheckTags) {
            isCheckTags = false;
            CheckTags();
        }
        GetInput();
        if (lm.isMod_CocoField) yellowFlowerList.clear();
    }
    if (Vals::Inst()._isAiMod && lm.StepLeft >= 1) Glb<AIManager>::Inst().GetAIOperate();
    AiPlayStep(dt); // the local automatic step, when armed (headless play)
    // The countdown, the input or the automatic step above may have moved the board on, and hints
    // and the empty check belong to a board still in playing.
    if (m_gameState() != M_GameState::playing) return;
    if (isReadyToHint) {
        waitHintTime -= dt;
        if (waitHintTime < 0) {
            if (HintIntervalTime > 0) {
                // The exact comparison holds only in the frame that finds an untouched 3, so the
                // old hint is stopped once per interval: with dt 0.02 the next frame already sees
                // 2.98. When the interval is used up the hint is shown, and the next one waits
                // five times HintTime.
                if (HintIntervalTime == 3) stopHintAnimation();
                HintIntervalTime -= dt;
            } else {
                hintNextMove();
                waitHintTime = HintTime * 5;
            }
        }
    } else {
        // Repeats each frame until isReadyToHint is set. The refill clears that flag, so a changed
        // board is searched again.
        checkNextMove();
    }
    if (!isCheckedPlaying) CheckeEmpty();
    if (m_gameState() == M_GameState::playing) lm.CheckGuildUseToolForNoColletion();
}

void M_GamePlay::GameOverCountdown(float dt) {
    LevelRules* lm = LevelRules::Instance.get();
    if (!lm) return;
    // Tested before the subtraction, so the level ends in the frame after the timer falls below 0.
    // With dt 0.02, a step from 0.11 to 0.09 asks for the extra refill; the next, from 0.09 to
    // 0.07, does not, as it started below 0.1.
    if (gameoverWaitTime < 0) {
        lm->EndLevel("Game Over!", false);
        return;
    }
    gameoverWaitTime -= dt;
    // One more refill and check pass when the countdown crosses 0.1 s.
    if (gameoverWaitTime < 0.1f && gameoverWaitTime + dt >= 0.1f)
        m_gameState(M_GameState::waitToCreateNew);
}

// ---- 3. checkMatch -----------------------------------------------------------------------------

void M_GamePlay::checkMatch() {
    LevelRules* lm = LevelRules::Instance.get();
    MarchManager* mm = MarchManager::Instance.get();
    if (!lm) return;
    if (mm && mm->checkMatch(true)) {
        // The bonus phase's first check starts its step routine even though a match was found;
        // later matches in that phase clear in the usual way.
        if (isHarvest && isFirstHarvest && lm->StepLeft > 0) {
            m_gameState(M_GameState::justWait);
            StartCoroutine(HarvestStepChange(HarvestOrigCount));
            isFirstHarvest = false;
        } else {
            // Remembered through the whole cascade: the later check that finds no match uses it to
            // tell a turn with clears from one without.
            isMarchSucces = true;
            m_gameState(M_GameState::justWait);
            destroyAndCreatNewItems(false);
            // The move is charged on the first match after a swap. The flag then drops, so the
            // cascade's further matches cost nothing.
            if (isUseStep) {
                lm->moveOnce();
                isNewMoveCheck = true;
                isUseStep = false;
            }
        }
        return;
    }
    if (isHarvest) {
        if (lm->StepLeft <= 0) {
            m_gameState(M_GameState::levelComplete);
            CallHarvestEnd();
            BoardSignals::bonusPhaseEnded().Invoke(*this);
        } else {
            m_gameState(M_GameState::justWait);
            StartCoroutine(HarvestStepChange(HarvestOrigCount));
        }
        return;
    }
    int blasted = 0;
    if (lm->isMod_Extend && m_gameState() != M_GameState::waitToOpenExtend &&
        !lm->canOpenIndex.empty()) {
        for (int idx : lm->canOpenIndex) {
            if (idx < 0 || idx >= static_cast<int>(lm->extendBomb.size())) continue;
            if (GameObject* bomb = lm->extendBomb[static_cast<std::size_t>(idx)].get())
                if (auto* eb = bomb->GetComponent<ExtendBombManager>()) {
                    eb->Blast();
                    ++blasted;
                }
        }
        // Only a bomb that went off hands the board on; without one the board would wait
        // for ever, so the listed areas are dropped and the turn goes on.
        if (blasted == 0) {
            engine::Debug::LogWarning("board: no extend bomb for the areas that may open");
            lm->canOpenIndex.clear();
        }
    }
    if (blasted > 0) {
        m_gameState(M_GameState::waitToOpenExtend);
    } else if (!m_BombStartList.empty() && m_gameState() != M_GameState::waitToColorBomb) {
        // The shared pointer keeps the item alive after both lists drop it. One bomb is taken per
        // check, so with two waiting the second starts at a later check.
        std::shared_ptr<ColorBombItem> first = m_BombStartList.front();
        engine::GameObject* bomb = first ? first->Bomb_Go.get() : nullptr;
        ColorBombManager* view = bomb ? bomb->GetComponent<ColorBombManager>() : nullptr;
        m_gameState(M_GameState::waitToColorBomb);
        m_ColorBombs.erase(std::remove(m_ColorBombs.begin(), m_ColorBombs.end(), first),
                           m_ColorBombs.end());
        m_BombStartList.erase(m_BombStartList.begin());
        if (view)
            view->BombStart();
        else if (first)
            ColorBombStart(first->Bomb_Pos); // a bomb without its view still clears the board
    } else if (isMarchSucces) {
        // A negative waitTime lets WaitToPlayStep go on in its first frame; 0 would cost one more,
        // since its test is >= 0.
        m_gameState(M_GameState::waitToPlay);
        waitTime = -1;
        isMarchSucces = false;
    } else {
        // After a charged move the remaining waitTime is kept, so a delay set elsewhere still runs
        // before the elements act.
        if (!isNewMoveCheck) waitTime = -1;
        isResetAllItems = false;
        m_gameState(M_GameState::waitToPlay);
        isSquareMarchCheck = false;
    }
    waitHintTime = HintTime;
}

// Holds the board until the timer, the first-check guide, the last flights and the rocket effects
// are done, then runs the element chain. Each early return is tried again next frame.
void M_GamePlay::WaitToPlayStep(LevelRules* lm, float dt) {
    if (waitTime >= 0) {
        waitTime -= dt;
        return;
    }
    if (isFirstCheck) {
        isFirstCheck = false;
        if (lm && lm->isMod_Guide && !M_GameData::isGuideOpened(M_GameData::getMapLevel(false))) {
            Common_Expand::delayCall(
                this,
                [] {
                    // Looks the level up again, because it may be gone by the time the delayed
                    // call runs.
                    if (LevelRules* l = LevelRules::Instance.get()) l->StartGuide();
                },
                guideDelay);
            // The wait outlasts the guide's delay by 0.2 s, so the guide starts before the chain:
            // a delay of 1 s gives a wait of 1.2 s.
            waitTime = guideDelay + 0.2f;
        }
        return;
    }
    PruneDead(flyItems);
    if (lm && lm->StepLeft == 0 && !flyItems.empty()) return; // wait for the flights
    if (ChargedRockets* rockets = FindMechanic<ChargedRockets>();
        rockets && rockets->m_IsWaitForRocketFX > 0) {
        // waitTime is below 0 here, so what it overran comes off the new wait: an effect time of 3
        // is capped at 2.5, and with waitTime -0.01 the wait is 2.49 s. The -1 written next makes
        // the request count once.
        waitTime = std::clamp(rockets->m_IsWaitForRocketFX, 0.0f, 2.5f) + waitTime;
        rockets->m_IsWaitForRocketFX = -1;
        return;
    }
    EndOfTurnChain();
}

// ---- 4. end-of-turn chain ----------------------------------------------------------------------

// The registered mechanics' steps in their order (mechanics/BoardMechanics.cpp); the first that
// hands the turn over ends this pass, and a pass that goes through lets the player play.
void M_GamePlay::EndOfTurnChain() {
    LevelRules* lm = LevelRules::Instance.get();
    if (!lm) return;
    BoardContext ctx{*this, lm, MoveEffectManager::Instance.get()};
    // No position is kept between passes: the next pass asks the first mechanic again, so each
    // must be able to answer a repeated call in the same turn.
    for (const std::unique_ptr<BoardMechanic>& m : m_mechanics)
        if (m->EndOfTurn(ctx) == StepResult::Wait) return;
    m_gameState(M_GameState::playing);
}

// ---- 5. hand-offs ------------------------------------------------------------------------------

void M_GamePlay::OutOfMoves(LevelRules& lm) {
    if (lm.ReviveTime < M_Functions::MaxReviveTime) {
        // The board waits only when the offer really opens; a refused tap guard leaves it in
        // playing and the next frame tries again.
        if (Common_Expand::isTimeLock("isShowBuyMoves", 1.0f)) return;
        // This wait has no time limit: WatchWaits leaves justWait alone while isGameOver is set,
        // as the player decides.
        m_gameState(M_GameState::justWait);
        if (BuyMoves)
            engine::Instantiate(*BuyMoves, Vector3{}, Vector3{});
        else
            engine::Debug::LogError("board: no extra-moves offer template");
        return;
    }
    m_gameState(M_GameState::gameOver);
    if (SkillManManager* s = SkillManege.get()) s->ManLoseRC();
    // A last level of 10 skips this block and 11 enters it. The counter goes back to 0 whether or
    // not an advert was asked for.
    if (M_GameData::getLastLevel() > 10) {
        ++Vals::_playTimes;
        engine::Debug::Log("次数：" + std::to_string(Vals::_playTimes));
        Glb<Aux_PlatformAndroid>::Inst()._isAdInterPlaying = false;
        if (M_GameData::GetIsPlayAds())
            Aux_PlatformAndroid::showAdInter(M_Functions::Event_Count_AdsShow_Inter_LevelFail,
                                             "main");
        Vals::_playTimes = 0;
    }
    if (m_PopupCanvas_Fail)
        engine::Instantiate(*m_PopupCanvas_Fail, Vector3{}, Vector3{});
    else
        engine::Debug::LogError("board: no fail pop-up template");
}

void M_GamePlay::CallHarvestEnd() {
    // A skipped bonus phase reaches the end twice (the refill check after the skip): the
    // level is saved and the victory opens once.
    if (isHarvestEnded) return;
    // Set before the call, so a way back into this method from HarvestEnd does nothing. WatchWaits
    // also reads it to stop timing justWait.
    isHarvestEnded = true;
    if (LevelRules* lm = LevelRules::Instance.get()) lm->HarvestEnd();
}

void M_GamePlay::GiftEndCallback() {
    // A callback that comes after the board has moved on is ignored. Otherwise waitTime 0 costs
    // one frame in waitToPlay, and the chain then starts over from its first mechanic.
    if (m_gameState() != M_GameState::waitToOfferGift) return;
    waitTime = 0;
    m_gameState(M_GameState::waitToPlay);
    guideDelay = 0;
}
