// The board elements' factories: the element of a main-layer cell code, coloured stones and
// books, chemical bottles, and what a derive box releases (an item id).
#include <string>

#include "board/Cells.h"
#include "board/ItemManager.h"
#include "board/M_GamePlay.h"
#include "board/MoveEffectManager.h"
#include "board/SquareManager.h"
#include "engine/Debug.h"
#include "engine/Random.h"
#include "engine/Tween.h"
#include "foundation/helpers/Common_Expand.h"
#include "rules/LevelRules.h"
#include "mechanics/FlowerStringItem.h"
#include "mechanics/ItemId.h"
#include "mechanics/StoneManager.h"

using engine::GameObject;
using engine::Template;
using engine::Vector2;
using engine::Vector3;

namespace {

// A missing or short template list gives null, which the callers report or pass on, instead of a
// read out of bounds.
const Template* At(const std::vector<const Template*>& v, int i) {
    return i >= 0 && static_cast<std::size_t>(i) < v.size() ? v[static_cast<std::size_t>(i)]
                                                            : nullptr;
}

// The element view of a new object, given the board it is made on.
StoneManager* StoneOf(M_GamePlay& board, GameObject* go) {
    // Null goes in and null comes out, so the factories can wrap a make or spawn call directly and
    // test only the result. The board is set here so that it is known before SetStone runs.
    if (!go) return nullptr;
    StoneManager* s = go->GetComponent<StoneManager>();
    if (!s) s = &go->AddComponent<StoneManager>();
    s->m_gamePlay = &board;
    return s;
}

using cells::ItemOf;

// The goal slot index 0..2 that holds `kind`, else 0.
int SlotOf(const LevelRules& lm, Collections kind) {
    for (int s = 0; s < 3; ++s)
        if (lm.m_Collections[static_cast<std::size_t>(s)] == kind) return s;
    return 0;
}

// Colour of a collectable bound to the slot that holds `kind`: slot 1, else slot 3, else 2.
M_ItemColor SlotColour(const LevelRules& lm, Collections kind, int* slotIndex) {
    // Slots 0, 1 and 2 give colours 51, 52 and 53. The middle slot is also the answer when no slot
    // holds the kind, whereas SlotOf falls back to slot 0.
    int s = 1;
    if (lm.m_Collections[0] == kind)
        s = 0;
    else if (lm.m_Collections[2] == kind)
        s = 2;
    if (slotIndex) *slotIndex = s;
    return static_cast<M_ItemColor>(51 + s);
}

// The pop-in of an element made at set-up: up by 80 to scale 1.2, back 0.18 s later, then a
// punch.
void PopIn(GameObject& go, int row) {
    engine::Transform& t = go.transform();
    const Vector3 p = t.localPosition;
    t.localScale = Vector3{0, 0, 0};
    // Depth follows the row, from -9 in row 0 to -1 in row 8. The rest position repeats it so that
    // the way back ends at the same depth.
    t.localPosition = Vector3{p.x, p.y, static_cast<float>(row - 9)};
    const Vector3 rest{p.x, p.y, static_cast<float>(row - 9)};
    engine::Tweens::LocalMove(t, Vector3{p.x, p.y + 80, rest.z}, 0.24f)
        .SetEase(engine::Ease::OutSine)
        .SetLink(go);
    engine::Tweens::Scale(t, 1.2f, 0.24f).SetEase(engine::Ease::OutSine).SetLink(go);
    engine::Ref<GameObject> self(&go);
    // The way back starts at 0.18 s although the rise lasts 0.24 s, so the rise is cut at three
    // quarters of its time. With the sine ease that is about 92 percent of the way: some 74 units
    // up and a scale near 1.11.
    engine::Tweens::DelayedCall(0.18f, [self, rest] {
        GameObject* g = self.get();
        if (!g) return;
        engine::Transform& tr = g->transform();
        engine::Tweens::Kill(tr); // the way back takes over from the way up
        engine::Tweens::LocalMove(tr, rest, 0.18f).SetEase(engine::Ease::InSine).SetLink(*g);
        engine::Tweens::Scale(tr, 1.0f, 0.18f).SetEase(engine::Ease::InSine).SetLink(*g);
        engine::Tweens::DelayedCall(0.18f, [self] {
            GameObject* h = self.get();
            // The prefix test leaves item machines out of the punch. The object is looked up again
            // because it may have gone during the second wait.
            if (!h || h->name.rfind("ItemMachine", 0) == 0) return;
            if (ItemManager* im = h->GetComponent<ItemManager>()) im->Punch();
        }).SetLink(*g);
    }).SetLink(go);
}

} // namespace

// ---- TryCreateASquareItem ---------------------------------------------------------------------

void M_GamePlay::TryCreateASquareItem(int mapIndex_Up, int j, int i, bool isStart) {
    // The second argument is the column and the third the row; pools are indexed [column][row] in
    // that order.
    if (!cells::InBounds(j, i)) {
        engine::Debug::LogError("element cell off the board (" + std::to_string(j) + ", " +
                                std::to_string(i) + ")");
        return;
    }
    LevelRules* lm = LevelRules::Instance.get();
    if (!lm) return;
    if (!m_transform) m_transform = &transform();
    // The random wait is handed on only by spawn; what make builds is placed at once.
    const float delay = isStart ? engine::Random::Range(0.0f, 0.5f) : 0.0f;
    const Vector3 p{(j - 4) * UnitScale, (i - 4) * UnitScale, 0};
    const int code = mapIndex_Up;
    // Only an element this call places pops in (an item already in the cell is left alone).
    const GameObject* before = ItemPool[j][i].get();

    // Records what make built. On null the cell keeps its present entry, so a missing template
    // does not empty it.
    auto store = [&](GameObject* go) {
        if (!go) return;
        ItemPool[j][i] = go;
        if (ItemManager* im = ItemOf(go)) {
            im->X = j;
            im->Y = i;
        }
    };
    // Instantiated at the origin, parented to the board, moved to the cell, layered by row.
    auto make = [&](const Template* t) -> GameObject* {
        if (!t) {
            engine::Debug::LogError("no template for element code " + std::to_string(code));
            return nullptr;
        }
        GameObject& go = engine::Instantiate(*t);
        go.transform().SetParent(m_transform, false);
        go.transform().localPosition = p;
        M_Functions::SetItemLayer(&go, i);
        if (StoneManager* s = go.GetComponent<StoneManager>()) s->m_gamePlay = this;
        return &go;
    };
    // The cases that use spawn do not call store: putting the item into ItemPool is left to
    // CreateANewItemInStart.
    auto spawn = [&](const Template* t) -> GameObject* {
        return CreateANewItemInStart(t, j, i, delay, false, true);
    };

    switch (code) {
    case 2:
    case 3:
    case 4:
    case 22:
    case 23:
    case 24: {
        // Codes 2 to 4 share block template 0 and codes 22 to 24 share template 2; SetStone gets
        // the code to tell them apart.
        GameObject* go = make(At(m_Blocks, code < 20 ? 0 : 2));
        if (StoneManager* s = StoneOf(*this, go)) s->SetStone(code, isStart);
        store(go);
        break;
    }
    case 15: {
        GameObject* go = make(At(m_SpecialItems, 0));
        if (ItemManager* im = ItemOf(go)) {
            im->setSpecialAnim(static_cast<M_SpecialAnim>(10));
            // One slot decides both the need and the colour: with the goal in slot 2,
            // SpecialNeeds[2] drops by 1 and the colour becomes 53.
            const int slot = SlotOf(*lm, Collections::Specail_P);
            lm->SpecialNeeds[static_cast<std::size_t>(slot)] -= 1;
            lm->m_specailItemInGame += 1;
            im->m_Color = static_cast<M_ItemColor>(51 + slot);
        }
        store(go);
        // Runs after store, when the pool and the item's X and Y already name this cell.
        if (go) CheckSpecial(go, Vector2{static_cast<float>(j), static_cast<float>(i)}, 0);
        break;
    }
    case 26: {
        lm->isMod_SantaGift = true;
        GameObject* go = make(At(m_Blocks, 3));
        if (StoneManager* s = StoneOf(*this, go)) s->SetStone(26, false);
        store(go);
        break;
    }
    case 27: {
        lm->isMod_BombBox = true;
        GameObject* go = make(At(m_Blocks, 4));
        if (ItemManager* im = ItemOf(go)) im->SetBombBox(lm->BombStepInLevel, false);
        if (StoneManager* s = StoneOf(*this, go)) s->SetStone(27, false);
        store(go);
        // Counted only when the object was made, so a missing template does not leave a bomb in
        // the count that is not on the board.
        if (go) lm->BombsInLevel += 1;
        break;
    }
    case 35: {
        engine::Debug::Log("生成随机元件");
        if (StoneManager* s = StoneOf(*this, spawn(At(m_SpecialItems, 3)))) s->SetStone(35, false);
        break;
    }
    case 36: {
        engine::Debug::Log("生成姜饼狗");
        GameObject* go = spawn(At(m_SpecialItems, 4));
        if (!go) break;
        // The dog covers its own cell and the one to the right, so column 8, the last one, has no
        // room for the second half.
        if (j + 1 <= 8) {
            const Template* ft = At(m_Floors, (j + i) % 2);
            GameObject& sqGo = ft ? engine::Instantiate(*ft, m_transform)
                                  : GameObject::Create("Square", m_transform);
            // j - 3 is (j + 1) - 4, the usual centring applied to the right-hand cell.
            sqGo.transform().localPosition = Vector3{(j - 3) * UnitScale, (i - 4) * UnitScale, 0};
            SquareManager* sq = sqGo.GetComponent<SquareManager>();
            if (!sq) sq = &sqGo.AddComponent<SquareManager>();
            // The new square takes over the pool entry of the second cell, so later look-ups there
            // find the CookieDog state.
            FloorPool[j + 1][i] = sq;
            sq->PosX = j + 1;
            sq->PosY = i;
            // map_Bottom is flat with nine cells a row: a dog at column 3, row 2 reads index 2 * 9
            // + 3 + 1 = 22 for its second half.
            sq->setState(M_SquareState::CookieDog,
                         static_cast<M_SquareState>(lm->map_Bottom[i * 9 + j + 1]),
                         M_SquareState::Normal);
            // The check keeps a cell from entering the preload list twice.
            if (!IsPreLoadPos(j + 1, i))
                m_preLoadPoses.push_back(Vector2{static_cast<float>(j + 1), static_cast<float>(i)});
        } else {
            engine::Debug::LogError("cookie dog at column 8 has no cell for its second half");
        }
        if (ItemManager* im = ItemOf(go)) {
            CookieDogPoses.push_back(engine::Ref<ItemManager>(im));
            im->m_Color = SlotColour(*lm, Collections::CookieDog, nullptr);
        }
        break;
    }
    case 37: {
        if (StoneManager* s = StoneOf(*this, spawn(At(m_SpecialItems, 5)))) {
            PearlShells.push_back(engine::Ref<StoneManager>(s));
            s->SetStone(37, false);
        }
        break;
    }
    case 39: {
        if (ItemManager* im = ItemOf(spawn(At(m_SpecialItems, 7)))) {
            CookieClowns.push_back(engine::Ref<ItemManager>(im));
            int slot = 1;
            // The slot comes back with the colour, so the need lowered below belongs to the same
            // goal the colour names.
            im->m_Color = SlotColour(*lm, Collections::CookieClown, &slot);
            lm->SpecialNeeds[static_cast<std::size_t>(slot)] -= 1;
            lm->m_specailItemInGame += 1;
        }
        break;
    }
    case 40: {
        lm->isMod_Dragon = true;
        if (StoneManager* s = StoneOf(*this, spawn(At(m_SpecialItems, 8)))) s->SetStone(40, false);
        break;
    }
    case 44: {
        if (StoneManager* s = StoneOf(*this, spawn(At(m_SpecialItems, 9)))) s->SetStone(44, false);
        break;
    }
    case 45:
    case 46:
    case 47: {
        // Called directly instead of through spawn: no delay, and the last flag is false. The
        // result is then stored explicitly below.
        GameObject* go = CreateANewItemInStart(At(m_SpecialItems, 19), j, i, 0, false, false);
        if (StoneManager* s = StoneOf(*this, go)) {
            s->SetStone(code, false);
            s->SetFlowerStateAnim(static_cast<M_SquareState>(code), false);
            if (FlowerStringItem* f = go->GetComponent<FlowerStringItem>()) {
                // Connections are keyed as row + column * 10, so column 3, row 5 is key 35. A cell
                // without an entry gets connection 0.
                auto it = lm->FlowerConectionDic.find(i + j * 10);
                f->InitConnection(it == lm->FlowerConectionDic.end() ? 0 : it->second, j, i);
            }
        }
        store(go);
        break;
    }
    case 54:
    case 55:
    case 56:
    case 57:
    case 58:
    case 59:
    case 61:
    case 62:
    case 63:
    case 64:
    case 65:
    case 66: {
        // 54 to 59 use block templates 5 to 10 and 61 to 66 use 11 to 16. Code 60 has no template,
        // hence the two ranges.
        GameObject* go = make(At(m_Blocks, code <= 59 ? 5 + (code - 54) : 11 + (code - 61)));
        if (StoneManager* s = StoneOf(*this, go)) s->SetStone(code, isStart);
        // Only codes 61 to 66 take their item type from the code here; books keep the one their
        // object came with.
        if (ItemManager* im = ItemOf(go); im && code >= 61)
            im->ItemType = static_cast<M_ItemType>(code);
        store(go);
        break;
    }
    case 68:
        engine::Debug::Log("生成新鸡蛋");
        spawn(At(m_SpecialItems, 10));
        break;
    case 69:
    case 71: {
        if (StoneManager* s = StoneOf(*this, spawn(At(m_SpecialItems, code == 69 ? 11 : 12))))
            s->SetStone(code, false);
        break;
    }
    case 70: {
        GameObject* go = make(At(m_Blocks, 17));
        store(go);
        if (go) {
            // The list and the level flag change only when the object exists, so Level_Jelly gets
            // no null entry from here.
            Level_Jelly.push_back(engine::Ref<GameObject>(go));
            lm->isMod_Jelly = true;
        }
        break;
    }
    case 76:
    case 77: {
        GameObject* go = spawn(At(m_SpecialItems, 14));
        if (StoneManager* s = StoneOf(*this, go)) {
            s->SetStone(code, false);
            // 76 and 77 share one template, so the item type has to carry the difference.
            if (ItemManager* im = ItemOf(go)) im->ItemType = static_cast<M_ItemType>(code);
            lm->isMod_GemBox = true;
            GemBoxs.push_back(engine::Ref<StoneManager>(s));
        }
        break;
    }
    case 80: {
        GameObject* go = make(At(m_Blocks, 20));
        if (StoneManager* s = StoneOf(*this, go)) s->SetStone(80, isStart);
        store(go);
        break;
    }
    case 83:
        // This factory places and records the bottle itself, so no store follows.
        CreateChemicalBottle(M_ItemType::CreamBox, j, i);
        break;
    case 84: {
        if (StoneManager* s = StoneOf(*this, spawn(At(m_SpecialItems, 16)))) {
            s->SetStone(84, false);
            LampList.push_back(engine::Ref<StoneManager>(s));
        }
        break;
    }
    case 98: {
        if (StoneManager* s = StoneOf(*this, spawn(At(m_SpecialItems, 20)))) s->SetStone(98, false);
        lm->isMod_CocoField = true;
        break;
    }
    case 115:
    case 139: {
        // These two codes make no object. They only book the special against its goal: 115 uses
        // the same goal kind as 15, and 139 the same as 39.
        const int slot =
            SlotOf(*lm, code == 115 ? Collections::Specail_P : Collections::CookieClown);
        lm->SpecialNeeds[static_cast<std::size_t>(slot)] -= 1;
        lm->m_specailItemInGame += 1;
        break;
    }
    case 210:
    case 211:
        CreateGopherToAdd(static_cast<M_ItemType>(code), j, i);
        break;
    default:
        break;
    }

    if (isStart) {
        // Done after the switch, when the item stands in its cell, because PopIn takes the current
        // local position as its rest position.
        if (GameObject* go = ItemPool[j][i].get(); go && go != before) PopIn(*go, i);
    }
}

// ---- item-list factories ----------------------------------------------------------------------

void M_GamePlay::CreateColorStone(M_ItemType m_ItemType, int x, int y) {
    const int code = static_cast<int>(m_ItemType);
    if (!cells::InBounds(x, y)) return;
    // The range is tested before the index is worked out: 61 gives template 11 and 66 gives 16.
    // Another code ends here with the cell and its square unchanged.
    const Template* t = code >= 61 && code <= 66 ? At(m_Blocks, 11 + (code - 61)) : nullptr;
    if (!t) {
        engine::Debug::LogError("no coloured stone template for code " + std::to_string(code));
        return;
    }
    if (!m_transform) m_transform = &transform();
    GameObject& go = engine::Instantiate(*t);
    go.transform().SetParent(m_transform, false);
    go.transform().localPosition = Vector3{(x - 4) * UnitScale, (y - 4) * UnitScale, 0};
    if (ItemManager* im = ItemOf(&go)) {
        im->ItemType = m_ItemType;
        im->X = x;
        im->Y = y;
    }
    // The square is given the stone's code as well; CreateColorBook and CreateChemicalBottle leave
    // the square's state to their caller.
    if (SquareManager* sq = SquareAt(x, y)) sq->setState_Upper(static_cast<M_SquareState>(code));
    M_Functions::SetItemLayer(&go, y);
    // Used without a null test because StoneOf adds the view when the object has none, and the
    // object itself exists.
    StoneOf(*this, &go)->SetStone(code, false);
    ItemPool[x][y] = &go;
}

void M_GamePlay::CreateColorBook(M_ItemType m_ItemType, int x, int y) {
    const int code = static_cast<int>(m_ItemType);
    if (!cells::InBounds(x, y)) return;
    // Same templates as the book codes of TryCreateASquareItem: 54 gives 5 and 59 gives 10.
    const Template* t = code >= 54 && code <= 59 ? At(m_Blocks, 5 + (code - 54)) : nullptr;
    if (!t) {
        engine::Debug::LogError("no coloured book template for code " + std::to_string(code));
        return;
    }
    if (!m_transform) m_transform = &transform();
    GameObject& go = engine::Instantiate(*t);
    go.transform().SetParent(m_transform, false);
    go.transform().localPosition = Vector3{(x - 4) * UnitScale, (y - 4) * UnitScale, 0};
    StoneOf(*this, &go)->SetStone(code, false);
    M_Functions::SetItemLayer(&go, y);
    if (ItemManager* im = ItemOf(&go)) {
        im->X = x;
        im->Y = y;
    }
    ItemPool[x][y] = &go;
}

void M_GamePlay::CreateChemicalBottle(M_ItemType m_ItemType, int x, int y) {
    if (!cells::InBounds(x, y)) return;
    // Every bottle kind uses this one template, and the kind reaches the object only through
    // SetStone.
    const Template* t = At(m_Blocks, 21);
    if (!t) {
        engine::Debug::LogError("no chemical bottle template");
        return;
    }
    if (!m_transform) m_transform = &transform();
    GameObject& go = engine::Instantiate(*t);
    go.transform().SetParent(m_transform, false);
    go.transform().localPosition = Vector3{(x - 4) * UnitScale, (y - 4) * UnitScale, 0};
    StoneOf(*this, &go)->SetStone(static_cast<int>(m_ItemType), false);
    M_Functions::SetItemLayer(&go, y);
    if (ItemManager* im = ItemOf(&go)) {
        im->X = x;
        im->Y = y;
    }
    ItemPool[x][y] = &go;
}

// ---- derive boxes -----------------------------------------------------------------------------

void M_GamePlay::DeriveARandomItem(int X, int Y) {
    engine::Debug::Log("生成一个随机元件！");
    LevelRules* lm = LevelRules::Instance.get();
    // Without level rules the id is 0, which CreateItemById takes as invalid: it logs an error and
    // clears the cell.
    const int id = lm ? lm->GetDeriveItemID() : 0;
    CreateItemById(id, X, Y);
}

void M_GamePlay::CreateItemById(int id, int X, int Y) {
    if (!cells::InBounds(X, Y)) return;
    // Id 1023 gives n = 23, so kind 2 and colour 3: a cross special with colour index 2 and
    // m_Color 3.
    const ItemIdInfo info = DecodeItemId(id);
    if (info.what == ItemIdInfo::What::Invalid) {
        engine::Debug::LogError("未获取到正确ID，不生成新元件");
        // The entry is cleared so that the cell does not keep pointing at what stood there before.
        ItemPool[X][Y] = {};
        return;
    }
    if (engine::Debug::enabled()) engine::Debug::Log("新元件ID：" + std::to_string(id));
    LevelRules* lm = LevelRules::Instance.get();
    if (info.what == ItemIdInfo::What::Element) {
        // The square gets its code first, so the element is made on a cell that already carries
        // its state.
        if (SquareManager* sq = SquareAt(X, Y))
            sq->setState_Upper(static_cast<M_SquareState>(info.elementCode));
        // With isStart false there is neither a random delay nor PopIn, whose tweens would
        // otherwise run alongside the ones started below.
        TryCreateASquareItem(info.elementCode, X, Y, false);
    } else if (info.what == ItemIdInfo::What::Candy && lm) {
        // Colours in an id count from 1 and the index from 0; 0 asks for a draw by the level's
        // rates.
        const int colourIndex = info.colour == 0 ? lm->RandomItemColor() : info.colour - 1;
        engine::Debug::Log(std::to_string(id % 1000) + "=>" + std::to_string(colourIndex));
        switch (info.kind) {
        case 0:
            CreateANewItemInStart(lm->CertainItem(colourIndex), X, Y, 0, false, false);
            break;
        case 1:
            // The five-match piece has no colour of its own, so the colour index is not used here.
            CreateANewItemInStart(m_MultyItems.size() > 1 ? m_MultyItems[1] : nullptr, X, Y, 0,
                                  false, false);
            break;
        case 2:
            if (ItemManager* im = ItemOf(CreateANewItemInStart(
                    m_MultyItems.size() > 3 ? m_MultyItems[3] : nullptr, X, Y, 0, false, false))) {
                // The colour is set before setSprite, so the sprite is chosen when the item
                // already has its final colour.
                im->m_Color = static_cast<M_ItemColor>(colourIndex + 1);
                im->setSprite();
            }
            break;
        default: // 3 row, 4 column special
            if (ItemManager* im = ItemOf(
                    CreateANewItemInStart(lm->CertainItem(colourIndex), X, Y, 0, false, false))) {
                // Only kinds 3 and 4 get here, since a higher kind decodes to Nothing. The item is
                // a plain candy turned into a special: sprite 0 is for a row and 1 for a column,
                // and when that sprite is missing the plain picture stays.
                const std::size_t s = info.kind == 3 ? 0 : 1;
                im->ItemType =
                    info.kind == 3 ? M_ItemType::FourMarch_Row : M_ItemType::FourMarch_Column;
                if (s < im->m_newSprChange.size() && im->m_newSprChange[s])
                    if (auto* sr = im->m_spriteRenderer.get()) sr->sprite = im->m_newSprChange[s];
            }
            break;
        }
    }
    // Read back from the pool because TryCreateASquareItem returns nothing; this way one piece of
    // code animates elements and candies alike.
    GameObject* item = ItemPool[X][Y].get();
    if (!item) return;
    engine::Transform* child = nullptr;
    // The tweens run on the transform that carries the picture, with a sprite preferred to a mesh.
    // An item with neither skips them but can still shine.
    if (auto* sr = item->GetComponentInChildren<engine::SpriteRenderer>(true))
        child = &sr->transform();
    else if (auto* mr = item->GetComponentInChildren<engine::MeshRenderer>(true))
        child = &mr->transform();
    if (child) {
        // All three tweens last 1.2 s and use curves as their ease. The curves decide how much of
        // scale 1.5, 25 degrees and the (-30, 160) shift is reached, and whether the picture is
        // back at rest at the end.
        engine::Tweens::Scale(*child, 1.5f, 1.2f).SetEase(m_DeriveScaleCurve).SetLink(*item);
        engine::Tweens::LocalRotate(*child, Vector3{0, 0, 25}, 1.2f)
            .SetEase(m_DeriveRotationCurve)
            .SetLink(*item);
        engine::Tweens::LocalMove(*child, Vector3{-30, 160, 0}, 1.2f)
            .SetEase(m_DeriveMoveCurve)
            .SetLink(*item);
    }
    if (MoveEffectManager* mem = MoveEffectManager::Instance.get())
        mem->ShineItem(item, 1, 1, Curve_Derive_Box_Generate_Item, 0.5f);
}
