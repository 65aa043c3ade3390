// The five-match set off by a swap (with any candy or special) and by the magic cap: the
// start of the sequence, the cap's lightning bolts, and the cell-by-cell clear after the cap.
//
// Count protocol: the swap's unit is parked by the five-match's cell in m_FiveShineHolds and
// given back by the blast step of the shine from that cell; the cap's unit goes to the first
// run of the cell-by-cell clear, and the turn machine gives every later run a unit of its own.
#include <cmath>
#include <string>

#include "board/BoardSignals.h"
#include "board/Cells.h"
#include "board/ItemManager.h"
#include "board/M_GamePlay.h"
#include "board/MoveEffectManager.h"
#include "board/SquareManager.h"
#include "collect/MultyExPlosionEffect.h"
#include "engine/Debug.h"
#include "engine/Random.h"
#include "foundation/helpers/Common_Expand.h"
#include "foundation/sound/LevelSounds.h"
#include "rules/LevelRules.h"
#include "match/MarchManager.h"

using engine::Vector2;
using engine::Vector3;

namespace {

using cells::ItemOf;
using cells::Round;

int CapCode(M_ItemType t) {
    switch (t) {
    case M_ItemType::CrossMarch:
        return 1001;
    case M_ItemType::SquareMarch:
        return 1003;
    case M_ItemType::FourMarch_Row:
    case M_ItemType::FourMarch_Column:
        return 1002;
    default:
        return 1000;
    }
}

} // namespace

void M_GamePlay::doFiveMarchExpolosin(ExplosionHold hold) {
    Vector2 source{0, 0};
    int code = 1000;
    engine::GameObject* five = nullptr;
    if (isToolFiveMarch) {
        source = m_toolTargetPos + Vector2{0, 1};
        ItemManager* t = ItemOf(m_toolTarget.get());
        m_FiveMarchColor = t ? t->m_Color : M_ItemColor::Color_Null;
        code = t ? CapCode(t->ItemType) : 1000;
        m_toolFiveHold = std::move(hold);
        fiveMarchCount = static_cast<int>(m_FiveMarchMultyExploList.size());
    } else {
        if (!m_MultyExplosionList.empty() && m_MultyExplosionList[0].size() >= 2) {
            source = m_MultyExplosionList[0][0];
            code = Round(m_MultyExplosionList[0][1].x);
        }
        m_FiveMarchColor = M_ItemColor::Color_Multy;
        // A copy from the block pools: removing an item may change the list.
        const engine::PooledVector<Vector2> cells(m_wholeMarch.begin(), m_wholeMarch.end());
        MoveEffectManager* me = MoveEffectManager::Instance.get();
        for (const Vector2& c : cells) {
            const int x = Round(c.x), y = Round(c.y);
            engine::GameObject* go = cells::InBounds(x, y) ? ItemPool[x][y].get() : nullptr;
            ItemManager* im = ItemOf(go);
            if (!im) continue;
            if (!five && im->ItemType == M_ItemType::FiveMarch) {
                five = go;
                source = c;
                ItemPool[x][y] = {};
                continue;
            }
            m_FiveMarchColor = im->m_Color;
            if (me) me->removeItem(go, c, c.x > 4 ? -1 : 1, true, true, true);
            // The lock may have kept the item; else the cell is free for the shine.
            if (ItemPool[x][y].get() == go && im->AnimState == M_ItemAnimState::dead)
                ItemPool[x][y] = {};
        }
        FiveMarchIndex = code;
        // Counted before the shine starts: without a view to play it, it starts at once.
        fiveMarchCount = static_cast<int>(m_FiveMarchMultyExploList.size());
        m_FiveShineHolds.push_back(
            {source, engine::MakePooledShared<ExplosionHold>(std::move(hold))});
        if (five) {
            PlayFiveMarchBlast(*five, source, m_FiveMarchColor,
                               GetAnimationName(m_FiveMarchColor, AnimationType::BaoZha_5), code);
        } else {
            FiveMarchShine(source, m_FiveMarchColor, code);
        }
        if (LevelSounds* s = LevelSounds::Instance())
            s->PlayAudio("Explosion", true, "explosion", 4);
    }
    m_gameState(M_GameState::waitToFiveMarchExplosion);
    if (!isToolFiveMarch) return;

    // The cap's bolts: those to the first cell's row leave together, the others one by one.
    const engine::PooledVector<Vector2> cells = m_FiveMarchMultyExploList;
    const std::size_t n = cells.size();
    const float b = n > 8 ? 0.05f / static_cast<float>(n) + 0.05f : 0.1f;
    int d = 1;
    const float startRow = cells.empty() ? 0 : cells.front().y;
    const Vector2 from = (source - Vector2{4, 4}) * UnitScale;
    for (const Vector2& c : cells) {
        const Vector2 to = IndexToPixel(c);
        Vector2 squarePos = to;
        if (SquareManager* sq = SquareAt(Round(c.x), Round(c.y))) {
            const Vector3 lp = sq->transform().localPosition;
            squarePos = {lp.x, lp.y};
        }
        const Vector2 temp = squarePos - from;
        if (c.y == startRow) {
            StartCoroutine(createLighting(from, temp, c, code));
            continue;
        }
        const float wait = b * static_cast<float>(d) * engine::Random::Range(0.8f, 1.2f);
        ++d;
        Common_Expand::delayCall(
            this,
            [this, from, temp, c, code] { StartCoroutine(createLighting(from, temp, c, code)); },
            wait);
    }
}

engine::Routine M_GamePlay::createLighting(Vector2 localPosition, Vector2 temp, Vector2 m_posIndex,
                                           int index) {
    co_await createHarvestLightning(localPosition, temp, m_posIndex, index, false);
}

engine::Routine M_GamePlay::createHarvestLightning(Vector2 localPosition, Vector2 temp,
                                                   Vector2 m_posIndex, int index, bool harvest) {
    const float length = temp.magnitude() / 450.f;
    LevelRules* lm = LevelRules::Instance.get();
    if (lm && lm->isFirstLightning) {
        lm->isFirstLightning = false;
    } else {
        co_await engine::WaitForSeconds{engine::Random::Range(0.f, 0.6f)};
    }
    const Vector2 p = localPosition + M_Functions::GamePosOffset;
    const float angle = std::atan2(temp.y, temp.x) * (-180.f / 3.14159265f) - 90.f;
    MultyExPlosionEffect* view = nullptr;
    if (m_LightningHarvest) {
        engine::GameObject& bolt = engine::Instantiate(*m_LightningHarvest, Vector3{p.x, p.y, 0},
                                                       Vector3{0, 180, angle}, nullptr);
        bolt.transform().localScale = Vector3{1, length, 1};
        view = bolt.GetComponent<MultyExPlosionEffect>();
    }
    if (view) {
        view->m_gamePlay = this;
        view->setAnimation(index, m_posIndex, harvest);
    } else {
        // Without a bolt to carry it the conversion happens at once.
        resetFiveMarchExplosionItems(index, m_posIndex, true);
    }
}

engine::Routine M_GamePlay::doFiveMarchMultyExplosionList(ExplosionHold hold) {
    for (;;) {
        isInFiveMarchExplosion = true;
        if (m_FiveMarchMultyExploList.empty()) {
            isInFiveMarchExplosion = false;
            co_await engine::NextFrame{};
            hold.Release();
            co_await engine::NextFrame{};
            co_return;
        }
        const Vector2 c = m_FiveMarchMultyExploList.front();
        const int x = Round(c.x), y = Round(c.y);
        engine::GameObject* go = cells::InBounds(x, y) ? ItemPool[x][y].get() : nullptr;
        ItemManager* im = ItemOf(go);
        bool plainOrEmpty = !im || im->ItemType == M_ItemType::Normal;
        if (im) {
            MarchManager* mm = MarchManager::Instance.get();
            MoveEffectManager* me = MoveEffectManager::Instance.get();
            const MarchManager::BlastPair r =
                mm ? mm->checkMultyExplosion(go, c) : MarchManager::BlastPair{};
            if (!r.empty() && !r[0].empty()) {
                doMultyExplosion(r, ExplosionHold(*this));
            } else if (me && !me->tryCleanLock(c)) {
                me->checkCleanBlock(
                    {{c, static_cast<int>(im->ItemType), static_cast<int>(im->m_Color)}}, c, true,
                    false);
                me->removeItem(go, c, c.x > 4 ? -1 : 1, true, true, true);
                if (ItemPool[x][y].get() == go) ItemPool[x][y] = {};
            }
            BoardSignals::comboMade().Invoke();
        }
        m_FiveMarchMultyExploList.erase(m_FiveMarchMultyExploList.begin());
        if (!im) continue; // an empty cell: the next one in the same frame
        if (plainOrEmpty) co_await engine::NextFrame{};
        hold.Release();
        co_await engine::NextFrame{};
        co_return;
    }
}
