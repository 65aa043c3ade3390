#pragma once
// LevelSession: one level played from the outside, as the headless runner, the tests and the
// benchmarks play it. It writes the saved values the map would write before a level starts,
// builds the level scene, lets the board play itself with its own automatic step at a fixed
// 1/60 s frame step, runs the level's end hand-over as the window does (a won level's score,
// stars, newest level and counters saved by the victory pop-up; a lost level's failure counted
// by the fail pop-up), and reports what happened; nothing outside needs a board field.
//
//   LevelSession s({.level = 12, .seed = 3});
//   while (s.Step()) {}
//   const LevelOutcome& o = s.Outcome();   // o.end, o.score, o.stars, o.boardHash ...
//
// The engine is one per process: a session resets it when it starts and when it goes, and
// only one session lives at a time.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Debug.h"
#include "engine/Math.h"
#include "foundation/enums/M_Tool_Type.h"

class LevelManager;
class LevelSessionHooks;

// A move of the player (the automatic step's swaps); the bonus phase's conversions of the moves
// left at a win are not moves.
struct LevelMove {
    int number = 0;            // 1 for the first counted move
    engine::Vector2Int from{}; // the moved cell (column, row) from the bottom left
    engine::Vector2Int to{};   // the cell it moved to
    int score = 0;             // the level's score once that move's turn settled
};

enum class PlayEnd {
    Playing, // still being played
    Won,     // goals reached
    Lost,    // moves ran out without the goals
    Stalled, // the frame budget ran out before the level ended
    Error,   // the level could not be started, or its scene went away
};

const char* PlayEndName(PlayEnd end);

struct LevelOutcome {
    PlayEnd end = PlayEnd::Playing;
    std::string error; // why, for PlayEnd::Error
    int score = 0;
    int stars = 0;      // 0 for a level not won
    int movesUsed = 0;  // the player's moves (to the win, or to the loss)
    int movesLimit = 0; // the level's limit, plus moves given during play
    int bonusMoves = 0; // moves left at a win that the bonus phase turned into specials
    int goalsReached = 0;
    int goalsTotal = 0;
    long frames = 0;
    std::uint64_t boardHash = 0;  // of the final board: squares, item kinds and colours
    std::vector<LevelMove> moves; // the player's moves, in order
    // The boosters launched (Options::boosters, and the hammers on a dead board), in order.
    std::vector<M_Tool_Type> boostersUsed;
    std::optional<LevelMove> lastMove() const {
        return moves.empty() ? std::nullopt : std::optional<LevelMove>(moves.back());
    }
    // Where the board stood at the end: its turn state (name and number), the clears still
    // running, and whether the last move check found a move.
    std::string turnStateName;
    int turnState = -1;
    int clearsRunning = 0;
    bool moveArmed = false;
    // The automatic player left the level (counted as lost) because its board had no move
    // for LevelSession::kNoMoveSeconds of play: the shuffle gave up and the board waits for
    // a booster (a board sealed by its elements, with only boosters left to a player). Always
    // a fault of the board, logged as an error; never a normal end.
    bool noMoveLeft = false;
    // With LevelSession::Options::checks: frames that showed a settled board holding a run of
    // three, broken balances of the clear count (a unit given back twice, a negative count),
    // and what the first of them showed.
    int settledRunFrames = 0;
    int clearCountFaults = 0;
    std::string firstFault;
    // The level's end was handed over and saved: the victory pop-up's first frame ran (a won
    // level), or the fail pop-up counted the failure (a lost one). Not for a level the
    // automatic player left (noMoveLeft) or one that stalled.
    bool resultSaved = false;
    // Waits of the board's turn machine that its watchdog broke (each also logs "the board
    // waited ..."): a wait nothing ended, always a fault of the board.
    int waitsBroken = 0;
    // With checks: the distinct error lines of the game's log, in the order first logged.
    std::vector<std::string> errorLines;
    // The stand-ins the level reached, in the order first reached (the "[stand-in] " lines
    // of the log count too, with checks).
    std::vector<std::string> standIns;
};

class LevelSession {
public:
    static constexpr float kStep = 1.0f / 60.0f;
    static constexpr float kNoMoveSeconds = 100.0f;
    // The longest the victory pop-up may take to open once the turn machine ended a won level
    // (it opens 0.01 s after the bonus phase, after the level interface's victory show).
    static constexpr float kHandOverSeconds = 10.0f;

    struct Options {
        int level = 1;
        unsigned seed = 1;
        // Frame budget: 40 simulated minutes at 60 frames a second.
        long maxFrames = 60L * 60 * 40;
        // Board checks of every frame (runs of three on a settled board, the clear count), and
        // the game's own log on, to standard error, its error lines kept in the outcome.
        bool checks = false;
        // Called for each counted move once its turn has settled (its score is known).
        std::function<void(const LevelMove&)> onMove;
        // How the out-of-moves offer is answered: its exit (to the fail pop-up), five moves for
        // gold (given first when short), or a rewarded video watched to its end.
        enum class OutOfMoves { Exit, Gold, Video };
        OutOfMoves outOfMoves = OutOfMoves::Exit;
        // Saved data: empty plays on an in-memory store that leaves nothing behind; a folder
        // opens <dataDir>/prefs.db, so the level saves progress as the window does.
        std::string dataDir;
        // The pre-level items chosen at the level start: 1 column special, 2 cross special,
        // 3 five-match candy (0 has no gift).
        std::array<bool, 4> preItems{};
        // Writes saved values of its own before the level starts (a saved-state fixture).
        std::function<void()> savedState;
        // Boosters the player uses, in order, each once the board is settled and waits for a
        // move: armed with its button (or, for a booster without a button in this level, as
        // the button arms it) and aimed at the first plain candies that take it.
        std::vector<M_Tool_Type> boosters;
        // A guided level shows its tutorial (it is not marked as seen beforehand); each step
        // is ended as a player would, a second after it shows: with a tap where it waits for
        // one, or by the next matching swap.
        bool playGuide = false;
    };

    explicit LevelSession(Options options);
    ~LevelSession();
    LevelSession(const LevelSession&) = delete;
    LevelSession& operator=(const LevelSession&) = delete;

    // One frame. True while the level is still being played.
    bool Step();
    // Steps to the end; the outcome.
    const LevelOutcome& Play();
    bool Ended() const { return outcome_.end != PlayEnd::Playing; }
    // The final outcome once ended; while playing, the moves and frames so far.
    const LevelOutcome& Outcome() const { return outcome_; }
    const Options& options() const { return options_; }

    // One level played to its end.
    static LevelOutcome PlayLevel(Options options);
    // The shipped level numbers (the files under Maps/ of the resource root), ascending.
    static std::vector<int> ShippedLevels();
    // The automatic player's answer to a dead board (its shuffle gave up, showed the booster
    // hint and waits, with no move, for the player; the turn's move check has run): a hammer,
    // armed as its button arms it (armed directly where there is no button or none in stock:
    // the player buys one), on what keeps a column from refilling: the highest jelly that
    // seals a column (the first one met going down from the column's drop cell), else the
    // locked candy nearest the top, else the item nearest the top. True when a hammer was
    // launched; false, and nothing touched, on any other board. Only the board's state is
    // read: no number is drawn, so a game that never reaches a dead board plays as before.
    static bool HammerDeadBoard();

private:
    void Check();
    void AnswerOutOfMoves();
    void UseBooster();
    void Finish(PlayEnd end);
    void TakeBoard(); // the board's end state into the outcome
    void EmitPending();

    Options options_;
    LevelOutcome outcome_;
    // The player's tap that ends the tutorial's step showing now.
    void TapGuide(LevelManager& lm);
    LevelSessionHooks* ui_ = nullptr; // the interface's answers, taken at the start
    bool logs_ = true; // the log switch of the caller, kept through the engine's resets
    bool logsToStderr_ = false;
    bool effectPreload_ = true; // the pool master's preload switch as the session found it
    std::unique_ptr<engine::Debug::Capture> capture_; // with checks
    bool started_ = false;
    bool pending_ = false; // the last move waits for its turn to settle
    int lastStepLeft_ = -1;
    int guideStepFrames_ = 0;      // frames the tutorial's step has shown
    std::size_t boosterIndex_ = 0; // the next of Options::boosters
    long noMoveFrames_ = 0;        // frames since the board, when playing, last had a move
    bool boardTaken_ = false;      // the board's end state is in the outcome (its turns are over)
    long handOverFrames_ = 0;      // frames since the turn machine ended the won level
    long videoAnswerFrames_ = -1;  // frames since the offer's video was answered; -1: none
};
