#pragma once
// The component of every item object on the board: identity (kind, colour, power, cell),
// fall-path walking, clip animations, hints, the power badge, and the behaviours of the
// element items (bomb box, magic bottle, dragon, bird egg, cookie clown, symbols, icing,
// scorching, doughnut). Element behaviours live in board/ItemManager_Elements.cpp.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/PooledVector.h"
#include "engine/Render.h"
#include "engine/Routine.h"
#include "foundation/enums/M_ItemAnimState.h"
#include "foundation/enums/M_ItemColor.h"
#include "foundation/enums/M_ItemType.h"

class DragonManager;

namespace engine {
class Animation;
class SkeletonAnimation;
class TrackEntry;
struct SkeletonEvent;
} // namespace engine

// Look of a special item.
enum class M_SpecialAnim : int {
    Flag_deleted = 0,
    PCItem_G = 1,
    PCItem_Y = 2,
    PCItem_B = 3,
    PCItem_R = 4,
    PCItem_V = 5,
    PCItem_O = 6,
    PCItem_Bless = 7,
    Pumpking = 10,
    Box = 11,
};

class ItemManager : public engine::Component, public engine::MarkSource {
public:
    // The window's tile for this piece while nothing else draws it (board/BoardMarks.cpp).
    engine::Mark CurrentMark() const override;
    // The kind. A live item changes kind through SetItemType, which also gives a special kind
    // its frame work (hints); writing the field is for items not yet started.
    M_ItemType ItemType = M_ItemType::Normal;
    M_ItemAnimState AnimState = M_ItemAnimState::stay;
    M_ItemColor m_Color = M_ItemColor::Color_Null;
    engine::Ref<engine::SpriteRenderer> m_spriteRenderer;
    // The kind's pictures and the bonus symbols: every item of a kind shows the same ones,
    // held once by the item templates.
    std::span<const engine::SpriteRef> m_sprites;
    int m_Power = 1;
    engine::Ref<engine::GameObject> m_hint;
    engine::Transform* m_transform = nullptr;     // own transform, set at start
    engine::Ref<engine::Animation> animation;     // clip player of the child "Item"
    engine::Transform* m_itemTransform = nullptr; // the child "Item" (a child of ours)
    engine::SpriteRef m_ScorechedSprite;
    // The row [0] and column [1] pictures a candy takes when it turns into a line special in
    // place; held once per colour by the item templates.
    std::span<const engine::SpriteRef> m_newSprChange;
    engine::Ref<engine::GameObject> m_kEffectObj;
    bool isIcing = false;
    bool m_batSprChange = false;
    engine::SpriteRef m_sprite_Icing;
    bool isFirstHint = true;
    bool isClickStart = false;
    bool isItemClicked = false;
    bool isCollectSpecail = false;
    bool isDrop = false;
    bool isHintStart = false, isHintStop = false, isHinting = false;
    bool isCollecting = false;
    int CookieClownFlyStep = 2;
    int CookieClownCurrentStep = 3;
    int magicPower = 0;
    int index = 0;
    int DropState = 0;
    float speed = 0;
    float localPosY = 0;
    float x0 = 10000, x1 = 10000;
    engine::Ref<engine::TextMesh> m_BombPower;
    int origPower = 5;
    engine::Ref<engine::SkeletonAnimation> m_ItemAnimation;
    engine::Color ColorBomb_Danger{250.f / 255.f, 65.f / 255.f, 1.f / 255.f, 1.f};
    engine::Color ColorBomb_Safe{92.f / 255.f, 54.f / 255.f, 4.f / 255.f, 1.f};
    engine::Ref<engine::GameObject> m_DragonNest, m_DragonEgg, m_DragonBaby;
    engine::Ref<DragonManager> m_DragonManager;
    std::function<void()> _DropCallBack; // kept, never called
    engine::Ref<engine::GameObject> m_SymbolGo;
    bool m_IsSymbol = false;
    bool m_IsCreamBoxState = false;
    std::span<const engine::SpriteRef> m_SymbolSprite; // [0] watering, [1] fertilizer
    int X = 0, Y = 0;
    // A fall's segments, in local board units. Items fall on every refill: the lists come from
    // the engine's block pools rather than the heap.
    using DropSegment = engine::PooledVector<engine::Vector3>;
    engine::PooledVector<DropSegment> Path_DropList;
    bool needLuoDi = false;
    float MoveHintTime = 2;
    float HintTime = 5;
    bool bWave = false;
    bool isFiveDance = false;
    bool isNewCreate = false;
    bool isBeenClean = false;
    bool isHatched = false;

    void SetItemType(M_ItemType type);

    // Properties.
    bool _isDrop() const { return isDrop; }
    void _isDrop(bool value); // also drives the fall animations of skeletal items
    bool _isCollecting() const { return isCollecting; }
    void _isCollecting(bool v) { isCollecting = v; }

    // Fall and landing.
    void droping(DropSegment Path, bool isSpecail, std::function<void()> DropCallBack);
    void DropingStart();
    void DropingStart(int n);
    void DropingOrSlip(int n);
    void DropItem(int Height);
    void NewItemDrop();
    void DropingEnd();
    void DropKill();
    engine::Routine PassDoorInEffect(engine::Ref<engine::GameObject> clone, float time);
    void resetRotation();
    void resetScale();
    bool CanItemMove() const;

    // Touch, bump and waves.
    void ClickedStart();
    void ClickedEnd();
    void Punch(int n = 0);
    void PunchDropNew();
    void HenDestroy();
    void explosionWave(int n);
    void explosionWave(int n, engine::Vector2 dir, int distance, int index);
    void StartFiveMarchDance();
    void StopFiveMarchDance();
    void StartFiveMarchPunch(bool isLocked);

    // Hints.
    void hint();
    void stopAnimaiton();
    engine::Routine startAnimation(std::string m_animName);

    // Picture, layer and power.
    void setSprite();
    void setSquareMarch();
    void SetItemLayer(int new_sortingOrder);
    void ResetItemLayer() { SetItemLayer(100); }
    void tryChangePower(int n);
    void TryCleanPower();
    void tryGrow() { tryChangePower(1); }
    void waitFlying(bool isLastState);
    void ResetNormalItem();

    // Element behaviours.
    void SetBombBox(int n, bool isNew);
    void ChangeBombPower();
    void state_Event(const engine::TrackEntry* entry, const engine::SkeletonEvent& e);
    void state_End(const engine::TrackEntry* entry);
    void BombClearance();
    void CleanBombFrog();
    void resetPower();
    void reSetBombPower();
    void setSpecialAnim(M_SpecialAnim m_anim);
    void SetMagicBottle();
    void AddMagic();
    bool isMagicFull() const { return magicPower > 1; }
    void RefreshDragon();
    void DragonLevelUp();
    void BirdEggHatch();
    bool IsCookieClownReadyFly();
    void CookieClownFly();
    void State_Complete(const engine::TrackEntry* entry);
    void SetSymbol();
    void SetSymbolLayer();
    void ClearSymbol();
    void SetIcing(bool bForceIcing);
    void BeScoreched();
    void SetCommonEffectObjState(bool bShow);

    // Component lifecycle.
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // A clip of the child "Item", cross-faded in 0.1 s; normalizedSpeed 0 plays at speed 1.
    void PlayClip(std::string_view name, bool loop, float normalizedSpeed = 0.f);

private:
    void BindParts();
    void SetBombText(int n);
    void UpdateBombPowerText();
    void PlayBombExplosion();
    void RegisterSkeletonHandlers(bool endAndComplete);
    void PlaySkeletalIdle(bool queued);
    engine::Routine CountBombStep();
    void WalkPath(float dt);
    void UpdateHints();
    // Whether Update has anything to do this frame. Most items on a board are plain candies
    // at rest: they rest (the frame loop skips them) until something that gives them work
    // wakes them (Wake).
    bool HasFrameWork() const;
    void Wake() { SetResting(false); }
    bool startedOnce_ = false;
    // Skeleton listeners of this item (so that registering again replaces them), and the
    // last entry state_End handled on completion (its later End is not handled again).
    engine::Ref<engine::SkeletonAnimation> listened_;
    int completeId_ = 0, endId_ = 0, eventId_ = 0;
    const engine::TrackEntry* completedEntry_ = nullptr;
    // The hints' stopwatches, read every frame of a special item: locked while less than the
    // lock time has passed since the clock last opened (the rule of Common_Expand::isTimeLock,
    // kept on the item instead of in that shared table of text keys). Each started item has
    // its own, fresh ones.
    struct HintClock {
        bool opened = false; // a reset only restarts a clock that has opened
        double last = -3600.0;
        bool Locked(float lockTime);
        void Reset();
    };
    HintClock hintClock_, hintMoveClock_;
};
