#pragma once
// The level scene's motion component: blast waves, click bump, shine, entrances, convergence,
// the shuffle and the hint and failed-swap motions (board/MoveEffectManager_*.cpp), beside the
// clears, layer damage and goal flights of the match and collect modules.

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "board/Cells.h"
#include "engine/Curve.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/PooledVector.h"
#include "engine/Resources.h"
#include "engine/Routine.h"
#include "foundation/enums/M_ItemColor.h"
#include "foundation/pools/PoolType.h"
#include "foundation/tuning/M_Functions.h"
#include "match/ExplosionHold.h"

class M_GamePlay;
class TataGum;
class StoneManager;
class LevelRules;
enum class Collections : std::int32_t;

class MoveEffectManager : public engine::Component {
public:
    static engine::Ref<MoveEffectManager> Instance;

    // ---- motion effects (board/MoveEffectManager_Motion.cpp) -------------------------------
    // Drop-in of a new item: starts ItemEntrance.
    void entrance(engine::GameObject* item, engine::Vector2 cell, float time, bool isPreItem);
    engine::Routine ItemEntrance(engine::Ref<engine::GameObject> m_item, engine::Vector2 m_pos,
                                 float time, bool isPreItem);
    // A swap without a match: both candies go part of the way and back (starts its routine).
    void swapFailed(engine::GameObject* item1, engine::GameObject* item2);
    engine::Routine swapFailedRoutine(engine::Ref<engine::GameObject> item1,
                                      engine::Ref<engine::GameObject> item2);
    void CollectLamp(int slot);
    // A special item at a drop-off flies itself to its slot (collect/...ElementFlights.cpp).
    void SpecialCollect(engine::GameObject* m_item, float time);
    engine::Routine m_SpecialCollect(engine::Ref<engine::GameObject> m_item, float time);
    static int SpecialSlot(M_ItemColor colour);
    static float SpecialFlightTime(float worldY, bool splashes);
    engine::AnimationCurve m_CocllectNewCurves = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    engine::AnimationCurve m_CocllectNewCurvesScale = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    void hintItemMove(engine::GameObject* item);
    void HintMoveEnd(engine::GameObject* item);
    void hintMultyItem(engine::GameObject* item);
    void PunchEffect(engine::GameObject* item);
    // Wave of one special-candy blast (index: the blast code).
    void Explosion(const std::vector<M_Functions::MoveTerm>& m_terms, int index);
    // Wave of a five-match combination.
    void FiveMarchExplosion(const std::vector<M_Functions::MoveTerm>& m_terms);
    void ShineItem(engine::GameObject* m_item, float endValue, float duaring,
                   const engine::AnimationCurve& curve, float delayTime);
    void ShineItem(engine::GameObject* m_item, float endValue, float duaring, float delayTime);
    void CompressedMove(engine::GameObject* item, engine::Vector3 endPos, bool isPortrait,
                        float duration);
    // `unit` is the new special's unit of the clear count (none for the other candies).
    engine::Routine Converge(engine::Ref<engine::GameObject> m_item, engine::Vector2 m_pos,
                             bool IsNewItem, bool isFiveItem, ExplosionHold unit);
    // The wave delay of one item (seconds) by blast code, distance and along-distance.
    static float WaveDelay(int index, int d, int along);
    // Failed-swap lift and scale for the world positions of the moved candy and its neighbour.
    static engine::Vector2 SwapFailedLiftScale(engine::Vector3 p1, engine::Vector3 p2);
    // Five-match wave distances: 0 where no term reaches (or a centre).
    static std::array<std::array<int, 9>, 9>
    FiveMarchDistances(const std::vector<M_Functions::MoveTerm>& m_terms);

    engine::Ref<engine::GameObject> m_ClickedItem;
    engine::AnimationCurve Curve_Converge_Normal_Move =
        engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    engine::AnimationCurve Curve_Converge_NewItem_Scale_1 =
        engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    engine::AnimationCurve Curve_Shine_ItemSwap{{0, 0}, {0.5f, 1}, {1, 0}};
    engine::AnimationCurve Curve_CompressedMove_Scale{{0, 0}, {0.5f, 1}, {1, 0}};
    engine::AnimationCurve Curve_DropItemPunch_Move = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    engine::AnimationCurve Curve_DropItemPunch_Scale_X{{0, 0}, {0.5f, 1}, {1, 0}};
    engine::AnimationCurve Curve_DropItemPunch_Scale_Y{{0, 0}, {0.5f, 1}, {1, 0}};
    engine::AnimationCurve Curve_Shine_MultyItemLoop{{0, 0}, {0.5f, 1}, {1, 0}};
    engine::AnimationCurve Curve_MultyItemLoop_Scale{{0, 0}, {0.5f, 1}, {1, 0}};
    engine::AnimationCurve Curve_MultyItemLoop_Rotation{{0, 0}, {0.5f, 1}, {1, 0}};

    // ---- shuffle (board/MoveEffectManager_Shuffle.cpp) -------------------------------------
    // One candy taking part: its item and its cell before the shuffle.
    struct ResetEntry {
        engine::Ref<engine::GameObject> item;
        int x = 0;
        int y = 0;
    };
    int ResetIndex = 0;
    float moveUpTime = 0.4f, holdTime = 0.3f, moveDownTime = 0.7f;
    int unRestItems = 0;
    std::vector<engine::Vector2> m_unUsedPos, m_usedPos;
    std::vector<ResetEntry> m_unResetItemPairs, m_resetItemPairs;
    int shuffleCount = 0;             // shuffles that dealt the candies (success or built deal)
    bool m_lastShuffleGaveUp = false; // the last shuffle left the board as it was
    engine::Routine ResetAllItemsPosition();
    engine::Routine moveForResetItem(engine::Ref<engine::GameObject> m_item, int x, int y,
                                     float temp, float moveUpTime, float holdTime,
                                     float moveDownTime, engine::Vector2 finalPosition,
                                     int m_index);
    void ResetPoses(const std::vector<ResetEntry>& m_pairs);
    // The built deal's three cells among the board set (false: none found).
    static bool FindBuiltDealCells(const std::vector<engine::Vector2>& boardSet,
                                   std::vector<engine::Vector2>& result);

    // A pudding in the cell flies to its goal (or is cleared without one); a rope lock over
    // it takes the hit instead.
    void CollectPudding(engine::Vector2 pos);

    // What was cleared where, for the layer damage: [cell, item kind, colour].
    struct CheckEntry {
        engine::Vector2 cell;
        int type = 0;   // M_ItemType value (or a main-layer state for itemless cells)
        int colour = 0; // M_ItemColor value
    };
    // Made on every clear: the storage comes from the engine's block pools.
    using CheckList = engine::PooledVector<CheckEntry>;

    float UnitScale = 160;
    engine::AnimationCurve Curve_Shine_ItemDead, Curve_ItemDead_Scale;
    // Working values of the relive step.
    engine::Ref<engine::GameObject> m_stone;
    engine::Vector3 m_pos{};
    CheckList m_posArry;
    CheckEntry m_pair{};
    bool m_PlayDefaultAudio = true;
    int m_defaultAudioMutes = 0; // effects that muted the combo sound and still run
    std::vector<engine::Ref<engine::GameObject>> m_ReLiveStones;
    // Cells whose lock took a hit this turn: their floor is shielded and their next check
    // entry hits nothing (it takes the cell off the list instead). From the block pools.
    engine::PooledVector<engine::Vector2> m_CleanedLocks;

    // Removes one cleared item (the caller empties its grid cell).
    void removeItem(engine::GameObject* m_item, engine::Vector2 m_pos);
    void removeItem(engine::GameObject* m_item, engine::Vector2 m_pos, int towards);
    void removeItem(engine::GameObject* m_item, engine::Vector2 m_pos, int towards,
                    bool isFiveMarch);
    void removeItem(engine::GameObject* m_item, engine::Vector2 m_pos, int towards,
                    bool isFiveMarch, bool isMultyExplosion, bool isCheckSquare);
    static bool checkOutEdge(engine::Vector2 position);
    void SetPlayDefaultAudio(bool isPlay);
    // An effect that silences the combo sound while it runs: the sound comes back when the
    // last such effect ends (EndDefaultAudioMute), so one effect cannot mute the level.
    void BeginDefaultAudioMute();
    void EndDefaultAudioMute();
    engine::Routine destroyItem(engine::Ref<engine::GameObject> m_item, float destroyTime,
                                float visableRatio);
    void initDeadEffect();
    engine::Routine initDeadEffectSteps();
    static std::string GetChemicalBombEffect(int type) { return "L_baozha_lv"; }
    // The death of a removed item: flash, shrink, pooled effect.
    void PlayItemDeath(engine::GameObject& m_item);
    // The relive queue's frame step.
    void ReliveStep();
    void Update() override { ReliveStep(); }

    // Convergence of a matched candy into the new special's cell (MoveEffectManager_Motion.cpp):
    // damages the floor of m_checkPos and starts Converge. A new special's convergence runs
    // under `unit`, the hold of the clear count its caller took for it, and gives it back: when
    // it falls at once, or 0.38 s in as it rises, or when it is gone; without an item, at once.
    // The other candies of the group carry none.
    void convergeTo(engine::GameObject* item, engine::Vector2 m_pos, engine::Vector2 m_checkPos,
                    bool IsNewItem, bool isFiveItem, ExplosionHold unit = {});
    // ---- goal flights that the clearing calls ----------------------------------------------
    // The square special's flight (match/MoveEffectManager_Square.cpp). `hold` is the unit
    // its starter raised; the flight gives it back as soon as it is in the air.
    void StartASquareMarch(engine::GameObject* item, engine::Vector2 cell);
    engine::Routine squareMarchEffect(engine::Ref<engine::GameObject> m_item,
                                      engine::Vector2 m_targetPos, int n, ExplosionHold hold);
    engine::Routine LandingEffect(engine::Ref<engine::GameObject> m_item, bool hurtSound);
    void SquareMarchEndStep();
    void CollectItem(engine::GameObject* item, engine::Vector2 cell, float wait, int slot,
                     bool isNew);
    void CreateAndCollectItem(const engine::Template* templ, engine::Vector2 cell, int count,
                              float delay, int power, bool isIce);
    void CollectPushRocketItem(engine::GameObject* item, int rocketIndex, bool isNew);
    void CollectExtendItem(engine::GameObject* item, int area, bool isNew);
    void DragonCollect(engine::GameObject* item, float delay);
    // Goal pieces of cleared elements (collect/MoveEffectManager_PieceFlights.cpp): a pooled
    // piece flies to the first slot whose goal code matches and counts 1 on landing.
    void DonutCollect(engine::Vector2 cell, M_ItemColor color);
    void BottleItemCollect(engine::Vector3 worldPos);
    void CookieCollect(engine::Vector2 cell);
    void CocoFlowerCollect(engine::Vector2 cell);
    bool MacaroonCollect(engine::Vector3 worldPos, int colorID);
    void ColorBombCollect(engine::Vector3 worldPos);
    void GopherCollect(engine::Vector3 worldPos);
    engine::Routine CocoFlowerFlyTween(engine::Vector2 cell, int index,
                                       engine::Ref<engine::Transform> flyCocoflower,
                                       engine::Ref<engine::Transform> flyCocofx);
    // The doughnut's gem: two Bezier legs, one flying-list token per flight.
    void CollectDoughnutItem(engine::GameObject* item, engine::Vector2 cell, int index);
    engine::Routine DoughnutFlight(engine::Ref<engine::GameObject> item, engine::Vector2 cell,
                                   int index);
    // The two legs of a star or gem flight: leg 1 gives p1, p2 and its end; leg 2 p1 and p2.
    static std::array<engine::Vector3, 3> BezierLeg1(engine::Vector3 s, engine::Vector3 target,
                                                     float sign, float u, float r1, float r2);
    static std::array<engine::Vector3, 2> BezierLeg2(engine::Vector3 s2, engine::Vector3 target,
                                                     float sign, float v, float r3);
    struct PieceFlightSpec {
        engine::Ref<engine::Transform> piece, trail;
        int slot = 1;
        engine::Vector3 target{};
        bool targetKnown = false; // else the slot's goal point when the flight starts
        float row = 0;            // start row for the ease
        float drop = 160;         // how far below the start the path's middle point lies
        float scaleTo = 1.3f, scaleTime = 1.2f; // grow, over scaleTime x the flight time
        bool orderLater = false;                // drawing order set 0.1 s into the flight
        bool gameoverWait = false; // unlisted 0.02 s after landing, with the level-end wait
        float trailAfter = 0;      // the trail goes this long after the landing
    };
    engine::Routine PieceFlight(PieceFlightSpec spec);
    static int PieceSlot(Collections code); // first slot with the code, 0 for none
    static float PieceFlightTime(float localY, float scale);
    static int PieceEaseIndex(float row);
    engine::Vector3 PieceCellWorld(engine::Vector2 cell) const;
    float WorldRow(engine::Vector3 pos) const;
    engine::AnimationCurve Curve_CocoFlower_Move = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    // Positive create: candies of a colour given onto the target cells from a source point
    // (nothing in the game asks for it yet).
    void tryPC(const std::vector<engine::Vector2>& targets, M_ItemColor colour,
               engine::Vector3 source);
    void ScalePCItem(engine::GameObject* item, float time);
    static float PCFlightTime(engine::Vector3 start, engine::Vector3 target);
    // Element flights (collect/MoveEffectManager_ElementFlights.cpp).
    void PearlCollect(engine::Vector3 worldPos, bool isGemBox);
    void HenLandDestroy(StoneManager* hen);
    void HenFlyEffect(StoneManager* hen, engine::Vector2 target);
    void HensBearEgg(StoneManager* hen);
    engine::Routine LampActive(engine::PooledVector<engine::Ref<engine::GameObject>> items,
                               int index);
    engine::Routine CollectLampItem(engine::Ref<engine::GameObject> m_item, int index);
    engine::Routine PuddingTween(engine::Ref<engine::GameObject> m_item, engine::Vector2 m_pos,
                                 float waitTime, int index, bool isNewCreate);
    engine::Routine m_DragonCollect(engine::Ref<engine::GameObject> m_item, float time);
    // The slot a dragon or bird egg flies to (0: the level has no such goal).
    static int DragonSlot(const LevelRules& lm);
    // The dragon's bow from p0 to p3: the two middle points and p3.
    static std::array<engine::Vector3, 3> DragonPath(engine::Vector3 p0, engine::Vector3 p3,
                                                     float slot1Y);
    engine::AnimationCurve Curve_HenFly_Scale{{0, 0}, {0.5f, 1}, {1, 0}};
    engine::AnimationCurve Curve_Pudding_Move = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    engine::AnimationCurve Curve_Pudding_Scale{{0, 0}, {0.5f, 1}, {1, 0}};
    engine::Ref<engine::Transform> m_lampFlash;

    // ---- layer damage (match/MoveEffectManager_Damage.cpp) ---------------------------------
    // Handled list shared by the calls of one colour-wheel bomb or five-match multi-blast.
    std::shared_ptr<cells::HandledCells> m_wholeCheckedPos =
        std::make_shared<cells::HandledCells>();
    CheckList m_curPreCheckPoses;
    std::vector<engine::Ref<TataGum>> m_TataGumActivedList;
    engine::Vector3 lampLastClickPos{};

    void checkCleanBlock(const CheckList& m_CheckPoses, engine::Vector2 centerPos, bool isColorBomb,
                         bool isFiveMarch);
    // Requests one cell hit; it runs at the earliest in the next frame, in request order.
    void tryCleanBlock(engine::Vector2 m_pos, M_ItemColor _color,
                       std::shared_ptr<cells::HandledCells> m_checkedPos, engine::Vector2 centerPos,
                       bool isColorBomb, bool isSelf);
    void TryCleanOneBlock(engine::Vector2 m_pos, M_ItemColor _color,
                          std::shared_ptr<cells::HandledCells> m_checkedPos,
                          engine::Vector2 centerPos, bool isColorBomb);
    bool tryCleanLock(engine::Vector2 m_pos);
    void checkSquare(engine::Vector2 m_pos, bool isScorched = false);
    static float GetDelayTime(engine::Vector2 pos, engine::Vector2 centerPos);
    // Number of cell hits requested and not yet run.
    int pendingCellHits() const { return static_cast<int>(m_pendingHits.size()); }

    // ---- growth, magic grass, flower strings (match/MoveEffectManager_Grow.cpp) -------------
    std::array<std::array<int, 9>, 9> visitFlower{};
    static constexpr std::array<int, 4> dx{0, 0, -1, 1};
    static constexpr std::array<int, 4> dy{1, -1, 0, 0};
    std::deque<engine::Vector2Int> traversalQueue;
    std::vector<engine::Vector2> flowerString;
    const engine::Template* m_Corner = nullptr;

    void Grow(engine::Vector2 m_pos);
    void MagicGrassAddPower(engine::GameObject* m_item);
    void checkGrow(const CheckList& m_CheckPoses);
    void ClearVisitFlower();
    void TraversalFlowerString(int x, int y);
    bool JudgeCookieMaker(int X, int Y) const;
    // The flower and cookie-maker rows of the cell hit.
    void FlowerHit(int X, int Y);
    void CookieMakerHit(engine::GameObject* item, int X, int Y);

    // ---- goal flights (collect/MoveEffectManager_Collect.cpp) -------------------------------
    // Easing of the goal flight by start row (index 8 - row), of its growth, of its flash.
    std::array<engine::AnimationCurve, 9> m_CocllectCurves{};
    engine::AnimationCurve Curve_CollectScale, Curve_Shine_CollectItem;
    // The goal flight itself; CollectItem starts it on this manager.
    engine::Routine CollectItemRoutine(engine::Ref<engine::GameObject> item, engine::Vector2 cell,
                                       float waitTime, int slot, bool isNew);
    void CollectBlessItem(int Power);
    // The college skill's actions (collect/MoveEffectManager_Bless.cpp): a candy blessed with a
    // power of 2 to 4 more, and a candy replaced by a new one of a colour.
    void Bless(engine::Vector2 m_pos);
    void ChangeItem(engine::Vector2 m_pos, M_ItemColor m_color);
    static float CollectFlightTime(float row);
    static int CollectCurveIndex(float row);
    static float ExtendFlightTime(float row);
    static float PushRocketFlightTime(float row);
    static engine::Vector3 CollectionPos(int slot); // goal point of slot 1..3
    engine::Routine ExtendFlight(engine::Ref<engine::GameObject> item, int area, float t);
    engine::Routine PushRocketFlight(engine::Ref<engine::GameObject> item, int rocketIndex,
                                     float t);

    // The board these effects work on: handed over by whoever makes the manager, else the
    // level's board when the scene starts. A flight that outlives its board finds it gone.
    engine::Ref<M_GamePlay> m_gamePlay;

    void Awake() override { Instance = engine::Ref<MoveEffectManager>(this); }
    void Start() override;
    void OnDestroy() override {
        if (Instance.get() == this) Instance = {};
    }

private:
    struct CellHit {
        engine::Vector2 pos;
        M_ItemColor color;
        std::shared_ptr<cells::HandledCells> checked;
        engine::Vector2 centre;
        bool isSelf;
        int frame; // frame of the request: the hit runs in a later frame
    };
    // Filled and emptied on every clear: the queue's blocks come from the engine's pools.
    engine::PooledDeque<CellHit> m_pendingHits;
    // An empty handled list that nothing else holds (kept over levels).
    static std::shared_ptr<cells::HandledCells> FreshCheckedList();
    static void MakeCheckedListRoom();
    bool m_hitRoutineRunning = false;
    engine::Routine RunCellHits();
    void CellHitNow(const CellHit& hit);
    void HitMainLayer(const CellHit& hit, int X, int Y);
    bool DoughnutHit(const CellHit& hit, int X, int Y);
    void SpawnEffect(PoolType type, engine::Vector3 pos, engine::Vector3 rot, const char* anim,
                     float speed);
};
