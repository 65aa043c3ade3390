// Layer damage of a clear: locks above cleared items, floors below them, and the main-layer
// hits of the cleared cells and their neighbours, which run one frame after the clear.
#include <algorithm>
#include <cmath>
#include <string>

#include "board/ItemManager.h"
#include "board/M_GamePlay.h"
#include "board/MoveEffectManager.h"
#include "board/SquareManager.h"
#include "engine/Debug.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "foundation/LevelSounds.h"
#include "foundation/M_GameData.h"
#include "foundation/PoolMaster.h"
#include "level/LevelManager.h"
#include "mechanics/LockManager.h"
#include "mechanics/TataGum.h"

using engine::Vector2;
using engine::Vector3;

namespace {

int Round(float v) {
    return static_cast<int>(std::nearbyint(v)); // halves to even
}

bool Contains(const std::vector<Vector2>& list, Vector2 c) {
    return std::any_of(list.begin(), list.end(),
                       [&](const Vector2& v) { return v.x == c.x && v.y == c.y; });
}

void Remove(std::vector<Vector2>& list, Vector2 c) {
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

} // namespace

// ---- entry points --------------------------------------------------------------------------

void MoveEffectManager::checkCleanBlock(const CheckList& m_CheckPoses, Vector2 centerPos,
                                        bool isColorBomb, bool isFiveMarch) {
    m_curPreCheckPoses = m_CheckPoses;
    // The macaroon plates come with the board elements.
    if (M_GameData::isModGrow) checkGrow(m_CheckPoses);
    std::shared_ptr<std::vector<Vector2>> h;
    if (isColorBomb) {
        h = m_wholeCheckedPos;
    } else {
        h = std::make_shared<std::vector<Vector2>>();
        m_wholeCheckedPos = std::make_shared<std::vector<Vector2>>();
    }
    m_TataGumActivedList.clear();
    const LevelManager* lm = LevelManager::Instance.get();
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

void MoveEffectManager::tryCleanBlock(Vector2 m_pos, M_ItemColor _color,
                                      std::shared_ptr<std::vector<Vector2>> m_checkedPos,
                                      Vector2 centerPos, bool, bool isSelf) {
    if (!m_checkedPos) m_checkedPos = std::make_shared<std::vector<Vector2>>();
    m_pendingHits.push_back(CellHit{m_pos, _color, std::move(m_checkedPos), centerPos, isSelf,
                                    engine::Time::frameCount()});
    if (!m_hitRoutineRunning) {
        m_hitRoutineRunning = true;
        StartCoroutine(RunCellHits());
    }
}

void MoveEffectManager::TryCleanOneBlock(Vector2 m_pos, M_ItemColor _color,
                                         std::shared_ptr<std::vector<Vector2>> m_checkedPos,
                                         Vector2 centerPos, bool) {
    tryCleanBlock(m_pos, _color, std::move(m_checkedPos), centerPos, false, true);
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

bool MoveEffectManager::tryCleanLock(Vector2 m_pos) {
    if (m_pos.x <= -1 || m_pos.y <= -1 || m_pos.x >= 9 || m_pos.y >= 9) return false;
    M_GamePlay* gp = M_GamePlay::Instance.get();
    if (!gp) return false;
    const int x = static_cast<int>(m_pos.x), y = static_cast<int>(m_pos.y);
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
        if (auto* lock = t->gameObject().GetComponent<LockManager>()) lock->SetLock(level, false);
    if (!Contains(m_CleanedLocks, m_pos)) m_CleanedLocks.push_back(m_pos);
    if (ItemManager* im = gp->ItemAt(x, y)) im->StopFiveMarchDance();
    return true;
}

void MoveEffectManager::checkSquare(Vector2 m_pos, bool) {
    if (Contains(m_CleanedLocks, m_pos)) return;
    M_GamePlay* gp = M_GamePlay::Instance.get();
    if (!gp) return;
    const int x = Round(m_pos.x), y = Round(m_pos.y);
    SquareManager* sq = gp->SquareAt(x, y);
    if (!sq) return;
    const float u = gp->UnitScale;
    const Vector2 w = (m_pos - Vector2{4, 4}) * u + M_Functions::GamePosOffset;
    const Vector3 pos{w.x, w.y, 0};
    const Vector3 rot{0, engine::Random::Range(0, 2) == 0 ? 0.f : 180.f, 0};
    auto spawn = [&](PoolType t, const char* anim, float speed) {
        engine::Transform* fx = PoolMaster::GetInstance().SpawnItem(t, pos, rot);
        (void)fx;
        (void)anim;
        (void)speed; // the pooled effect plays its named animation once (element views)
    };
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
        // The gold keys under the ice are checked by the board edges code.
        return;
    case M_SquareState::Cookie2:
        sq->setState_Bottom(M_SquareState::Cookie1);
        spawn(PoolType::CookieBreak, "bingan2_tuichang", 1.f);
        PlayClean(1);
        // The gold keys under the ice are checked by the board edges code.
        return;
    case M_SquareState::Cookie1:
        sq->setState_Bottom(M_SquareState::Normal);
        PlayClean(1);
        // With a cookie goal the piece flies to the goal panel (goal flights).
        spawn(PoolType::CookieBreak, "bingan_tuichang", 1.f);
        return;
    case M_SquareState::BoneCookie2:
        sq->setState_Bottom(M_SquareState::BoneCookie1);
        spawn(PoolType::FX_bomb_bolicai, "", 1.f);
        return;
    case M_SquareState::BoneCookie1:
        sq->setState_Bottom(M_SquareState::Normal);
        spawn(PoolType::FX_bomb_bolibai, "", 1.f);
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
    std::vector<Vector2>& h = *hit.checked;
    const int X = static_cast<int>(p.x), Y = static_cast<int>(p.y);
    const bool onBoard = !checkOutEdge(p) && M_GamePlay::IsOnBoard(X, Y);
    ItemManager* i = onBoard ? gp->ItemAt(X, Y) : nullptr;
    SquareManager* sq = onBoard ? gp->SquareAt(X, Y) : nullptr;

    // A. own cell.
    if (hit.isSelf && onBoard && i) {
        if (!Contains(h, p) && sq && sq->SquareState_Top == M_SquareState::Lock1) {
            engine::Debug::Log("被绳子捆住了:" + CellText(p));
            tryCleanLock(p);
            h.push_back(p);
            return;
        }
        if (i->ItemType == M_ItemType::BirdEgg) {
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
    if (!onBoard || !sq || Contains(h, p)) {
        h.push_back(p);
        return;
    }
    HitMainLayer(hit, X, Y);
}

void MoveEffectManager::HitMainLayer(const CellHit& hit, int X, int Y) {
    M_GamePlay* gp = M_GamePlay::Instance.get();
    const Vector2 p = hit.pos;
    std::vector<Vector2>& h = *hit.checked;
    SquareManager* sq = gp->SquareAt(X, Y);
    ItemManager* i = gp->ItemAt(X, Y);
    const int k = static_cast<int>(hit.color);
    auto emptyCell = [&] {
        if (engine::GameObject* go = gp->ItemPool[X][Y].get()) engine::Destroy(*go);
        gp->ItemPool[X][Y] = {};
        i = nullptr;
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
            // The book's pages and break effect come with the element views.
            break;
        }
        case M_ItemType::Doughnut: {
            const int d = static_cast<int>(i->m_Color);
            if (!(d == 69 || k == d || (k == 69 && hit.isSelf))) return;
            break;
        }
        case M_ItemType::CookieMaker:
            CookieMakerHit(&i->gameObject(), X, Y);
            i = nullptr;
            break;
        case M_ItemType::DeriveBox:
            engine::Debug::Log("随机生成元件2");
            gp->waitTime = 0.4f;
            if (LevelSounds* snd = LevelSounds::Instance()) snd->PlayAudio("Item_DeriveBox_Open");
            deriveOnly = true;
            break;
        default:
            break;
        }
        break;
    case M_SquareState::Block1:
        sq->cleanBlock();
        emptyCell();
        PlayClean(0);
        break;
    case M_SquareState::Block2:
    case M_SquareState::Block3:
        sq->cleanBlock();
        PlayClean(0);
        break;
    case M_SquareState::Book1:
        if (!i) break;
        sq->cleanBlock();
        emptyCell();
        PlayClean(2);
        break;
    case M_SquareState::Book2:
    case M_SquareState::Book3:
        if (!i) break;
        sq->cleanBlock();
        PlayClean(2);
        break;
    case M_SquareState::Stone_G:
    case M_SquareState::Stone_Y:
    case M_SquareState::Stone_B:
    case M_SquareState::Stone_R:
    case M_SquareState::Stone_V:
    case M_SquareState::Stone_O:
        if (!StoneAccepts(s, k, hit.isSelf)) return;
        sq->cleanBlock();
        emptyCell();
        PlayClean(0);
        break;
    case M_SquareState::Jelly:
        if (!i) break;
        sq->cleanBlock();
        {
            engine::GameObject* go = &i->gameObject();
            auto& jl = gp->Level_Jelly;
            jl.erase(std::remove_if(
                         jl.begin(), jl.end(),
                         [&](const engine::Ref<engine::GameObject>& r) { return r.get() == go; }),
                     jl.end());
        }
        gp->isAddJelly = true;
        emptyCell();
        break;
    case M_SquareState::FlowerState1:
    case M_SquareState::FlowerState2:
    case M_SquareState::FlowerState3:
        if (i) FlowerHit(X, Y);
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
