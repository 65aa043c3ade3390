#pragma once
// The common view of most board elements that are not plain candies (chocolate blocks, books,
// stones, santa gift boxes, derive boxes, pearl shells, hens, ice creams, doughnuts, jelly,
// cookie makers, gem boxes, puddings, chemical bottles, lamps, flowers, yellow flowers): the
// element's small state, its skeletal animations, its reaction to a hit and the game actions
// of its animation events.

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Curve.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Render.h"
#include "engine/Tween.h"
#include "foundation/enums/M_ItemColor.h"
#include "foundation/enums/M_SquareState.h"

class ItemManager;
class LevelRules;

namespace engine {
class SkeletonAnimation;
class TrackEntry;
struct SkeletonEvent;
} // namespace engine

class M_GamePlay;

class StoneManager : public engine::Component {
public:
    // The board the element lies on, given by whoever makes it (a copy keeps it).
    engine::Ref<M_GamePlay> m_gamePlay;
    engine::Ref<engine::SkeletonAnimation> m_animation;
    engine::Ref<ItemManager> m_itemManager;
    std::span<const engine::SpriteRef> m_sprites; // block levels, index 0 = one hit left
    int SpriteIndex = 2;
    engine::Ref<engine::GameObject> m_item, m_image;
    engine::Ref<engine::SpriteRenderer> m_ImageSprite;
    int BookPower = 0;
    bool isBook = false, isBookColor = false;
    bool isDerived = false;
    bool isBlockChange = false;
    bool isAddData = false;
    bool isShellOpen = false, isShellOpenStep = true, isPearlCollected = false;
    bool gemBoxIsClose = true, isGemBoxCollected = false;
    bool isLampOn = false;
    M_ItemColor doughnutColor = M_ItemColor::Color_Doughnut;
    int posListCount = 0;
    engine::AnimationCurve m_DougnutCurve;
    engine::Vector2 EggBearPos{0, 0};
    int m_DeriveX = 0, m_DeriveY = 0;
    engine::Ref<engine::Transform> deriveEffect;
    engine::Ref<engine::GameObject> JellyDestroyObject;
    int SantaGiftCollect = 1;
    bool isOpenGift = false;
    engine::Ref<LevelRules> m_levelManager;
    int state = 0; // the element code SetStone was given

    // Set-up and state.
    void SetStone(int newState, bool isStart = false);
    void SetDerivePostion(int x, int y) {
        m_DeriveX = x;
        m_DeriveY = y;
    }
    void SetDoughnutColor(M_ItemColor m_ItemColor);
    // `effectPosList`: the cells (board grid) the colour particles leave from.
    void SetDoughnutAnim(std::span<const engine::Vector2> effectPosList);
    void ChangeGemBoxState();
    bool GetGemBoxState() const { return !gemBoxIsClose; }
    void ChangeLampState();
    void ClosePearlShell();
    void SantaGiftPCing();
    void BearEggs(float waitTime);
    void Land();
    void IceCreamBlast();
    void ChemicalBottleBlast();
    void SetJellyAnim(int directionIndex, engine::GameObject* destroyObject);
    void SetFlowerStateAnim(M_SquareState flowerState, bool changeAnim);
    void SetFlowerPengAnim();
    void SetFlowerXSAnim();
    void SetFlowerCollectionAnim();
    void YellowFlowerBlast();
    engine::SkeletonAnimation* YellowFlowerShrink();
    int GetBlockPower() const { return SpriteIndex; }
    bool GetPearlIsOpen() const { return isShellOpen; }
    bool GetPearlShellState() const { return isShellOpen; }
    bool GetLampState() const { return isLampOn; }

    // The reaction to one hit or to the element's removal (n is not used).
    void ClearBlock(int n = 0);

    // Animation handlers (registered by SetStone).
    void state_End(engine::TrackEntry& entry);
    void state_Event(engine::TrackEntry& entry, const engine::SkeletonEvent& e);
    void State_Complete(engine::TrackEntry& entry);
    void JellyState_Complete(engine::TrackEntry& entry);

    // The name of the animation now on track 0 ("" when none).
    std::string CurrentAnimation() const;
    // What an animation event or end of that name does (also run directly when the element's
    // skeleton lacks the animation, so that nothing waits on a missing one).
    void OnAnimationEvent(std::string_view eventName);
    void OnAnimationEnd(std::string_view animationName);
    void OnStateComplete(std::string_view animationName);

    void Start() override;
    void Update() override;
    void OnMouseUp() override;
    void OnDestroy() override;

private:
    // Sets isBlockChange until the next Update (which wakes for it): the only way it is set.
    void LatchBlockChange();
    bool Play(std::string_view name, bool loop);
    bool Queue(std::string_view name, bool loop);
    void Listen(engine::SkeletonAnimation* sk, bool withStateComplete);
    void Unlisten();
    void AddToFlyItems();
    void RemoveFromFlyItems();
    void DeriveIdle();
    int ItemTypeCode() const;
    // What this element registered on a skeleton, and its idle timer. A copy of the element
    // (the one a portal leaves sinking at its entrance) starts with none of them: the
    // original's listeners and timer stay the original's, and the copy going leaves them be.
    struct Hooks {
        engine::Ref<engine::SkeletonAnimation> listened;
        int endId = 0, eventId = 0, completeId = 0;
        bool listenComplete = false;
        engine::Tween idleTimer;
        Hooks() = default;
        Hooks(const Hooks&) {}
        Hooks& operator=(const Hooks&) = delete;
    };
    Hooks hooks_;
};
