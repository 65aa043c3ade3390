/*
 * Swaps the plain candy on one board cell for a pudding. Init ties the machine to a cell and its
 * square, CanGeneratePudding tests what stands there, and PlayGeneratePuddingAnim throws the old
 * candy upwards while GeneratePudding puts the new item into the same pool slot. Init has to run
 * first, because the later calls rely on x, y and m_SquareManager.
 */
#include "mechanics/pudding/PuddingMechineManager.h"

#include <cmath>

#include "board/ItemManager.h"
#include "board/M_GamePlay.h"
#include "board/SquareManager.h"
#include "engine/Random.h"
#include "engine/Render.h"
#include "engine/Tween.h"
#include "foundation/enums/M_SquareState.h"
#include "foundation/pools/PoolMaster.h"
#include "foundation/sound/LevelSounds.h"
#include "foundation/tuning/M_Functions.h"
#include "mechanics/StoneManager.h"

using engine::Ref;
using engine::Vector3;

void PuddingMechineManager::Init(engine::Transform* floorTrans) {
    if (!floorTrans) return;
    const Vector3 p = floorTrans->localPosition;
    // Turns a local position back into a cell index, the reverse of the placing in
    // GeneratePudding: at a UnitScale of 160, p.x = -320 gives -2 + 4 = 2. Rounding absorbs small
    // float errors that a plain cast would cut down to the wrong cell.
    x = static_cast<int>(std::lround(p.x / UnitScale + 4));
    y = static_cast<int>(std::lround(p.y / UnitScale + 4));
    m_SquareManager = floorTrans->gameObject().GetComponent<SquareManager>();
}

void PuddingMechineManager::Update() {
    if (SquareManager* sq = m_SquareManager.get();
        sq && sq->SquareState_Down == M_SquareState::Normal)
        sq->SquareState_Down = M_SquareState::Pudding_Mechine;
}

bool PuddingMechineManager::CanGeneratePudding() const {
    const M_GamePlay* gp = m_gamePlay.get();
    const ItemManager* im = gp ? gp->ItemAt(x, y) : nullptr;
    const SquareManager* sq = m_SquareManager.get();
    return im && im->ItemType == M_ItemType::Normal && !im->isIcing && sq &&
           sq->SquareState_Down != M_SquareState::Cookie1;
}

void PuddingMechineManager::PlayGeneratePuddingAnim() {
    M_GamePlay* gp = m_gamePlay.get();
    ItemManager* im = gp ? gp->ItemAt(x, y) : nullptr;
    PoolType fx = PoolType::Null;
    if (im) {
        switch (im->m_Color) {
        case M_ItemColor::Color_G:
            fx = PoolType::FX_bomb_green;
            break;
        case M_ItemColor::Color_Y:
            fx = PoolType::FX_bomb_yellow;
            break;
        case M_ItemColor::Color_B:
            fx = PoolType::FX_bomb_blue;
            break;
        case M_ItemColor::Color_R:
            fx = PoolType::FX_bomb_red;
            break;
        case M_ItemColor::Color_V:
            fx = PoolType::FX_bomb_violet;
            break;
        case M_ItemColor::Color_O:
            fx = PoolType::FX_bomb_orange;
            break;
        case M_ItemColor::Color_Bless:
            fx = PoolType::FX_bomb_red;
            break;
        default:
            break;
        }
    }
    // The colour was read before this test, but im is used unchecked only after it: a true result
    // means that the same cell lookup found an item, so im is not null below.
    if (!CanGeneratePudding()) return;
    if (auto* sr = im->m_spriteRenderer.get()) sr->sortingOrder = 101;
    engine::Transform& t = im->transform();
    Ref<engine::GameObject> item(&im->gameObject());
    // Fallback place for the burst if the candy is gone when the tween ends.
    const Vector3 cell((x - 4) * UnitScale + M_Functions::GamePosOffset.x,
                       (y - 4) * UnitScale + M_Functions::GamePosOffset.y, 0);
    engine::Tweens::Move(t, t.position() + Vector3(0, 300, 0), 0.15f)
        .SetLink(im->gameObject())
        .OnComplete([item, fx, cell] {
            engine::GameObject* go = item.get();
            const Vector3 at = go ? go->transform().position() : cell;
            const Vector3 turn(0, engine::Random::Range(0, 2) == 0 ? 0.0f : 180.0f, 0);
            engine::Transform* e = PoolMaster::GetInstance().SpawnItem(fx, at, turn);
            if (go) engine::Destroy(*go);
            if (e) {
                Ref<engine::Transform> ref(e);
                engine::Tweens::DelayedCall(1.8f, [ref] {
                    if (engine::Transform* f = ref.get()) PoolMaster::GetInstance().DespawnItem(f);
                });
            }
        });
    // Runs at once, not after the 0.15 s flight: the pudding takes the pool slot while the old
    // candy is still moving, which is why the callback destroys the candy through its own Ref and
    // not through the pool.
    GeneratePudding();
}

void PuddingMechineManager::GeneratePudding() {
    M_GamePlay* gp = m_gamePlay.get();
    if (!gp) return;
    PoolMaster::GetInstance().SpawnItem(PoolType::fx_green_bomb, transform().position(), Vector3{});
    if (LevelSounds* s = LevelSounds::Instance())
        s->PlayAudio(M_Functions::M_AudioName::Item_mushroom_creat);
    // Slot 20 exists only if the list holds at least 21 templates; without a template the method
    // ends with burst and sound played but the cell unchanged.
    const engine::Template* t = gp->m_Blocks.size() > 20 ? gp->m_Blocks[20] : nullptr;
    if (!t) return;
    engine::Transform* board = gp->m_transform ? gp->m_transform : &gp->transform();
    engine::GameObject& go = engine::Instantiate(*t, board);
    go.transform().localPosition = Vector3((x - 4) * UnitScale, (y - 4) * UnitScale, 0);
    StoneManager* stone = go.GetComponent<StoneManager>();
    if (!stone) stone = &go.AddComponent<StoneManager>();
    stone->m_gamePlay = gp;
    stone->SetStone(static_cast<int>(M_ItemType::Pudding), false);
    if (auto* im = go.GetComponent<ItemManager>()) {
        im->X = x;
        im->Y = y;
    }
    M_Functions::SetItemLayer(&go, y);
    gp->ItemPool[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] = &go;
    puddingAnim = go.GetComponentInChildren<engine::SkeletonAnimation>();
    if (engine::SkeletonAnimation* a = puddingAnim.get(); a && a->valid()) {
        // CF plays once, and XH is queued behind it as a loop.
        a->state().SetAnimation(0, "CF", false);
        a->state().AddAnimation(0, "XH", true, 0);
    }
}
