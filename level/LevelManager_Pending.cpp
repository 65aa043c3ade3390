// Pending cells and extend areas: the cells hidden at the level start open during play,
// get back their layer states and make what they hold.
#include <span>
#include <string>
#include <vector>

#include "board/ItemManager.h"
#include "board/M_GamePlay.h"
#include "board/SquareManager.h"
#include "engine/Debug.h"
#include "engine/Object.h"
#include "engine/PooledVector.h"
#include "engine/Random.h"
#include "foundation/sound/LevelSounds.h"
#include "foundation/tuning/M_Functions.h"
#include "level/LevelManager.h"
#include "mechanics/jam/JamManager.h"
#include "mechanics/StoneManager.h"

namespace {

// Linear search that matches on both coordinates. Both opening routines use it to ask whether a
// cell belongs to a list of cells.
bool Listed(std::span<const LevelCell> cells, int x, int y) {
    for (const LevelCell& c : cells)
        if (c.x == x && c.y == y) return true;
    return false;
}

// Builds the square's three codes as main/floor/top for the debug lines, so a main code of 134
// over floor 105 with top 0 reads "134/105/0".
std::string Codes(const SquareManager& sq) {
    return std::to_string(static_cast<int>(sq.SquareState)) + "/" +
           std::to_string(static_cast<int>(sq.SquareState_Down)) + "/" +
           std::to_string(static_cast<int>(sq.SquareState_Top));
}

} // namespace

// The board's squares keep no pending floor state of their own (a floor code of 100 or more
// shows as a plain floor), so the pending mark is read from the level's floor layer.
void LevelManager::RefreshMapIndexDown(int x, int y) {
    // Coordinates run from 0 to 8. Anything else is dropped here, because the index worked out
    // from it would not belong to that cell.
    if (x < 0 || x > 8 || y < 0 || y > 8) return;
    int& floor = map_Bottom[LayerMap::Index(x, y)];
    if (floor >= 100) floor -= 100; // once, also when the floor shares the main layer's array
}

// Opens one cell: takes the pending 100 off its main and floor codes in the maps, then hands the
// results to the square. Without a board or a square the maps stay untouched. With main 134 and
// floor 105 the square gets 34 and 5, and the cell joins the ice list. Call it once per cell,
// since the ice list is not checked for duplicates.
void LevelManager::RefreshPendingSpaceState(int x, int y) {
    M_GamePlay* gp = M_GamePlay::Instance.get();
    SquareManager* sq = gp ? gp->SquareAt(x, y) : nullptr;
    if (!sq) return;
    const int i = LayerMap::Index(x, y);
    if (map_Upper[i] >= 100) map_Upper[i] -= 100;
    const int main = map_Upper[i];
    // Must come before the floor is read back below, or the square would be given the code that
    // still carries the 100.
    RefreshMapIndexDown(x, y);
    // The other cells a multi-cell element covers.
    std::vector<std::pair<int, int>> more;
    // The switch uses the opened code, and (x, y) is the element's lowest corner: 34 and 38 cover
    // two by two cells, 36 and 74 are two wide, 75 is two tall, 73 is two wide and three tall. The
    // covered cells lose just their floor mark here, and their squares are not set. If such a cell
    // is opened later by itself, its floor is already below 100 and is left alone.
    switch (main) {
    case 34:
    case 38:
        more = {{x + 1, y}, {x, y + 1}, {x + 1, y + 1}};
        break;
    case 36:
    case 74:
        more = {{x + 1, y}};
        break;
    case 75:
        more = {{x, y + 1}};
        break;
    case 73:
        more = {{x + 1, y}, {x, y + 1}, {x + 1, y + 1}, {x, y + 2}, {x + 1, y + 2}};
        break;
    default:
        break;
    }
    for (auto [mx, my] : more)
        if (mx >= 0 && mx <= 8 && my >= 0 && my <= 8) RefreshMapIndexDown(mx, my);
    const int floor = map_Bottom[i], top = map_Top[i];
    // The top code is passed on as stored, because the pending 100 is taken off the main and floor
    // layers alone.
    sq->setState(static_cast<M_SquareState>(main), static_cast<M_SquareState>(floor),
                 static_cast<M_SquareState>(top));
    if (floor == 29) isMod_MagicGrass = true;
    // Floors 5 to 7 and 18 are recorded by position, so a floor stored as 118 enters the list once
    // it has become 18.
    if ((floor >= 5 && floor <= 7) || floor == 18) m_IcePoses.push_back({x, y});
    // Comes last, so the jam step runs after the maps and the square have their opened states.
    if (sq->m_jam) gp->Jam_OnRefreshPendingSpaceStateWithJam(x, y);
}

// Makes what an opened cell holds, chosen by its opened main code. The floor argument is unused,
// and the top code matters just for the rope lock. A code that matches no case makes nothing by
// itself, though a locked cell can still get a candy at the end.
void LevelManager::tryCreatePendingItem(int up, int, int top, int x, int y) {
    M_GamePlay* gp = M_GamePlay::Instance.get();
    if (!gp || !cells::InBounds(x, y)) return;
    const float unit = gp->UnitScale;
    engine::Transform* board = gp->m_transform ? gp->m_transform : &gp->transform();
    auto create = [&](int type, int colour, bool isExtend = false) {
        gp->CreateAnItemInStart(static_cast<M_ItemType>(type), static_cast<M_ItemColor>(colour), x,
                                y, 0, false, isExtend);
    };
    // A blocker object of the board's templates, standing in the cell as its item.
    auto blocker = [&](std::size_t n) -> engine::GameObject* {
        // A template index past the list, or an empty entry, gives null and leaves the cell
        // without an item, so callers test the result before using it.
        const engine::Template* t = n < gp->m_Blocks.size() ? gp->m_Blocks[n] : nullptr;
        if (!t) return nullptr;
        engine::GameObject& go = engine::Instantiate(*t, board);
        // Cell (4, 4) is the board's centre and sits at the origin. With a unit of 1, column 0
        // lands at -4 and column 8 at 4.
        go.transform().localPosition = engine::Vector3((x - 4) * unit, (y - 4) * unit, 0);
        if (StoneManager* s = go.GetComponent<StoneManager>()) {
            s->m_gamePlay = gp;
            s->SetStone(up);
        }
        M_Functions::SetItemLayer(&go, y);
        // Registering the object in ItemPool makes the cell count as occupied, which the rope lock
        // test at the end of the method relies on.
        gp->ItemPool[x][y] = engine::Ref<engine::GameObject>(&go);
        return &go;
    };
    bool book = false;
    switch (up) {
    case 1:
        // A plain candy with an even draw over colours 1 to 6. The level's rates play no part
        // here, unlike in the rope lock draw below.
        create(0, M_Functions::RandomInt(6) + 1);
        break;
    case 2:
    case 3:
    case 4:
        // These three codes share one template, and SetStone(up) tells them apart. The return
        // skips the rope lock step.
        blocker(0);
        return;
    case 15:
        create(static_cast<int>(M_ItemType::Specail), 10);
        break;
    case 22:
    case 23:
    case 24:
        book = true;
        // With a rope lock on top the book is not made, so the pool entry can still be empty at
        // the end and the lock's candy can take the cell.
        if (top != static_cast<int>(M_SquareState::Lock1)) blocker(2);
        break;
    case 26:
        blocker(3);
        isMod_SantaGift = true;
        break;
    case 27:
        // The square's main state goes back to Normal before the box is placed. The box still
        // receives code 27, because blocker() uses the argument and not the square.
        if (SquareManager* sq = gp->SquareAt(x, y)) sq->setState_Upper(M_SquareState::Normal);
        if (engine::GameObject* go = blocker(4))
            if (ItemManager* im = go->GetComponent<ItemManager>())
                im->SetBombBox(BombStepInLevel, true);
        isMod_BombBox = true;
        ++BombsInLevel;
        break;
    case 34:
        create(34, 0);
        break;
    case 70:
        if (engine::GameObject* go = blocker(17))
            gp->Level_Jelly.push_back(engine::Ref<engine::GameObject>(go));
        isMod_Jelly = true;
        break;
    case 73:
    case 74:
    case 75:
        create(up, 73);
        break;
    case 76:
    case 77:
        create(up, 76, true);
        break;
    case 83:
        gp->CreateChemicalBottle(static_cast<M_ItemType>(83), x, y);
        break;
    case 210:
    case 211:
        create(up, 0);
        break;
    case 218:
        create(static_cast<int>(M_ItemType::FiveMarch), 0);
        break;
    default:
        // In the first group the code serves as both type and colour, so 56 gives type 56 with
        // colour 56. Codes 212 to 217 are plain candies of a fixed colour: 214 gives type 0 with
        // colour 3.
        if ((up >= 35 && up <= 40) || up == 44 || (up >= 54 && up <= 59) ||
            (up >= 61 && up <= 66) || up == 68 || up == 69 || up == 71 || up == 84 || up == 98)
            create(up, up);
        else if (up >= 212 && up <= 217)
            create(0, up - 211);
        break;
    }
    // A rope lock holds a candy drawn by the rates; a cell already holding an item keeps it
    // (one item a cell), so only a book's cell, which made none, takes one.
    (void)book;
    if (top == static_cast<int>(M_SquareState::Lock1) && !gp->ItemPool[x][y])
        gp->CreateANewItemInStart(RandomItem(true), x, y, 0, false, true);
}

// Opens the pending cells of the whole board in two passes: first the preloaded items with their
// cells, then the squares still above 99, whose contents follow from their codes. isPendOver is
// set just when something opened, so a call that finds nothing does not block a later one.
void LevelManager::PendingSpace() {
    if (isPendOver) return;
    if (LevelSounds* s = LevelSounds::Instance()) s->PlayAudio("secret_gift");
    M_GamePlay* gp = M_GamePlay::Instance.get();
    if (!gp) return;
    std::vector<LevelCell> opened;
    for (const PreLoadItem& item : m_PreloadPendingItems) {
        const float delay = engine::Random::Range(0.0f, 0.5f);
        // A preloaded item is stored as type, parameter, x, y. Stones carry their parameter with
        // 1000 added, so 1003 becomes 3.
        const int type = item[0], x = item[2], y = item[3];
        const int parameter =
            type == static_cast<int>(M_ItemType::Stone) ? item[1] - 1000 : item[1];
        SquareManager* sq = gp->SquareAt(x, y);
        // The cell is opened before its item is made. If it is open already, the item is still
        // made but the cell is not noted as opened.
        if (sq && static_cast<int>(sq->SquareState) >= 100) {
            RefreshPendingSpaceState(x, y);
            opened.push_back({x, y});
        }
        gp->CreateAnItemInStart(static_cast<M_ItemType>(type), static_cast<M_ItemColor>(parameter),
                                x, y, delay, true, false);
    }
    bool any = !opened.empty();
    for (int x = 0; x < cells::kSize; ++x)
        for (int y = 0; y < cells::kSize; ++y) {
            SquareManager* sq = gp->SquareAt(x, y);
            // Cells from the first pass are skipped by list and not just by code, since a map code
            // of 310 drops to 210 and is still above 99. Without the list such a cell could be
            // given a second item.
            if (!sq || static_cast<int>(sq->SquareState) <= 99 || Listed(opened, x, y)) continue;
            // The position text is built just when logging is on, which spares the string work
            // otherwise.
            const bool logs = engine::Debug::enabled();
            const std::string at =
                logs ? "  @  " + std::to_string(x) + "," + std::to_string(y) : std::string();
            if (logs) engine::Debug::Log("扩展前：" + Codes(*sq) + at);
            RefreshPendingSpaceState(x, y);
            if (logs) engine::Debug::Log("扩展后：" + Codes(*sq) + at);
            // The codes are read from the square after the refresh, so tryCreatePendingItem gets
            // the opened values, such as 54 for a cell stored as 154.
            tryCreatePendingItem(static_cast<int>(sq->SquareState),
                                 static_cast<int>(sq->SquareState_Down),
                                 static_cast<int>(sq->SquareState_Top), x, y);
            any = true;
        }
    if (any) {
        // The board's outline has changed, so the old edge and cloud objects are removed by tag
        // before new ones are built for the larger board.
        for (const char* tag : {"Edges", "Clouds"})
            for (engine::GameObject* go : engine::GameObject::FindGameObjectsWithTag(tag))
                engine::Destroy(*go);
        createEdgeAndShadow();
        isPendOver = true;
        // A board in play is sent to waitToCreateNew with its wait time at zero. In other states
        // the game state is left as it is.
        if (gp->m_gameState() == M_GameState::playing) {
            gp->m_gameState(M_GameState::waitToCreateNew);
            gp->waitTime = 0;
        }
    }
    // Keys come after the opening, when the new cells already have their states and items. This
    // step does not depend on whether a cell was opened.
    if (Key_B1 > 0) CreateKeys(false, true);
    if (Key_S1 > 0) CreateKeys(true, true);
}

// Opens just the areas queued in canOpenIndex, with the same two passes as PendingSpace. It leaves
// isPendOver, the edges and the game state alone. The flag turns away a call made while one is
// running. Preloaded items are not removed from their list, so an area is to be queued once.
void LevelManager::OpenExtendBlock() {
    if (isStartOpenExtend) return;
    isStartOpenExtend = true;
    M_GamePlay* gp = M_GamePlay::Instance.get();
    // The areas' cells and the spaces opened, from the block pools.
    engine::PooledVector<LevelCell> cells;
    // Queued areas count from 0 while the dictionary's keys are text counting from 1, so area 0
    // looks up "1". An area without an entry adds no cells.
    for (int area : canOpenIndex) {
        const auto it = extendVectorDic.find(std::to_string(area + 1));
        if (it != extendVectorDic.end())
            cells.insert(cells.end(), it->second.begin(), it->second.end());
    }
    bool bones = false;
    engine::PooledVector<LevelCell> opened;
    if (gp) {
        for (const PreLoadItem& item : m_PreloadPendingItems) {
            const int type = item[0], x = item[2], y = item[3];
            if (!Listed(cells, x, y)) continue;
            const float delay = engine::Random::Range(0.0f, 0.5f);
            const int parameter =
                type == static_cast<int>(M_ItemType::Stone) ? item[1] - 1000 : item[1];
            SquareManager* sq = gp->SquareAt(x, y);
            if (sq && static_cast<int>(sq->SquareState) > 99) {
                // For types 91 to 97 the item is made while its square is still pending. The cell
                // is kept out of the opened list, so the second pass opens it.
                if (type >= 91 && type <= 97) {
                    bones = true;
                } else {
                    RefreshPendingSpaceState(x, y);
                    opened.push_back({x, y});
                }
            }
            gp->CreateAnItemInStart(static_cast<M_ItemType>(type),
                                    static_cast<M_ItemColor>(parameter), x, y, delay, false, false);
        }
        for (int x = 0; x < cells::kSize; ++x)
            for (int y = 0; y < cells::kSize; ++y) {
                SquareManager* sq = gp->SquareAt(x, y);
                if (!sq || !Listed(cells, x, y) || static_cast<int>(sq->SquareState) <= 99 ||
                    Listed(opened, x, y))
                    continue;
                RefreshPendingSpaceState(x, y);
                tryCreatePendingItem(static_cast<int>(sq->SquareState),
                                     static_cast<int>(sq->SquareState_Down),
                                     static_cast<int>(sq->SquareState_Top), x, y);
            }
        // Runs after both passes, when the cells of the bone items have been opened as well.
        if (bones) gp->RefreshBoneItemsSprite();
    }
    // Clearing the flag and the queue together lets the next set of areas start fresh. This also
    // happens when there is no board.
    isStartOpenExtend = false;
    canOpenIndex.clear();
}
