#pragma once

// LevelManager: the level scene's singleton for the level's definition and rules.
//
// The level's data and the fields of the level rules that the board reads are the
// `LevelRules` base (rules/), with the operations the board asks of the level as its virtual
// members; this header adds the scene's own operations and implements those. Definitions
// are split by concern:
//   level/LevelManager_Load.cpp   creation, level start, InitMap and its steps, portals and
//                                 belts, gum pieces, the pending sun, key bears
//   level/LevelManager_Rates.cpp  colour rates, the easing and the random items
//   level/LevelManager_Rules.cpp  moves, goals, score, continues, the level's end
//   level/LevelManager_Board.cpp  set-up queues, board edge
//   level/LevelManager_Guide.cpp  the tutorial's steps and its active zone
//   level/LevelManager_Keys.cpp   the key bears and the pending sun
//   level/LevelManager_Extend.cpp the extend areas' flights and cells
//   level/LevelManager_CollegeSkill.cpp  the hero's college skill on the board
//
// Sections of this header:
//   1. instance
//   5. operations of the level file and its records
//   7. colour rates, easing and random items
//   8. level play rules
//   the board-facing operations, college skills, the tutorial
// (saved values come through M_GameData)

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/PooledVector.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "foundation/enums/M_ItemType.h"
#include "engine/Routine.h"
#include "rules/LevelRules.h"
#include "level/LevelFileReader.h"
#include "rules/PassDoorPair.h"

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

class StoneManager;

class M_GamePlay;
class SquareManager;
class UIHeadManager;
class PassDoor;
class PassLine;
class TataGum;
class GoldKeyManager;
class GuideCanvasManager;
class PendItemManager;

// The text of one level file and where it came from.
struct LevelFileText {
    bool found = false;
    bool hot = false; // the hot-updated copy
    std::string name; // "<n>.txt" for the hot copy, else the resource path
    std::string text;
};

// Finds the file of a full level id: the hot-updated copy "<n>.txt" first, else the
// built-in "LevelRes/Maps/" + folder + n (folder: the activity's map folder while an
// activity level is played). n is the id mod 100000.
LevelFileText FindLevelFileText(int fullLevelId);

class LevelManager : public LevelRules {
public:
    // ---- 1. Instance (identity, references and the rule fields: `LevelRules`) ---------------
    // Set and cleared with `LevelRules::Instance`.
    static inline engine::Ref<LevelManager> Instance;

    // ---- Extend areas (level/LevelManager_Extend.cpp) ------------------------------------
    int flyItemToExtendCount() override;
    void OpenExtendBlock() override;
    bool ExtendAreaHasCells(std::size_t area) const override;

    // ---- 5. Operations of the level file and its records -----------------------------------
    void Awake() override;
    void Start() override; // the level start
    // The level's zoom under the loading curtain: at the end of this frame the level object
    // takes scale (from, from, 1), then scales uniformly to `to` over `time` seconds.
    void glbScaleAni(float from, float to, float time);
    void OnDestroy() override;

    // Reads the file of `MapCount` and fills the level data; false (with `levelLoadError`
    // and a logged error naming file, line and reason) when the file is refused.
    bool InitMap();
    // The same for a given text (tests, the hot copy).
    bool InitMapFromText(const std::string& text, const std::string& fileName);

    // One row of a portal section (row 0 = top row) and one of the belt section.
    void CheckPassDoorLine(const std::string& line, int mapLineDoor);
    void MapLoadPassLineLine(const std::string& line, int mapLineLine);
    void CreatePassDoor(int id, engine::Vector2 DoorPos);
    void CreatePassLine(int id, engine::Vector2 LinePos);
    // Links the belts: one move per segment.
    void PassLine_OnAfterMapLoaded();
    // The gum chains, made from the walks the reader checked.
    void InitDadaGums(const std::vector<std::vector<GumPiece>>& chains);
    // The pending sun's cell: the lower-left cell of a 2×2 block of frozen cells.
    engine::Vector2Int FindSunPos();
    // Key bears on frozen cells: count from Key_S1/Key_B1 (pending) or Key_S2/Key_B2.
    void CreateKeys(bool isSmall, bool isPending);
    // Places one bear; false (with the logged error) when no bear of that size fits.
    bool CreateAKey(bool isSmall);
    void CreateGoldKeys(bool isSmall, engine::Vector2 centre, float rotationZ);
    int GetFlowerStringGroupID(int x, int y) const override;
    static std::string getCollectionTypeStr(int code);

    // ---- 7. Colour rates, easing and random items (level/LevelManager_Rates.cpp) ----------
    int RandomItemIndex(bool isCheckIndex) override;
    const engine::Template* RandomItem(bool isCheckIndex) override;
    int RandomItemColor() override; // 0..5, colour = index + 1
    const engine::Template* CertainItem(int n) override;
    // The first colour 1..9 not among `used` with a positive rate; 100 for none.
    int ChangeItemIndex(std::span<const int> used) override;
    using LevelRules::ChangeItemIndex;
    bool IsRandomItemSymbol() override;
    std::array<M_ItemColor, 6> checkBombColors() override;
    int GetDeriveItemID() override;
    M_ItemColor CheckLeakColor();
    int checkCollectionColor(M_ItemColor m_color) override; // goal slot 1..3, 0 for none
    // Asks the key bears and the sun whether a floor hit freed them
    // (level/LevelManager_Keys.cpp, with the two steps of the sun's leaving below).
    void tryCollectGoldKeys() override;
    // The clouds blow away.
    void StartPending() override;
    // Opens the clouded cells once (level/LevelManager_Board.cpp).
    void PendingSpace() override;
    // Once, while playing: the board refills so that the opened area's items drop.
    void PendDropItem() override;
    // The per-cell steps of an opening (level/LevelManager_Pending.cpp).
    void RefreshPendingSpaceState(int x, int y);
    void RefreshMapIndexDown(int x, int y);
    void tryCreatePendingItem(int mapIndex_Up, int mapIndex_Down, int mapIndex_Top, int i, int j);
    void SetHarvestRate() override;
    void ResetRate();
    void StartEasyMode();
    // The easing multiplier of a level by its saved fail count.
    static float GetLevelCollectionRate(int level);

    // ---- 8. Level play rules (level/LevelManager_Rules.cpp) --------------------------------

    void moveOnce() override;
    void AddSteps(int step) override;
    void restoreOnce();
    void Revive() { Revive(false); }
    void AdsRevive() { Revive(true); }
    void Revive(bool isAdsRevive);
    void EndLevel(const std::string& m_endString, bool isLevelComplete) override;
    void StartPrepareHarvest() override;
    void waitToHarvest(float time);
    void HarvestEnd() override;
    void CheckActivtyEnergyState();
    void AddCollection(int index, int n) override;
    void CollectBless(int n) override;
    std::optional<float> GoalCollectRate(int slot) const override;
    int FindLeakGoal(bool isCheckComplete) const override;
    void addScore(int Count, engine::Vector2 m_pos, float time, engine::Color scoreColor) override;
    // Books at once the score of every addScore call still waiting.
    void FlushPendingScores();
    void CheckGuildUseToolForNoColletion() override;
    void toolUseGuide() override;
    float AverageContributeRatio();
    float Variance();
    void LoadNextLevel();
    void restartLevel();
    void startLevel(int n);
    std::string getUseTime() const;
    // The goal-completion ratio of the top bar (0 without one).
    float GoalRatio();
    // Leaving the scene: the star record of the newest unlocked level goes back to 0.
    void ResetStarOnLeave();

    // ---- Board-facing operations of the level (level/LevelManager_Board.cpp, _Guide.cpp) ---
    void PreLoadSpecialItem() override;
    void createEdgeAndShadow() override;
    void expandSquare();
    // College skills (level/LevelManager_CollegeSkill.cpp).
    // The level's skills handed to the goal panel once the level file is read.
    void SetUpCollegeSkills();
    bool TryLaunchCollegeSkill() override;
    void DoLaunchCollegeSkill() override;
    bool ExchangeCollegeSkill();
    void NewSkillEffect(int count);
    // Balls of a launch by kind and DoubleSweet bonus.
    static int CollegeSkillTargets(M_CollegeSkillIndex kind, int bonus);
    engine::Vector3 SkillBallPoint() const;
    engine::Vector3 SkillTargetPosition(engine::Vector2 cell) const;
    float SkillFlightTime(float distance) const;
    // The green ball's hops: each time the candidate farthest from where it is. The short
    // lists of a launch live in the engine's block pools.
    engine::PooledVector<engine::Vector2>
    OrderHops(engine::Vector3 from, engine::PooledVector<engine::Vector2> candidates) const;
    engine::PooledVector<float> HopTimes(engine::Vector3 from,
                                         const engine::PooledVector<engine::Vector2>& hops) const;
    void CollegeSkill_Create4March(engine::Vector2 cell, M_ItemType itemType,
                                   const std::shared_ptr<void>& launch);
    void CollegeSkill_CreateCrossMarch(engine::Vector2 cell, const std::shared_ptr<void>& launch);
    void CollegeSkill_CreateFiveMarch(engine::Vector2 cell, const std::shared_ptr<void>& launch);
    void CollegeSkill_CleanThreeBlock(engine::Vector2 cell, engine::Ref<engine::GameObject> item,
                                      const std::shared_ptr<void>& launch);
    bool TryDoPC() override;
    void AddPositiveCreate_SantaGift(StoneManager* m_stoneManager);
    void PositiveCreate_SantaGift() override; // the box's "CX_yuanjian" event
    void UpdateCollectPos() {}
    engine::Routine PositiveCreateRoutine();
    // Boss-mode operations for a level scene binding (nothing in the level rules calls them).
    void ResetBossPoses();
    void AddScorechedPos(std::vector<engine::Vector2>& list, int x, int y);
    bool checkPositiveBossPos(int x, int y);
    bool BossTryCreateBlock(int x, int y, int kind);
    engine::Routine bossPosReset();
    // The tutorial: its first step opens 0.3 s after StartGuide; GuideOver moves on to the
    // next step or ends it. CheckGuidePos is false while a step shows and the point (a world
    // point, or with isItem a board-local one) lies outside the active zone.
    void StartGuide() override;
    void GuideOver() override;
    bool CheckGuidePos(engine::Vector2 m_pos, bool isItem) const override;
    // 0.5 s after it starts, the level goals panel with the current college skill's hero
    // (level/LevelTargetManager.cpp; nothing in the game starts it).
    engine::Routine ShowLevelTarget();

private:
    void EndSkillTurn(const std::shared_ptr<void>& launch, float wait);
    void SkillAction(M_CollegeSkillIndex kind, engine::Vector2 cell,
                     engine::Ref<engine::GameObject> item, const std::shared_ptr<void>& launch);
    void ThrowSkillBall(M_CollegeSkillIndex kind, int i, engine::Vector2 cell,
                        const std::shared_ptr<void>& launch);
    void FlyGreenHops(const engine::PooledVector<engine::Vector2>& hops,
                      const std::shared_ptr<void>& launch);
    engine::Routine _StartGuide();
    // One addScore call still waiting for its second delay.
    struct PendingScore {
        int id = 0;
        int count = 0;
    };
    std::vector<PendingScore> m_pendingScores;
    int m_nextScoreId = 0;
    bool BookPendingScore(int id);

    engine::GameObject& MakeView(const engine::Template* t, const char* name);
    void ApplyPanelCalls(const std::vector<GoalPanelCall>& calls);
    void PlaceSun();
};
