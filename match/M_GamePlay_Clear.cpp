// Clearing a turn: the three roads of the clears, the ordered groups pair by pair, group
// scores, and the blast animation names.
//
// Every clearing step holds one unit of explosionCount (ExplosionHold) for as long as it runs;
// the refill waits for the count to come back to 0.
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "activities/ZQ_TaskManager.h"
#include "board/BoardSignals.h"
#include "board/Cells.h"
#include "board/ItemManager.h"
#include "board/M_GamePlay.h"
#include "board/MoveEffectManager.h"
#include "board/SquareManager.h"
#include "engine/Debug.h"
#include "engine/Random.h"
#include "foundation/helpers/Common_Expand.h"
#include "foundation/tuning/M_Functions.h"
#include "foundation/tuning/Vals.h"
#include "rules/LevelRules.h"
#include "match/MarchManager.h"
#include "mechanics/rockets/ChargedRockets.h"

using engine::Vector2;

namespace {

using cells::Contains;
using cells::Round;
using cells::Same;

std::string CellText(const Vector2& c) {
    return "(" + std::to_string(c.x) + ", " + std::to_string(c.y) + ")";
}

// A copy of the group a clear works through: its pairs' cells one after another in one list,
// and where each pair ends in another. Both come from the engine's block pools, so a clear's
// routine reuses the room of the clears before it; the first room is enough for most groups.
class GroupCopy {
public:
    using Group = std::vector<std::vector<Vector2>>;

    GroupCopy() {
        cells_.reserve(96);
        ends_.reserve(16);
    }

    void Take(const Group& g) {
        cells_.clear();
        ends_.clear();
        for (const std::vector<Vector2>& pair : g) {
            cells_.insert(cells_.end(), pair.begin(), pair.end());
            ends_.push_back(cells_.size());
        }
    }
    std::size_t PairCount() const { return ends_.size(); }
    std::span<const Vector2> Pair(std::size_t i) const {
        const std::size_t from = i == 0 ? 0 : ends_[i - 1];
        return {cells_.data() + from, ends_[i] - from};
    }

private:
    engine::PooledVector<Vector2> cells_;
    engine::PooledVector<std::size_t> ends_;
};

using cells::ItemOf;

} // namespace

// Task counters of the clears; nothing counts while the bonus phase runs.
static void AddTask(const M_GamePlay& gp, ZQ_TaskDataType type) {
    if (gp.isHarvest) return;
    ZQ_TaskManager::GetInstance().AddData(type, 1, false);
}

// A cleared plain candy counts its colour and the all-candies counter, an iced one the ice
// cream counter only.
static void CountCandy(const M_GamePlay& gp, const ItemManager& im) {
    if (im.ItemType != M_ItemType::Normal) return;
    if (im.isIcing) {
        AddTask(gp, ZQ_TaskDataType::Collect_IceCream);
        return;
    }
    const int c = static_cast<int>(im.m_Color);
    if (c < 1 || c > 7) return;
    AddTask(gp, static_cast<ZQ_TaskDataType>(c));
    AddTask(gp, ZQ_TaskDataType::Collect_Item_All);
}

void M_GamePlay::destroyAndCreatNewItems(bool) {
    // A new turn of clears: the count starts from 0 (older holds are forgotten).
    ExplosionHold::StartTurn(*this);
    MarchManager* mm = MarchManager::Instance.get();
    if (isExchangeMarch) {
        isExchangeMarch = false;
        if (mm) mm->checkExchangeExplosion(targetItem.get(), currentItem.get());
        ExplosionHold blast(*this);
        if (!m_FiveMarchMultyExploList.empty()) {
            // The five-match sequence gives it back and sets the turn state.
            doFiveMarchExpolosin(std::move(blast));
            FiveMarch2FourMarch = 0;
            return;
        }
        doMultyExplosion(m_MultyExplosionList, std::move(blast));
    } else if (isToolFiveMarch) {
        m_FiveMarchMultyExploList.assign(m_toolDestryItem.begin(), m_toolDestryItem.end());
        doFiveMarchExpolosin(ExplosionHold(*this));
        return;
    } else {
        // The routine's first step runs inside this call: the first group is being cleared
        // (or, without groups, the count is back at 0) before the turn state is set.
        StartCoroutine(doOrderExplosions(ExplosionHold(*this)));
    }
    m_gameState(M_GameState::waitToCreateNew);
    waitTime = m_MultyExplosionList.empty() ? 0.1f : 0.3f;
}

engine::Routine M_GamePlay::doOrderExplosions(ExplosionHold routineHold) {
    const std::vector<engine::Color>& colours = Vals::Inst()._floatScoreColors;
    engine::Color c = colours.empty() ? engine::Color::white() : colours.front();
    LevelRules* lm = LevelRules::Instance.get();
    GroupCopy group;
    for (std::size_t n = 0; n < m_AllOrderExplosionPairs.size(); ++n) {
        // A copy: checks made while the group clears refill the shared lists.
        group.Take(m_AllOrderExplosionPairs[n]);
        int k = 0;
        Vector2 s{0, 0};
        Vector2 p = M_Functions::Pos_Unavailable;
        bool havePoint = false;
        ExplosionHold groupHold(*this);
        for (std::size_t i = 0; i < group.PairCount(); ++i) {
            const std::span<const Vector2> pair = group.Pair(i);
            k += static_cast<int>(pair.size());
            for (const Vector2& cell : pair) {
                s += cell;
                const int x = Round(cell.x), y = Round(cell.y);
                if (!cells::InBounds(x, y)) continue;
                if (engine::GameObject* go = ItemPool[x][y].get())
                    c = Common_Expand::getScoreColor(go);
                if (!havePoint && Contains(m_ItemPoint_All, cell)) {
                    p = cell;
                    havePoint = true;
                }
            }
            MechanicsCellsCleared(pair);
            doPairExplosionInOrderGroup(pair);
            if (isHarvest) co_await engine::WaitForSeconds{engine::Random::Range(0.05f, 0.1f)};
        }
        if (k > 2) {
            Vector2 pos = havePoint ? p : s / static_cast<float>(k);
            pos = (pos - Vector2{4, 4}) * UnitScale;
            if (!isHarvest && lm)
                lm->addScore(k * (k - 1) * 10, pos + M_Functions::GamePosOffset, 0.2f, c);
        }
        co_await engine::NextFrame{};
        groupHold.Release();
    }
    routineHold.Release();
    co_await engine::NextFrame{};
}

void M_GamePlay::doPairExplosionInOrderGroup(std::span<const Vector2> m_pair) {
    ExplosionHold pairHold(*this);
    if (soundCombo <= 8) ++soundCombo;
    MarchManager* mm = MarchManager::Instance.get();
    MoveEffectManager* me = MoveEffectManager::Instance.get();
    LevelRules* lm = LevelRules::Instance.get();
    // Short lists of every clear: their room comes from the engine's block pools.
    MoveEffectManager::CheckList D;
    engine::PooledVector<Vector2> P;
    // Room for an entry per cell of the pair at once (what they usually get) instead of
    // growing them cell by cell.
    D.reserve(m_pair.size());
    P.reserve(m_pair.size());
    M_ItemColor col = M_ItemColor::Color_Null;
    bool isOrig = false;
    Vector2 centre{0, 0};

    auto blastOf = [&](engine::GameObject* go, Vector2 cell) {
        MarchManager::BlastPair bp;
        if (mm) bp = mm->checkMultyExplosion(go, cell);
        return bp;
    };

    // The pair's special points, walked from the end of the list (a snapshot: creation takes
    // points off the list while the walk goes on).
    engine::PooledVector<Vector2> points;
    for (std::size_t i = m_ItemPoint_All.size(); i-- > 0;)
        if (Contains(m_pair, m_ItemPoint_All[i])) points.push_back(m_ItemPoint_All[i]);

    engine::PooledVector<Vector2> handled; // points of this pair whose special is on its way
    for (const Vector2& q : points) {
        // A second point of one pair: the first point's convergence took its candy, so there
        // is no candy left to turn into a special here. The point goes, and the walk below
        // must not set off the special just made at the first point.
        if (!handled.empty()) {
            const int x = Round(q.x), y = Round(q.y);
            if (!cells::InBounds(x, y) || !ItemOf(ItemPool[x][y].get())) {
                m_ItemPoint_All.erase(std::remove_if(m_ItemPoint_All.begin(), m_ItemPoint_All.end(),
                                                     [&](const Vector2& v) { return Same(v, q); }),
                                      m_ItemPoint_All.end());
                continue;
            }
        }
        centre = q;
        int ic = 0, mp = 0;
        bool dr = false;
        for (const Vector2& cell : m_pair) {
            const int x = Round(cell.x), y = Round(cell.y);
            if (!cells::InBounds(x, y)) continue;
            if (Contains(handled, cell)) continue;
            engine::GameObject* go = ItemPool[x][y].get();
            ItemManager* im = ItemOf(go);
            if (!im) continue;
            if (im->isIcing) ++ic;
            CountCandy(*this, *im);
            D.push_back({cell, static_cast<int>(im->ItemType), static_cast<int>(im->m_Color)});
            if (SquareManager* sq = SquareAt(x, y); sq && sq->CanMove) P.push_back(cell);
            if (col == M_ItemColor::Color_Null) col = im->m_Color;
            if (lm && lm->isMod_Dragon && im->ItemType == M_ItemType::Dragon) dr = true;
            mp += im->m_Power - 1;
            MarchManager::BlastPair blast = blastOf(go, cell);
            if (!blast.empty() && !blast[0].empty()) {
                doMultyExplosion(blast[0], ExplosionHold(*this));
                if (Same(cell, q)) isOrig = true;
            } else if (!Same(cell, q)) {
                if (me && me->tryCleanLock(cell)) {
                    im->StopFiveMarchDance(); // stays in place under its damaged lock
                } else {
                    if (me) me->convergeTo(go, q, cell, false, false);
                    ItemPool[x][y] = {};
                }
            } else {
                ExplosionHold convergence(*this);
                if (me) me->tryCleanLock(q);
                if (dr && im->m_Color == M_ItemColor::Color_Dragon3) {
                    engine::Debug::Log("@@@@@@@@@@ 爆炸数减少一个！！！！");
                    convergence.Release();
                } else if (me) {
                    // given back when the convergence ends
                    me->convergeTo(go, q, q, true, Contains(m_ItemPoint_FiveMarch, q),
                                   std::move(convergence));
                }
            }
        }
        handled.push_back(q);
        if (me) me->checkSquare(q);
        ExplosionHold special(*this);
        const int qx = Round(q.x), qy = Round(q.y);
        engine::GameObject* qgo = cells::InBounds(qx, qy) ? ItemPool[qx][qy].get() : nullptr;
        ItemManager* qim = ItemOf(qgo);

        if (dr) {
            if (qim && qim->m_Color == M_ItemColor::Color_Dragon3) {
                if (me) me->DragonCollect(qgo, 1.5f);
                ItemPool[qx][qy] = {};
            }
            if (qim) qim->DragonLevelUp();
            StartCoroutine(waitDragonLevelUp(q, std::move(special)));
            continue;
        }
        if (!qim) {
            engine::Debug::LogError("special candy step failed at " + CellText(q));
            continue; // `special` gives its unit back here
        }

        const M_ItemColor co = qim->m_Color;
        const int cells = static_cast<int>(m_pair.size());
        // Push rockets: the first record of the colour takes the pieces.
        if (lm && lm->isMod_PushRocket && !lm->PushRocketInfoDic.empty()) {
            for (PushRocketInfo& rec : lm->PushRocketInfoDic) {
                if (rec.needColor != co) continue;
                for (int i = 0; i < cells; ++i) {
                    --rec.needNum;
                    const int slot = lm->checkCollectionColor(co);
                    const bool slotFull = (slot == 1 && lm->isCollection1Full) ||
                                          (slot == 2 && lm->isCollection2Full) ||
                                          (slot == 3 && lm->isCollection3Full);
                    if (!(slot > 0 && !slotFull)) {
                        // A piece flies from the point to the rocket.
                        if (const engine::Template* t = lm->CertainItem(static_cast<int>(co) - 1)) {
                            const Vector2 w =
                                (q - Vector2{4, 4}) * UnitScale + M_Functions::GamePosOffset;
                            engine::GameObject& piece =
                                engine::Instantiate(*t, engine::Vector3{w.x, w.y, 0},
                                                    engine::Vector3{0, 0, 0}, nullptr);
                            if (me) me->CollectPushRocketItem(&piece, rec.pushIndex, true);
                        }
                    }
                    if (rec.needNum == 0) {
                        // The level's record itself (the level data outlives the board).
                        std::shared_ptr<PushRocketInfo> ref(std::shared_ptr<void>{}, &rec);
                        auto& active = FindMechanic<ChargedRockets>()->activePushRockets;
                        if (std::none_of(active.begin(), active.end(),
                                         [&](const auto& r) { return r.get() == &rec; }))
                            active.push_back(ref);
                        break;
                    }
                }
                break;
            }
        }
        // Extend areas: each area of the colour takes pieces while it needs them.
        if (lm && lm->isMod_Extend && !lm->extendVectorDic.empty()) {
            int r = cells - ic;
            for (std::size_t i = 0; i < lm->extendNeedColor.size() && r > 0; ++i) {
                if (lm->extendNeedColor[i] != co || i >= lm->extendNeedNum.size() ||
                    lm->extendNeedNum[i] < 1 || !lm->ExtendAreaHasCells(i))
                    continue;
                engine::GameObject* bomb =
                    i < lm->extendBomb.size() ? lm->extendBomb[i].get() : nullptr;
                while (r > 0) {
                    --r;
                    --lm->extendNeedNum[i];
                    if (bomb) bomb->SendMessage("CollectItem", 1);
                    const int slot = lm->checkCollectionColor(co);
                    const bool slotFull = (slot == 1 && lm->isCollection1Full) ||
                                          (slot == 2 && lm->isCollection2Full) ||
                                          (slot == 3 && lm->isCollection3Full);
                    if (slot > 0 && !slotFull) {
                        // The piece flies to the goal; the bomb only shows its new number.
                        if (bomb) bomb->SendMessage("RefreshText");
                    } else {
                        if (const engine::Template* t = lm->CertainItem(static_cast<int>(co) - 1)) {
                            const Vector2 w =
                                (q - Vector2{4, 4}) * UnitScale + M_Functions::GamePosOffset;
                            engine::GameObject& piece =
                                engine::Instantiate(*t, engine::Vector3{w.x, w.y, 0},
                                                    engine::Vector3{0, 0, 0}, nullptr);
                            if (me) me->CollectExtendItem(&piece, static_cast<int>(i), true);
                        }
                    }
                    if (lm->extendNeedNum[i] <= 0) {
                        lm->canOpenIndex.push_back(static_cast<int>(i));
                        break;
                    }
                }
            }
        }
        // Goal pieces, iced and plain.
        if (me && lm) {
            const engine::Template* t = lm->CertainItem(static_cast<int>(co) - 1);
            me->CreateAndCollectItem(t, q, ic, 0.4f, mp, true);
            me->CreateAndCollectItem(t, q, cells - ic, 0.4f, mp, false);
        }
        StartCoroutine(
            CreateMultyItems(q, engine::Ref<engine::GameObject>(qgo), isOrig, std::move(special)));
        CheckBombColorClean(P, col);
    }

    if (points.empty()) {
        // A plain pair: its candies go, blasting specials go off.
        Vector2 s{0, 0};
        engine::PooledVector<std::pair<engine::GameObject*, Vector2>> aside; // one per clear
        for (const Vector2& cell : m_pair) {
            s += cell;
            const int x = Round(cell.x), y = Round(cell.y);
            const bool onBoard = cells::InBounds(x, y);
            if (!onBoard) engine::Debug::LogError("cleared cell off the board " + CellText(cell));
            engine::GameObject* go = onBoard ? ItemPool[x][y].get() : nullptr;
            ItemManager* im = ItemOf(go);
            SquareManager* sq = onBoard ? SquareAt(x, y) : nullptr;
            if (!im) {
                if (sq && sq->SquareState == M_SquareState::TataGum)
                    D.push_back({cell, static_cast<int>(M_SquareState::TataGum), 0});
                continue;
            }
            D.push_back({cell, static_cast<int>(im->ItemType), static_cast<int>(im->m_Color)});
            // A coco field's piece belongs to its field and carries its flower: a booster's
            // clear hits it through its entry (one petal), as a blast does, and never takes it
            // off the board. Taken, it flew to the coco-flower goal on its own and left its
            // square a field cell with nothing on it.
            if (im->ItemType == M_ItemType::CocoField) continue;
            MarchManager::BlastPair blast = blastOf(go, cell);
            if (!blast.empty() && !blast[0].empty()) {
                if (sq && sq->CanMove) P.push_back(cell);
                doMultyExplosion(m_MultyExplosionList, ExplosionHold(*this));
            } else {
                aside.emplace_back(go, cell);
                ItemPool[x][y] = {};
                BoardSignals::comboMade().Invoke();
            }
        }
        centre = m_pair.empty() ? Vector2{0, 0} : s / static_cast<float>(m_pair.size());
        const int towards = centre.x > 4.5f ? -1 : 1;
        for (auto& [go, cell] : aside) {
            if (SquareManager* sq = SquareAt(Round(cell.x), Round(cell.y)); sq && sq->CanMove)
                P.push_back(cell);
            if (ItemManager* im = ItemOf(go); im && col == M_ItemColor::Color_Null)
                col = im->m_Color;
            if (me) me->removeItem(go, cell, towards);
        }
        CheckBombColorClean(P, col);
    }
    if (me) me->checkCleanBlock(D, centre, false, false);
}

engine::Routine M_GamePlay::waitDragonLevelUp(Vector2, ExplosionHold hold) {
    co_await engine::WaitForSeconds{0.5f};
    hold.Release();
}

namespace {
// The blasts' animation names by kind and colour, made once for the program, so that a blast
// in play never builds one. A kind's name, then the colour's suffix; the triple line blast
// adds a "2". The last column is a colour without a look of its own: it plays the yellow
// one, without the "2".
constexpr std::array<const char*, 6> kBlastKindNames = {"",           "lie_baozha", "L_baozha",
                                                        "lie_baozha", "5_baozha",   "5xiao_guang"};
constexpr std::array<const char*, 6> kBlastColourSuffixes = {"_lv",   "_huang", "_lan",
                                                             "_hong", "_zi",    "_cheng"};
constexpr std::size_t kNoColourLook = kBlastColourSuffixes.size();

const auto kBlastAnimationNames = [] {
    std::array<std::array<std::string, kNoColourLook + 1>, kBlastKindNames.size()> names;
    for (std::size_t k = 0; k < names.size(); ++k) {
        const bool triple = k == static_cast<std::size_t>(AnimationType::BaoZha_Lie_X3);
        for (std::size_t c = 0; c < kNoColourLook; ++c)
            names[k][c] =
                std::string(kBlastKindNames[k]) + kBlastColourSuffixes[c] + (triple ? "2" : "");
        names[k][kNoColourLook] = std::string(kBlastKindNames[k]) + "_huang";
    }
    return names;
}();
} // namespace

const std::string& M_GamePlay::GetAnimationName(M_ItemColor m_color, AnimationType type) const {
    std::size_t kind = static_cast<std::size_t>(type);
    if (kind >= kBlastKindNames.size()) kind = 0; // no kind of its own: the bare suffix
    std::size_t colour = kNoColourLook;
    switch (m_color) {
    case M_ItemColor::Color_G:
        colour = 0;
        break;
    case M_ItemColor::Color_Y:
        colour = 1;
        break;
    case M_ItemColor::Color_B:
        colour = 2;
        break;
    case M_ItemColor::Color_R:
        colour = 3;
        break;
    case M_ItemColor::Color_V:
        colour = 4;
        break;
    case M_ItemColor::Color_O:
        colour = 5;
        break;
    case M_ItemColor::Color_Bless:
        colour = 3;
        break;
    case M_ItemColor::Color_Multy:
    // A burnt candy has no colour of its own: a five-match swapped with one plays its own look.
    case M_ItemColor::Color_specail_Scoreched:
        colour = 1;
        break;
    default:
        break;
    }
    if (colour == kNoColourLook)
        engine::Debug::LogError("GetAnimationName: no candy colour " +
                                std::to_string(static_cast<int>(m_color)));
    return kBlastAnimationNames[kind][colour];
}
