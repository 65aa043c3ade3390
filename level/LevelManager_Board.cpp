// Level operations the board calls at set-up and in its end-of-turn steps.
#include "engine/Debug.h"
#include "level/LevelManager.h"

#include <algorithm>

#include "board/M_GamePlay.h"
#include "board/SquareManager.h"
#include "rules/Collections.h"
#include "foundation/tuning/M_Functions.h"
#include "board/MoveEffectManager.h"
#include "engine/Random.h"
#include "match/MarchManager.h"
#include "mechanics/LockManager.h"
#include "mechanics/StoneManager.h"
#include "board/ItemManager.h"

#include <cmath>

// Special goal items for the first fill: at most two on the board at a time, each in a column
// top that holds a plain square, never two in neighbouring columns.
void LevelManager::PreLoadSpecialItem() {
    auto reserved = [this](int x, int y) {
        return std::find(PreLoadUserdPoses.begin(), PreLoadUserdPoses.end(), LevelCell{x, y}) !=
               PreLoadUserdPoses.end();
    };
    auto hasGoal = [this](int slot) {
        return m_Collections[static_cast<std::size_t>(slot - 1)] != Collections::NoCollection;
    };
    M_GamePlay* gp = M_GamePlay::Instance.get();
    for (;;) {
        if (m_specailItemInGame > 1 || SpecialNeeds[0] + SpecialNeeds[1] <= 0 ||
            m_maxSpecailItemInGame <= 0)
            return;
        const int a = M_Functions::RandomInt(9);
        int column = -1;
        for (int k = 1; k <= 9 && column < 0; ++k) {
            const int x = (a + k) % 9, y = ColumnTopLine[static_cast<std::size_t>(x)];
            const SquareManager* sq = gp ? gp->SquareAt(x, y) : nullptr;
            if (sq && sq->SquareState == M_SquareState::Normal && !reserved(x, y)) column = x;
        }
        if (column < 0) return;
        const int r = M_Functions::RandomInt(3);
        int slot = 1;
        if ((r == 2 || (SpecialNeeds[0] <= 0 && SpecialNeeds[1] <= 0)) && hasGoal(3) &&
            SpecialNeeds[2] > 0)
            slot = 3;
        else if ((r >= 1 || (SpecialNeeds[0] <= 0 && SpecialNeeds[2] <= 0)) && hasGoal(2) &&
                 SpecialNeeds[1] > 0)
            slot = 2;
        // A draw of 0 when slot 1 needs no more: slot 2 takes the item while it still needs
        // some, so no slot receives more than it needs.
        if (slot == 1 && SpecialNeeds[0] <= 0 && hasGoal(2) && SpecialNeeds[1] > 0) slot = 2;
        --SpecialNeeds[static_cast<std::size_t>(slot - 1)];
        const int code = static_cast<int>(m_Collections[static_cast<std::size_t>(slot - 1)]);
        const int type = code == static_cast<int>(M_ItemType::CookieClown)
                             ? static_cast<int>(M_ItemType::CookieClown)
                             : static_cast<int>(M_ItemType::Specail);
        const int y = ColumnTopLine[static_cast<std::size_t>(column)];
        m_PreLoadItems.push_back({type, code, column, y});
        ++m_specailItemInGame;
        PreLoadUserdPoses.push_back({column, y});
        for (int n : {column - 1, column + 1})
            if (n >= 0 && n <= 8)
                PreLoadUserdPoses.push_back({n, ColumnTopLine[static_cast<std::size_t>(n)]});
    }
}

// The square mask with a one-cell border, and the highest square of each column.
void LevelManager::expandSquare() {
    for (auto& column : m_SquareEx)
        column.fill(0);
    for (int x = 0; x < cells::kSize; ++x)
        for (int y = 0; y < cells::kSize; ++y) {
            const int a = map_Upper[y * 9 + x];
            // Pending cells stay outside the board until they open; with extend areas every
            // closed cell already counts.
            const bool keeps = (a >= 201 && a <= 206) || a == 210 || a == 211;
            const bool square = a > 0 && (isMod_Extend || a < 100 || keeps);
            m_SquareEx[static_cast<std::size_t>(x + 1)][static_cast<std::size_t>(9 - y)] =
                square ? 1 : 0;
            // The refill brings new candies in at the column's top line, so it rises only to
            // plain squares: a column topped by a blocker (a pudding, a boss block) would take
            // candies in above it that never get through.
            if (square && a == static_cast<int>(M_SquareState::Normal) &&
                ColumnTopLine[static_cast<std::size_t>(x)] < y)
                ColumnTopLine[static_cast<std::size_t>(x)] = y;
        }
}

// One edge tile at each cell corner the mask shows partly covered (patterns 1 to 14).
void LevelManager::createEdgeAndShadow() {
    M_GamePlay* gp = M_GamePlay::Instance.get();
    if (gp) UnitScale = gp->UnitScale;
    expandSquare();
    engine::Transform* board =
        gp ? (gp->m_transform ? gp->m_transform : &gp->transform()) : nullptr;
    for (int i = 0; i <= 9; ++i)
        for (int j = 0; j <= 9; ++j) {
            auto at = [this](int a, int b) {
                return m_SquareEx[static_cast<std::size_t>(a)][static_cast<std::size_t>(b)];
            };
            const int p = at(i, j) * 1 + at(i + 1, j) * 2 + at(i, j + 1) * 4 + at(i + 1, j + 1) * 8;
            if (p == 0 || p == 15) continue;
            const engine::Template* t = static_cast<std::size_t>(p - 1) < m_Edges.size()
                                            ? m_Edges[static_cast<std::size_t>(p - 1)]
                                            : nullptr;
            engine::GameObject& edge =
                t ? engine::Instantiate(*t, board) : engine::GameObject::Create("Edge", board);
            edge.tag = "Edges";
            edge.transform().localScale = engine::Vector3(1, 1, 1);
            edge.transform().localPosition =
                engine::Vector3((i - 4.5f) * UnitScale, (4.5f - j) * UnitScale, 0);
        }
}

// ---- positive-create requests --------------------------------------------------------------

void LevelManager::AddPositiveCreate_SantaGift(StoneManager* m_stoneManager) {
    if (!m_stoneManager) return;
    for (const engine::Ref<StoneManager>& r : m_PCLists)
        if (r.get() == m_stoneManager) return;
    m_PCLists.emplace_back(m_stoneManager);
    M_GamePlay* gp = M_GamePlay::Instance.get();
    if (gp && gp->m_gameState() == M_GameState::playing) TryDoPC();
}

// Starts the oldest request; true only when its routine will hand the board back.
bool LevelManager::TryDoPC() {
    // A box gone with its object leaves no request that could ever run.
    m_PCLists.erase(std::remove_if(m_PCLists.begin(), m_PCLists.end(),
                                   [](const engine::Ref<StoneManager>& r) { return !r; }),
                    m_PCLists.end());
    if (m_PCLists.empty() || isPCing) return false;
    isPCing = true;
    if (isMod_SantaGift)
        m_PCLists.front()->SantaGiftPCing(); // its "CX_yuanjian" event runs the routine
    else
        StartCoroutine(PositiveCreateRoutine()); // no box to wait for
    return true;
}

void LevelManager::PositiveCreate_SantaGift() {
    if (!m_PCLists.empty()) StartCoroutine(PositiveCreateRoutine());
}

engine::Routine LevelManager::PositiveCreateRoutine() {
    M_GamePlay* gp = M_GamePlay::Instance.get();
    StoneManager* box = m_PCLists.empty() ? nullptr : m_PCLists.front().get();
    if (box) {
        const engine::Vector3 at = box->transform().position();
        const float unit = UnitScale > 0 ? UnitScale : 160.0f;
        const engine::Vector2 cell{std::nearbyint(at.x / unit + 4),
                                   std::nearbyint(at.y / unit + 4)};
        std::vector<engine::Vector2> targets;
        if (MarchManager* mm = MarchManager::Instance.get()) {
            const engine::Vector2 t = mm->FindColorTarget(M_ItemColor::Color_R, {}, cell, true);
            if (!(t == M_Functions::Pos_Unavailable)) targets.push_back(t);
        }
        if (!targets.empty())
            if (MoveEffectManager* me = MoveEffectManager::Instance.get())
                me->tryPC(targets, M_ItemColor::Color_R, at);
    }
    co_await engine::WaitForSeconds{engine::Random::Range(0.0f, 0.1f)};
    if (!m_PCLists.empty()) m_PCLists.erase(m_PCLists.begin());
    isPCing = false;
    if (m_PCLists.empty()) {
        if (gp) {
            gp->m_gameState(M_GameState::waitToCheck);
            gp->waitTime = 0.1f;
        }
    } else if (StoneManager* next = m_PCLists.front().get()) {
        next->SantaGiftPCing();
    }
}

// ---- boss-mode operations (for a level scene binding; nothing in the level rules calls them)

void LevelManager::ResetBossPoses() {
    M_GamePlay* gp = M_GamePlay::Instance.get();
    if (!gp) return;
    for (int x = 0; x < cells::kSize; ++x)
        for (int y = 0; y < cells::kSize; ++y)
            if (SquareManager* sq = gp->SquareAt(x, y)) {
                sq->resetBossPosition();
                sq->resetBossHurtPosition();
            }
}

void LevelManager::AddScorechedPos(std::vector<engine::Vector2>& list, int x, int y) {
    M_GamePlay* gp = M_GamePlay::Instance.get();
    SquareManager* sq = gp ? gp->SquareAt(x, y) : nullptr;
    if (!sq || !gp->ItemPool[x][y] || sq->SquareState_Down != M_SquareState::Normal) return;
    list.push_back({static_cast<float>(x), static_cast<float>(y)});
    isMod_Scorched = true;
    sq->setState_Bottom(M_SquareState::ScorchedPlace);
}

bool LevelManager::checkPositiveBossPos(int x, int y) {
    M_GamePlay* gp = M_GamePlay::Instance.get();
    if (!gp) return false;
    for (int i = x; i <= x + 2; ++i)
        for (int j = y; j <= y + 2; ++j) {
            const SquareManager* sq = gp->SquareAt(i, j);
            if (!sq || sq->SquareState == M_SquareState::Empty ||
                sq->SquareState == M_SquareState::BossBlock)
                return false;
        }
    return true;
}

bool LevelManager::BossTryCreateBlock(int x, int y, int kind) {
    M_GamePlay* gp = M_GamePlay::Instance.get();
    if (!gp || kind < 1 || kind > 3) return false;
    SquareManager* sq = gp->SquareAt(x, y);
    ItemManager* im = gp->ItemAt(x, y);
    if (!sq || !sq->CanMove || !im || im->ItemType != M_ItemType::Normal) return false;
    const float unit = gp->UnitScale;
    engine::Transform* board = gp->m_transform ? gp->m_transform : &gp->transform();
    auto view = [&](std::size_t n) -> engine::GameObject* {
        const engine::Template* t = n < gp->m_Blocks.size() ? gp->m_Blocks[n] : nullptr;
        if (!t) return nullptr;
        engine::GameObject& go = engine::Instantiate(*t, board);
        go.transform().localPosition = engine::Vector3((x - 4) * unit, (y - 4) * unit, 0);
        M_Functions::SetItemLayer(&go, y);
        return &go;
    };
    const engine::Vector2 cell{static_cast<float>(x), static_cast<float>(y)};
    switch (kind) {
    case 1:
        if (MoveEffectManager* me = MoveEffectManager::Instance.get())
            me->removeItem(&im->gameObject(), cell);
        sq->setState_Upper(M_SquareState::Block1);
        if (engine::GameObject* go = view(0)) {
            if (StoneManager* s = go->GetComponent<StoneManager>()) {
                s->m_gamePlay = gp;
                s->SetStone(static_cast<int>(M_SquareState::Block1));
            }
            gp->ItemPool[x][y] = engine::Ref<engine::GameObject>(go);
        }
        return true;
    case 2:
        sq->setState_Top(M_SquareState::Lock1);
        if (engine::GameObject* go = view(1))
            if (LockManager* lock = go->GetComponent<LockManager>())
                lock->SetLock(static_cast<int>(M_SquareState::Lock1), true);
        return true;
    default: // 3: a bomb box with the level's countdown in the candy's place
        engine::Destroy(im->gameObject());
        if (engine::GameObject* go = view(4)) {
            if (ItemManager* box = go->GetComponent<ItemManager>())
                box->SetBombBox(BombStepInLevel, true);
            gp->ItemPool[x][y] = engine::Ref<engine::GameObject>(go);
        }
        ++BombsInLevel;
        gp->m_gameState(M_GameState::waitToPlay);
        return true;
    }
}

engine::Routine LevelManager::bossPosReset() {
    co_await engine::WaitForSeconds{0.5f};
    if (M_GamePlay* gp = M_GamePlay::Instance.get()) {
        gp->m_gameState(M_GameState::waitToCreateNew);
        gp->waitTime = 0;
    }
}
