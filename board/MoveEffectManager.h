#pragma once
// Stand-in of the board motion effects: only the names that the board items and the level
// controller call. The real component replaces this file.

#include <array>
#include <string>
#include <vector>

#include "engine/Curve.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Resources.h"
#include "engine/Routine.h"
#include "foundation/M_Functions.h"

class MoveEffectManager : public engine::Component {
public:
    static engine::Ref<MoveEffectManager> Instance;

    void SpecialCollect(engine::GameObject* item, float delay) {}
    void hintItemMove(engine::GameObject* item) {}
    void HintMoveEnd(engine::GameObject* item) {}
    void hintMultyItem(engine::GameObject* item) {}
    void PunchEffect(engine::GameObject* item) {}
    void Explosion(const std::vector<M_Functions::MoveTerm>& terms, int index) {}
    // Until the layer damage and the goal flights land: a lock hit takes one lock level off
    // the square (true when a lock took it); a collected pudding leaves the board.
    bool tryCleanLock(engine::Vector2 pos);
    void CollectPudding(engine::Vector2 pos);

    // ---- item removal (match/MoveEffectManager_Remove.cpp) ----------------------------------
    // What was cleared where, for the layer damage: [cell, item kind, colour].
    struct CheckEntry {
        engine::Vector2 cell;
        int type = 0;   // M_ItemType value
        int colour = 0; // M_ItemColor value
    };
    using CheckList = std::vector<CheckEntry>;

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
    std::vector<engine::Vector2> m_CleanedLocks; // cells whose lock took a hit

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

    // ---- operations of the motion, the layer damage and the goal flights that the clearing
    // calls (stand-ins in match/Clear_StandIns.cpp until their own work lands) ---------------
    void convergeTo(engine::GameObject* item, engine::Vector2 m_pos, engine::Vector2 m_checkPos,
                    bool IsNewItem, bool isFiveItem);
    void checkSquare(engine::Vector2 pos, bool flag = false);
    void checkCleanBlock(const CheckList& entries, engine::Vector2 centre, bool isColorBomb,
                         bool isFiveMarch);
    void StartASquareMarch(engine::GameObject* item, engine::Vector2 cell);
    void CollectItem(engine::GameObject* item, engine::Vector2 cell, float wait, int slot,
                     bool isNew);
    void CreateAndCollectItem(const engine::Template* templ, engine::Vector2 cell, int count,
                              float delay, int power, bool isIce);
    void CollectPushRocketItem(engine::GameObject* item, int rocketIndex, bool isNew);
    void CollectExtendItem(engine::GameObject* item, int area, bool isNew);
    void DragonCollect(engine::GameObject* item, float delay);
    void ShineItem(engine::GameObject* item, float power, float time,
                   const engine::AnimationCurve& curve, float delay) {}
    // Cells whose floor took a hit from checkSquare (until the layer damage lands).
    std::vector<engine::Vector2> m_floorHits;

    // ---- goal flights (collect/MoveEffectManager_Collect.cpp) -------------------------------
    // Easing of the goal flight by start row (index 8 - row), of its growth, of its flash.
    std::array<engine::AnimationCurve, 9> m_CocllectCurves{};
    engine::AnimationCurve Curve_CollectScale, Curve_Shine_CollectItem;
    // The goal flight itself; CollectItem starts it on this manager.
    engine::Routine CollectItemRoutine(engine::Ref<engine::GameObject> item, engine::Vector2 cell,
                                       float waitTime, int slot, bool isNew);
    void CollectBlessItem(int Power);
    static float CollectFlightTime(float row);
    static int CollectCurveIndex(float row);
    static float ExtendFlightTime(float row);
    static float PushRocketFlightTime(float row);
    static engine::Vector3 CollectionPos(int slot); // goal point of slot 1..3
    engine::Routine ExtendFlight(engine::Ref<engine::GameObject> item, int area, float t);
    engine::Routine PushRocketFlight(engine::Ref<engine::GameObject> item, int rocketIndex,
                                     float t);

    void Awake() override { Instance = engine::Ref<MoveEffectManager>(this); }
    void OnDestroy() override {
        if (Instance.get() == this) Instance = {};
    }
};
