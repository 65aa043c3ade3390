// Layer damage of a clear: locks above cleared items, floors below them, and the main-layer
// hits of the cleared cells and their neighbours, which run one frame after the clear.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "board/Cells.h"
#include "board/ItemManager.h"
#include "board/M_GamePlay.h"
#include "board/MoveEffectManager.h"
#include "board/SquareManager.h"
#include "engine/Debug.h"
#include "engine/Random.h"
#include "engine/Skeleton.h"
#include "engine/Time.h"
#include "foundation/pools/PoolMaster.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/sound/LevelSounds.h"
#include "rules/LevelRules.h"
#include "mechanics/BoneManager.h"
#include "mechanics/LockManager.h"
#include "rules/PushRocketInfo.h"
#include "mechanics/StoneManager.h"
#include "mechanics/gophers/GopherHoles.h"
#include "mechanics/gum/TataGum.h"
#include "mechanics/jelly/JellySpread.h"

using engine::Vector2;
using engine::Vector3;

namespace {

using cells::Contains;
using cells::Round;

void Remove(engine::PooledVector<Vector2>& list, Vector2 c) {
    auto it = std::find_if(list.begin(), list.end(),
                           [&](const Vector2& v) { return v.x == c.x && v.y == c.y; });
    if (it != list.end()) list.erase(it);
}

std::string CellText(Vector2 c) {
    return "(" + std::to_string(c.x) + ", " + std::to_string(c.y) + ")";
}

void PlayClean(int n) {
    if (LevelSounds* s = LevelSounds::Instance()) s->PlayAudio("Clean", true, "cleanindex", n);
}

int Code(M_SquareState s) {
    return static_cast<int>(s);
}

// Colour acceptance of books and stones: the candy colour, the blocker's own colour, or a
// universal clear of the blocker's own cell.
bool StoneAccepts(int s, int k, bool isSelf) {
    return k == s - 60 || k == s || (k == 50 && isSelf);
}
bool BookAccepts(int b, int k, bool isSelf) {
    return b == 13 || k == b || k + 53 == b || (k == 50 && isSelf);
}

// A booster's clear (hammer, fly broom) takes an element itself off its cell, to the goal panel
// or its death, and the hit on the cell's square lands one frame later with nothing on it. The
// helpers below let such a hit leave the square as the element's own last hit would.

// The book of a book square. It may be gone before the hit lands (taken by a booster, turned
// into a special candy by a square special, a copy handed back and gone), and a candy may have
// come onto the square since: the square then still loses its level, and the item on it is
// left alone. Taken for the book, a candy would leave the grid and stay drawn on the board.
bool IsBook(const ItemManager* i) {
    return i && i->ItemType == M_ItemType::Book;
}

// Whether a green stone's removal sent the stone itself to its goal slot: the slot holds the
// stone code and is not yet full.
bool StoneFlewItself(const LevelRules* lm) {
    if (!lm || !lm->isMod_Collect) return false;
    const bool full[3] = {lm->isCollection1Full, lm->isCollection2Full, lm->isCollection3Full};
    for (int s = 0; s < 3; ++s)
        if (static_cast<int>(lm->m_Collections[static_cast<std::size_t>(s)]) ==
                Code(M_SquareState::Stone_G) &&
            !full[s])
            return true;
    return false;
}

// An element that stays on the board whatever hits it (a santa gift, a hen, an ice cream, a
// cream box) or that grows with its hits (a flower) is made anew on its square as it stood, and
// the hit then acts on it as on any other. Left without it, the square would stay blocked with
// nothing on it to hit: its column shut for good.
ItemManager* PutBack(M_GamePlay& gp, const SquareManager& sq, int x, int y) {
    const int code = Code(sq.SquareState);
    // A new hen or ice cream comes in through the board's entrance, lifted off its cell for a
    // moment; put back, it stands at once: the turn's end acts on it while it would still be
    // coming in (a hen would lay its egg off the board).
    const std::size_t templ = code == Code(M_SquareState::Item_Hen)   ? 8
                              : code == Code(M_SquareState::IceCream) ? 9
                                                                      : 0;
    if (templ == 0) {
        gp.TryCreateASquareItem(code, x, y, false);
    } else if (templ < gp.m_SpecialItems.size()) {
        engine::GameObject* go =
            gp.CreateANewItemInStart(gp.m_SpecialItems[templ], x, y, 0, false, false);
        if (StoneManager* s = go ? go->GetComponent<StoneManager>() : nullptr)
            s->SetStone(code, false);
    }
    return gp.ItemAt(x, y);
}

// The entries of an element list (pearl shells, lamps) for the element of cell (x, y) once it
// has left the board: it may still be flying to the goal panel, and must no longer count as
// standing there.
void DropGone(M_GamePlay& gp, std::vector<engine::Ref<StoneManager>>& list, int x, int y) {
    auto gone = [&gp, x, y](const engine::Ref<StoneManager>& r) {
        const StoneManager* s = r.get();
        if (!s) return true;
        const engine::GameObject* go = &s->gameObject();
        if (gp.ItemPool[x][y].get() == go) return false;
        const engine::Vector3 lp = s->transform().localPosition;
        const ItemManager* im = go->GetComponent<ItemManager>();
        return (static_cast<int>(std::lround(lp.x / gp.UnitScale + 4)) == x &&
                static_cast<int>(std::lround(lp.y / gp.UnitScale + 4)) == y) ||
               (im && im->X == x && im->Y == y);
    };
    list.erase(std::remove_if(list.begin(), list.end(), gone), list.end());
}

} // namespace

// ---- entry points --------------------------------------------------------------------------

void MoveEffectManager::checkCleanBlock(const CheckList& m_CheckPoses, Vector2 centerPos,
                                        bool isColorBomb, bool isFiveMarch) {
    m_curPreCheckPoses = m_CheckPoses;
    // A clear that reached no cell (a chained blast whose whole area another blast had
    // claimed) hits no macaroon plate: the plates' rule for an empty list, every plate, is for
    // callers that name no cells on purpose, not for a clear that found nothing.
    M_GamePlay* gp = M_GamePlay::Instance.get();
    if (gp && !m_CheckPoses.empty()) gp->CheckMacaroonClean(m_CheckPoses, centerPos, isColorBomb);
    if (M_GameData::isModGrow) checkGrow(m_CheckPoses);
    std::shared_ptr<cells::HandledCells> h;
    if (isColorBomb) {
        h = m_wholeCheckedPos;
    } else {
        h = FreshCheckedList();
        // Room for what the hits below note at once (each entry hits its cell and up to four
        // neighbours) instead of growing it hit by hit.
        h->reserve(5 * m_CheckPoses.size());
        m_wholeCheckedPos = FreshCheckedList();
    }
    m_TataGumActivedList.clear();
    const LevelRules* lm = LevelRules::Instance.get();
    const bool boss = lm && lm->isModBoss;
    Vector2 centre = centerPos;
    for (const CheckEntry& e : m_CheckPoses) {
        const Vector2 p = e.cell;
        if (isFiveMarch) centre = p;
        const auto k = static_cast<M_ItemColor>(e.colour);
        if (!Contains(m_CleanedLocks, p)) {
            tryCleanBlock(p, k, h, centre, false, true);
            if (e.type < 6) {
                tryCleanBlock({p.x - 1, p.y}, k, h, centre, false, false);
                tryCleanBlock({p.x + 1, p.y}, k, h, centre, false, false);
                tryCleanBlock({p.x, p.y + 1}, k, h, centre, false, false);
                tryCleanBlock({p.x, p.y - 1}, k, h, centre, false, false);
                continue;
            }
        }
        if (!boss) Remove(m_CleanedLocks, p);
    }
}

void MoveEffectManager::tryCleanBlock(Vector2 cell, M_ItemColor _color,
                                      std::shared_ptr<cells::HandledCells> m_checkedPos,
                                      Vector2 centerPos, bool, bool isSelf) {
    if (!m_checkedPos) m_checkedPos = FreshCheckedList();
    m_pendingHits.push_back(CellHit{cell, _color, std::move(m_checkedPos), centerPos, isSelf,
                                    engine::Time::frameCount()});
    if (!m_hitRoutineRunning) {
        m_hitRoutineRunning = true;
        StartCoroutine(RunCellHits());
    }
}

namespace {

// The handled lists, kept over levels (plain room, nothing of a level's), each with room for a
// clear of the whole board (each cell and its four neighbours).
std::vector<std::shared_ptr<cells::HandledCells>>& CheckedLists() {
    static std::vector<std::shared_ptr<cells::HandledCells>> lists;
    return lists;
}

std::shared_ptr<cells::HandledCells> NewCheckedList() {
    auto list = std::make_shared<cells::HandledCells>();
    list->reserve(5 * cells::kSize * cells::kSize);
    return list;
}

// A clear takes two lists and its hits hold them only until they have run; the busiest
// turns of the shipped levels hold a few at once.
constexpr std::size_t kCheckedListsMade = 8;

} // namespace

// Made as the board starts, so that the lists a turn needs are there before play.
void MoveEffectManager::MakeCheckedListRoom() {
    auto& lists = CheckedLists();
    if (lists.capacity() < 2 * kCheckedListsMade) lists.reserve(2 * kCheckedListsMade);
    while (lists.size() < kCheckedListsMade)
        lists.push_back(NewCheckedList());
}

// An empty handled list that nothing else holds: one made before whose hits have all run and
// that is no longer the whole-clear list, emptied, or else a new one. A clear takes two and
// its hits hold them only until they have run, so a few lists serve every clear.
std::shared_ptr<cells::HandledCells> MoveEffectManager::FreshCheckedList() {
    auto& lists = CheckedLists();
    for (const auto& list : lists) {
        if (list.use_count() == 1) {
            list->clear();
            return list;
        }
    }
    return lists.emplace_back(NewCheckedList());
}

void MoveEffectManager::TryCleanOneBlock(Vector2 cell, M_ItemColor _color,
                                         std::shared_ptr<cells::HandledCells> m_checkedPos,
                                         Vector2 centerPos, bool) {
    tryCleanBlock(cell, _color, std::move(m_checkedPos), centerPos, false, true);
}

// One routine runs the queued hits: each frame, the hits requested in earlier frames, in
// request order (hits requested while they run wait for the next frame).
engine::Routine MoveEffectManager::RunCellHits() {
    while (!m_pendingHits.empty()) {
        co_await engine::NextFrame{};
        const int now = engine::Time::frameCount();
        while (!m_pendingHits.empty() && m_pendingHits.front().frame < now) {
            CellHit hit = std::move(m_pendingHits.front());
            m_pendingHits.pop_front();
            CellHitNow(hit);
        }
    }
    m_hitRoutineRunning = false;
}

bool MoveEffectManager::tryCleanLock(Vector2 cell) {
    if (cell.x <= -1 || cell.y <= -1 || cell.x >= 9 || cell.y >= 9) return false;
    M_GamePlay* gp = M_GamePlay::Instance.get();
    if (!gp) return false;
    const int x = static_cast<int>(cell.x), y = static_cast<int>(cell.y);
    SquareManager* sq = gp->SquareAt(x, y);
    if (!sq) return false;
    int level = -1;
    switch (sq->SquareState_Top) {
    case M_SquareState::Lock3:
        level = 2;
        break;
    case M_SquareState::Lock2:
        level = 1;
        break;
    case M_SquareState::Lock1:
        level = 0;
        break;
    default:
        return false;
    }
    PlayClean(3);
    sq->cleanLock();
    if (engine::Transform* t = sq->transform().Find("Lock(Clone)"))
        if (auto* lock = t->gameObject().GetComponent<LockManager>()) lock->CleanLock(level);
    if (!Contains(m_CleanedLocks, cell)) m_CleanedLocks.push_back(cell);
    if (ItemManager* im = gp->ItemAt(x, y)) im->StopFiveMarchDance();
    return true;
}

void MoveEffectManager::checkSquare(Vector2 cell, bool) {
    if (Contains(m_CleanedLocks, cell)) return;
    M_GamePlay* gp = M_GamePlay::Instance.get();
    if (!gp) return;
    const int x = Round(cell.x), y = Round(cell.y);
    SquareManager* sq = gp->SquareAt(x, y);
    if (!sq) return;
    const float u = gp->UnitScale;
    const Vector2 w = (cell - Vector2{4, 4}) * u + M_Functions::GamePosOffset;
    const Vector3 pos{w.x, w.y, 0};
    const Vector3 rot{0, engine::Random::Range(0, 2) == 0 ? 0.f : 180.f, 0};
    auto spawn = [&](PoolType t, const char* anim, float speed) {
        SpawnEffect(t, pos, rot, anim, speed);
    };
    LevelRules* lm = LevelRules::Instance.get();
    switch (sq->SquareState_Down) {
    case M_SquareState::Frozen4:
    case M_SquareState::Frozen3:
    case M_SquareState::Frozen2: {
        const M_SquareState next =
            sq->SquareState_Down == M_SquareState::Frozen4   ? M_SquareState::Frozen3
            : sq->SquareState_Down == M_SquareState::Frozen3 ? M_SquareState::Frozen2
                                                             : M_SquareState::Frozen1;
        sq->setState_Bottom(next);
        spawn(PoolType::IceBreak, "siwang_bing2", 1.5f);
        PlayClean(2);
        return;
    }
    case M_SquareState::Frozen1:
        sq->setState_Bottom(M_SquareState::Normal);
        spawn(PoolType::IceBreak, "siwang_bing1", 1.5f);
        PlayClean(2);
        if (lm) lm->tryCollectGoldKeys();
        return;
    case M_SquareState::Cookie2:
        sq->setState_Bottom(M_SquareState::Cookie1);
        spawn(PoolType::CookieBreak, "bingan2_tuichang", 1.f);
        PlayClean(1);
        if (lm) lm->tryCollectGoldKeys();
        return;
    case M_SquareState::Cookie1:
        sq->setState_Bottom(M_SquareState::Normal);
        PlayClean(1);
        if (lm && lm->checkCollectionColor(static_cast<M_ItemColor>(15)) >= 1 /* cookie goal */)
            CookieCollect(cell);
        else
            spawn(PoolType::CookieBreak, "bingan_tuichang", 1.f);
        // A cookie floor counts as frozen: its last layer may free a bear or the sun.
        if (lm) lm->tryCollectGoldKeys();
        return;
    case M_SquareState::BoneCookie2:
        sq->setState_Bottom(M_SquareState::BoneCookie1);
        spawn(PoolType::FX_bomb_bolicai, "", 1.f);
        return;
    case M_SquareState::BoneCookie1:
        sq->setState_Bottom(M_SquareState::Normal);
        spawn(PoolType::FX_bomb_bolibai, "", 1.f);
        // The bone under the floor shows more of itself, and is dug out once uncovered.
        if (const std::shared_ptr<BoneItem> bone = sq->m_BoneItem)
            if (BoneManager* bm = bone->m_Manager.get()) {
                bm->RefreshBoneCookieSprites();
                if (bm->CanCollectBone()) {
                    if (lm && lm->checkCollectionColor(M_ItemColor::Color_BoneCookie) >= 1)
                        bm->CollectBoneCookie();
                    else
                        bm->CleanBoneCookie();
                }
            }
        return;
    default:
        return;
    }
}

float MoveEffectManager::GetDelayTime(Vector2 pos, Vector2 centerPos) {
    const float d = engine::Vector2::Distance(pos, centerPos);
    return d < 0.5f ? 0.f : d * 0.0625f;
}

// ---- the cell hit ---------------------------------------------------------------------------

void MoveEffectManager::CellHitNow(const CellHit& hit) {
    M_GamePlay* gp = M_GamePlay::Instance.get();
    if (!gp) return;
    const Vector2 p = hit.pos;
    cells::HandledCells& h = *hit.checked;
    const int X = static_cast<int>(p.x), Y = static_cast<int>(p.y);
    const bool onBoard = !checkOutEdge(p) && cells::InBounds(X, Y);
    ItemManager* i = onBoard ? gp->ItemAt(X, Y) : nullptr;
    SquareManager* sq = onBoard ? gp->SquareAt(X, Y) : nullptr;

    // A. own cell.
    if (hit.isSelf && onBoard && i) {
        if (!h.contains(p) && sq && sq->SquareState_Top == M_SquareState::Lock1) {
            if (engine::Debug::enabled()) engine::Debug::Log("被绳子捆住了:" + CellText(p));
            tryCleanLock(p);
            h.push_back(p);
            return;
        }
        if (i->ItemType == M_ItemType::BirdEgg) {
            if (engine::Debug::enabled())
                engine::Debug::Log("消除新鸡蛋" + i->gameObject().name + "@" + CellText(p) + "@" +
                                   std::to_string(engine::Time::time()));
            i->BirdEggHatch();
            DragonCollect(&i->gameObject(), engine::Random::Range(0.05f, 0.15f));
            gp->ItemPool[X][Y] = {};
            i = nullptr;
        } else if (i->ItemType == M_ItemType::Pudding) {
            CollectPudding(p);
            i = gp->ItemAt(X, Y);
        }
    }
    // B. main layer.
    if (!onBoard || !sq || h.contains(p)) {
        h.push_back(p);
        return;
    }
    HitMainLayer(hit, X, Y);
}

void MoveEffectManager::HitMainLayer(const CellHit& hit, int X, int Y) {
    M_GamePlay* gp = M_GamePlay::Instance.get();
    LevelRules* lm = LevelRules::Instance.get();
    const Vector2 p = hit.pos;
    cells::HandledCells& h = *hit.checked;
    SquareManager* sq = gp->SquareAt(X, Y);
    ItemManager* i = gp->ItemAt(X, Y);
    StoneManager* view = i ? i->gameObject().GetComponent<StoneManager>() : nullptr;
    const int k = static_cast<int>(hit.color);
    // The grid forgets the item; the element's own reaction (ClearBlock or a flight) takes
    // its object away.
    auto emptyCell = [&] {
        gp->ItemPool[X][Y] = {};
        i = nullptr;
        view = nullptr;
    };
    auto clearBlock = [&](int n) {
        if (view) view->ClearBlock(n);
    };
    auto slotOf = [&](const ItemManager* im) {
        return lm && im ? lm->checkCollectionColor(im->m_Color) : 0;
    };
    auto putBack = [&] {
        i = PutBack(*gp, *sq, X, Y);
        view = i ? i->gameObject().GetComponent<StoneManager>() : nullptr;
    };
    // Collect to slot s: the goal flight when the item's colour has a goal slot.
    auto collect = [&](ItemManager* im) {
        const int slot = slotOf(im);
        if (slot >= 1) CollectItem(&im->gameObject(), p, 0, slot, false);
    };
    // Hit once per turn: the element joins the controller's list of active ones.
    auto activate = [&](std::vector<engine::Ref<StoneManager>>& list) {
        if (!view) return;
        for (const auto& r : list)
            if (r.get() == view) return;
        view->ClearBlock(0);
        list.push_back(engine::Ref<StoneManager>(view));
    };
    auto gemBoxBreak = [gp, X, Y](engine::Ref<StoneManager> box) {
        if (StoneManager* b = box.get()) b->ClearBlock(0);
        auto& boxes = gp->GemBoxs;
        boxes.erase(std::remove_if(boxes.begin(), boxes.end(),
                                   [&](const engine::Ref<StoneManager>& r) { return r == box; }),
                    boxes.end());
        gp->ItemPool[X][Y] = {};
        gp->waitTime = 0.5f;
    };

    // Gum: a roll reacts only when its head cell is hit, once per clear; never handled.
    if (sq->SquareState == M_SquareState::TataGum) {
        engine::Ref<TataGum> head = sq->GetTataGumHead();
        if (!head) return;
        if (std::any_of(m_TataGumActivedList.begin(), m_TataGumActivedList.end(),
                        [&](const engine::Ref<TataGum>& g) { return g == head; }))
            return;
        if (head->m_pos.x == X && head->m_pos.y == Y) {
            sq->CleanTataGum();
            m_TataGumActivedList.push_back(head);
            engine::Debug::Log("触发了大大卷消除");
        }
        return;
    }
    if (sq->SquareState_Top == M_SquareState::Lock1) return;

    bool deriveOnly = false;
    const int s = Code(sq->SquareState);
    switch (sq->SquareState) {
    case M_SquareState::Normal:
        if (!i) break;
        switch (i->ItemType) {
        case M_ItemType::Book: {
            if (!BookAccepts(static_cast<int>(i->m_Color), k, hit.isSelf)) return;
            clearBlock(0);
            if (view && view->BookPower < 0) {
                if (slotOf(i) >= 1) {
                    collect(i);
                } else {
                    const int c = static_cast<int>(i->m_Color);
                    const bool coloured = c >= 54 && c <= 59;
                    static const char* const kColourBreaks[6] = {
                        "mianhuatanglv_tuichang",  "mianhuatanghuang_tuichang",
                        "mianhuatanglan_tuichang", "mianhuatanghong_tuichang",
                        "mianhuatangzi_tuichang",  "mianhuatangcheng_tuichang"};
                    SpawnEffect(coloured ? PoolType::BookBreak_Color : PoolType::BookBreak_Normal,
                                i->transform().position(), {},
                                coloured ? kColourBreaks[c - 54] : "mianhuatang1_tuichang", 1);
                }
                emptyCell();
            }
            break;
        }
        case M_ItemType::DeriveBox:
            engine::Debug::Log("随机生成元件2");
            clearBlock(0);
            if (view) view->SetDerivePostion(X, Y);
            gp->waitTime = 0.4f;
            if (LevelSounds* snd = LevelSounds::Instance())
                snd->PlayAudio(std::string_view("Item_DeriveBox_Open"));
            deriveOnly = true;
            break;
        case M_ItemType::Doughnut:
            if (!DoughnutHit(hit, X, Y)) return;
            break;
        case M_ItemType::CookieMaker:
            CookieMakerHit(&i->gameObject(), X, Y);
            i = nullptr;
            break;
        case M_ItemType::GemBoxClose:
            if (view && view->GetGemBoxState()) {
                gemBoxBreak(engine::Ref<StoneManager>(view));
            } else {
                // A shut box breaks only under an active push rocket.
                const engine::Ref<StoneManager> box(view);
                gp->PushRocketAction(X, Y, [gemBoxBreak, box] { gemBoxBreak(box); });
            }
            break;
        case M_ItemType::GemBoxOpen:
            if (view && view->GetGemBoxState()) gemBoxBreak(engine::Ref<StoneManager>(view));
            break;
        case M_ItemType::CreamBox:
            activate(gp->ActiveChemicalBottle);
            break;
        case M_ItemType::YellowFlower: {
            engine::GameObject* go = &i->gameObject();
            const bool listed = std::any_of(
                gp->yellowFlowerList.begin(), gp->yellowFlowerList.end(),
                [&](const engine::Ref<engine::GameObject>& r) { return r.get() == go; });
            if (listed) break;
            const int slot = slotOf(i);
            sq->CanMove = false;
            sq->isBlocked = true;
            if (view) view->YellowFlowerBlast();
            gp->SetCocoFieldItem(go, p, 0, 1, slot);
            break;
        }
        default:
            break;
        }
        break;
    case M_SquareState::Block1:
        sq->cleanBlock();
        DonutCollect(p, M_ItemColor::Color_Null);
        clearBlock(0);
        emptyCell();
        gp->IsPosGenerateByStoneMaker(p);
        PlayClean(0);
        break;
    case M_SquareState::Block2:
    case M_SquareState::Block3: {
        const int n = sq->SquareState == M_SquareState::Block2 ? 1 : 2;
        sq->cleanBlock();
        clearBlock(n);
        // A booster took the block's view off with its clear: the square keeps the level left
        // and the block is made anew at that level. Without a view it would stand there unseen,
        // and a booster, which needs an item to aim at, could never reach it.
        if (!i && !gp->PushRocketAction(X, Y)) PutBack(*gp, *sq, X, Y);
        gp->IsPosGenerateByStoneMaker(p);
        // Under an active push rocket the block opens at once.
        const engine::Ref<SquareManager> sqRef(sq);
        gp->PushRocketAction(X, Y, [this, sqRef, p] {
            if (SquareManager* q = sqRef.get()) q->setState_Upper(M_SquareState::Normal);
            DonutCollect(p, M_ItemColor::Color_Null);
        });
        PlayClean(0);
        break;
    }
    case M_SquareState::Book1:
        if (!IsBook(i)) {
            sq->cleanBlock();
            break;
        }
        {
            ItemManager* book = i;
            sq->cleanBlock();
            clearBlock(0);
            emptyCell();
            PlayClean(2);
            collect(book);
        }
        break;
    case M_SquareState::Book2:
    case M_SquareState::Book3:
        if (!IsBook(i)) {
            sq->cleanBlock();
            break;
        }
        sq->cleanBlock();
        clearBlock(sq->SquareState == M_SquareState::Book2 ? 1 : 2);
        PlayClean(2);
        break;
    case M_SquareState::SantaGift:
        if (gp->isHarvest) break;
        if (!i) putBack();
        clearBlock(0);
        BottleItemCollect(i ? i->transform().position() : sq->transform().position());
        PlayClean(0);
        break;
    case M_SquareState::PearlShell:
        if (!i) {
            sq->cleanBlock(); // opens
            DropGone(*gp, gp->PearlShells, X, Y);
            break;
        }
        clearBlock(0);
        if (view && view->isPearlCollected) {
            emptyCell();
            sq->setState_Upper(M_SquareState::Normal);
            gp->waitTime = 0.5f;
        }
        break;
    case M_SquareState::Item_Hen:
        if (!i) putBack();
        if (i) activate(gp->ActiveHens);
        break;
    case M_SquareState::IceCream:
        if (!i) putBack();
        if (i) activate(gp->ActiveIceCreams);
        break;
    case M_SquareState::CreamBox:
        if (!i) putBack();
        if (i) activate(gp->ActiveChemicalBottle);
        break;
    case M_SquareState::FlowerState1:
    case M_SquareState::FlowerState2:
    case M_SquareState::FlowerState3:
        if (!i) putBack();
        if (view) FlowerHit(X, Y);
        break;
    case M_SquareState::Stone_G:
    case M_SquareState::Stone_Y:
    case M_SquareState::Stone_B:
    case M_SquareState::Stone_R:
    case M_SquareState::Stone_V:
    case M_SquareState::Stone_O:
        if (!StoneAccepts(s, k, hit.isSelf)) return;
        sq->cleanBlock();
        // A green stone taken by a booster has already flown to the stone goal itself (its
        // colour is the goal's code); a second piece would count it twice.
        if (i || s != Code(M_SquareState::Stone_G) || !StoneFlewItself(lm))
            DonutCollect(p, static_cast<M_ItemColor>(s));
        clearBlock(0);
        emptyCell();
        PlayClean(0);
        break;
    case M_SquareState::Jelly:
        if (!i) {
            // The jelly has already left its cell: a booster's clear (hammer, broom) takes the
            // item away before its hit lands. The square opens all the same; left at jelly it
            // would block its column for good with nothing on it to hit.
            JellySpread::OpenBareSquare(*gp, *sq, X, Y);
            break;
        }
        sq->cleanBlock();
        {
            engine::GameObject* go = &i->gameObject();
            const int slot = slotOf(i);
            auto& jl = gp->Level_Jelly;
            jl.erase(std::remove_if(
                         jl.begin(), jl.end(),
                         [&](const engine::Ref<engine::GameObject>& r) { return r.get() == go; }),
                     jl.end());
            if (slot < 1)
                clearBlock(0);
            else
                CollectItem(go, p, 0, slot, false);
        }
        if (JellySpread* jellies = gp->FindMechanic<JellySpread>()) jellies->isAddJelly = true;
        emptyCell();
        break;
    case M_SquareState::Big_Col_IceBear:
    case M_SquareState::Small_Row_IceBear:
    case M_SquareState::Small_Col_IceBear:
        gp->CheckIceBearClean(X, Y);
        break;
    case M_SquareState::Lamp:
        // A lamp taken by a booster has left whole (to its goal or its break): its square opens.
        if (!i) {
            sq->setState_Upper(M_SquareState::Normal);
            DropGone(*gp, gp->LampList, X, Y);
            break;
        }
        if (view && !view->isLampOn) {
            view->ChangeLampState();
            if (LevelSounds* snd = LevelSounds::Instance()) snd->PlayAudio("Item_star_light");
            lampLastClickPos = i->transform().position();
        }
        break;
    case M_SquareState::CocoField:
        gp->CheckCocoFieldClean(X, Y);
        break;
    case M_SquareState::GopherBaseHole:
    case M_SquareState::GopherBaseCandy:
        if (!i) {
            // A booster took the hole's view away: the hole comes back (without the gopher
            // that may have been up in it, which went with the view).
            GopherHoles::PutBackHole(*gp, X, Y);
            i = gp->ItemAt(X, Y);
        }
        if (i) gp->GopherCheck({static_cast<float>(X), static_cast<float>(Y)});
        break;
    default:
        break;
    }

    // C. after the main layer.
    i = gp->ItemAt(X, Y);
    if (!deriveOnly && i && i->ItemType == M_ItemType::BombBox) {
        i->BombClearance();
        gp->ItemPool[X][Y] = {};
        PlayClean(0);
        i = nullptr;
    }
    if (i && i->m_Color == M_ItemColor::Color_specail_Scoreched) {
        engine::GameObject* go = &i->gameObject();
        gp->ItemPool[X][Y] = {};
        removeItem(go, {static_cast<float>(X), static_cast<float>(Y)});
    }
    h.push_back(p);
}

// The doughnut row: an uncoloured doughnut takes the clear's colour (and shows the pieces of
// the cleared group flying to it); a coloured one hit by its colour is collected or breaks.
// False when the colour is refused (the cell stays unhandled).
bool MoveEffectManager::DoughnutHit(const CellHit& hit, int X, int Y) {
    M_GamePlay* gp = M_GamePlay::Instance.get();
    LevelRules* lm = LevelRules::Instance.get();
    ItemManager* i = gp->ItemAt(X, Y);
    StoneManager* view = i ? i->gameObject().GetComponent<StoneManager>() : nullptr;
    if (!i) return true;
    const int k = static_cast<int>(hit.color);
    int d = view ? static_cast<int>(view->doughnutColor) : static_cast<int>(i->m_Color);
    if (!(d == 69 || k == d || (k == 69 && hit.isSelf))) return false;
    if (d == 69 && view) {
        engine::PooledVector<Vector2> cells;
        auto around = [&] {
            cells.push_back({static_cast<float>(X + engine::Random::Range(-1, 2)),
                             static_cast<float>(Y + engine::Random::Range(-1, 2))});
        };
        bool coloured = true;
        if (k == static_cast<int>(M_ItemColor::Color_Multy) || k == 69) {
            engine::Debug::Log(k == 69 ? "doughnutColor: 1" : "doughnutColor: 3");
            view->SetDoughnutColor(static_cast<M_ItemColor>((lm ? lm->RandomItemColor() : 0) + 1));
            around();
        } else if (k >= 1 && k <= 6) {
            view->SetDoughnutColor(static_cast<M_ItemColor>(k));
            if (m_curPreCheckPoses.empty()) cells.push_back(hit.centre);
            for (const CheckEntry& e : m_curPreCheckPoses) {
                if (e.colour != k) {
                    cells.clear();
                    cells.push_back(hit.centre);
                    break;
                }
                cells.push_back(e.cell);
            }
        } else {
            coloured = false;
        }
        if (coloured) view->SetDoughnutAnim(cells);
    }
    if (std::shared_ptr<PushRocketInfo> rocket = gp->PushRocketAction(X, Y))
        d = static_cast<int>(rocket->needColor);
    if (d != 69 && (k == d || k == 69)) {
        const int slot = lm ? lm->checkCollectionColor(i->m_Color) : 0;
        if (slot >= 1 && lm && lm->GoalCollectRate(slot).value_or(1.0f) < 1)
            CollectDoughnutItem(&i->gameObject(), hit.pos, slot);
        else if (view)
            view->ClearBlock(0);
        gp->ItemPool[X][Y] = {};
    }
    return true;
}

// A pooled effect playing its named animation once on track 0.
void MoveEffectManager::SpawnEffect(PoolType type, Vector3 pos, Vector3 rot, const char* anim,
                                    float speed) {
    engine::Transform* t = PoolMaster::GetInstance().SpawnItem(type, pos, rot);
    if (!t || !anim || !*anim) return;
    auto* sk = t->gameObject().GetComponentInChildren<engine::SkeletonAnimation>(true);
    if (!sk || !sk->valid() || !sk->skeletonData->FindAnimation(anim)) return;
    engine::TrackEntry& e = sk->state().SetAnimation(0, anim, false);
    e.timeScale = speed;
}
