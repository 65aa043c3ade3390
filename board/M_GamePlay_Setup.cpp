// Board set-up: the squares and elements from the level's three layers, the start colours
// (re-rolled until the board offers a move, within a bound), item and chocolate machines,
// portals, the start items with their entrance delays, the item factory and the collect
// flags.
//
// Sections: 1. helpers  2. initFloor  3. initItems  4. item factory  5. collect flags
#include <algorithm>
#include <cmath>
#include <string>

#include "board/Cells.h"
#include "board/ItemManager.h"
#include "board/ItemTemplates.h"
#include "board/M_GamePlay.h"
#include "mechanics/ItemMachineManager.h"
#include "board/MoveEffectManager.h"
#include "board/SquareManager.h"
#include "engine/Debug.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "foundation/helpers/Common_Expand.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/sound/LevelSounds.h"
#include "rules/LevelRules.h"
#include "match/MarchManager.h"
#include "mechanics/ColorBombManager.h"
#include "rules/ItemMachineInfo.h"
#include "mechanics/MacaroonManager.h"
#include "rules/StoneMakerInfo.h"
#include "mechanics/stonemaker/StoneMakerManager.h"
#include "mechanics/StoneManager.h"
#include "mechanics/gembox/GemBoxes.h"

using engine::GameObject;
using engine::Template;
using engine::Vector2;
using engine::Vector3;

// ---- 1. helpers --------------------------------------------------------------------------------

namespace {

const Template* At(const std::vector<const Template*>& v, std::size_t i) {
    return i < v.size() ? v[i] : nullptr;
}

bool HasCell(const std::vector<Vector2>& list, int x, int y) {
    for (const Vector2& c : list)
        if (static_cast<int>(c.x) == x && static_cast<int>(c.y) == y) return true;
    return false;
}

// The element view of a new object, given the board it is made on.
StoneManager& StoneOf(M_GamePlay& board, GameObject& go) {
    StoneManager* s = go.GetComponent<StoneManager>();
    if (!s) s = &go.AddComponent<StoneManager>();
    s->m_gamePlay = &board;
    return *s;
}

using cells::ItemOf;
using cells::ToCell;

} // namespace

// The level's flag is asked before the list, so entries in TataPoses count for nothing while
// isMod_TataGum is off. Set-up leans on this answer in two places: initFloor gives a covered cell
// gum states, and initItems holds back or skips what would stand there.
bool M_GamePlay::IsCoveredByGum(int x, int y) const {
    const LevelRules* lm = LevelRules::Instance.get();
    if (!lm || !lm->isMod_TataGum) return false;
    for (const auto& c : lm->TataPoses)
        if (c.x == x && c.y == y) return true;
    return false;
}

// The answer depends on when it is asked. initFloor empties the list and then fills it from the
// pre-placed items; the item factory adds a dog's second cell and the other cells of a 2x2 block
// as it builds them. A cell listed here gets no random start candy in initItems.
bool M_GamePlay::IsPreLoadPos(int x, int y) const {
    return HasCell(m_preLoadPoses, x, y);
}

// ---- 2. initFloor ------------------------------------------------------------------------------

engine::Routine M_GamePlay::initFloor() {
    // This first wait means that none of the squares made below exist yet when the routine is
    // started. isReadyToStart, set at the very end, is the sign to wait for; the early exit below
    // never reaches it.
    co_await engine::EndOfFrame{};
    LevelRules* lm = LevelRules::Instance.get();
    if (!lm || !lm->isLevelLoaded) {
        // The level start refused the file (its error is logged there): no board.
        engine::Debug::LogError("board set-up: no level was read, the board is not built");
        co_return;
    }
    if (!m_transform) m_transform = &transform();
    // Emptied before the square loop, so the skip inside it can only meet cells added while the
    // loop itself runs. The level's pre-placed items are listed after the loop, and their cells
    // therefore still get squares.
    m_preLoadPoses.clear();

    for (int y = 0; y < cells::kSize; ++y) {
        for (int x = 0; x < cells::kSize; ++x) {
            if (IsPreLoadPos(x, y)) { // a cookie dog's second square, built with the dog
                engine::Debug::Log("跳过格子：" + std::to_string(x) + "," + std::to_string(y));
                continue;
            }
            const Template* t = At(m_Floors, (x + y) % 2 == 1 ? 0 : 1);
            GameObject& go = t ? engine::Instantiate(*t, m_transform)
                               : GameObject::Create("Square", m_transform);
            go.transform().localPosition = Vector3{UnitScale * (x - 4), UnitScale * (y - 4), 0};
            SquareManager* sq = go.GetComponent<SquareManager>();
            if (!sq) sq = &go.AddComponent<SquareManager>();
            FloorPool[x][y] = sq;
            sq->PosX = x;
            sq->PosY = y;
            // The layers are stored row by row, nine cells to a row: cell (2, 3) is entry 3 * 9 +
            // 2 = 29. All three are read with the same index.
            const int i = y * 9 + x;
            const auto up = static_cast<M_SquareState>(lm->map_Upper[i]);
            const auto low = static_cast<M_SquareState>(lm->map_Bottom[i]);
            const auto top = static_cast<M_SquareState>(lm->map_Top[i]);
            // A covered square gets gum as its main layer whatever the map says, and its lower
            // layer survives only when it is one of the two bone cookies. The early continue also
            // leaves out the square's own item, the jam set-up and the two mode flags below, so
            // grass hidden under gum does not switch its mode on here.
            if (IsCoveredByGum(x, y)) {
                const bool bone =
                    low == M_SquareState::BoneCookie1 || low == M_SquareState::BoneCookie2;
                sq->setState(M_SquareState::TataGum, bone ? low : M_SquareState::TataGum,
                             M_SquareState::Normal);
                continue;
            }
            sq->setState(up, low, top);
            TryCreateASquareItem(static_cast<int>(up), x, y, true);
            Jam_InitFloor(x, y, low);
            if (low == M_SquareState::MagicGrass) lm->isMod_MagicGrass = true;
            if (low == M_SquareState::ScorchedPlace) lm->isMod_Scorched = true;
        }
    }
    Jam_OnAfterInitFloor();
    if (lm->isMod_SpecailCollect) lm->PreLoadSpecialItem();

    m_CurrentMultyItems.clear();
    m_FiveMarchPoses.clear();
    for (const PreLoadItem& e : lm->m_PreLoadItems) {
        const int kind = e[0], value = e[1], x = e[2], y = e[3];
        if (!cells::InBounds(x, y)) {
            engine::Debug::LogError("board set-up: pre-placed item off the board at (" +
                                    std::to_string(x) + ", " + std::to_string(y) + ")");
            continue;
        }
        m_preLoadPoses.push_back(ToCell(x, y));
        // The other cells of a 2x2 block and a dog's second cell never hold a start candy:
        // they stay out of the fill so the move check does not count candies that never come.
        const auto k = static_cast<M_ItemType>(kind);
        // The stored cell is the one with the lowest x and y. A block at (3, 4) therefore reserves
        // (3, 4), (4, 4), (3, 5) and (4, 5). At the board's edge a reserved cell can have a
        // coordinate of 9, which does no more than fail to match in HasCell.
        if (k == M_ItemType::ColorBomb || k == M_ItemType::Macaroon) {
            for (const Vector2& d : {Vector2{1, 0}, Vector2{0, 1}, Vector2{1, 1}})
                m_preLoadPoses.push_back({x + d.x, y + d.y});
        } else if (k == M_ItemType::CookieDog) {
            m_preLoadPoses.push_back(ToCell(x + 1, y));
        }
        ItemIndex[x][y] = value;
        if (kind == 1) {
            m_CurrentMultyItems.push_back(ToCell(x, y));
            m_FiveMarchPoses.push_back(ToCell(x, y));
        } else if (kind >= 2 && kind <= 5) {
            m_CurrentMultyItems.push_back(ToCell(x, y));
        }
    }

    // Start colours until the board offers a move. Bounded: a level whose colours can never
    // make a move is accepted as it stands and the no-move shuffle takes over in play.
    MarchManager* mm = MarchManager::Instance.get();
    m_startFillAttempts = 0;
    bool hasMove = false;
    // Each round draws the colours again and asks the match finder, leaving at the first board
    // with a move. The counter goes up before the draw, so it holds the number of fills made: 1
    // when the first fill is accepted, kMaxStartFills when none is.
    while (m_startFillAttempts < kMaxStartFills) {
        ++m_startFillAttempts;
        SetItemIndex();
        if (!mm) {
            hasMove = true; // no match finder in this scene: nothing to test against
            break;
        }
        std::vector<Vector2> specials = m_CurrentMultyItems;
        if (mm->IfHasMarch(ItemIndex, specials, m_FiveMarchPoses)) {
            hasMove = true;
            break;
        }
    }
    if (!hasMove)
        engine::Debug::LogWarning("board set-up: no start fill with a move after " +
                                  std::to_string(m_startFillAttempts) +
                                  " tries; the board starts as it is");

    lm->floorPool = FloorPool;
    lm->createEdgeAndShadow();
    if (lm->isMod_Extend) CreateExtendBlock();

    if (lm->isMod_ItemMachine) {
        for (const ItemMachineInfo& src : lm->Level_ItemMachineIfos) {
            // The machine works on its own copy: Go and Manager are written there and not into the
            // level's list. The stone makers below differ, as they share the level's info object
            // and write into it.
            auto info = std::make_shared<ItemMachineInfo>(src);
            GameObject& go = Prefab_ItemMachine ? engine::Instantiate(*Prefab_ItemMachine)
                                                : GameObject::Create("ItemMachine");
            go.transform().SetParent(m_transform, false);
            go.transform().localPosition =
                Vector3{(info->PosX - 4) * UnitScale, (info->PosY - 4) * UnitScale, -10};
            go.transform().localScale = Vector3{1, 1, 1};
            info->Go = &go;
            if (auto* view = go.GetComponent<ItemMachineManager>()) {
                info->Manager = view;
                view->InitMachine(info);
            }
            Level_ItemMachinePoses.push_back(ToCell(info->PosX, info->PosY));
            // A machine counts as a top one when it stands directly above the highest cell of its
            // column: with a ColumnTopLine of 8 that is row 9. The range test on PosX comes first
            // because it guards the index into ColumnTopLine.
            if (info->PosX >= 0 && info->PosX < cells::kSize &&
                info->PosY == lm->ColumnTopLine[static_cast<std::size_t>(info->PosX)] + 1) {
                engine::Debug::Log("顶部物品机：" + std::to_string(info->PosX));
                ItemMachineAtTop_X.push_back(info->PosX);
            }
            Level_ItemMachines.push_back(info);
        }
    }

    engine::Debug::Log(std::string(lm->isMod_StoneMaker ? "True" : "False") + " : " +
                       std::to_string(lm->Level_StoneMachineInfos.size()));
    if (lm->isMod_StoneMaker) {
        for (const std::shared_ptr<StoneMakerInfo>& info : lm->Level_StoneMachineInfos) {
            GameObject& go = Prefab_StoneMaker ? engine::Instantiate(*Prefab_StoneMaker)
                                               : GameObject::Create("StoneMaker");
            go.transform().SetParent(m_transform, false);
            info->Go = &go;
            StoneMakerManager* view = go.GetComponent<StoneMakerManager>();
            if (!view) view = &go.AddComponent<StoneMakerManager>();
            info->Manager = view;
            view->initMaker(info);
        }
    }

    if (lm->isMod_PassDoor) {
        for (const auto& pair : lm->Level_PassDoorPair) {
            if (!pair) continue;
            // Portal ends are stored as floats and are rounded, not cut, to find the cell: 2.9999
            // gives 3. The two ends are marked independently, so a missing square loses only its
            // own end. One square may be the exit of one pair and the entrance of another, as each
            // role has its own id.
            const int ix = engine::Mathf::RoundToInt(pair->Pos_DoorIn.x);
            const int iy = engine::Mathf::RoundToInt(pair->Pos_DoorIn.y);
            const int ox = engine::Mathf::RoundToInt(pair->Pos_DoorOut.x);
            const int oy = engine::Mathf::RoundToInt(pair->Pos_DoorOut.y);
            if (SquareManager* in = SquareAt(ix, iy)) {
                in->isDoorIn = true;
                in->ID_DoorIn = pair->DoorID;
            }
            if (SquareManager* out = SquareAt(ox, oy)) {
                out->isDoorOut = true;
                out->ID_DoorOut = pair->DoorID;
            }
        }
    }
    PassLine_OnAfterInitFloor();

    co_await engine::WaitForSeconds{0.4f};
    isReadyToStart = true;
}

// ---- 3. initItems ------------------------------------------------------------------------------

void M_GamePlay::initItems() {
    // Needs initFloor to have filled ItemIndex and m_preLoadPoses. Pre-placed items go down first
    // and random colours last, because building a dog or a 2x2 block can reserve further cells
    // that the random fill must leave free.
    LevelRules* lm = LevelRules::Instance.get();
    if (!lm) return;
    // A flower the refill may drop in play reads its skeleton file now, with the level.
    if (lm->DropRate_YellowFlower > 0) ItemTemplates::LevelSkeleton("YellowFlower");
    if (LevelSounds* snd = LevelSounds::Instance()) snd->PlayAudio("CandyShow");
    engine::Debug::Log(std::string(lm->isMod_TataGum ? "True" : "False") + "/" +
                       std::to_string(lm->TataPoses.size()));

    float maxDelay = 0;
    for (PreLoadItem& e : lm->m_PreLoadItems) {
        const int x = e[2], y = e[3];
        if (!cells::InBounds(x, y)) continue; // logged by the floor
        // Gum is tested before the stone value is adjusted, so an item under gum goes into
        // TataPreItems exactly as the list holds it, and no object is made for it now.
        if (IsCoveredByGum(x, y)) {
            lm->TataPreItems[LevelCell{x, y}] = e;
            continue;
        }
        const float delay = engine::Random::Range(0.0f, 0.5f);
        // Stone values carry an offset of 1000 in the level's list: 1003 becomes state 3. The loop
        // holds the entry by reference, so the list itself is changed, and the pass counts on
        // running once for each loaded list.
        if (static_cast<M_ItemType>(e[0]) == M_ItemType::Stone) e[1] -= 1000;
        CreateAnItemInStart(static_cast<M_ItemType>(e[0]), static_cast<M_ItemColor>(e[1]), x, y,
                            delay, true, false);
        maxDelay = std::max(maxDelay, delay);
    }
    for (const PreLoadItem& e : lm->m_PreloadBonesItems)
        CreateAnItemInStart(static_cast<M_ItemType>(e[0]), static_cast<M_ItemColor>(e[1]), e[2],
                            e[3], 0, true, false);

    for (int x = 0; x < cells::kSize; ++x) {
        for (int y = 0; y < cells::kSize; ++y) {
            // ItemIndex is one-based with 0 for no candy, while CertainItem counts from 0, so
            // index 1 asks for entry 0. Reserved cells are skipped because theirs may hold a
            // pre-placed item's value, which need not be a candy colour.
            if (ItemIndex[x][y] == 0 || IsPreLoadPos(x, y) || IsCoveredByGum(x, y)) continue;
            const float delay = engine::Random::Range(0.0f, 0.5f);
            CreateANewItemInStart(lm->CertainItem(ItemIndex[x][y] - 1), x, y, delay, false, true);
            maxDelay = std::max(maxDelay, delay);
        }
    }
    m_startMaxDelay = maxDelay;

    const bool anyPreItem = std::any_of(M_GameData::m_PreItemUse.begin(),
                                        M_GameData::m_PreItemUse.end(), [](bool b) { return b; });
    // With start items to bring in, the state is left alone here and _PreItemsIn is started
    // instead. Otherwise waitTime is the longest entrance delay plus half a second, so a longest
    // delay of 0.4 gives 0.9. The bones go in with delay 0 and do not lengthen it.
    if (anyPreItem || M_GameData::GetIsHaveMapsActivtyEnergyReward()) {
        _havePreItem = true;
        StartCoroutine(_PreItemsIn());
    } else {
        m_gameState(M_GameState::waitToPlay);
        waitTime = maxDelay + 0.5f;
    }
    if (lm->isMod_MagicBottle || lm->isMod_SpecailCollect) {
        StartCoroutine(InitFlag());
        if (GameObject* w = waterPlane.get()) w->SetActive(true);
    }
    if (M_GameData::isModGrow) InitGrowPos();
    if (lm->isMod_CocoField) ShowFlowers();
}

// ---- 4. item factory ---------------------------------------------------------------------------

GameObject* M_GamePlay::CreateANewItemInStart(const Template* templ, int i, int j, float time,
                                              bool isPreItem, bool needAnim) {
    if (!templ) {
        engine::Debug::LogError("board: no template for the item at (" + std::to_string(i) + ", " +
                                std::to_string(j) + ")");
        return nullptr;
    }
    if (!cells::InBounds(i, j)) {
        engine::Debug::LogError("board: item cell off the board (" + std::to_string(i) + ", " +
                                std::to_string(j) + ")");
        return nullptr;
    }
    if (!m_transform) m_transform = &transform();
    GameObject& go = engine::Instantiate(*templ, m_transform);
    if (StoneManager* s = go.GetComponent<StoneManager>()) s->m_gamePlay = this;
    go.transform().localPosition = Vector3{UnitScale * (i - 4), UnitScale * (j - 4), 0};
    // An item with an entrance is hidden at once and handed to the effect manager with its delay,
    // so it does not show at its place beforehand. With no manager nothing would show it later,
    // hence the switch back on. Only the branch without an entrance sets the row's layer here.
    if (needAnim) {
        go.SetActive(false);
        if (MoveEffectManager* mem = MoveEffectManager::Instance.get())
            mem->entrance(&go, ToCell(i, j), time, isPreItem);
        else
            go.SetActive(true);
    } else {
        M_Functions::SetItemLayer(&go, j);
    }
    ItemPool[i][j] = &go;
    if (ItemManager* im = go.GetComponent<ItemManager>()) {
        im->X = i;
        im->Y = j;
        const ItemManager* proto = templ->GetComponent<ItemManager>();
        const bool normal =
            proto ? proto->ItemType == M_ItemType::Normal : im->ItemType == M_ItemType::Normal;
        LevelRules* lm = LevelRules::Instance.get();
        if (normal && lm && lm->IsRandomItemSymbol()) im->SetSymbol();
    }
    // A prefix match, so a suffix on the instance's name does not matter. Doing it in the factory
    // reserves the dog's right-hand cell whichever caller asked for the dog, with a guard against
    // listing it twice.
    if (go.name.rfind("CookieDog", 0) == 0 && !IsPreLoadPos(i + 1, j))
        m_preLoadPoses.push_back(ToCell(i + 1, j));
    return &go;
}

void M_GamePlay::CreateAnItemInStart(M_ItemType kind, M_ItemColor colour, int x, int y,
                                     float delayTime, bool needAnim, bool isExtend) {
    LevelRules* lm = LevelRules::Instance.get();
    if (!lm) return;
    if (!cells::InBounds(x, y)) {
        engine::Debug::LogError("board: element off the board at (" + std::to_string(x) + ", " +
                                std::to_string(y) + ")");
        return;
    }
    if (!m_transform) m_transform = &transform();
    const int value = static_cast<int>(colour);
    // The colour is matched against entries 0 and 2 of m_Collections, and whatever matches neither
    // keeps this default. If both entries are equal, entry 0 wins.
    M_ItemColor slotColour = M_ItemColor::Color_specail_Pos2;
    if (value == static_cast<int>(lm->m_Collections[0]))
        slotColour = M_ItemColor::Color_specail_Pos1;
    else if (value == static_cast<int>(lm->m_Collections[2]))
        slotColour = M_ItemColor::Color_specail_Pos3;

    auto place = [&](const Template* t) -> GameObject* {
        return CreateANewItemInStart(t, x, y, delayTime, false, needAnim);
    };
    // Created at the origin, parented to the board and moved at once: no entrance.
    auto placeDirect = [&](const Template* t, Vector3 local) -> GameObject* {
        // Unlike the factory path, this one leaves ItemPool, X and Y alone. Stone and Jelly fill
        // them in themselves; the colour bomb and the macaroon are kept in lists of their own.
        if (!t) {
            engine::Debug::LogError("board: no template for element " +
                                    std::to_string(static_cast<int>(kind)));
            return nullptr;
        }
        GameObject& go = engine::Instantiate(*t);
        go.transform().SetParent(m_transform, false);
        go.transform().localPosition = local;
        if (StoneManager* s = go.GetComponent<StoneManager>()) s->m_gamePlay = this;
        return &go;
    };
    const Vector3 cellPos{UnitScale * (x - 4), UnitScale * (y - 4), 0};
    auto setKind = [](GameObject* go, M_ItemType t) {
        if (ItemManager* im = ItemOf(go)) im->SetItemType(t);
    };
    auto stone = [this](GameObject* go, int state) {
        if (go) StoneOf(*this, *go).SetStone(state);
    };
    // The three other cells of a 2x2 block take the element's main layer.
    auto block2x2 = [&](M_SquareState state) -> bool {
        // Tested before any square is changed, so a refused block leaves the board as it was. The
        // anchor can be at most (7, 7): at x = 8 the second column would be 9.
        if (x + 1 > 8 || y + 1 > 8) {
            engine::Debug::LogError("board: 2x2 element at (" + std::to_string(x) + ", " +
                                    std::to_string(y) + ") reaches off the board");
            return false;
        }
        for (const Vector2& d : {Vector2{1, 0}, Vector2{0, 1}, Vector2{1, 1}}) {
            // The lower layer is put back from the level's map and the top layer is reset to
            // Normal. For a block at (3, 4) the last cell is (4, 5), map entry 5 * 9 + 4 = 49.
            // Cells already reserved by the floor pass are not listed again.
            const int cx = x + static_cast<int>(d.x), cy = y + static_cast<int>(d.y);
            if (SquareManager* sq = SquareAt(cx, cy))
                sq->setState(state, static_cast<M_SquareState>(lm->map_Bottom[cy * 9 + cx]),
                             M_SquareState::Normal);
            if (!IsPreLoadPos(cx, cy)) m_preLoadPoses.push_back(ToCell(cx, cy));
        }
        return true;
    };
    auto neighbours8 = [&](std::vector<Vector2>& out) {
        // The eight cells that share an edge with the block, corners left out. For a block at (3,
        // 4): (2, 4), (2, 5), (3, 3), (3, 6), (4, 3), (4, 6), (5, 4) and (5, 5). Nothing is
        // clipped, so a block at x = 0 lists cells with x = -1, and users of the list must check
        // bounds.
        const float fx = static_cast<float>(x), fy = static_cast<float>(y);
        for (const Vector2& c :
             {Vector2{fx - 1, fy}, Vector2{fx - 1, fy + 1}, Vector2{fx, fy - 1},
              Vector2{fx, fy + 2}, Vector2{fx + 1, fy - 1}, Vector2{fx + 1, fy + 2},
              Vector2{fx + 2, fy}, Vector2{fx + 2, fy + 1}})
            out.push_back(c);
    };
    // The middle of the four cells: half a cell beyond the anchor's centre both ways, since x -
    // 3.5 is x - 4 + 0.5. Depth runs with the row, from -9 at row 0 to -2 at row 7.
    const Vector3 blockPos{(x - 3.5f) * UnitScale, (y - 3.5f) * UnitScale,
                           static_cast<float>(y - 9)};

    // The numbers in this switch tie each kind to a fixed place in m_MultyItems, m_SpecialItems or
    // m_Blocks, so reordering those template lists changes what gets built.
    switch (kind) {
    case M_ItemType::Normal:
        if (value >= 1) place(lm->CertainItem(value - 1));
        break;
    case M_ItemType::FiveMarch:
        place(At(m_MultyItems, 1));
        break;
    case M_ItemType::CrossMarch:
        if (ItemManager* im = ItemOf(place(At(m_MultyItems, 3)))) {
            im->m_Color = colour;
            im->setSprite();
        }
        break;
    case M_ItemType::SquareMarch:
        if (ItemManager* im = ItemOf(place(At(m_MultyItems, 0)))) {
            im->m_Color = colour;
            im->setSprite();
        }
        break;
    case M_ItemType::FourMarch_Row:
    case M_ItemType::FourMarch_Column:
        if (ItemManager* im = ItemOf(place(lm->CertainItem(value - 1)))) {
            // The candy of the given colour is built first and then retyped. Sprite 0 is for the
            // row kind and 1 for the column kind; a candy that lacks that sprite keeps its look
            // but still has the new type.
            im->SetItemType(kind);
            const std::size_t s = kind == M_ItemType::FourMarch_Row ? 0 : 1;
            if (s < im->m_newSprChange.size() && im->m_newSprChange[s]) {
                if (auto* sr = im->m_spriteRenderer.get()) sr->sprite = im->m_newSprChange[s];
            }
        }
        break;
    case M_ItemType::Specail:
        if (ItemManager* im = ItemOf(place(At(m_SpecialItems, 0)))) {
            im->setSpecialAnim(static_cast<M_SpecialAnim>(value));
            im->m_Color = slotColour;
        }
        break;
    case M_ItemType::Stone:
        // The value is the stone's state here, with the offset already taken off when the call
        // comes from initItems. As placeDirect does not register the object, the pool slot and the
        // item's cell are written by hand. The square's upper layer gets the same value as the
        // stone, which keeps the two in step.
        if (GameObject* go = placeDirect(At(m_Blocks, 0), cellPos)) {
            setKind(go, M_ItemType::Stone);
            if (SquareManager* sq = SquareAt(x, y))
                sq->setState_Upper(static_cast<M_SquareState>(value));
            StoneOf(*this, *go).SetStone(value, false);
            ItemPool[x][y] = go;
            if (ItemManager* im = ItemOf(go)) {
                im->X = x;
                im->Y = y;
            }
        }
        break;
    case M_ItemType::Dragon:
        if (ItemManager* im = ItemOf(place(At(m_SpecialItems, 1)))) im->m_Color = colour;
        lm->isMod_Dragon = true;
        break;
    case M_ItemType::ColorBomb:
        if (block2x2(M_SquareState::ColorBomb)) {
            if (GameObject* go = placeDirect(At(m_SpecialItems, 2), blockPos)) {
                auto item = std::make_shared<ColorBombItem>();
                item->Bomb_Go = go;
                item->Bomb_Pos = ToCell(x, y);
                neighbours8(item->Destroy_PosList);
                item->ColorLefts = lm->checkBombColors();
                if (auto* view = go->GetComponent<ColorBombManager>()) {
                    view->m_gamePlay = this;
                    view->InitBomb(item);
                }
                m_ColorBombs.push_back(item);
            }
        }
        break;
    case M_ItemType::DeriveBox:
        engine::Debug::Log("生成随机元件");
        stone(place(At(m_SpecialItems, 3)), static_cast<int>(M_ItemType::DeriveBox));
        break;
    case M_ItemType::CookieDog:
        engine::Debug::Log("生成姜饼狗");
        if (GameObject* go = place(At(m_SpecialItems, 4))) {
            // A dog in the last column has no second square to claim. Without this test x + 1 = 9
            // would read the first entry of the next row in map_Bottom.
            if (x + 1 <= 8) {
                if (SquareManager* sq = SquareAt(x + 1, y))
                    sq->setState(M_SquareState::CookieDog,
                                 static_cast<M_SquareState>(lm->map_Bottom[y * 9 + x + 1]),
                                 M_SquareState::Normal);
                if (!IsPreLoadPos(x + 1, y)) m_preLoadPoses.push_back(ToCell(x + 1, y));
            }
            if (ItemManager* im = ItemOf(go)) {
                CookieDogPoses.push_back(engine::Ref<ItemManager>(im));
                im->m_Color = slotColour;
            }
        }
        break;
    case M_ItemType::PearlShell:
        if (GameObject* go = place(At(m_SpecialItems, 5))) {
            StoneOf(*this, *go).SetStone(static_cast<int>(M_ItemType::PearlShell));
            PearlShells.push_back(engine::Ref<StoneManager>(&StoneOf(*this, *go)));
        }
        break;
    case M_ItemType::Macaroon:
        if (block2x2(M_SquareState::Macaroon)) {
            if (GameObject* go = placeDirect(At(m_SpecialItems, 6), blockPos)) {
                auto item = std::make_shared<MacaroonItem>();
                item->Macaroon_Go = go;
                item->Macaroon_PosX = x;
                item->Macaroon_PosY = y;
                MacaroonManager* mgr = go->GetComponent<MacaroonManager>();
                if (!mgr) mgr = &go->AddComponent<MacaroonManager>();
                mgr->m_gamePlay = this;
                item->m_Manager = mgr;
                item->Destroy_PosList = {ToCell(x, y), ToCell(x + 1, y), ToCell(x, y + 1),
                                         ToCell(x + 1, y + 1)};
                neighbours8(item->Destroy_PosList);
                mgr->InitMacaroon(item);
                m_Macaroons.push_back(item);
            }
        }
        break;
    case M_ItemType::CookieClown:
        engine::Debug::Log("生成气球小丑姜饼人");
        if (ItemManager* im = ItemOf(place(At(m_SpecialItems, 7)))) {
            CookieClowns.push_back(engine::Ref<ItemManager>(im));
            im->m_Color = slotColour;
        }
        break;
    case M_ItemType::Item_Hen:
        stone(place(At(m_SpecialItems, 8)), static_cast<int>(M_ItemType::Item_Hen));
        break;
    case M_ItemType::IceCream:
        stone(place(At(m_SpecialItems, 9)), static_cast<int>(M_ItemType::IceCream));
        break;
    case M_ItemType::BirdEgg:
        place(At(m_SpecialItems, 10));
        break;
    case M_ItemType::Doughnut:
        stone(place(At(m_SpecialItems, 11)), static_cast<int>(M_ItemType::Doughnut));
        break;
    case M_ItemType::Jelly:
        if (GameObject* go = placeDirect(At(m_Blocks, 17), cellPos)) {
            setKind(go, M_ItemType::Jelly);
            if (SquareManager* sq = SquareAt(x, y))
                sq->setState_Upper(static_cast<M_SquareState>(value));
            StoneOf(*this, *go).SetStone(value);
            M_Functions::SetItemLayer(go, y);
            ItemPool[x][y] = go;
            if (ItemManager* im = ItemOf(go)) {
                im->X = x;
                im->Y = y;
            }
            Level_Jelly.push_back(go);
            lm->isMod_Jelly = true;
        }
        break;
    case M_ItemType::CookieMaker:
        stone(place(At(m_SpecialItems, 12)), static_cast<int>(M_ItemType::CookieMaker));
        break;
    case M_ItemType::Big_Col_IceBear:
    case M_ItemType::Small_Row_IceBear:
    case M_ItemType::Small_Col_IceBear:
        CreateIceBear(x, y, kind);
        break;
    case M_ItemType::GemBoxClose:
    case M_ItemType::GemBoxOpen:
        if (GameObject* go = place(At(m_SpecialItems, 14))) {
            StoneManager& s = StoneOf(*this, *go);
            if (GemBoxes* boxes = FindMechanic<GemBoxes>(); boxes && isExtend)
                boxes->extendGembox.push_back(engine::Ref<StoneManager>(&s));
            s.SetStone(static_cast<int>(kind));
            setKind(go, kind);
            lm->isMod_GemBox = true;
            GemBoxs.push_back(engine::Ref<StoneManager>(&s));
        }
        break;
    case M_ItemType::YellowFlower:
        stone(place(At(m_SpecialItems, 20)), static_cast<int>(M_ItemType::YellowFlower));
        lm->isMod_CocoField = true;
        break;
    case M_ItemType::CocoField:
        lm->isMod_CocoField = true;
        CreateCocoField(x, y);
        break;
    case M_ItemType::GopherBaseHole:
    case M_ItemType::GopherBaseCandy: {
        // The gopher comes 0.3 to 0.9 seconds later, and delayTime is not used. The callback
        // captures kind, x and y by value because it runs after this call has returned, when
        // references to them would dangle.
        const float delay = 0.6f + engine::Random::Range(-0.3f, 0.3f);
        Common_Expand::delayCall(
            this, [this, kind, x, y] { CreateGopher(kind, x, y); }, delay);
        break;
    }
    default: {
        // These families are chosen by raw number, so renumbering M_ItemType would send kinds to
        // the wrong creator. The ranges include both ends: 59 makes a book, 60 makes nothing and
        // 61 makes a colour stone.
        const int k = static_cast<int>(kind);
        if (k >= 54 && k <= 59)
            CreateColorBook(kind, x, y);
        else if (k >= 61 && k <= 66)
            CreateColorStone(kind, x, y);
        else if (k >= 91 && k <= 97)
            CreateBone(x, y, kind);
        else if (k >= 201 && k <= 206)
            CreatePushRocket(kind, x, y);
        // any other kind: nothing
        break;
    }
    }
}

// ---- 5. collect flags --------------------------------------------------------------------------

engine::Routine M_GamePlay::InitFlag() {
    m_DropPoses.clear();
    co_await engine::NextFrame{};
    const LevelRules* lm = LevelRules::Instance.get();
    if (!lm) co_return;
    if (lm->isMod_CustomDrop) {
        for (const Vector2& c : lm->Level_DropPoints)
            CreateFlag(c);
        co_return;
    }
    for (int x = 0; x < cells::kSize; ++x) {
        for (int y = 0; y < cells::kSize; ++y) {
            // Rows are walked from 0 up, so the flag goes to the lowest square that is not Empty,
            // and the break keeps it to one for each column. With rows 0 and 1 empty the flag
            // belongs to row 2; a wholly empty column gets none.
            if (lm->map_Upper[y * 9 + x] != static_cast<int>(M_SquareState::Empty)) {
                CreateFlag(ToCell(x, y));
                break;
            }
        }
    }
}

void M_GamePlay::CreateFlag(Vector2 cell) {
    if (!m_transform) m_transform = &transform();
    GameObject& go = m_Flag ? engine::Instantiate(*m_Flag, m_transform)
                            : GameObject::Create("Flag", m_transform);
    // Using 4.65 in place of the usual 4 sets the flag 0.65 of a cell below the centre of its
    // cell. m_DropPoses keeps the cell itself, not this shifted place.
    go.transform().localPosition =
        Vector3{(cell.x - 4) * UnitScale, (cell.y - 4.65f) * UnitScale, 0};
    m_DropPoses.push_back(cell);
}
