// The refill after the clears of a turn: every item that can fall gets its whole fall path at
// once, then new items enter above the free column tops and out of the item machines, one per
// free entry each time a falling item covers one cell, until no entry is free. Beside it: the
// shared fall speed, the hand-over of a path to an item, the short fall of a freshly made
// special and the empty-cell watch of the playing state.
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <span>
#include <string>

#include "board/Cells.h"
#include "board/ItemManager.h"
#include "board/M_GamePlay.h"
#include "board/SquareManager.h"
#include "rules/Collections.h"
#include "engine/Debug.h"
#include "engine/Random.h"
#include "engine/Skeleton.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "foundation/helpers/Common_Expand.h"
#include "foundation/tuning/M_Functions.h"
#include "foundation/tweens/MyDotweenAdd.h"
#include "rules/LevelRules.h"
#include "match/MarchManager.h"
#include "mechanics/CrossWallBlockManager.h"
#include "mechanics/StoneManager.h"
#include "rules/ItemMachineInfo.h"
#include "mechanics/ItemMachineManager.h"
#include "mechanics/bless/Blessings.h"

using engine::Vector2;
using engine::Vector3;

namespace {

// A refill that still finds free entries after this many steps has met a board that never
// fills (an entry whose items cannot land); it ends there instead of running on.
constexpr int kMaxRefillSteps = 400;
// The same bound for the fall passes of one refill.
constexpr int kMaxFallPasses = 100;

using cells::Round;

bool CanGoDown(int x, int y) {
    return CrossWallBlockManager::Instance().CheckCanGoDown(x, y);
}

// An index past the end gives null rather than a crash, so a short template list sends MakeNewItem
// on to its next choice.
const engine::Template* At(const std::vector<const engine::Template*>& v, size_t i) {
    return i < v.size() ? v[i] : nullptr;
}

// 51, 52 and 53 are the colours MakeNewItem gives to a goal piece (51 plus its slot).
// DropItemDown2 lets only colours of this set leave the board, so a new slot needs its colour
// added here.
bool IsCollectColour(int c) {
    return c == 36 || c == 39 || c == 51 || c == 52 || c == 53 || c == 100;
}

} // namespace

// ---- fall speed --------------------------------------------------------------------------------

void M_GamePlay::CarryOverDropSpeed() {
    // The speed slots are used as a ring: the current one stays as it is and the reduced speed
    // goes into the next, wrapping at the end. DropSpeeds must not be empty, since its size is the
    // divisor.
    const float v = DropSpeeds[static_cast<size_t>(DropSpeedIndex)];
    const float t = engine::Mathf::Clamp01((engine::Time::time() - LastSpeedChangeTime) / 0.75f);
    DropSpeedIndex = (DropSpeedIndex + 1) % static_cast<int>(DropSpeeds.size());
    // The longer ago the last speed change, the less is kept, down to a quarter after 0.75
    // seconds. A speed of 8 carries over as 5 after 0.375 seconds (t = 0.5) and as 2 after 0.75 or
    // more, unless minDropSpeed is higher.
    const float carried = v * (1.f - 0.75f * t);
    DropSpeeds[static_cast<size_t>(DropSpeedIndex)] =
        carried > minDropSpeed ? carried : minDropSpeed;
}

// Gives the positive root of t*t + k*t = 8/a with k = 0.05*v/a, so a higher speed gives a shorter
// step. With a = 50, a speed of 0 gives 0.4 seconds and a speed of 40 about 0.38. An acceleration
// of zero or less is replaced by 50, which keeps the divisions valid.
float M_GamePlay::ComputeDropTimeUnit() const {
    const float a = acceleration > 0 ? acceleration : 50.f;
    const float v = getDropSpeed();
    const float k = 0.05f / a * v;
    return std::sqrt(k * k * 0.25f + 8.f / a) - 0.025f / a * v;
}

// ---- hand-over of a path -----------------------------------------------------------------------

bool M_GamePlay::checkSpecailDropCell(Vector2 cell) const {
    const int x = static_cast<int>(cell.x), y = static_cast<int>(cell.y);
    // Being listed as a drop cell is not enough: the wall check for that cell must also let an
    // item go down out of it.
    for (const auto& p : m_DropPoses)
        if (Round(p.x) == x && Round(p.y) == y) return CanGoDown(x, y);
    return false;
}

// Only a span over the path is made, so a caller that passes m_FallPathBuffer with std::move keeps
// the outer list; what is taken out of it are the segments.
void M_GamePlay::DropItemDown2(engine::Ref<engine::GameObject> itemRef, FallPath&& path,
                               float wait) {
    DropItemDown2(std::move(itemRef), std::span<Segment>(path), wait);
}

// The board is updated at once, before any movement is seen: the item is entered at the end cell
// of its last segment. Callers clear the start cell before this call; clearing it afterwards could
// wipe the new entry when both are the same cell.
void M_GamePlay::DropItemDown2(engine::Ref<engine::GameObject> itemRef, std::span<Segment> path,
                               float wait) {
    engine::GameObject* go = itemRef.get();
    // A path whose last segment is empty has no landing cell, so nothing is changed on the board.
    if (!go || path.empty() || path.back().empty()) return;
    ItemManager* im = go->GetComponent<ItemManager>();
    if (!im) return;
    const Vector3 last = path.back().back();
    const int rx = Round(last.x), ry = Round(last.y);
    const int c = static_cast<int>(im->m_Color);
    const auto t = im->ItemType;
    // An item that leaves gets no ItemPool entry, so its landing cell stays free for the next one.
    // All conditions must hold: an open drop cell, a collect colour, one of three item types and
    // no cream box state.
    const bool leaves =
        checkSpecailDropCell(Vector2(static_cast<float>(rx), static_cast<float>(ry))) &&
        IsCollectColour(c) &&
        (t == M_ItemType::Specail || t == M_ItemType::CookieClown || t == M_ItemType::CookieDog) &&
        !im->m_IsCreamBoxState;
    if (c == 80 && t == M_ItemType::Pudding) {
        if (auto* sk = im->m_ItemAnimation.get()) {
            // The first animation plays once; the second is queued behind it and loops.
            sk->state().SetAnimation(0, "diaoluo", false);
            sk->state().AddAnimation(0, "XH", true, 0);
        }
    }
    if (!leaves && cells::InBounds(rx, ry)) {
        ItemPool[rx][ry] = go;
        // A cookie dog is two cells wide: the pool gets it at the left cell only, while both
        // squares below it are marked. FallStep sets both marks back to Normal before the dog
        // moves again.
        if (t == M_ItemType::CookieDog) {
            if (auto* sq = SquareAt(rx, ry)) sq->setState_Upper(M_SquareState::CookieDog);
            if (auto* sq = SquareAt(rx + 1, ry)) sq->setState_Upper(M_SquareState::CookieDog);
        }
    }
    BoardChanged();
    // The segments are handed on, not copied: the caller is done with them.
    for (auto& seg : path)
        DropItemDown2(im, std::move(seg), wait, leaves, nullptr);
}

// With no wait the segment is moved straight into the item. Otherwise the delayed call keeps its
// own copy of the segment until it runs.
void M_GamePlay::DropItemDown2(ItemManager* item, Segment segment, float wait,
                               bool isCollectSpecail, std::function<void()> callback) {
    if (!item || segment.empty()) return;
    if (wait <= 0) {
        item->droping(std::move(segment), isCollectSpecail, std::move(callback));
        return;
    }
    // The item may be destroyed during the wait; the reference then yields null and the fall is
    // dropped.
    engine::Ref<ItemManager> self(item);
    Common_Expand::delayCall(
        this,
        [self, segment = std::move(segment), isCollectSpecail, callback]() {
            if (auto* im = self.get()) im->droping(segment, isCollectSpecail, callback);
        },
        wait);
}

// ---- new items ---------------------------------------------------------------------------------

const engine::Template* M_GamePlay::checkDropItem(int x, int y, int i) {
    // Looks for an ordinary item that would not complete a run of three at (x, y). The index i
    // counts from 0 while the tried colours count from 1: i = 2 starts the list with 3, and an
    // answer of 5 makes CertainItem(4) the next candidate.
    LevelRules* lm = LevelRules::Instance.get();
    if (!lm) return nullptr;
    const engine::Template* current = lm->CertainItem(i);
    // The colours tried so far: each answer is a colour 1..9 not tried yet, so at most ten.
    std::array<int, 10> tried{i + 1};
    std::size_t count = 1;
    for (;;) {
        const int v = lm->ChangeItemIndex(std::span<const int>(tried.data(), count));
        // 100 is the answer that ends the search; the candidate at hand is then used even if it
        // would make a run.
        if (v == 100 || !current) return current;
        // The colour of the candidate: the template's own item colour.
        const std::optional<M_ItemColor> colour = TemplateItemColour(*current);
        // A template without an item colour cannot make a run, so it is accepted as it is.
        if (!colour || !CheckIsDropItemMarch(x, y, *colour)) return current;
        current = lm->CertainItem(v - 1);
        if (count == tried.size()) return current; // every colour tried
        tried[count++] = v;
    }
}

// The colour is read from a short-lived instance that is destroyed again within the call. The
// answer is kept per template address, also when there is no colour, so each template is
// instantiated for this just once; a kept address must go on meaning the same template.
std::optional<M_ItemColor> M_GamePlay::TemplateItemColour(const engine::Template& t) {
    for (const auto& [known, colour] : templateColours_)
        if (known == &t) return colour;
    engine::GameObject& probe = engine::Instantiate(t);
    std::optional<M_ItemColor> colour;
    if (const ItemManager* im = probe.GetComponent<ItemManager>()) colour = im->m_Color;
    engine::DestroyImmediate(&probe);
    templateColours_.emplace_back(&t, colour);
    return colour;
}

// Treats (x, y) as already holding the colour and looks for three in a row through it. With the
// colour at x-2 and x-1 the run reaches 3 at x itself. At the board's edge ItemAt is asked for
// cells outside the board, so it has to cope with those.
bool M_GamePlay::CheckIsDropItemMarch(int x, int y, M_ItemColor colour) const {
    auto same = [&](int cx, int cy) {
        if (cx == x && cy == y) return true;
        const ItemManager* o = ItemAt(cx, cy);
        return o && o->m_Color == colour;
    };
    int run = 0;
    for (int cx = x - 2; cx <= x + 2; ++cx) {
        run = same(cx, y) ? run + 1 : 0;
        if (run >= 3) return true;
    }
    run = 0;
    for (int cy = y - 2; cy <= y + 1; ++cy) {
        run = same(x, cy) ? run + 1 : 0;
        if (run >= 3) return true;
    }
    return false;
}

// Makes one item but does not place it: EnterNewItem gives it position and path. The order of
// choice is machine item, collect item, bomb box, harvest pick, level element, ordinary item. The
// goal and bomb counters change here, at creation, not at landing.
engine::GameObject* M_GamePlay::MakeNewItem(int x, ItemMachineInfo* machine) {
    LevelRules* lm = LevelRules::Instance.get();
    if (!lm) return nullptr;
    ItemMachineManager* view = machine ? machine->Manager.get() : nullptr;
    // Without a manager, or when PassStep says no, the machine's entry still gets an item, drawn
    // like one for a column top.
    const bool passed = view && view->PassStep();
    if (passed) {
        // The machine's own item; an id that makes nothing falls back to an ordinary roll.
        if (engine::GameObject* made = ItemMachineCreateItem(machine->ItemIndex)) {
            made->transform().SetParent(m_transform ? m_transform : &transform(), false);
            ++m_refillNewItems;
            return made;
        }
    }

    // The draws for a collect item and a bomb box come first, whenever their rules hold.
    bool collect = false;
    if (lm->isMod_SpecailCollect && !isFirstCheck &&
        lm->m_specailItemInGame < lm->m_maxSpecailItemInGame &&
        std::any_of(lm->SpecialNeeds.begin(), lm->SpecialNeeds.end(),
                    [](int n) { return n > 0; })) {
        // With none in the game a failed first draw still reaches the second one. If the draws are
        // even over 0 to 99, that makes 0.30 + 0.70 * 0.10 = 37 in 100; with one in the game it is
        // 10 in 100, with two or more none.
        if (lm->m_specailItemInGame == 0 && M_Functions::RandomInt(100) < 30)
            collect = true;
        else if (lm->m_specailItemInGame <= 1 && M_Functions::RandomInt(100) < 10)
            collect = true;
    }
    bool bomb = false;
    // The chance grows with the number of boxes still allowed: with MaxBombs 5 and 2 in the level
    // the draw must be below 3 * 3 + 5 = 14. At the maximum no draw is made.
    if (lm->isMod_BombBox && !isFirstCheck && lm->BombsInLevel < lm->MaxBombs &&
        M_Functions::RandomInt(100) < (lm->MaxBombs - lm->BombsInLevel) * 3 + 5)
        bomb = true;

    const engine::Template* templ = nullptr;
    // What the new item is given once made: a goal piece's slot and look, or a bomb box's count.
    enum class Setup { None, Special, Bomb } setup = Setup::None;
    int specialSlot = 0;
    Collections specialGoal{};
    bool specialClown = false;
    bool plain = false;
    if (collect) {
        const auto& need = lm->SpecialNeeds;
        const auto& goal = lm->m_Collections;
        const int r = M_Functions::RandomInt(3);
        int slot = 0;
        if ((r == 2 || (need[0] <= 0 && need[1] <= 0)) && goal[2] != Collections::NoCollection &&
            need[2] > 0)
            slot = 2;
        else if ((r >= 1 || (need[0] <= 0 && need[2] <= 0)) &&
                 goal[1] != Collections::NoCollection && need[1] > 0)
            slot = 1;
        const Collections g = goal[static_cast<size_t>(slot)];
        const bool clown = g == Collections::CookieClown;
        // If the list lacks the template, setup stays None: the fallback below makes an ordinary
        // item and the goal counters are left alone.
        templ = At(m_SpecialItems, clown ? 7 : 0);
        if (templ) {
            setup = Setup::Special;
            specialSlot = slot;
            specialGoal = g;
            specialClown = clown;
        }
    } else if (bomb && At(m_Blocks, 4)) {
        // When the block template is absent this branch is skipped, and the draw goes on as if no
        // bomb had come up.
        templ = At(m_Blocks, 4);
        setup = Setup::Bomb;
    } else if (isHarvest) {
        templ = checkDropItem(x, lm->ColumnTopLine[static_cast<size_t>(std::clamp(x, 0, 8))],
                              lm->RandomItemIndex(false));
    } else {
        // The level's droppable elements, each against a fresh draw.
        const std::pair<float, size_t> rates[] = {{lm->DropRate_DeriveBox, 3},
                                                  {lm->DropRate_BirdEgg, 10},
                                                  {lm->DropRate_Doughnut, 11},
                                                  {lm->DropRate_CookieMaker, 12},
                                                  {lm->DropRate_YellowFlower, 20}};
        // The first hit ends the loop, so order matters: with two rates of 0.1 in front, the
        // second hits in 0.9 * 0.1 = 9 of 100 cases.
        for (const auto& [rate, index] : rates) {
            if (engine::Random::value() < rate) {
                templ = At(m_SpecialItems, index);
                // This is set on the hit itself, whether or not the list has a template at that
                // index.
                if (index == 20) lm->isMod_CocoField = true;
                break;
            }
        }
        if (!templ) {
            templ = lm->RandomItem(false);
            // Marks an ordinary roll, which alone may get a symbol further down. An item from the
            // later fallback is not marked and gets none.
            plain = true;
        }
    }
    if (!templ) templ = lm->RandomItem(false);
    if (!templ) return nullptr;
    engine::GameObject& go = engine::Instantiate(*templ, m_transform ? m_transform : &transform());
    // An element dropped in is made without SetStone: it still learns its board here.
    if (StoneManager* s = go.GetComponent<StoneManager>()) s->m_gamePlay = this;
    // Everything from here needs an ItemManager; without one the item is still returned, but no
    // goal or bomb counter moves.
    if (ItemManager* im = go.GetComponent<ItemManager>()) {
        if (setup == Setup::Special) {
            const auto slot = static_cast<size_t>(specialSlot);
            if (specialClown)
                CookieClowns.push_back(engine::Ref<ItemManager>(im));
            else
                im->setSpecialAnim(static_cast<M_SpecialAnim>(static_cast<int>(specialGoal)));
            lm->SpecialNeeds[slot] -= 1;
            // Slot 0, 1 or 2 becomes colour 51, 52 or 53, which IsCollectColour must accept for
            // the piece to leave at a drop cell.
            im->m_Color = static_cast<M_ItemColor>(51 + specialSlot);
            lm->m_specailItemInGame += 1;
            if (machine && engine::Debug::enabled())
                engine::Debug::Log("当前特殊元件数：" + std::to_string(lm->m_specailItemInGame) +
                                   "  /" + std::to_string(lm->SpecialNeeds[slot]));
        } else if (setup == Setup::Bomb) {
            im->SetBombBox(lm->BombStepInLevel, true);
            lm->BombsInLevel += 1;
        }
        // Items from a machine are left out here even when they came from the ordinary roll.
        if (plain && !machine && lm->IsRandomItemSymbol()) im->SetSymbol();
    }
    ++m_refillNewItems;
    return &go;
}

// Places a new item at (x, y) in board units, fades it in and hands it its path. An item whose
// entry leads nowhere is taken back (it would stand above the board for ever).
bool M_GamePlay::EnterNewItem(engine::GameObject* go, int cellX, int cellY, Vector3 localPos) {
    if (!go) return false;
    // The path buffer is shared with FallStep and overwritten by each GetMovePathList call, so a
    // path has to be handed on before the next one is asked for.
    FallPath& path = m_FallPathBuffer;
    GetMovePathList(cellX, cellY, false, path);
    if (path.empty()) {
        engine::DestroyImmediate(go);
        return false;
    }
    go->transform().localPosition = localPos;
    if (ItemManager* im = go->GetComponent<ItemManager>()) {
        im->X = cellX;
        im->Y = cellY;
    }
    // The fade lasts 0.3 of a step, so NewItemsStep must have set dropTimeUnit before any item
    // enters.
    MyDotweenAdd::FadeFrom(go, 0, dropTimeUnit * 0.3f, engine::Ease::InSine);
    // This enters the item at its landing cell. While items fall past the entry cell it stays free
    // and the next step feeds it again; the item that comes to rest in it closes the entry.
    DropItemDown2(engine::Ref<engine::GameObject>(go), std::move(path), 0);
    return true;
}

// ---- the refill routine ------------------------------------------------------------------------

void M_GamePlay::FallStep() {
    // Settles the items already on the board, before new ones enter. Cookie dogs and what lies
    // below them go first, then passes over the whole board repeat until one moves nothing.
    LevelRules* lm = LevelRules::Instance.get();

    // Cookie dogs, lowest first.
    for (size_t k = CookieDogPoses.size(); k-- > 0;)
        if (!CookieDogPoses[k]) CookieDogPoses.erase(CookieDogPoses.begin() + static_cast<long>(k));
    // Insertion sort by Y, ascending. The dead references were removed just above, so both sides
    // can be dereferenced.
    for (size_t i = 1; i < CookieDogPoses.size(); ++i)
        for (size_t j = i; j > 0 && CookieDogPoses[j]->Y < CookieDogPoses[j - 1]->Y; --j)
            std::swap(CookieDogPoses[j], CookieDogPoses[j - 1]);
    for (size_t k = 0; k < CookieDogPoses.size(); ++k) {
        ItemManager* dog = CookieDogPoses[k].get();
        if (!dog) continue;
        const int X = dog->X, Y = dog->Y;
        if (engine::Debug::enabled())
            engine::Debug::Log("姜饼狗位置：" + std::to_string(X) + " @ " + std::to_string(k));
        // Works from the bottom row up through both columns of the dog, so that whatever lies
        // under it has fallen before its own path is asked for.
        for (int l = 0; l <= Y && l <= 8; ++l) {
            for (int col : {X + 1, X}) {
                if (!cells::InBounds(col, l)) continue;
                ItemManager* im = ItemAt(col, l);
                if (col == X && im && im->ItemType == M_ItemType::CookieDog) {
                    // The dog needs a path for its full width, which the ordinary path search is
                    // not used for. Whether it moves or not, the continue below keeps it out of
                    // the ordinary fall.
                    Segment seg = GetCookieDogDropPath(X, l);
                    if (!seg.empty()) {
                        engine::Ref<engine::GameObject> go(&im->gameObject());
                        // Both cells and both square marks are cleared before the hand-over,
                        // because DropItemDown2 writes the landing cells and the new position may
                        // overlap the old one.
                        ItemPool[X][l] = {};
                        if (cells::InBounds(X + 1, l)) ItemPool[X + 1][l] = {};
                        if (auto* sq = SquareAt(X, l)) sq->setState_Upper(M_SquareState::Normal);
                        if (auto* sq = SquareAt(X + 1, l))
                            sq->setState_Upper(M_SquareState::Normal);
                        DropItemDown2(go, std::span<Segment>(&seg, 1), 0);
                    }
                    continue;
                }
                SquareManager* sq = SquareAt(col, l);
                if (im && sq && sq->CanMove) {
                    FallPath& path = m_FallPathBuffer;
                    GetMovePathList(col, l, false, path);
                    if (!path.empty()) {
                        engine::Ref<engine::GameObject> go(&im->gameObject());
                        ItemPool[col][l] = {};
                        DropItemDown2(go, std::move(path), 0);
                    }
                }
            }
        }
    }

    // Door-in cells each item passed in this refill: an item does not pass the same door twice
    // (a chain of portals that leads back into itself would move it for ever).
    engine::PooledVector<std::pair<int, int>> passedDoors;
    // Each segment but the last ends at a door, coded as x * 9 + y, so (3, 4) is 31. All doors are
    // checked before any is recorded: a refused path leaves no trace, and a path is not compared
    // with its own doors.
    auto passesAgain = [&](const ItemManager* im, const FallPath& path) {
        const int id = im->gameObject().GetInstanceID();
        for (size_t i = 0; i + 1 < path.size(); ++i) {
            if (path[i].empty()) continue;
            const int cell = Round(path[i].back().x) * 9 + Round(path[i].back().y);
            for (const auto& p : passedDoors)
                if (p.first == id && p.second == cell) return true;
        }
        for (size_t i = 0; i + 1 < path.size(); ++i)
            if (!path[i].empty())
                passedDoors.emplace_back(id, Round(path[i].back().x) * 9 + Round(path[i].back().y));
        return false;
    };
    for (int pass = 0; pass < kMaxFallPasses; ++pass) {
        bool moved = false;
        // Starts empty in each pass; it keeps a cell walked from a drop point from being tried
        // again by the row sweep of the same pass.
        std::array<bool, 81> visited{};
        auto tryMove = [&](int x, int y) {
            ItemManager* im = ItemAt(x, y);
            if (!im || !MayFall(x, y)) return;
            FallPath& path = m_FallPathBuffer;
            GetMovePathList(x, y, false, path);
            if (path.empty()) return;
            // A portal loop that leads back to the start cell is no move.
            const Vector3 end = path.back().back();
            if (Round(end.x) == x && Round(end.y) == y) return;
            // Must stay the last test, since it records the doors as passed: a path refused after
            // it would block the item's later moves.
            if (passesAgain(im, path)) return;
            engine::Ref<engine::GameObject> go(&im->gameObject());
            ItemPool[x][y] = {};
            DropItemDown2(go, std::move(path), 0);
            moved = true;
        };
        // With custom drops or portals, row order is not fall order. Each drop point is therefore
        // followed upwards, against the fall, so the item nearest the exit moves first and frees
        // room for those behind it.
        if (lm && (lm->isMod_CustomDrop || lm->isMod_PassDoor) && !lm->Level_DropPoints.empty()) {
            for (const Vector2& p : lm->Level_DropPoints) {
                int x = Round(p.x), y = Round(p.y);
                for (int guard = 0; guard < 81 && cells::InBounds(x, y); ++guard) {
                    if (y > lm->ColumnTopLine[static_cast<size_t>(x)]) break;
                    SquareManager* sq = SquareAt(x, y);
                    if (!sq || !sq->CanMove) break;
                    bool& v = visited[static_cast<size_t>(x * 9 + y)];
                    if (v) break;
                    v = true;
                    tryMove(x, y);
                    // What falls out of a door-out comes from its paired door-in, so the walk goes
                    // on at that cell, not at the one above. If the door-in is at (5, 0), (5, 0)
                    // is looked at next.
                    if (sq->isDoorOut) {
                        auto it = lm->Dic_PassDoorPair.find(sq->ID_DoorOut);
                        if (it == lm->Dic_PassDoorPair.end() || !it->second) break;
                        x = Round(it->second->Pos_DoorIn.x);
                        y = Round(it->second->Pos_DoorIn.y);
                    } else {
                        ++y;
                    }
                }
            }
        }
        // Bottom row first: with (2, 0) empty and items at (2, 1) and (2, 2), the lower one takes
        // row 0 and the upper one can take row 1 in the same pass.
        for (int y = 0; y < cells::kSize; ++y)
            for (int x = 0; x < cells::kSize; ++x) {
                SquareManager* sq = SquareAt(x, y);
                if (!ItemPool[x][y] || !sq || !sq->CanMove ||
                    visited[static_cast<size_t>(x * 9 + y)])
                    continue;
                tryMove(x, y);
            }
        if (!moved) return;
    }
    engine::Debug::LogWarning("refill: fall passes did not settle");
}

// Feeds each free entry at most once and tells whether anything entered; CreateNewItems stops at
// the first false. The step time is computed afresh each time, as the speed may have changed.
bool M_GamePlay::NewItemsStep() {
    LevelRules* lm = LevelRules::Instance.get();
    dropTimeUnit = ComputeDropTimeUnit();
    bool entered = false;
    if (!lm) return false;
    for (const auto& m : Level_ItemMachines) {
        if (!m) continue;
        const int x = m->PosX, y = m->PosY;
        // A machine feeds the cell below it. The null test on this square comes first in the
        // condition, before the pool is read at that cell.
        SquareManager* under = SquareAt(x, y - 1);
        if (!under || under->SquareState == M_SquareState::CocoField || ItemPool[x][y - 1] ||
            !under->CanMove)
            continue;
        engine::GameObject* go = MakeNewItem(x, m.get());
        if (!go) continue;
        engine::Debug::Log(go->name);
        // Cell (4, 4) is the origin of the local positions, so a machine at x = 6 puts its item at
        // 2 * UnitScale.
        if (EnterNewItem(go, x, y, Vector3((x - 4) * UnitScale, (y - 4) * UnitScale, 0)))
            entered = true;
    }
    for (int x = 0; x < cells::kSize; ++x) {
        // These columns have a machine at the top, which has already had its turn in the loop
        // above.
        if (std::find(ItemMachineAtTop_X.begin(), ItemMachineAtTop_X.end(), x) !=
            ItemMachineAtTop_X.end())
            continue;
        const int top = lm->ColumnTopLine[static_cast<size_t>(x)];
        SquareManager* sq = SquareAt(x, top);
        // The top cell must be empty, movable and open to the row above. A door-out is skipped
        // because its items arrive through the portal.
        if (!cells::InBounds(x, top) || ItemPool[x][top] || !sq || !sq->CanMove || sq->isDoorOut ||
            !CanGoDown(x, top + 1))
            continue;
        engine::GameObject* go = MakeNewItem(x, nullptr);
        if (!go) continue;
        // The item starts one row above the column top: (top + 1) - 4 gives the top - 3.
        if (EnterNewItem(go, x, top + 1, Vector3((x - 4) * UnitScale, (top - 3) * UnitScale, 0)))
            entered = true;
    }
    return entered;
}

engine::Routine M_GamePlay::CreateNewItems() {
    m_refillSteps = 0;
    m_refillNewItems = 0;
    // The first refill after a kept swap: the last turn's blessings wear off.
    if (Blessings* bless = FindMechanic<Blessings>(); bless && !bless->isChangeBless) {
        bless->isChangeBless = true;
        ChangeBlessPowers(true);
    }
    // Done before any item is sent off, so this refill starts from the reduced speed of the last
    // one.
    CarryOverDropSpeed();
    // The removal uses the point list, so the list can be cleared only afterwards.
    MarchManager::tryRemoveCreatePoint(m_wholeMarch, m_ItemPoint_All);
    m_ItemPoint_All.clear();
    // Falls come before entries: whether a column top is free is known only once the old items
    // have their landing cells.
    FallStep();
    BoardChanged();
    while (NewItemsStep()) {
        if (++m_refillSteps >= kMaxRefillSteps) {
            engine::Debug::LogWarning("refill: entries still free after the step limit");
            break;
        }
        // Waits one step, so the next items do not start on top of the ones just entered.
        co_await engine::WaitForSeconds{dropTimeUnit};
    }
    waitTime = 0.01f;
    // Reached after the step limit too, so the turn goes on even if the board did not fill.
    m_gameState(M_GameState::waitToCheck);
}

// ---- empty-cell watch --------------------------------------------------------------------------

void M_GamePlay::CheckeEmpty() {
    // Looks once, 0.4 seconds later, for a movable square without an item and starts a refill at
    // the first one found. The callback clears the flag only when the state is no longer playing.
    isCheckedPlaying = true;
    engine::Ref<M_GamePlay> self(this);
    Common_Expand::delayCall(
        this,
        [self]() {
            M_GamePlay* gp = self.get();
            if (!gp) return;
            if (gp->m_gameState() != M_GameState::playing) {
                gp->isCheckedPlaying = false;
                return;
            }
            for (int x = 0; x < cells::kSize; ++x)
                for (int y = 0; y < cells::kSize; ++y) {
                    SquareManager* sq = gp->SquareAt(x, y);
                    if (sq && sq->CanMove && !gp->ItemPool[x][y]) {
                        gp->m_gameState(M_GameState::waitToCreateNew);
                        gp->waitTime = 0;
                        return;
                    }
                }
        },
        0.4f);
}

// ---- fall of a freshly made special ------------------------------------------------------------

void M_GamePlay::StartMultyItemDrop(engine::GameObject* item, int x, int y) {
    if (!item || !cells::InBounds(x, y)) return;
    // The hold is moved into the routine, which releases it once the landing cell is taken.
    ExplosionHold fall(*this);
    Segment path = GetMovePath2(x, y, false, false);
    // Read before the path is moved into the routine, after which it can no longer be asked.
    const bool moves = !path.empty();
    StartCoroutine(MultyItemDrop2(engine::Ref<engine::GameObject>(item),
                                  Vector2(static_cast<float>(x), static_cast<float>(y)),
                                  std::move(path), 0.2f, 0.2f, std::move(fall)));
    // Without a path the item stays in this cell, so the entry must remain. The comparison keeps
    // another item that has taken the cell from being wiped.
    if (moves && ItemPool[x][y].get() == item) ItemPool[x][y] = {};
}

engine::Routine M_GamePlay::MultyItemDrop2(engine::Ref<engine::GameObject> item, Vector2 cell,
                                           Segment path, float time, float delayTime,
                                           ExplosionHold fall) {
    // An empty path makes the item's own cell the target; the rest then runs as a fall of zero
    // rows.
    const Vector3 target = path.empty() ? Vector3(cell.x, cell.y, 0) : path.front();
    const int tx = Round(target.x), ty = Round(target.y);
    // The landing cell is taken before the first wait, so a refill running meanwhile finds it
    // occupied.
    if (cells::InBounds(tx, ty)) ItemPool[tx][ty] = item;
    BoardChanged();
    fall.Release(); // the refill does not wait for this fall
    if (delayTime > 0) co_await engine::WaitForSeconds{delayTime};
    if (!item) co_return;
    const float z = static_cast<float>(ty - 9);
    // c is 4 minus the rows fallen, so longer falls take longer. With time 0.2, two rows give c =
    // 2 and 0.26 * (0.5 - 2/18) * 3, about 0.30 seconds; four rows give 0.39.
    const int c = Round(static_cast<float>(ty) - (cell.y - 4.f));
    const float moveTime = time * 1.3f * (0.5f - static_cast<float>(c) / 18.f) * 3.f;
    engine::Transform& tr = item->transform();
    const Vector3 cur = tr.localPosition;
    engine::Tweens::LocalMove(tr, Vector3(cur.x, cur.y, z), moveTime * 0.05f)
        .SetEase(engine::Ease::OutSine);
    engine::Tweens::Scale(tr, Vector3(1, 1, 1), moveTime).SetEase(engine::Ease::InSine);
    // Lets the short depth move end before the fall starts, as both tween the local position.
    // After each wait the item is tested again, because it may have been destroyed meanwhile.
    co_await engine::WaitForSeconds{moveTime * 0.05f};
    if (!item) co_return;
    if (auto* im = item->GetComponent<ItemManager>()) im->DropingStart(3);
    engine::Tweens::LocalMove(item->transform(),
                              Vector3((target.x - 4) * UnitScale, (target.y - 4) * UnitScale, z),
                              moveTime)
        .SetEase(engine::Ease::InSine);
    co_await engine::WaitForSeconds{moveTime * 0.5f};
    if (!item) co_return;
    co_await engine::WaitForSeconds{moveTime * 0.5f};
    if (!item) co_return;
    if (auto* im = item->GetComponent<ItemManager>()) {
        // The item's own cell is updated only at landing, while ItemPool has held it there since
        // the start.
        im->X = tx;
        im->Y = ty;
        im->PunchDropNew();
    }
    co_await engine::WaitForSeconds{0.12f};
}
