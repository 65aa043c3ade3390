#pragma once
// The level controller: one component on the board object of the level scene.
//
// Sections of this header:
//   1. board geometry and the three 9x9 grids
//   2. turn machine, touch/swap, fall speed, booster, hint fields
//   3. end-of-turn and element lists, match and clearing working lists
//   4. operations of the board model (coordinates, lifecycle, small board operations)
//   5. frame step, swaps, portals and automatic play
//   6. clearing a turn (match/)
//   7. special-candy blasts (match/)
//   8. falling, refill, hints and shuffle
//   9. board set-up, turn machine, touch and swap; the elements' steps (mechanics/)
//
// Definitions are split by concern: board/M_GamePlay.cpp holds the data, lifecycle and
// coordinates; each other concern has its own file (board/M_GamePlay_Turn.cpp,
// match/M_GamePlay_Clear.cpp, mechanics/gum/M_GamePlay_Gum.cpp ...). Grids are indexed
// [x][y]: x the column from the left, y the row from the bottom.

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "board/BoardMechanic.h"
#include "board/Cells.h"
#include "board/MoveEffectManager.h"
#include "engine/Callback.h"
#include "engine/Curve.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/PooledVector.h"
#include "engine/Render.h"
#include "engine/Resources.h"
#include "engine/Routine.h"
#include "foundation/enums/ActivityReward.h"
#include "foundation/enums/M_GameState.h"
#include "foundation/enums/M_ItemColor.h"
#include "foundation/enums/M_ItemType.h"
#include "foundation/enums/M_SquareState.h"
#include "foundation/enums/M_Tool_Type.h"
#include "foundation/pools/PoolType.h"
#include "foundation/tuning/M_Functions.h"
#include "match/AnimationType.h"
#include "match/BlastLists.h"
#include "match/ExplosionHold.h"

class SquareManager;
class ItemManager;
class MarchManager;
class LevelRules;
class SkillManManager;
class UIHandler_Level;
class MeunManager;
class ToolAnimation;
class StoneManager;
class PuddingMechineManager;
class MultyExPlosionEffect_5;
class TataGum;
class JamManager;
class JamSpread;
// Element records of the level mechanics; owned by shared_ptr since several lists share them.
struct StoneMakerInfo;
struct ItemMachineInfo;
struct ColorBombItem;
struct MacaroonItem;
struct IceBearItem;
struct BoneItem;
struct CocoFieldItem;
class CocoFieldManager;
struct PushRocketInfo;
class ExtendBlock;

namespace engine {
class Image;
} // namespace engine

// A 9x9 board grid indexed [x][y].
template <class T> using Grid9 = std::array<std::array<T, 9>, 9>;

class M_GamePlay : public engine::Component {
public:
    // ---- 1. geometry and grids -------------------------------------------------------------
    static engine::Ref<M_GamePlay> Instance;

    float UnitScale = 160;
    float SlideUnit = 60;
    Grid9<engine::Ref<SquareManager>> FloorPool{};
    Grid9<engine::Ref<engine::GameObject>> ItemPool{};
    Grid9<int> ItemIndex{};
    engine::Transform* m_transform = nullptr; // own transform; valid as long as this component

    // Editor references (scene data): templates are built by code (engine::Template).
    std::vector<const engine::Template*> m_Floors;
    std::vector<const engine::Template*> m_MultyItems;
    std::vector<const engine::Template*> m_SpecialItems;
    std::vector<const engine::Template*> m_Blocks;
    const engine::Template* m_lightning = nullptr;
    const engine::Template* m_LightningHarvest = nullptr;
    const engine::Template* m_harvestFx = nullptr;
    const engine::Template* m_Tool = nullptr;
    const engine::Template* m_PopupCanvas_Victory = nullptr;
    const engine::Template* m_PopupCanvas_Fail = nullptr;
    const engine::Template* m_PopupCanvas_Start = nullptr;
    const engine::Template* LoadingCanvas = nullptr;
    const engine::Template* BuyMoves = nullptr;
    const engine::Template* m_Flag = nullptr;
    engine::AnimationCurve Curve_Shine_ItemSwap, Curve_SwapItem_Scale_Up;
    engine::AnimationCurve Curve_Chemical_Fly_Scale, Curve_Chemical_Fly_Move,
        Curve_Chemical_Fly_Rotate, Curve_StoneMake_ItemIn_Scale, Curve_Derive_Box_Generate_Item,
        m_DeriveScaleCurve, m_DeriveMoveCurve, m_DeriveRotationCurve;
    engine::Ref<engine::GameObject> background;
    const engine::Template* Prefab_ItemMachine = nullptr;
    const engine::Template* Prefab_StoneMaker = nullptr;
    engine::Ref<SkillManManager> SkillManege;
    engine::Ref<UIHandler_Level> _uiHandler;
    engine::Ref<MeunManager> _meunManager;
    engine::Ref<engine::Image> _bgSpriteRender;
    engine::SpriteRef m_HardLevelSprite;
    engine::Ref<engine::GameObject> waterPlane;

    // ---- 2. turn machine --------------------------------------------------------------------
    M_GameState _gameState = M_GameState::start;
    float waitTime = 0.05f;
    float gameoverWaitTime = 0.5f;
    bool _isResetCheced = false;
    // Pieces in flight to the goals, listed and unlisted through the whole level (pooled room).
    engine::PooledVector<engine::Ref<engine::GameObject>> flyItems;
    float guideDelay = 2;
    bool isFirstCheck = true;
    bool m_ButtonMoveIn = false;
    bool isReadyToStart = false;
    bool isPendingSpace = false;
    bool isBombing = false;
    bool isMarchSucces = false;
    bool isNewMoveCheck = false;
    bool isUseStep = false;
    bool isReadyToEvaluateCombos = false;
    bool isCheckTags = false;
    bool isCheckedPlaying = false;
    bool isDeadBombing = false;

    // Touch and swap.
    bool isClick = false, isSlide = false, isSlideInMap = false, isSwapSuccess = false;
    engine::Vector3 touchSpeed{};
    engine::Vector2 lastPosition{};
    engine::Vector2 StartPos = M_Functions::Pos_Unavailable;
    engine::Ref<engine::GameObject> moveEffect;
    engine::Ref<engine::GameObject> currentItem, targetItem;
    engine::Vector2 currentPositionByPexil{}, targetPositionByPexil{};
    engine::Vector2 currentPositionByIndex{}, targetPositionByIndex{};
    bool isFirstSwap = true;
    bool isSwapItem = false;
    bool isExhangeSuccess = false;
    M_ItemType m_typeCur = M_ItemType::Normal;
    M_ItemType m_typeTar = M_ItemType::Normal;
    std::vector<engine::Vector2> m_SortExchange; // the two swapped cells (cell index)
    bool isMultyExchange = false;
    bool isExchangeMarch = false;
    int soundCombo = 0;

    // Fall speed: a ring of one slot per turn.
    std::array<float, 10> DropSpeeds{};
    int DropSpeedIndex = 0;
    float minDropSpeed = 300;
    float maxDropSpeed = 2400;
    float acceleration = 50;
    float LastSpeedChangeTime = 0;
    float dropTimeStandard = 0.12f;
    float dropTimeUnit = 0.12f;

    // Booster.
    M_Tool_Type m_tool_Type = M_Tool_Type::Hammer; // 0 until a booster is armed
    engine::Ref<ToolAnimation> m_Tool_Anim;
    engine::Ref<engine::GameObject> m_toolTarget;
    engine::Vector2 m_toolTargetPos{};
    std::vector<engine::Vector2> m_toolDestryItem;
    bool isToolFiveMarch = false;
    std::vector<engine::Ref<engine::GameObject>> m_ExchangeItems;
    std::vector<engine::Vector3> m_ExchangePoses;
    engine::Ref<ToolAnimation> m_FirtFingerAnim;
    bool isFirstHand = true;

    // Cached managers (taken at scene start).
    engine::Ref<MarchManager> m_marchManager;
    engine::Ref<MoveEffectManager> m_moveEffectManager;
    engine::Ref<LevelRules> m_leveManager;

    // Hints and automatic play.
    float HintTime = 3;
    float waitHintTime = 3;
    float HintIntervalTime = 0;
    bool isReadyToHint = false;
    float AiTime = 0.2f;
    float waitAiTime = 5;
    bool isAIRun = false;
    // The board plays itself with AiRunStep (headless runs, tests); off for a player.
    bool isAiLocalPlay = false;

    // ---- 3. end-of-turn steps and element lists ---------------------------------------------
    std::vector<engine::Ref<ItemManager>> CookieClowns;
    std::vector<engine::Ref<StoneManager>> PearlShells, GemBoxs, ActiveIceCreams,
        ActiveChemicalBottle, ActiveHens, LampList;
    std::vector<engine::Ref<PuddingMechineManager>> tmpPuddingMechines;
    std::vector<engine::Ref<engine::GameObject>> Level_Jelly, yellowFlowerList;

    // Bonus phase.
    bool isHarvest = false, isPrepareHarvest = false, isReadyToHarvest = false,
         isSkipHarvest = false;
    bool isFirstHarvest = true;
    int HarvestOrigCount = 0;

    // Working lists of match finding, clearing and the elements (cells are cell-index vectors).
    std::vector<engine::Vector2> m_DropPoses;
    std::vector<M_Functions::MoveTerm> m_moveTerms;
    std::vector<engine::Vector2> m_wholeMarch, m_ItemPoint_FiveMarch, m_ItemPoint_CrossMarch,
        m_ItemPoint_FourMarchRow, m_ItemPoint_FourMarchColumn, m_ItemPoint_SquareMarch,
        m_ItemPoint_All;
    // Ordered clear groups: group -> pair lists -> cells.
    std::vector<std::vector<std::vector<engine::Vector2>>> m_AllOrderExplosionPairs;
    // Blast entries and the cells they take.
    blast::List m_MultyExplosionList;
    std::vector<engine::Vector2> m_MultyExplosionMarch;
    std::vector<engine::Vector2> m_CheckPoses1050;
    engine::PooledVector<engine::Vector2> m_FiveMarchMultyExploList;
    // Items that have blasted, by their weak-handle key (slot and generation), so a new item
    // made in a freed slot is never taken for one that already went off.
    std::unordered_set<std::uint64_t, std::hash<std::uint64_t>, std::equal_to<std::uint64_t>,
                       engine::detail::PoolAllocator<std::uint64_t>>
        m_ExploedItems;
    std::vector<engine::Ref<engine::GameObject>> m_CleanItems;
    int fiveMarchCount = 100;
    int FiveMarchIndex = 1050;
    int FiveMarch2FourMarch = 0;
    bool isInFiveMarchExplosion = false, isFiveMarchMultyExplosion = false;
    M_ItemColor m_FiveMarchColor = M_ItemColor::Color_Null;
    engine::Ref<MultyExPlosionEffect_5> m_multyExplosionEffect_5;
    bool isResetAllItems = false, isSquareMarchCheck = false, isDoMagicBottleChean = false;
    engine::Vector2 m_BossCenter{};
    std::vector<std::shared_ptr<ColorBombItem>> m_ColorBombs, m_BombStartList;
    std::vector<std::shared_ptr<MacaroonItem>> m_Macaroons, checkedMacaroon;
    std::vector<std::shared_ptr<IceBearItem>> m_IceBear;
    std::vector<std::shared_ptr<BoneItem>> m_BoneItemList;
    std::vector<engine::Ref<ItemManager>> CookieDogPoses;
    std::vector<std::shared_ptr<ItemMachineInfo>> Level_ItemMachines;
    std::vector<int> ItemMachineAtTop_X;
    std::vector<engine::Vector2> Level_ItemMachinePoses;
    std::vector<engine::Ref<ExtendBlock>> extendList; // the blocks of the area built last
    std::vector<engine::Ref<engine::GameObject>> gameObjArray;
    std::vector<engine::Vector2> m_bookOcupation;
    std::vector<engine::Vector2> m_preLoadPoses;
    std::array<engine::Vector2, 4> m_kPreItemInPos{};
    bool _havePreItem = false;

    M_GamePlay();

    // The board's mechanics, in the order of the end-of-turn chain (board/BoardMechanic.h).
    std::vector<std::unique_ptr<BoardMechanic>> m_mechanics = MakeBoardMechanics();
    // The registered mechanic of type T, or null. The turn asks for its mechanics all the time
    // and the list is fixed once made: each type's answer is kept, and the list walked again
    // only once it has grown since.
    template <class T> T* FindMechanic() const {
        const std::size_t slot = mechanic_types::Slot<T>();
        if (slot >= mechanicFound_.size()) return FindMechanicInList<T>();
        MechanicFound& found = mechanicFound_[slot];
        if (found.listSize != m_mechanics.size()) {
            found.mechanic = FindMechanicInList<T>();
            found.listSize = m_mechanics.size();
        }
        return static_cast<T*>(found.mechanic);
    }

private:
    template <class T> T* FindMechanicInList() const {
        for (const std::unique_ptr<BoardMechanic>& m : m_mechanics)
            if (T* t = dynamic_cast<T*>(m.get())) return t;
        return nullptr;
    }
    // FindMechanic's answers by type slot, each with the list's length when it was found.
    struct MechanicFound {
        void* mechanic = nullptr;
        std::size_t listSize = static_cast<std::size_t>(-1);
    };
    mutable std::array<MechanicFound, 32> mechanicFound_{};

public:
    // The jam mechanic (mechanics/jam/); null on a board without it.
    JamSpread* JamMechanic() const;
    // The hooks of every registered mechanic, called with this board.
    BoardContext MechanicsContext();
    void MechanicsSetUp();
    void MechanicsTurnStarted();
    void MechanicsCellsCleared(std::span<const engine::Vector2> cells);
    void MechanicsBlast(std::span<const engine::Vector2> entry);
    void MechanicsBoosterLaunched();
    // Counts n toward the level's goal slot (1 to 3) and tells the board's mechanics; every
    // goal of the board is counted here. Nothing without rules.
    static void CountGoal(LevelRules* rules, int slot, int n);

    // ---- 4. operations of the board model ---------------------------------------------------
    // Properties.
    M_GameState m_gameState() const { return _gameState; }
    void m_gameState(M_GameState s) { _gameState = s; }
    // Same property under the name other modules use.
    M_GameState gameState() const { return _gameState; }
    void gameState(M_GameState s) { _gameState = s; }
    // The running clears' count; the game changes it through ExplosionHold only
    // (match/ExplosionHold.h).
    int explosionCount() const { return _explosionCount; }

private:
    friend class ExplosionHold;
    void explosionCount(int value);
    int _explosionCount = 0;
    // Bumped whenever the count is written to 0 directly; holds of older epochs are dropped.
    int m_explosionEpoch = 0;
    // Units of the count held by live ExplosionHolds of m_explosionHeldEpoch.
    int m_explosionHeld = 0;
    int m_explosionHeldEpoch = 0;

public:
    bool isResetChecked() const { return _isResetCheced; }
    void isResetChecked(bool v) { _isResetCheced = v; }

    // Coordinates.
    engine::Vector2 IndexToPixel(engine::Vector2 v) const;
    engine::Vector2 PixelToIndex(engine::Vector2 v) const;
    bool checkEdgeByIndex(engine::Vector2 v) const;
    bool checkEdgeByPixel(engine::Vector2 worldPos) const;
    bool checkEdgeByPixel(float x, float y) const { return checkEdgeByPixel({x, y}); }

    // Grid access that tolerates cells off the board (answers none there).
    ItemManager* ItemAt(int x, int y) const;
    SquareManager* SquareAt(int x, int y) const;
    // ItemAt's memory of each cell's item component, by the key of the object it was found on.
    mutable Grid9<std::uint64_t> itemAtKey_{};
    mutable Grid9<engine::Ref<ItemManager>> itemAtFound_{};

    // The shared fall speed of this turn.
    float getDropSpeed() const { return DropSpeeds[DropSpeedIndex]; }

    // Forwarded to the role character.
    void PLayGuideVoice();
    void ChangeSkillManAni();
    void SetShuoHuaState(bool bDouble);

    void AddMoveTerms(engine::Vector2 m_pos, float m_power, float m_time, int range = 3,
                      bool isScale = false);
    engine::Routine PunchItem(engine::Ref<engine::GameObject> m_item,
                              std::vector<M_Functions::MoveTerm> m_terms, float waitTime);
    engine::Routine ExplosionEffect(std::vector<M_Functions::MoveTerm> m_terms, float waitTime);
    engine::Routine MoveTo(engine::Ref<engine::GameObject> m_item, engine::Vector2 m_movePosition,
                           float time);
    engine::Vector3 GetTargetPosition() const;
    void CheckTags();
    // First call answers false and marks the board; later calls answer true.
    bool IfIsDeadBombing();

    // The level's end hand-over (board/M_GamePlay_End.cpp): the won level's interstitial,
    // score and victory pop-up with the board sliding out; the retry's level-start pop-up.
    void StartPopupVictory();
    void OpenPopupStart();
    void GameOverBombOut() { isDeadBombing = false; }
    void callBack(const std::string& result);

    // Component lifecycle.
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool hasFocus) override;

    // ---- 5. frame step, swaps, portals and automatic play -----------------------------------
    // Turn machine and touch (board/M_GamePlay_Turn.cpp, board/M_GamePlay_Input.cpp).
    engine::Routine initFloor();
    void TurnStep(); // the frame step of the turn machine, called from Update
    void SwapItemByPixel(engine::Vector2 pos1, engine::Vector2 pos2);
    bool SwapItemByIndex(engine::Vector2 pos1, engine::Vector2 pos2);
    void stopHintAnimation();
    // The move search's swap test: false when either cell's item is in its cream-box state
    // or a cross wall stands between the cells; empty cells count as swappable.
    bool CheckTwoItemsCanSwap(int x1, int y1, int x2, int y2) const;
    // Portals (mechanics).
    bool CheckIsDoorIn(int x, int y) const;
    void DoorInAnim(int x, int y);
    void DoorOutAnim(int x, int y);
    // Elements (mechanics). The gum's forward to mechanics/gum/GumRolls.h.
    void magicBottleClean();
    void CleanTataGum(engine::Vector2 pos);
    void CleanTargetPosTata(int x, int y);

    // Automatic play (board/M_GamePlay_Ai.cpp).
    void SetTargetItem(engine::Ref<engine::GameObject> item);
    void SetStepIsUse(bool value);
    // One local automatic move: a move of the match finder's automatic search, as a swap.
    void AiRunStep();
    // Called by the playing state each frame: while isAiLocalPlay and isAIRun, counts
    // waitAiTime down and then runs AiRunStep.
    void AiPlayStep(float dt);
    // The move check's arming: a board with a move may step again after AiTime.
    void ArmAiStep(bool hasMove);

    // ---- 6. clearing a turn (match/M_GamePlay_Clear.cpp, match/M_GamePlay_Special.cpp) -----
    // Broken balances of the count seen on this board (ExplosionHold's faults).
    int m_clearCountFaults = 0;
    // Starts the clears of the current check (the parameter is not used).
    void destroyAndCreatNewItems(bool isHarvest = false);
    // The ordered groups, one after another; `routineHold` is the unit of the whole routine.
    engine::Routine doOrderExplosions(ExplosionHold routineHold);
    void doPairExplosionInOrderGroup(std::span<const engine::Vector2> m_pair);
    // Gives back the dragon's unit 0.5 s later (the cell is not used).
    engine::Routine waitDragonLevelUp(engine::Vector2 m_pos, ExplosionHold hold);
    const std::string& GetAnimationName(M_ItemColor m_color, AnimationType type) const;
    // Special-candy creation. The routine owns `hold` (one unit of the count) until its end;
    // without one it takes its own.
    engine::Routine CreateMultyItems(engine::Vector2 m_pos, engine::Ref<engine::GameObject> m_item,
                                     bool isOrigMultyItem, ExplosionHold hold = {});
    engine::GameObject* CreateCrossItem(engine::Vector2 m_pos, M_ItemColor m_color);
    engine::GameObject* CreateFiveItem(engine::Vector2 m_pos);
    // The five-match set off by a swap or the magic cap (match/M_GamePlay_FiveCombo.cpp);
    // `hold` is the unit of the sequence, given back when it ends.
    void doFiveMarchExpolosin(ExplosionHold hold);
    engine::Routine createLighting(engine::Vector2 localPosition, engine::Vector2 temp,
                                   engine::Vector2 m_posIndex, int index);
    engine::Routine createHarvestLightning(engine::Vector2 localPosition, engine::Vector2 temp,
                                           engine::Vector2 m_posIndex, int index, bool isHarvest);
    // The magic cap's unit until the cell-by-cell clear takes it.
    ExplosionHold m_toolFiveHold;
    // Jam's part in the clearing (forwards to mechanics/jam/JamSpread.h).
    void Jam_OnOrderExplosion(std::span<const engine::Vector2> pair);
    void Jam_OnRemoveItem(engine::GameObject* item, engine::Vector2 cell);

    // ---- 7. special-candy blasts (match/M_GamePlay_Blast.cpp) --------------------------------
    // A blast entry is [cell, (code, 0), covered cells...]; a blast pair is [entries,
    // {claimed cells}] (the claimed cells as the one list of element 1).
    using BlastEntry = blast::Entry;
    using BlastList = blast::List;
    // Sets off the blast entries, last first, under `hold`: the caller's unit of the count,
    // given back when the runner returns (each blast it starts holds a unit of its own until
    // its removals are handled). Without a list, m_MultyExplosionList.
    void doMultyExplosion(ExplosionHold hold);
    void doMultyExplosion(const BlastList& MultyExplosionList, ExplosionHold hold);
    void doMultyExplosion(const BlastList& MultyExplosionList,
                          const std::vector<engine::Vector2>& MultyExplosionMarch,
                          ExplosionHold hold);
    void doMultyExplosion(const blast::Pair& MultyExplosionPair, ExplosionHold hold);
    // `hold` is the blast's unit of the count, given back by the removal step.
    // `MultyExplosionMarch` is the blast's covered cells, read while the blast runs.
    void doMultyExplosionInList(float METime, engine::Ref<engine::GameObject> m_item0,
                                engine::Vector2 m_pos0,
                                std::span<const engine::Vector2> MultyExplosionMarch,
                                bool isFiveMarchMultyExplosion, int index,
                                std::shared_ptr<ExplosionHold> hold);
    struct RemovePair {
        engine::Ref<engine::GameObject> item;
        engine::Vector2 cell;
    };
    using RemoveList = engine::PooledVector<RemovePair>;
    void doMultyExplosionInList_Part2(int posCount, engine::Vector2 centerPos,
                                      std::span<const RemovePair> m_removePairs,
                                      const MoveEffectManager::CheckList& m_checkPairs, int index,
                                      std::shared_ptr<ExplosionHold> hold);
    void CheckBombColorClean(std::span<const engine::Vector2> poses, M_ItemColor color);
    static PoolType GetEffectPoolType(M_ItemColor m_color, int index);
    static std::vector<engine::Vector2> tryRemoveAround(std::vector<engine::Vector2> m_targets,
                                                        engine::Vector2 m_pos);
    // The colour a five-match set off by a blast clears (the five-match sequence).
    M_ItemColor GetFiveMarchColor();
    // The item has blasted this level.
    bool HasExploded(const engine::GameObject* item) const;
    // The colour shine of a five-match set off by a blast, and the conversion of one of its
    // targets (match/M_GamePlay_Five.cpp).
    void FiveMarchShine(engine::Vector2 pos, M_ItemColor m_color, int index);
    engine::GameObject* resetFiveMarchExplosionItems(int index, engine::Vector2 m_pos,
                                                     bool isHarvest);
    engine::GameObject* resetFiveMarchExplosionItems(int index, engine::Vector2 m_pos);
    // The five-match's blast animation `anim` with the cell and colour of its shine (the
    // animation's event starts the shine).
    void PlayFiveMarchBlast(engine::GameObject& item, engine::Vector2 c0, M_ItemColor fc,
                            const std::string& anim, int code = 1050);
    // Units of five-matches set off by blasts, by the special's cell; the blast step of the
    // shine from that cell gives its unit back.
    struct FiveShineHold {
        engine::Vector2 cell;
        std::shared_ptr<ExplosionHold> hold;
    };
    std::deque<FiveShineHold> m_FiveShineHolds;
    void FiveShineBlastStep(engine::Vector2 pos, M_ItemColor m_color, int index,
                            const MoveEffectManager::CheckList& entries, float last);
    void FiveShineCellBlast(engine::Vector2 c, engine::Ref<engine::GameObject> noted,
                            std::shared_ptr<ExplosionHold> hold);
    void Jam_OnFiveMarchShine(engine::Vector2 pos, M_ItemColor m_color,
                              std::span<const engine::Vector2> cells);
    // The macaroon hit hook that the layer damage calls first for every clear.
    void CheckMacaroonClean(const MoveEffectManager::CheckList& m_CheckPoses,
                            engine::Vector2 centerPos, bool isColorBomb);
    // Macaroon plates and the colour-wheel bomb's whole-board clear
    // (mechanics/M_GamePlay_Macaroon.cpp).
    void CleanMacaroonOnce(const std::shared_ptr<MacaroonItem>& macaroon,
                           engine::Vector2 centerPos);
    const std::vector<std::shared_ptr<MacaroonItem>>& GetMacaroonItemList() const {
        return m_Macaroons;
    }
    const std::vector<std::shared_ptr<ColorBombItem>>& GetColorBombItemList() const {
        return m_ColorBombs;
    }
    void ColorBombStart(engine::Vector2 Pos);
    void ColorBombOver();
    void DoAColorBombClean(engine::Vector2 cell, const engine::Ref<engine::GameObject>& item);
    bool IsPosGenerateByStoneMaker(engine::Vector2 pos);
    // The active push rocket covering the cell (running the action first), or none. The
    // action is a Callback, so the hits' captures of a few refs and a cell need no heap.
    std::shared_ptr<PushRocketInfo> PushRocketAction(int x, int y,
                                                     const engine::Callback& action = {});
    void CheckIceBearClean(int X, int Y);
    const std::vector<std::shared_ptr<IceBearItem>>& GetIceBearItemList() const;
    void GopherCheck(engine::Vector2 pos);

    // Coco fields (mechanics/cocofield/M_GamePlay_CocoField.cpp). A hit on a field cell; the whole
    // level field at a cell (push rockets); a yellow flower reached by a clear (waitTime and
    // toward have no effect, index is its goal slot).
    void CheckCocoFieldClean(int X, int Y);
    void CheckAllCocoFieldClean(int X, int Y);
    void SetCocoFieldItem(engine::GameObject* item, engine::Vector2 pos, float waitTime, int toward,
                          int index);
    engine::Routine WaitForCollectCocoFlower(engine::PooledVector<engine::Vector2> cocoPosList);
    // A grown field around (X, Y); may (x, y) be one of its cells; piece cocoIndex on (x, y).
    void CreateCocoField(CocoFieldItem& _cocoItem, int X, int Y);
    bool CheckToCreateCocoField(int x, int y, int centerX, int centerY);
    void ShowCocoFields(CocoFieldManager& _cocoMgr, int cocoIndex, int x, int y);
    engine::Routine ShowFlowers1(engine::Ref<CocoFieldManager> _cocoMgr, int weightSum);
    int PetalCount(int randomVal);
    // A hit on a grown field: one petal off the flower at the cell; an empty flower sends the
    // field away and gives back what it covered.
    void CheckCocoFieldClean1(int X, int Y);
    bool SetPetalDisappear(CocoFieldItem& record, engine::Vector2 cell);

    // ---- 8. falling, refill, hints and shuffle ----------------------------------------------
    using Segment = engine::PooledVector<engine::Vector3>; // = ItemManager::DropSegment
    using FallPath = std::vector<Segment>;
    // Fall paths (board/M_GamePlay_Fall.cpp): they only compute, they change nothing.
    Segment GetMovePath(int x, int y, bool isSolo) const;
    Segment GetMovePath2(int x, int y, bool isSolo, bool isDoorOut = false) const;
    FallPath GetMovePathList(int x, int y, bool isSolo) const;
    // The same path, written over `path` (its storage is kept for the next one).
    void GetMovePathList(int x, int y, bool isSolo, FallPath& path) const;
    // False when GetMovePathList(x, y, false) finds no path for sure: (x, y) is no door-in
    // cell and none of the three cells under it (straight down, or a slide to either side) is
    // a free square. The refill's passes ask it of every item first: most stay where they are.
    bool MayFall(int x, int y) const;
    bool checkCanSlip(int x, int y) const;
    Segment GetCookieDogDropPath(int x, int y) const;

    // Refill (board/M_GamePlay_Refill.cpp).
    engine::Routine CreateNewItems();
    void CheckeEmpty();
    // The path's segments are taken; its own storage is left to the caller.
    void DropItemDown2(engine::Ref<engine::GameObject> item, FallPath&& path, float waitTime);
    void DropItemDown2(engine::Ref<engine::GameObject> item, std::span<Segment> path,
                       float waitTime);
    void DropItemDown2(ItemManager* item, Segment segment, float waitTime, bool isCollectSpecail,
                       std::function<void()> callback);
    // `fall` is the unit raised for the fall; the routine gives it back in its first step.
    engine::Routine MultyItemDrop2(engine::Ref<engine::GameObject> item, engine::Vector2 cell,
                                   Segment path, float time, float delayTime,
                                   ExplosionHold fall = {});
    // Starts the fall of a freshly made special at (x, y) when the cell under it is free.
    void StartMultyItemDrop(engine::GameObject* item, int x, int y);
    const engine::Template* checkDropItem(int x, int y, int colourIndex);
    bool CheckIsDropItemMarch(int x, int y, M_ItemColor colour) const;
    // The item colour a template makes (none: it makes no item). The harvest refill asks it
    // of its candidates over and over; each template is built once to find out.
    std::optional<M_ItemColor> TemplateItemColour(const engine::Template& t);
    // The refill's fall path of the item at hand: one list kept for all of them spares the
    // heap a list for every item that falls.
    FallPath m_FallPathBuffer;
    // The item colour of each candy template asked about, in the order asked (a level uses a
    // handful; the room is made with the board).
    std::vector<std::pair<const engine::Template*, std::optional<M_ItemColor>>> templateColours_;
    // The speed carried over into a refill and the time of one cell at the current speed.
    void CarryOverDropSpeed();
    float ComputeDropTimeUnit() const;
    int m_refillSteps = 0;    // steps of new items of the last refill
    int m_refillNewItems = 0; // items made by the last refill
    void FallStep();          // every item that can fall gets its path (one frame)
    bool NewItemsStep();      // one new item per free entry; false when none was free
    engine::GameObject* MakeNewItem(int x, ItemMachineInfo* machine);
    // A new, unplaced object for an item machine's item id, or null (mechanics/).
    engine::GameObject* ItemMachineCreateItem(int newItemID);
    bool EnterNewItem(engine::GameObject* go, int cellX, int cellY, engine::Vector3 localPos);
    // A collect exit: the cell is one of m_DropPoses and no wall keeps the item from leaving.
    bool checkSpecailDropCell(engine::Vector2 cell) const;

    // Hints and the no-move check (board/M_GamePlay_Hint.cpp). The move search's answer is
    // kept until the board changes, so a board without a move is not searched every frame.
    int MoveCountCached();
    void StartShuffle();
    std::uint64_t m_moveSearchFingerprint = 0;
    bool m_moveSearchValid = false;
    int m_moveSearchItems = 0;
    int m_moveSearchCount = 0; // move searches actually run (tests)
    // Waits without end (board/M_GamePlay_Waits.cpp): a wait on clears, the five-match count,
    // a routine or a shuffle that gave up, unchanged for kWaitBound seconds of play, is logged
    // with the turn state and the board goes on as its own fallbacks would.
    static constexpr float kWaitBound = 30.0f;
    void WatchWaits(float dt);
    int m_waitKind = 0;
    M_GameState m_waitState = M_GameState::start;
    int m_waitDetail = 0;
    float m_waitSeconds = 0;
    int m_waitRecoveries = 0; // recoveries made (tests and the headless checks)
    // Bumped whenever the refill changes the grids.
    std::uint64_t m_boardVersion = 1;
    void BoardChanged() { ++m_boardVersion; }
    // ---- 9. board set-up, turn machine, touch and swap; the elements' steps ------------------
    // Set-up (board/M_GamePlay_Setup.cpp).
    // Start fills tried before the board is accepted without a move (the shuffle then helps).
    static constexpr int kMaxStartFills = 500;
    // Restarts of one SetItemIndex call before the fill is accepted as it stands.
    static constexpr int kMaxFillRestarts = 200;
    std::vector<engine::Vector2> m_CurrentMultyItems; // pre-placed specials (move test)
    std::vector<engine::Vector2> m_FiveMarchPoses;    // pre-placed five-match candies
    int m_startFillAttempts = 0;                      // fills made by the last set-up
    float m_startMaxDelay = 0;                        // largest entrance delay of initItems
    void initItems();
    void CreateAnItemInStart(M_ItemType kind, M_ItemColor colour, int x, int y, float delayTime,
                             bool needAnim, bool isExtend);
    engine::GameObject* CreateANewItemInStart(const engine::Template* templ, int i, int j,
                                              float time, bool isPreItem, bool needAnim);
    engine::Routine InitFlag();
    void CreateFlag(engine::Vector2 cell);
    bool IsCoveredByGum(int x, int y) const;
    bool IsPreLoadPos(int x, int y) const;

    // Turn machine (board/M_GamePlay_Turn.cpp).
    enum class JellyOrder : int { Normal = 0, Empty = 1, MultipleElimination = 2 };
    bool isHarvestEnded = false; // the level's end was handed over (once per level)
    void checkMatch();
    void GameOverCountdown(float dt);
    void EndOfTurnChain();
    // Ready clowns fly up a cell; true when they do (the chain parks) (mechanics/cookieclown/).
    bool CookieClownFlight();
    void GiftEndCallback();
    void CallHarvestEnd();
    void PlayingStep(LevelRules& lm, float dt);
    void WaitToPlayStep(LevelRules* lm, float dt);
    void OutOfMoves(LevelRules& lm);

    // Touch and swap (board/M_GamePlay_Input.cpp).
    void ClickItem(engine::GameObject* itemClicked, engine::Vector2 itemPosition);
    void ChooseItem(engine::GameObject* item, engine::Vector2 position);
    void GetInput();
    void CleanMoveEffect(float time);
    engine::Routine MoveToExchange2(engine::Ref<engine::GameObject> item, engine::Vector2 target,
                                    float time, bool isAdvanceMove, bool isreverse);
    void MoveToExchange(engine::Ref<engine::GameObject> item, engine::Vector2 target, float time,
                        bool isAdvanceMove, bool isReverse);
    void ResetGameState();
    void ResetSomeStateBeforeCheck();
    bool CheckSpecial(engine::GameObject* item, engine::Vector2 cell, float delayTime);
    bool checkSpecailDrop(engine::Vector2 cell) const;
    // One start fill; false when the restarts ran out (the fill then stands as it is).
    bool SetItemIndex();
    bool checkItemIndex(int x, int y, std::map<int, int>& used);
    bool CheckIsItemMarch(int x, int y);

    // Neighbour operations the turn machine reaches (hints, boosters, gifts, bonus phase).
    void checkNextMove(); // hints (board/M_GamePlay_Hint.cpp)
    void hintNextMove();  // hints
    // Boosters (board/M_GamePlay_Tools.cpp): the armed booster's target, its launch, and the
    // exchange hands' end. ClickUp is true when the tap was taken as the target.
    bool ClickUp(engine::GameObject* m_item);
    // The blessings of the last turn wear off: every item of power 2 or more (bomb boxes aside)
    // goes back to 1 (the first refill after a swap) or loses 1 (bless and magic-grass turns)
    // (collect/MoveEffectManager_Bless.cpp).
    void ChangeBlessPowers(bool backToOne);
    void LaunchTool();
    void stopEchangeHand(bool isQuit);
    // Pre-level gifts and the energy activity's rewards (board/M_GamePlay_PreItems.cpp).
    engine::Routine _PreItemsIn();
    void PreItemsIn() { StartCoroutine(_PreItemsIn()); }
    engine::GameObject* CreatePreFlyItem(const engine::Template* templ);
    void BeginPreFlyItem(engine::GameObject* copy, int i, int j, int index,
                         std::function<void()> end);
    // An activity reward reaches the board; colour is a 0-based colour index.
    void SetActivityPreItem(ActivityRewardType type, engine::Vector2 cell, int colour, int isRow);
    void OfferGiftEnd();
    // Bonus phase (match/M_GamePlay_Harvest.cpp).
    engine::Routine HarvestStepChange(int origCount);
    engine::Routine HarvestStepChange1(int origCount);
    engine::Routine createHarvestFx(engine::Vector2 localPosition,
                                    engine::Ref<engine::GameObject> item,
                                    engine::Vector2 m_posIndex, int index, bool isHarvest, int x,
                                    int y);
    // One cell of the clear after the magic cap; `hold` is given back when the run ends.
    engine::Routine doFiveMarchMultyExplosionList(ExplosionHold hold);
    // End-of-turn element steps (mechanics/, one file per element: gophers/M_GamePlay_Gophers.cpp,
    // M_GamePlay_PassLine.cpp ...). The rockets' push forwards to mechanics/rockets/.
    engine::Routine PushRocketPushing();
    void GopherUpdateApearCount();
    void GopherCandyRefresh(int a, int b, int activeHole);
    void GopherCandyAnimationRefresh();
    engine::Routine IPassLineMove(float time);
    // Only these floors travel with a belt: Normal and Cookie1 on both ends.
    static bool IsPassLineMovableBottom(M_SquareState src, M_SquareState dst);
    void ChangePushRocketPosOnPassline(int curPosX, int curPosY, int nextPosX, int nextPosY);
    bool CheckPasslineMove();
    void CheckCanCreamItemList();
    void CheckStoneMaker();
    engine::Routine CreateStone();
    // Chocolate machines' line tests (mechanics/stonemaker/M_GamePlay_StoneMakers.cpp).
    bool checkSquareMakeStone(const std::shared_ptr<StoneMakerInfo>& m_info, engine::Vector2 pos);
    bool IsSquareCanCreateStone(int x, int y);
    bool IsSquareLock(int x, int y);
    bool CheckStoneMechineCanDisppear(const std::shared_ptr<StoneMakerInfo>& stoneMaker);
    bool HaveStoneOnPos(const std::shared_ptr<StoneMakerInfo>& m_info, engine::Vector2 pos);
    void MarkGenerateStonePos(const std::shared_ptr<StoneMakerInfo>& _maker,
                              engine::Vector2 posEnd);
    bool CompareJellyNumber();
    bool AddJelly(int x, int y, JellyOrder order, bool isUpMore);
    void InitPuddingMechines();
    bool GetAllLampState();
    void ClearLamp();
    void RunCocoFieldActions();
    // Set-up hooks of the level mechanics (same file).
    // Element factory (mechanics/M_GamePlay_Elements.cpp): the element of main-layer code
    // `mapIndex_Up` on cell (j, i), j the column and i the row.
    void TryCreateASquareItem(int mapIndex_Up, int j, int i, bool isStart);
    void CreateChemicalBottle(M_ItemType m_ItemType, int x, int y);
    // Releases the element a derive box opened on (X, Y) names (the level's derive list).
    void DeriveARandomItem(int X, int Y);
    // The element an item id names, on (X, Y), without pop-in (derive boxes, item machines).
    void CreateItemById(int id, int X, int Y);
    void VictoryOut() {}
    static bool checkOutEdge(int x, int y) { return !cells::InBounds(x, y); }
    // Element set-up and actions (mechanics/M_GamePlay_Spread.cpp, jam/M_GamePlay_Jam.cpp,
    // M_GamePlay_Extend.cpp).
    void IceCreamBlast(engine::Transform* iceCream);
    void ChemicalBottleBlast(engine::Transform* bottle);
    void SetItemIcing(int x, int y);
    void Jam_InitFloor(int x, int y, M_SquareState lower);
    void Jam_OnAfterInitFloor();
    void CreateExtendBlock();
    const std::vector<engine::Ref<ExtendBlock>>& GetExtendBlockGameObj() const {
        return extendList;
    }
    void PassLine_OnAfterInitFloor();
    void CreateColorStone(M_ItemType kind, int x, int y);
    void CreateColorBook(M_ItemType kind, int x, int y);
    void CreateIceBear(int x, int y, M_ItemType kind);
    void CreateBone(int x, int y, M_ItemType kind);
    void RefreshBoneItemsSprite();
    void CreateCocoField(int x, int y);
    void CreatePushRocket(M_ItemType kind, int x, int y);
    // Appends the path from (x, y) to the board edge in the rocket's direction (holes skipped).
    void SetPushRocketPath(int x, int y, PushRocketInfo& info);
    void ClearPushRocketPath(PushRocketInfo& info);
    void CreateGopher(M_ItemType kind, int x, int y);
    void CreateGopherToAdd(M_ItemType kind, int x, int y);
    bool IsRefreshGopher(int index);
    void InitGrowPos(); // starts the grow mode: one frame later initGrowPos
    void initGrowPos();
    void ShowFlowers();

private:
    engine::Vector3 CocoCellWorld(int x, int y) const;
    engine::Routine ShowLevelFlowers();
    void RemoveLevelField(std::size_t group);
    void FieldRemoved(int X, int Y, engine::PooledVector<engine::Vector2> cells);
    void GrowCocoField(const engine::Ref<engine::GameObject>& flower,
                       const std::shared_ptr<CocoFieldItem>& record, int index);
    engine::Routine GrownFieldLeaves(std::shared_ptr<CocoFieldItem> record);
    void ColorBombCellStep(engine::Vector2 cell, const engine::Ref<engine::GameObject>& item,
                           engine::Vector2 Pos,
                           const std::shared_ptr<MoveEffectManager::CheckList>& hits);

public:
    // ---- 10. spreading blockers, jam, hens, lamps, magic bottle (mechanics/) ----------------
    // Jelly (mechanics/M_GamePlay_Spread.cpp).
    bool bCanAddJelly(int x, int y, JellyOrder order) const;
    void CreateNewJelly(int directionIndex, int x, int y);
    // The cell a chemical bottle throws its book to, or (-inf, -inf).
    engine::Vector2 GetPosGenerateBook();
    // Jam (forwards to mechanics/jam/JamSpread.h, which holds its state and rules). Cells are
    // whole-cell grid positions.
    bool IsJam(int pos_x, int pos_y) const;
    bool IsJam(engine::Vector2Int pos) const { return IsJam(pos.x, pos.y); }
    JamManager* GetJam(int x, int y) const;
    bool IsChangeJamSquare(engine::Vector2 m_pos, M_SquareState color) const;
    void ChangeJamSquare(const std::vector<engine::Vector2>& area, engine::Vector2 StartPos,
                         M_SquareState Color, int type, bool just_mark);
    void ChangeJamSquareImp(M_SquareState Color,
                            const std::vector<engine::Vector2>& seed_and_result);
    void Jam_OnLaunchTool();
    void Jam_OnColorBombStart(engine::Vector2 posf);
    void Jam_OnRefreshPendingSpaceStateWithJam(int x, int y);
    // Hens, lamps, magic bottle (mechanics/M_GamePlay_Hens.cpp).
    void BearEgg(engine::Vector3 newEggPos);
};
