#pragma once
// One board square: three stacked layer states (main, floor, lock) and the four movement
// flags that every piece of board code reads. The layer setters always write the four flags
// together.

#include <functional>
#include <memory>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Render.h"
#include "engine/Resources.h"
#include "foundation/enums/M_ItemColor.h"
#include "foundation/enums/M_SquareState.h"

class JamManager;
class TataGum;
struct BoneItem;

class SquareManager : public engine::Component, public engine::MarkSource {
public:
    // The window's tile for this square while nothing else draws it (board/BoardMarks.cpp).
    engine::Mark CurrentMark() const override;
    bool isPassLine = false;
    engine::Ref<JamManager> m_jam;
    M_SquareState markForJam = M_SquareState::Empty;
    M_SquareState SquareState_Top = M_SquareState::Normal;
    M_SquareState SquareState = M_SquareState::Normal;
    M_SquareState SquareState_Down = M_SquareState::Normal;
    std::vector<const engine::Template*> m_Blocks; // not read by the square
    // Floor pictures: 0..3 Frozen1..4, 5 MagicGrass, 6 Cookie1, 7 Cookie2, 8 bone cookie.
    std::vector<engine::SpriteRef> m_lowerSprites;
    engine::Transform* m_transform = nullptr;
    engine::Ref<engine::GameObject> m_sprite_root;
    engine::Ref<engine::SpriteRenderer> m_lowerSpriteRender;
    engine::Ref<engine::SpriteRenderer> m_lowerSpriteRender2;
    bool isDoorIn = false, isDoorOut = false;
    bool isEmpty = false;
    bool isLock = false;
    bool isBlocked = false;
    bool CanMove = true;
    bool CanPass = false;
    bool isFrozen = false;
    bool isBossHurtPosition = false, isBossPosition = false;
    bool isModGrow = false;
    int ID_DoorOut = -1, ID_DoorIn = -1;
    std::vector<engine::Color> FloorColors;
    engine::Ref<engine::SpriteRenderer> m_floorSprite;
    std::shared_ptr<BoneItem> m_BoneItem;
    int PosX = 0, PosY = 0;
    engine::Ref<engine::GameObject> m_ChemicalLockObj;
    std::vector<engine::Ref<TataGum>> m_tataGums;

    void setState(M_SquareState newState, M_SquareState newState_Bottom,
                  M_SquareState newState_Top);
    void setState_Upper(M_SquareState newState);
    void setState_Bottom(M_SquareState newState);
    void setState_Top(M_SquareState newState);
    void cleanBlock();
    void cleanLock();
    bool IsInLock() const;
    bool CleanChemicalLock();
    void setModGrow();
    void FloorShine(M_ItemColor index);
    void MultyCreateShine();
    void CreateCookie();
    void CreateJam(M_SquareState SquareColor);
    void AddTataGum(engine::Ref<TataGum> gum);
    void TataGumCleaned(engine::Vector2Int pos);
    engine::Ref<TataGum> GetTataGumHead() const;
    void CleanTataGum();
    void setBossPosition();
    void resetBossPosition();
    void setBossHurtPosition() { isBossHurtPosition = true; }
    void resetBossHurtPosition() { isBossHurtPosition = false; }
    void SetSquareCanPass() { CanPass = true; }
    void SetBoneItem(std::shared_ptr<BoneItem> item) { m_BoneItem = std::move(item); }
    std::shared_ptr<BoneItem> GetBoneItem() const { return m_BoneItem; }
    engine::SpriteRenderer* GetTopSpriteRenderer() const;

    void Awake() override;
    void Start() override;

private:
    void SetFlags(bool empty, bool lock, bool blocked, bool canMove);
    void SetPlayable() { SetFlags(false, false, false, true); }
    void SetBlocked() { SetFlags(false, false, true, false); }
    void SetHeld() { SetFlags(false, true, true, false); }
    void SetHole() { SetFlags(true, false, true, false); }
    void ShowSquare(bool show);
    void ShowFloor(int first, bool second); // first: picture index or -1 to hide
    void ShowFloorAtScale1(int first, bool second);
    bool IsExtendCell() const; // main layer is an extend-area cell
    void GrowFloorIn();
};
