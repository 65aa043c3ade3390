#pragma once

// LevelRules: the level's rules as the board reads them, below the board.
//
// The level's data (the `LevelData` base), the fields of the level rules that the board,
// the match finder, the mechanics and the effects read and write (moves, goals, the mode
// state, the views the level start made) and the operations they ask of the level scene.
// `LevelManager` (level/) is the one implementation: it derives from this class, sets
// `Instance` with its own, and defines the operations. The board never includes the level
// scene's header.
//
// Sections:
//   1. instance, identity, references
//   2. fields of the level rules
//   3. views made by the level start, templates
//   4. the operations the level scene implements

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "foundation/enums/M_ItemColor.h"
#include "rules/LevelData.h"
#include "rules/PassDoorPair.h"

#include <array>
#include <cstddef>
#include <map>
#include <span>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class M_GamePlay;
class SquareManager;
class UIHeadManager;
class PassLine;
class TataGum;
class GuideCanvasManager;
class StoneManager;

class LevelRules : public engine::Component, public LevelData {
public:
    // ---- 1. Instance, identity, references -------------------------------------------------
    // The level scene's rules; set and cleared together with `LevelManager::Instance`.
    static inline engine::Ref<LevelRules> Instance;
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

    // ---- 2. Fields of the level rules --------------------------------------------------------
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

    // ---- Views made by the level start ----------------------------------------------------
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

    // ---- Templates (editor data; a missing template makes a bare object) -------------------
    const engine::Template* m_PendingItem_Sun = nullptr;
    const engine::Template* m_PendingItem_Cloud = nullptr;
    const engine::Template* m_GoldKey = nullptr;
    const engine::Template* m_TataGum = nullptr;
    const engine::Template* m_PassDoor = nullptr;
    const engine::Template* m_PassLine = nullptr;
    const engine::Template* m_GuideCanvas = nullptr; // the tutorial's overlay
    const engine::Template* m_LevelTarget = nullptr; // the level goals panel
    std::vector<const engine::Template*> m_Needs;    // goal images, indexed by goal icon
    std::vector<const engine::Template*> m_Items;    // candy templates, index = colour − 1
    std::vector<const engine::Template*> m_Edges;
    std::vector<const engine::Template*> m_CrossWallBlocks;

    // The local position of a cell under the level object.
    engine::Vector2 CellLocalPos(float x, float y) const {
        return {(x - 4.0f) * UnitScale, (y - 4.0f) * UnitScale};
    }

    // The play state, the boss and college-skill flags, the santa-gift queue.
    bool isStartOpenExtend = false; // an extend opening is running
    bool isLevelEnd = false;
    int UselessStep = 0;
    std::vector<float> ContributeList;
    std::map<int, int> collectItems; // goal image (icon index) by slot 1..3
    // Score of the addScore calls still waiting for their second delay; the level's end
    // books it at once so the saved score is the full score.
    int m_pendingScore = 0;
    std::array<std::array<engine::Ref<SquareManager>, 9>, 9> floorPool{};
    bool isBossSkillLaunch = false;
    bool isBatTryHurtBoss = false;
    bool isHurtBoss = false;
    bool isNewTurn = false;
    bool isCollegeSkillLaunching = false;
    bool isSkillStart = false;
    engine::Ref<engine::Transform> m_SkillBallFollower; // where the skill balls start
    // Positive-create requests (santa-gift boxes), oldest first; one runs at a time.
    std::vector<engine::Ref<StoneManager>> m_PCLists;
    bool isPCing = false;
    engine::Ref<GuideCanvasManager> m_guideCanvasManager;

    int getSteps() const { return StepLeft; }
    int SetSteps(int _step) { return StepLeft = _step; }

    // ---- 4. Operations the level scene implements (`LevelManager`) -------------------------
    // Moves, goals and score (level/LevelManager_Rules.cpp).
    virtual void moveOnce() = 0;
    virtual void AddSteps(int step) = 0;
    virtual void EndLevel(const std::string& m_endString, bool isLevelComplete) = 0;
    virtual void StartPrepareHarvest() = 0;
    virtual void HarvestEnd() = 0;
    virtual void AddCollection(int index, int n) = 0;
    virtual void CollectBless(int n) = 0;
    // The top bar's goal panel: the share of the goal in `slot` (1..3) collected, none
    // without a top bar; the panel's first slot still short as FindLeakCollection gives it,
    // 0 without a top bar.
    virtual std::optional<float> GoalCollectRate(int slot) const = 0;
    virtual int FindLeakGoal(bool isCheckComplete) const = 0;
    virtual void addScore(int Count, engine::Vector2 m_pos, float time,
                          engine::Color scoreColor) = 0;
    virtual void CheckGuildUseToolForNoColletion() = 0;
    virtual void toolUseGuide() = 0;
    // Colour rates and random items (level/LevelManager_Rates.cpp).
    virtual int RandomItemIndex(bool isCheckIndex) = 0;
    virtual const engine::Template* RandomItem(bool isCheckIndex) = 0;
    virtual int RandomItemColor() = 0; // 0..5, colour = index + 1
    virtual const engine::Template* CertainItem(int n) = 0;
    // The first colour 1..9 not among `used` with a positive rate; 100 for none.
    virtual int ChangeItemIndex(std::span<const int> used) = 0;
    // The same over the map's values (the start fill's tried colours, once per level).
    int ChangeItemIndex(const std::map<int, int>& usedItems) {
        std::vector<int> used;
        used.reserve(usedItems.size());
        for (const auto& entry : usedItems)
            used.push_back(entry.second);
        return ChangeItemIndex(std::span<const int>(used));
    }
    virtual bool IsRandomItemSymbol() = 0;
    virtual std::array<M_ItemColor, 6> checkBombColors() = 0;
    virtual int GetDeriveItemID() = 0;
    virtual int checkCollectionColor(M_ItemColor m_color) = 0; // goal slot 1..3, 0 for none
    virtual void SetHarvestRate() = 0;
    // The level's records and elements (level/LevelManager_Load.cpp, _Board.cpp).
    virtual int GetFlowerStringGroupID(int x, int y) const = 0;
    virtual void PreLoadSpecialItem() = 0;
    virtual void createEdgeAndShadow() = 0;
    // The clouds, the pending sun and the key bears.
    virtual void tryCollectGoldKeys() = 0;
    virtual void StartPending() = 0;
    virtual void PendingSpace() = 0;
    virtual void PendDropItem() = 0;
    // Extend areas (level/LevelManager_Extend.cpp).
    // Candies still flying into a bomb (destroyed entries are dropped first).
    virtual int flyItemToExtendCount() = 0;
    // Restores the cells of every area in canOpenIndex and empties the list.
    virtual void OpenExtendBlock() = 0;
    // An area counts candies only when the level file gave it cells (and so a bomb).
    virtual bool ExtendAreaHasCells(std::size_t area) const = 0;
    // College skills and santa gifts (level/LevelManager_CollegeSkill.cpp).
    virtual bool TryLaunchCollegeSkill() = 0;
    virtual void DoLaunchCollegeSkill() = 0;
    virtual bool TryDoPC() = 0;
    virtual void PositiveCreate_SantaGift() = 0; // the box's "CX_yuanjian" event
    // The tutorial (level/LevelManager_Guide.cpp).
    virtual void StartGuide() = 0;
    virtual void GuideOver() = 0;
    virtual bool CheckGuidePos(engine::Vector2 m_pos, bool isItem) const = 0;
};
