#pragma once

// LevelManager: the level scene's singleton for the level's definition and rules.
//
// The level's data (limits, goals, rates, the three layer maps, set-up records) is the
// `LevelData` base; the level file reader fills it at the level start. This header adds the
// views and scene references, the fields of the level rules that other subsystems read, and
// the operations. Definitions are split by concern:
//   level/LevelManager_Load.cpp   creation, level start, InitMap and its steps, portals and
//                                 belts, gum pieces, the pending sun, key bears
//   level/LevelManager_Rates.cpp  colour rates, the easing and the random items
//   level/LevelManager_Rules.cpp  moves, goals, score, continues, the level's end
//   level/LevelManager_Board.cpp  set-up queues, board edge
//   level/LevelManager_Guide.cpp  the tutorial's steps and its active zone
//
// Sections of this header:
//   1. instance, identity, references
//   2. fields of the level rules that the board and the elements read
//   3. views made by the level start (portals, belts, gum, clouds, sun, keys)
//   4. templates (editor data)
//   5. operations of the level file and its records
//   6. (saved values come through M_GameData)

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "foundation/enums/M_ItemType.h"
#include "engine/Routine.h"
#include "rules/LevelData.h"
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

class LevelManager : public engine::Component, public LevelData {
public:
    // ---- 1. Instance, identity, references -------------------------------------------------
    static inline engine::Ref<LevelManager> Instance;
    engine::Ref<engine::Transform> m_CollsionPlane; // the particles' collision plane

    int MapCount = 1;            // full id of the level played
    int MapIndex = 0;            // its chapter
    double LevelStartTime = 0.0; // UTC seconds since 1970 when the level scene started
    engine::Ref<UIHeadManager> m_UIHeadManager; // set by the top bar when its scene starts
    engine::Ref<M_GamePlay> m_gamePlay;
    float UnitScale = 160.0f;
    // The reason the level file was refused, empty when it read cleanly. A refused level
    // does not start.
    std::string levelLoadError;
    bool isLevelLoaded = false;

    // ---- 2. Fields of the level rules read by the board and the elements ----------------
    bool isGameOver = false;
    int ReviveTime = 0;
    bool isRevivedByAds = false;
    bool isMoveInAniEnd = false;
    bool isGuidingOver = false;
    bool isGuiding = false;
    bool isSwapToStopGuide = false;
    engine::Vector2 ActivePosMin_Guide{0.0f, 0.0f};
    engine::Vector2 ActivePosMax_Guide{0.0f, 0.0f};
    bool isPendOver = false;
    bool isPendDropOver = false;
    bool NoMoreTarget = false;
    int m_specailItemInGame = 0;
    int m_MagicBottleInGame = 0;
    int BombsInLevel = 0;
    int m_scoreInLevel = 0;
    int m_StepLeft_Win = 0;
    engine::Vector2 m_CollectionPos1{0.0f, 0.0f};
    engine::Vector2 m_CollectionPos2{0.0f, 0.0f};
    engine::Vector2 m_CollectionPos3{0.0f, 0.0f};
    engine::Vector2 m_CollegeCollectionPos{0.0f, 0.0f};
    engine::Vector2 m_StepPos{0.0f, 0.0f};
    engine::Vector2 m_toolGuidePos{0.0f, 0.0f};
    engine::Vector3 m_HeroCollectPos{0.0f, 0.0f, 0.0f}; // HeroManager.UpdatePos writes it
    bool isCollection1Full = false;
    bool isCollection2Full = false;
    bool isCollection3Full = false;
    std::map<int, int> needCounts;
    std::vector<engine::Ref<engine::GameObject>> flyItemToExtend;
    std::vector<engine::Ref<engine::GameObject>> extendBomb;
    // Candies still flying into a bomb (destroyed entries are dropped first).
    int flyItemToExtendCount();
    // Restores the cells of every area in canOpenIndex and empties the list.
    void OpenExtendBlock();
    // An area counts candies only when the level file gave it cells (and so a bomb).
    bool ExtendAreaHasCells(std::size_t area) const;
    // Constructor defaults the rules use.
    int ChemicalLockCount = 3;
    int PCTimes1 = 1;
    int PCTimes2 = 1;
    bool isFirstLightning = true;
    float preContributeRatio = -1.0f;
    bool laststep = true;
    int maxCollectRate = 100;
    bool isReadyReportStepPass = true;
    int GuideStep = 4;
    int _ActiveItemKind = 6;
    int _ItemNeedCount = 3;
    int _MarchItemIndex = -1;
    bool isNewCheck = true;

    // ---- 3. Views made by the level start --------------------------------------------------
    std::vector<engine::Vector2> Level_PassDoorPosList;
    std::vector<engine::Vector2> Level_DropPoints;
    // The pairs in the order first met; the dictionary holds the same records by pair number.
    std::vector<std::shared_ptr<PassDoorPair>> Level_PassDoorPair;
    std::map<int, std::shared_ptr<PassDoorPair>> Dic_PassDoorPair;
    std::vector<engine::Ref<PassLine>> Level_PassLines;
    std::map<int, engine::Ref<PassLine>> Dic_PassLineIn;
    std::vector<PassLineMove> Level_PassLineMoves;
    std::vector<engine::Ref<TataGum>> Level_TataGums; // the first piece of each chain
    std::vector<engine::Ref<engine::GameObject>> m_CloudObjs;
    engine::Ref<engine::GameObject> PendingItemInLevel; // the pending sun

    // ---- 4. Templates (editor data; a missing template makes a bare object) -----------------
    const engine::Template* m_PendingItem_Sun = nullptr;
    const engine::Template* m_PendingItem_Cloud = nullptr;
    const engine::Template* m_GoldKey = nullptr;
    const engine::Template* m_TataGum = nullptr;
    const engine::Template* m_PassDoor = nullptr;
    const engine::Template* m_PassLine = nullptr;
    const engine::Template* m_GuideCanvas = nullptr; // the tutorial's overlay
    const engine::Template* m_LevelTarget = nullptr; // the level goals panel
    std::vector<const engine::Template*> m_Needs; // goal images, indexed by goal icon
    std::vector<const engine::Template*> m_Items; // candy templates, index = colour − 1
    std::vector<const engine::Template*> m_Edges;
    std::vector<const engine::Template*> m_CrossWallBlocks;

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
    int GetFlowerStringGroupID(int x, int y) const;
    static std::string getCollectionTypeStr(int code);

    // The local position of a cell under this object.
    engine::Vector2 CellLocalPos(float x, float y) const {
        return {(x - 4.0f) * UnitScale, (y - 4.0f) * UnitScale};
    }


    // ---- 7. Colour rates, easing and random items (level/LevelManager_Rates.cpp) ----------
    int RandomItemIndex(bool isCheckIndex);
    const engine::Template* RandomItem(bool isCheckIndex);
    int RandomItemColor(); // 0..5, colour = index + 1
    const engine::Template* CertainItem(int n);
    // The first colour 1..9 not among the map's values with a positive rate; 100 for none.
    int ChangeItemIndex(const std::map<int, int>& usedItems);
    bool IsRandomItemSymbol();
    std::array<M_ItemColor, 6> checkBombColors();
    int GetDeriveItemID();
    M_ItemColor CheckLeakColor();
    int checkCollectionColor(M_ItemColor m_color); // goal slot 1..3, 0 for none
    // Asks the key bears and the sun whether a floor hit freed them
    // (mechanics/LevelManager_Keys.cpp, with the two steps of the sun's leaving below).
    void tryCollectGoldKeys();
    // The clouds blow away.
    void StartPending();
    // Opens the clouded cells once (level/LevelManager_Board.cpp).
    void PendingSpace();
    // Once, while playing: the board refills so that the opened area's items drop.
    void PendDropItem();
    // The per-cell steps of an opening (level/LevelManager_Pending.cpp).
    void RefreshPendingSpaceState(int x, int y);
    void RefreshMapIndexDown(int x, int y);
    void tryCreatePendingItem(int mapIndex_Up, int mapIndex_Down, int mapIndex_Top, int i, int j);
    bool isStartOpenExtend = false; // an extend opening is running
    void SetHarvestRate();
    void ResetRate();
    void StartEasyMode();
    // The easing multiplier of a level by its saved fail count.
    static float GetLevelCollectionRate(int level);

    // ---- 8. Level play rules (level/LevelManager_Rules.cpp) --------------------------------
    bool isLevelEnd = false;
    int UselessStep = 0;
    std::vector<float> ContributeList;
    std::map<int, int> collectItems; // goal image (icon index) by slot 1..3
    // Score of the addScore calls still waiting for their second delay; the level's end
    // books it at once so the saved score is the full score.
    int m_pendingScore = 0;

    void moveOnce();
    void AddSteps(int step);
    int getSteps() const { return StepLeft; }
    int SetSteps(int _step) { return StepLeft = _step; }
    void restoreOnce();
    void Revive() { Revive(false); }
    void AdsRevive() { Revive(true); }
    void Revive(bool isAdsRevive);
    void EndLevel(const std::string& m_endString, bool isLevelComplete);
    void StartPrepareHarvest();
    void waitToHarvest(float time);
    void HarvestEnd();
    void CheckActivtyEnergyState();
    void AddCollection(int index, int n);
    void CollectBless(int n);
    void addScore(int Count, engine::Vector2 m_pos, float time, engine::Color scoreColor);
    // Books at once the score of every addScore call still waiting.
    void FlushPendingScores();
    void CheckGuildUseToolForNoColletion();
    void toolUseGuide();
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
    std::array<std::array<engine::Ref<SquareManager>, 9>, 9> floorPool{};
    bool isBossSkillLaunch = false;
    bool isBatTryHurtBoss = false;
    bool isHurtBoss = false;
    bool isNewTurn = false;
    void PreLoadSpecialItem();
    void createEdgeAndShadow();
    void expandSquare();
    // College skills (collect/LevelManager_CollegeSkill.cpp).
    bool isCollegeSkillLaunching = false;
    bool isSkillStart = false;
    engine::Ref<engine::Transform> m_SkillBallFollower; // where the skill balls start
    // The level's skills handed to the goal panel once the level file is read.
    void SetUpCollegeSkills();
    bool TryLaunchCollegeSkill();
    void DoLaunchCollegeSkill();
    bool ExchangeCollegeSkill();
    void NewSkillEffect(int count);
    // Balls of a launch by kind and DoubleSweet bonus.
    static int CollegeSkillTargets(M_CollegeSkillIndex kind, int bonus);
    engine::Vector3 SkillBallPoint() const;
    engine::Vector3 SkillTargetPosition(engine::Vector2 cell) const;
    float SkillFlightTime(float distance) const;
    // The green ball's hops: each time the candidate farthest from where it is.
    std::vector<engine::Vector2> OrderHops(engine::Vector3 from,
                                           std::vector<engine::Vector2> candidates) const;
    std::vector<float> HopTimes(engine::Vector3 from,
                                const std::vector<engine::Vector2>& hops) const;
    void CollegeSkill_Create4March(engine::Vector2 cell, M_ItemType itemType,
                                   const std::shared_ptr<void>& launch);
    void CollegeSkill_CreateCrossMarch(engine::Vector2 cell, const std::shared_ptr<void>& launch);
    void CollegeSkill_CreateFiveMarch(engine::Vector2 cell, const std::shared_ptr<void>& launch);
    void CollegeSkill_CleanThreeBlock(engine::Vector2 cell, engine::Ref<engine::GameObject> item,
                                      const std::shared_ptr<void>& launch);
    bool TryDoPC();
    // Positive-create requests (santa-gift boxes), oldest first; one runs at a time.
    std::vector<engine::Ref<StoneManager>> m_PCLists;
    bool isPCing = false;
    void AddPositiveCreate_SantaGift(StoneManager* m_stoneManager);
    void PositiveCreate_SantaGift(); // the box's "CX_yuanjian" event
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
    void StartGuide();
    void GuideOver();
    bool CheckGuidePos(engine::Vector2 m_pos, bool isItem) const;
    // 0.5 s after it starts, the level goals panel with the current college skill's hero
    // (level/LevelTargetManager.cpp; nothing in the game starts it).
    engine::Routine ShowLevelTarget();
    engine::Ref<GuideCanvasManager> m_guideCanvasManager;

private:
    void EndSkillTurn(const std::shared_ptr<void>& launch, float wait);
    void SkillAction(M_CollegeSkillIndex kind, engine::Vector2 cell,
                     engine::Ref<engine::GameObject> item, const std::shared_ptr<void>& launch);
    void ThrowSkillBall(M_CollegeSkillIndex kind, int i, engine::Vector2 cell,
                        const std::shared_ptr<void>& launch);
    void FlyGreenHops(const std::vector<engine::Vector2>& hops,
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
