// One level played from the outside (see LevelSession.h).
//
// Sections: 1. board reads (runs of three, hash, stars, goals)  2. the session
#include "level/LevelSession.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "board/ItemManager.h"
#include "board/M_GamePlay.h"
#include "board/MoveEffectManager.h"
#include "board/SquareManager.h"
#include "engine/App.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/StandIn.h"
#include "foundation/enums/M_GameState.h"
#include "foundation/saved/M_GameData.h"
#include "level/GuideCanvasManager.h"
#include "level/LevelManager.h"
#include "level/LevelSessionHooks.h"
#include "level/ToolManager.h"
#include "level/UIHeadManager.h"
#include "foundation/saved/M_GameData.h"
#include "platform/AIManager.h"
#include "foundation/pools/PoolMaster.h"

const char* PlayEndName(PlayEnd end) {
    switch (end) {
    case PlayEnd::Playing:
        return "playing";
    case PlayEnd::Won:
        return "won";
    case PlayEnd::Lost:
        return "lost";
    case PlayEnd::Stalled:
        return "stalled";
    case PlayEnd::Error:
        break;
    }
    return "error";
}

namespace {

bool sessionLive = false;

// The out-of-moves offer is up (boosters and hammers wait for it to go).
bool OfferOpen() {
    LevelSessionHooks* ui = LevelSessionHooks::Registered();
    return ui && ui->OfferOpen();
}

// ---- 1. board reads ---------------------------------------------------------------------

int MatchColour(const M_GamePlay& gp, int x, int y) {
    const ItemManager* im = gp.ItemAt(x, y);
    if (!im) return 0;
    const int c = static_cast<int>(im->m_Color);
    return c >= 1 && c <= 6 ? c : 0;
}

// A run of three of one candy colour in a row or a column; false when there is none.
bool FindRunOfThree(const M_GamePlay& gp, int& ox, int& oy) {
    for (int x = 0; x < cells::kSize; ++x) {
        for (int y = 0; y < cells::kSize; ++y) {
            const int c = MatchColour(gp, x, y);
            if (c == 0) continue;
            if (x + 2 < cells::kSize && MatchColour(gp, x + 1, y) == c &&
                MatchColour(gp, x + 2, y) == c) {
                ox = x, oy = y;
                return true;
            }
            if (y + 2 < cells::kSize && MatchColour(gp, x, y + 1) == c &&
                MatchColour(gp, x, y + 2) == c) {
                ox = x, oy = y;
                return true;
            }
        }
    }
    return false;
}

// FNV-1a over every cell's square states, item kind and colour: equal boards, equal hashes.
std::uint64_t BoardHash(const M_GamePlay& gp) {
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](int v) {
        for (int i = 0; i < 4; ++i) {
            h ^= static_cast<std::uint8_t>(v >> (8 * i));
            h *= 1099511628211ull;
        }
    };
    for (int x = 0; x < cells::kSize; ++x) {
        for (int y = 0; y < cells::kSize; ++y) {
            const SquareManager* sq = gp.SquareAt(x, y);
            mix(sq ? 1 + static_cast<int>(sq->SquareState) : 0);
            mix(sq ? static_cast<int>(sq->SquareState_Top) : 0);
            mix(sq ? static_cast<int>(sq->SquareState_Down) : 0);
            const ItemManager* im = gp.ItemAt(x, y);
            mix(im ? 1 + static_cast<int>(im->ItemType) : 0);
            mix(im ? static_cast<int>(im->m_Color) : 0);
        }
    }
    return h;
}

int Stars(const LevelManager& lm) {
    const int s = lm.m_scoreInLevel;
    return s >= lm.StarScore3 ? 3 : s >= lm.StarScore2 ? 2 : s >= lm.StarScore1 ? 1 : 0;
}

// Goals: the level's goal slots in use, and those the top bar counts as full.
void Goals(const LevelManager& lm, int& reached, int& total) {
    reached = total = 0;
    const UIHeadManager* head = lm.m_UIHeadManager.get();
    for (int slot = 1; slot <= 3; ++slot) {
        if (lm.m_Collections[static_cast<size_t>(slot - 1)] == Collections::NoCollection) continue;
        ++total;
        if (head && head->CollectRate(slot) >= 1.0f) ++reached;
    }
}

engine::Vector2Int Cell(engine::Vector2 boardPosition) {
    return {engine::Mathf::RoundToInt(boardPosition.x) + 4,
            engine::Mathf::RoundToInt(boardPosition.y) + 4};
}

} // namespace

// ---- 2. the session ---------------------------------------------------------------------

LevelSession::LevelSession(Options options) : options_(std::move(options)) {
    assert(!sessionLive && "one level session at a time");
    sessionLive = true;
    // The engine's reset switches the log on; the caller's choice holds for the session.
    logs_ = engine::Debug::enabled();
    logsToStderr_ = engine::Debug::allToStderr();
    engine::Engine::Reset();
    engine::Debug::SetEnabled(logs_ || options_.checks);
    if (options_.checks) {
        engine::Debug::SetAllToStderr(true);
        capture_ = std::make_unique<engine::Debug::Capture>(true);
    }
    if (options_.dataDir.empty()) {
        engine::Prefs::OpenInMemory();
    } else {
        engine::Application::SetDataDir(options_.dataDir);
        engine::Prefs::OpenDefault(); // an unreadable store is kept aside and reported by it
    }
    engine::StandIns::Reset(); // the stand-ins this level reaches, each logged once
    engine::Random::InitState(static_cast<int>(options_.seed));
    // What the map writes before it opens a level: the level to play, and its tutorial as
    // seen, so the board plays from its first settled frame.
    M_GameData::ResetRuntimeValues();
    M_GameData::setMapLevel(options_.level);
    if (!options_.playGuide) M_GameData::guideEnd(options_.level);
    M_GameData::m_PreItemUse = options_.preItems;
    if (options_.savedState) options_.savedState();
    AIRunConfig::IsAIRunUseStep = true; // the automatic step's swaps count as moves
    // Nothing is drawn: effects are made when first asked for, not ahead over the first frames.
    effectPreload_ = PoolMaster::Preloads();
    PoolMaster::SetPreload(false);
    ui_ = LevelSessionHooks::Registered();
    if (!ui_) {
        outcome_.error = "no level interface is linked to build the level scene";
        Finish(PlayEnd::Error);
        return;
    }
    ui_->BuildScene();

    M_GamePlay* gp = M_GamePlay::Instance.get();
    if (!gp) {
        outcome_.error = "the level scene has no board";
        Finish(PlayEnd::Error);
        return;
    }
    gp->isAiLocalPlay = true;
}

LevelSession::~LevelSession() {
    M_GameData::m_PreItemUse = {}; // the choices were this level's
    capture_.reset();
    engine::Engine::Reset();
    PoolMaster::SetPreload(effectPreload_);
    if (!options_.dataDir.empty()) engine::Prefs::Close(); // the file is let go
    engine::Debug::SetEnabled(logs_);
    engine::Debug::SetAllToStderr(logsToStderr_);
    sessionLive = false;
}

void LevelSession::EmitPending() {
    LevelManager* lm = LevelManager::Instance.get();
    LevelMove& m = outcome_.moves.back();
    if (lm) m.score = lm->m_scoreInLevel + lm->m_pendingScore;
    if (options_.onMove) options_.onMove(m);
    pending_ = false;
}

bool LevelSession::Step() {
    if (Ended()) return false;
    if (outcome_.frames >= options_.maxFrames) {
        Finish(PlayEnd::Stalled);
        return false;
    }
    engine::Engine::Tick(kStep);
    ++outcome_.frames;
    M_GamePlay* gp = M_GamePlay::Instance.get();
    LevelManager* lm = LevelManager::Instance.get();
    if (!gp || !lm) {
        outcome_.error = "the level scene went away during play";
        Finish(PlayEnd::Error);
        return false;
    }
    if (!lm->levelLoadError.empty()) {
        outcome_.error = lm->levelLoadError;
        Finish(PlayEnd::Error);
        return false;
    }
    if (!started_ && lm->isLevelLoaded) {
        started_ = true;
        lastStepLeft_ = lm->StepLeft;
        outcome_.movesLimit = lm->StepLeft;
        outcome_.moves.reserve(static_cast<std::size_t>(std::max(lm->StepLeft, 0)) + 1);
    }
    if (!started_) return true;
    if (options_.playGuide) TapGuide(*lm);
    if (lm->StepLeft < lastStepLeft_ && lm->isLevelEnd && !lm->isGameOver) {
        // Won: the bonus phase turns the moves left into special candies, one by one.
        outcome_.bonusMoves += lastStepLeft_ - lm->StepLeft;
    } else if (lm->StepLeft < lastStepLeft_) {
        // A move was counted: the last swap's cells. It is reported once its turn settles.
        if (pending_) EmitPending();
        LevelMove m;
        m.number = static_cast<int>(outcome_.moves.size()) + 1;
        m.from = Cell(gp->currentPositionByIndex);
        m.to = Cell(gp->targetPositionByIndex);
        outcome_.moves.push_back(m);
        noMoveFrames_ = 0;
        outcome_.movesUsed = static_cast<int>(outcome_.moves.size());
        pending_ = true;
    }
    if (pending_ && gp->m_gameState() == M_GameState::playing) EmitPending();
    if (lm->StepLeft > lastStepLeft_) {
        // Moves given in play (bought, or a gift): the list gets room for them at once.
        outcome_.movesLimit += lm->StepLeft - lastStepLeft_;
        outcome_.moves.reserve(static_cast<std::size_t>(std::max(outcome_.movesLimit, 0)) + 1);
    }
    lastStepLeft_ = lm->StepLeft;
    AnswerOutOfMoves();
    UseBooster();
    if (!pending_ && HammerDeadBoard()) outcome_.boostersUsed.push_back(M_Tool_Type::Hammer);
    if (options_.checks) Check();
    const M_GameState s = gp->m_gameState();
    // A board without a move: the shuffle gave up, showed the booster hint and waits. The
    // hammers above answer the hint; a board they do not open within kNoMoveSeconds (the count
    // runs on through their turns, and stops only at a move) is a fault of the board, and the
    // automatic player leaves it loudly rather than wait for ever. (The board's own last move
    // search is read; searching here would draw numbers and change the game.)
    if (s == M_GameState::playing && (!gp->m_moveSearchValid || gp->m_moveSearchItems >= 2))
        noMoveFrames_ = 0;
    else if (s == M_GameState::playing || noMoveFrames_ > 0)
        ++noMoveFrames_;
    if (noMoveFrames_ >= static_cast<long>(kNoMoveSeconds / kStep) && !lm->isGameOver &&
        !lm->isLevelEnd && lm->StepLeft > 0) {
        outcome_.noMoveLeft = true;
        engine::Debug::LogError("level session: the board had no move for " +
                                std::to_string(static_cast<int>(kNoMoveSeconds)) +
                                " s; the automatic player left (a fault of the board)");
        Finish(PlayEnd::Lost);
        return false;
    }
    if (s == M_GameState::levelComplete) {
        // The board's turns are over; the hand-over follows as in the window: the score saved
        // and the victory pop-up opened, whose first frame saves the stars, the newest level,
        // the failure count and the level's task and activity counters.
        if (!boardTaken_) TakeBoard();
        if (ui_->VictorySaved()) {
            outcome_.resultSaved = true;
            Finish(PlayEnd::Won);
            return false;
        }
        if (++handOverFrames_ > static_cast<long>(kHandOverSeconds / kStep)) {
            Finish(PlayEnd::Won); // no pop-up came: nothing beyond the score was saved
            return false;
        }
        return true;
    }
    // Out of moves: the out-of-moves offer opens and is answered (Options::outOfMoves); the
    // level is lost once the fail pop-up follows and has counted the failure.
    if (s == M_GameState::gameOver) {
        const LevelSessionHooks::FailPopup fail = ui_->Fail();
        if (fail == LevelSessionHooks::FailPopup::Open && outcome_.frames < options_.maxFrames)
            return true;
        outcome_.resultSaved = fail == LevelSessionHooks::FailPopup::SetUp;
        Finish(PlayEnd::Lost);
        return false;
    }
    if (outcome_.frames >= options_.maxFrames) {
        Finish(PlayEnd::Stalled);
        return false;
    }
    return true;
}

void LevelSession::Check() {
    const M_GamePlay& gp = *M_GamePlay::Instance.get();
    const long frame = outcome_.frames - 1;
    const int faults = gp.m_clearCountFaults + (gp.explosionCount() < 0 ? 1 : 0);
    if (faults > outcome_.clearCountFaults) {
        if (outcome_.clearCountFaults == 0)
            outcome_.firstFault = "clear count out of balance (" +
                                  std::to_string(gp.explosionCount()) + ") at frame " +
                                  std::to_string(frame);
        outcome_.clearCountFaults = faults;
    }
    int x = 0, y = 0;
    if (gp.m_gameState() == M_GameState::playing && gp.explosionCount() <= 0 &&
        FindRunOfThree(gp, x, y) && outcome_.settledRunFrames++ == 0)
        outcome_.firstFault = "run of three at (" + std::to_string(x) + ", " + std::to_string(y) +
                              ") on a settled board at frame " + std::to_string(frame);
}

void LevelSession::TakeBoard() {
    boardTaken_ = true;
    if (const M_GamePlay* gp = M_GamePlay::Instance.get()) {
        outcome_.boardHash = BoardHash(*gp);
        outcome_.turnState = static_cast<int>(gp->m_gameState());
        outcome_.turnStateName = EnumName(gp->m_gameState());
        outcome_.clearsRunning = gp->explosionCount();
        outcome_.moveArmed = gp->isAIRun;
    }
}

void LevelSession::Finish(PlayEnd end) {
    outcome_.end = end;
    if (!boardTaken_) TakeBoard();
    if (const M_GamePlay* gp = M_GamePlay::Instance.get())
        outcome_.waitsBroken = gp->m_waitRecoveries;
    if (LevelManager* lm = LevelManager::Instance.get()) {
        lm->FlushPendingScores(); // score still on its way to the top bar counts
        if (pending_) EmitPending();
        outcome_.score = lm->m_scoreInLevel;
        outcome_.stars = end == PlayEnd::Won ? Stars(*lm) : 0; // a lost level earns none
        Goals(*lm, outcome_.goalsReached, outcome_.goalsTotal);
    }
    outcome_.movesUsed = static_cast<int>(outcome_.moves.size());
    auto standIn = [this](std::string name) {
        if (std::find(outcome_.standIns.begin(), outcome_.standIns.end(), name) ==
            outcome_.standIns.end())
            outcome_.standIns.push_back(std::move(name));
    };
    for (const engine::StandIns::Reached& r : engine::StandIns::List())
        standIn(r.name);
    if (capture_) {
        constexpr std::string_view kMark = "[stand-in] ";
        for (const engine::Debug::Line& line : capture_->lines()) {
            if (line.text.rfind(kMark, 0) == 0) standIn(line.text.substr(kMark.size()));
            if (line.level != engine::Debug::Level::Error) continue;
            if (std::find(outcome_.errorLines.begin(), outcome_.errorLines.end(), line.text) ==
                outcome_.errorLines.end())
                outcome_.errorLines.push_back(line.text);
        }
        capture_->Clear();
    }
}

const LevelOutcome& LevelSession::Play() {
    while (Step()) {
    }
    return outcome_;
}

LevelOutcome LevelSession::PlayLevel(Options options) {
    LevelSession session(std::move(options));
    return session.Play();
}

std::vector<int> LevelSession::ShippedLevels() {
    std::vector<int> levels;
    std::error_code ec;
    const auto folder = engine::Resources::root() / "Maps";
    for (const auto& e : std::filesystem::directory_iterator(folder, ec)) {
        if (!e.is_regular_file(ec) || e.path().extension() != ".txt") continue;
        const std::string stem = e.path().stem().string();
        int n = 0;
        auto [p, err] = std::from_chars(stem.data(), stem.data() + stem.size(), n);
        if (err == std::errc() && p == stem.data() + stem.size() && n > 0) levels.push_back(n);
    }
    std::sort(levels.begin(), levels.end());
    return levels;
}

// The automatic player's answer to an open out-of-moves offer.
void LevelSession::AnswerOutOfMoves() {
    ui_->AnswerOutOfMoves(options_.outOfMoves, videoAnswerFrames_);
}

// The player's booster: armed as its button arms it, then aimed at plain candies until one
// (two for the exchange) takes it.
void LevelSession::UseBooster() {
    if (boosterIndex_ >= options_.boosters.size() || pending_) return;
    M_GamePlay* gp = M_GamePlay::Instance.get();
    LevelManager* lm = LevelManager::Instance.get();
    if (!gp || !lm || gp->m_gameState() != M_GameState::playing || gp->explosionCount() > 0 ||
        lm->StepLeft <= 0 || OfferOpen())
        return;
    const M_Tool_Type kind = options_.boosters[boosterIndex_++];
    ToolManager* button = nullptr;
    for (engine::GameObject* go : engine::GameObject::FindGameObjectsWithTag(ToolManager::kTag))
        if (ToolManager* tm = go->GetComponent<ToolManager>(); tm && tm->m_toolType == kind)
            button = tm;
    if (button && button->Button_Tool)
        button->OnButtonClick(button->Button_Tool.get(), button->transform().position());
    if (gp->m_gameState() != M_GameState::useTools) {
        // No button for it here (or none in stock): armed as a button arms it.
        gp->ResetSomeStateBeforeCheck();
        gp->m_tool_Type = kind;
        gp->m_gameState(M_GameState::useTools);
    }
    int taken = 0;
    const int need = kind == M_Tool_Type::ExchangeItems ? 2 : 1;
    for (int x = 0; x < cells::kSize && taken < need; ++x)
        for (int y = 0; y < cells::kSize && taken < need; ++y) {
            ItemManager* im = gp->ItemAt(x, y);
            if (!im || im->ItemType != M_ItemType::Normal) continue;
            if (gp->ClickUp(&im->gameObject())) ++taken;
        }
    if (taken < need) {
        // Nothing takes it: disarmed, and it is not tried again.
        if (kind == M_Tool_Type::ExchangeItems) gp->stopEchangeHand(true);
        gp->m_gameState(M_GameState::playing);
        return;
    }
    outcome_.boostersUsed.push_back(kind);
}

bool LevelSession::HammerDeadBoard() {
    M_GamePlay* gp = M_GamePlay::Instance.get();
    LevelManager* lm = LevelManager::Instance.get();
    const MoveEffectManager* me = MoveEffectManager::Instance.get();
    if (!gp || !lm || !me || !me->m_lastShuffleGaveUp || OfferOpen()) return false;
    // The give-up flag lasts until the next shuffle: the board's last move search tells
    // whether the board is still without a move. That search is this board's only once the
    // turn's move check has run (it marks the turn checked): right after a hammer's turn it
    // still tells of the board before, and the check may yet find a move or shuffle again.
    if (gp->m_gameState() != M_GameState::playing || gp->explosionCount() > 0 ||
        !gp->isResetChecked() || !gp->m_moveSearchValid || gp->m_moveSearchItems >= 2)
        return false;
    if (lm->StepLeft <= 0 || lm->isLevelEnd || lm->isGameOver) return false;
    constexpr M_Tool_Type kind = M_Tool_Type::Hammer;
    ToolManager* button = nullptr;
    for (engine::GameObject* go : engine::GameObject::FindGameObjectsWithTag(ToolManager::kTag))
        if (ToolManager* tm = go->GetComponent<ToolManager>(); tm && tm->m_toolType == kind)
            button = tm;
    // The button is pressed only when it arms the hammer (one in stock or free); without stock
    // it would open the shop, and the hammer is armed as the button arms it once bought.
    const bool inStock =
        button && (button->bHasOneFreeTime || M_GameData::getToolCount(kind) > 0 ||
                   (M_GameData::GetToolFreeTimeLeft(kind) > 0 && !button->isFreeToolUsed));
    if (inStock && button->Button_Tool && !button->isActive)
        button->OnButtonClick(button->Button_Tool.get(), button->transform().position());
    if (gp->m_gameState() != M_GameState::useTools) {
        gp->ResetSomeStateBeforeCheck();
        gp->m_tool_Type = kind;
        gp->m_gameState(M_GameState::useTools);
    }
    // A jelly that seals a column first: the first one a new candy would meet on its way down
    // from the column's drop cell, the highest of them. Broken, it lets the column refill.
    ItemManager* sealing = nullptr;
    int sealingRow = -1;
    for (int x = 0; x < cells::kSize; ++x)
        for (int y = std::min(lm->ColumnTopLine[static_cast<std::size_t>(x)], cells::kSize - 1);
             y >= 0; --y) {
            ItemManager* im = gp->ItemAt(x, y);
            if (im && im->ItemType == M_ItemType::Jelly) {
                if (y > sealingRow) {
                    sealing = im;
                    sealingRow = y;
                }
                break;
            }
            const SquareManager* sq = gp->SquareAt(x, y);
            if (!sq || !sq->CanMove) break;
        }
    if (sealing && gp->ClickUp(&sealing->gameObject())) return true;
    // Then the top row first: a locked candy there keeps its column from refilling.
    for (const bool lockedOnly : {true, false})
        for (int y = cells::kSize - 1; y >= 0; --y)
            for (int x = 0; x < cells::kSize; ++x) {
                ItemManager* im = gp->ItemAt(x, y);
                const SquareManager* sq = gp->SquareAt(x, y);
                if (!im || (lockedOnly && !(sq && sq->IsInLock()))) continue;
                if (gp->ClickUp(&im->gameObject())) return true;
            }
    // Nothing takes it: disarmed; the no-move guard ends such a board.
    if (button && button->isActive) {
        button->isActive = false;
        button->ReBackTool();
    }
    gp->m_gameState(M_GameState::playing);
    return false;
}

void LevelSession::TapGuide(LevelManager& lm) {
    GuideCanvasManager* overlay = lm.m_guideCanvasManager.get();
    if (!lm.isGuiding || !overlay || overlay->isThisGuideOver) {
        guideStepFrames_ = 0;
        return;
    }
    if (++guideStepFrames_ < 60) return;
    guideStepFrames_ = 0;
    // A step that ends by a swap ends with the automatic step's next matching swap.
    if (overlay->m_guideInfo.EndMod == 1 && overlay->RT_Button)
        overlay->OnButtonClick(&overlay->RT_Button->gameObject());
    else if (overlay->m_guideInfo.EndMod == 0 && overlay->RT_Active)
        overlay->OnButtonClick(&overlay->RT_Active->gameObject());
}
