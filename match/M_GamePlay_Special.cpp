// Special-candy creation: the creation routine at a group's special point and the factories
// of the cross and five-match specials.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "activities/ZQ_TaskManager.h"
#include "board/Cells.h"
#include "board/ItemManager.h"
#include "board/M_GamePlay.h"
#include "board/MoveEffectManager.h"
#include "board/SquareManager.h"
#include "engine/Debug.h"
#include "engine/Render.h"
#include "engine/Resources.h"
#include "foundation/helpers/Common_Expand.h"
#include "foundation/sound/LevelSounds.h"
#include "rules/LevelRules.h"

using engine::Vector2;

namespace {

using cells::Contains;
using cells::Round;

// The coordinates are compared exactly, so the point must carry the same values as the list entry.
// Equal duplicates go together, and a point that is not listed changes nothing.
void Erase(std::vector<Vector2>& list, const Vector2& c) {
    std::erase_if(list, [&](const Vector2& v) { return v.x == c.x && v.y == c.y; });
}

void Count(const M_GamePlay& gp, std::initializer_list<ZQ_TaskDataType> types) {
    if (gp.isHarvest) return; // creation counts nothing during the bonus phase
    for (ZQ_TaskDataType t : types)
        ZQ_TaskManager::GetInstance().AddData(t, 1, false);
}

// The kind goes out as PlayAudio's last argument: 0 for line specials, 1 for a cross, 2 for a
// five-match special.
void CreationSound(int kind) {
    if (LevelSounds* s = LevelSounds::Instance())
        s->PlayAudio("MultyItemCreate", true, "multyitemcreate", static_cast<float>(kind));
}

// Shows the line-special look k of a candy 0.2 s after its kind changed (when it has one).
void ShowLookLater(M_GamePlay& gp, ItemManager& im, std::size_t k) {
    // The candy can be destroyed during the delay, so the callback holds a Ref and tests it again
    // instead of keeping the raw reference.
    engine::Ref<ItemManager> ref(&im);
    Common_Expand::delayCall(
        &gp,
        [ref, k] {
            ItemManager* i = ref.get();
            if (!i || i->m_newSprChange.size() <= k) return;
            if (engine::SpriteRenderer* r = i->m_spriteRenderer.get())
                r->sprite = i->m_newSprChange[k];
        },
        0.2f);
}

} // namespace

// A plain candy is turned into the special in place. Any other item, or any call with
// isOrigMultyItem, first gets a fresh plain candy in its cell, and the same marking steps then run
// on that one. The lists of special points decide the kind, so they must be filled before this
// runs.
engine::Routine M_GamePlay::CreateMultyItems(Vector2 m_pos, engine::Ref<engine::GameObject> m_item,
                                             bool isOrigMultyItem, ExplosionHold hold) {
    // A caller may pass an empty hold; the routine then takes its own unit, so the count covers
    // the waits below in either case.
    if (!hold.held()) hold = ExplosionHold(*this);
    ItemManager* im = m_item ? m_item->GetComponent<ItemManager>() : nullptr;
    if (!im) co_return; // the item is gone: the unit goes back with the routine
    engine::Ref<ItemManager> imRef(im);
    // The colour is read before the wait because the item may be gone afterwards, and the
    // replacement still needs it.
    const M_ItemColor c = im->m_Color;
    const int x = Round(m_pos.x), y = Round(m_pos.y);
    if (isOrigMultyItem) co_await engine::WaitForSeconds{0.4f};
    // The pointer from before the wait may be stale. A null here does not end an isOrigMultyItem
    // call: the branch below builds the new candy from the saved colour.
    im = imRef.get();

    if (isOrigMultyItem || (im && im->ItemType != M_ItemType::Normal)) {
        // The old item is replaced by a plain candy of its colour. At a cross point the candy
        // is marked a cross below and the convergence makes the one cross special from it, so
        // that a cross is counted and sounded once.
        LevelRules* lm = LevelRules::Instance.get();
        // Templates are numbered from zero and colours from one, so colour value 3 asks for
        // CertainItem(2).
        const engine::Template* t = lm ? lm->CertainItem(static_cast<int>(c) - 1) : nullptr;
        if (!t || !cells::InBounds(x, y)) {
            engine::Debug::LogError("no candy to make a special at (" + std::to_string(x) + ", " +
                                    std::to_string(y) + ")");
            co_return;
        }
        // Cell (4, 4) is the origin of the board, so cell (6, 3) lies at (2, -1) times UnitScale.
        // This is the fallback when the old item is gone; otherwise its current position is taken
        // over, even if it is off the cell's centre.
        engine::Vector3 local{(x - 4) * UnitScale, (y - 4) * UnitScale, 0};
        if (engine::GameObject* old = m_item.get()) local = old->transform().localPosition;
        engine::GameObject& fresh = engine::Instantiate(*t, &transform());
        fresh.transform().localPosition = local;
        MoveEffectManager* me = MoveEffectManager::Instance.get();
        if (engine::GameObject* old = m_item.get()) {
            ItemManager* oim = old->GetComponent<ItemManager>();
            // A square special is handed to StartASquareMarch instead of being destroyed here.
            if (oim && oim->ItemType == M_ItemType::SquareMarch && me)
                me->StartASquareMarch(old, m_pos);
            else
                engine::Destroy(*old);
        }
        ItemPool[x][y] = &fresh;
        m_item = &fresh;
        im = fresh.GetComponent<ItemManager>();
        if (!im) co_return;
        imRef = engine::Ref<ItemManager>(im);
        im->X = x;
        im->Y = y;
        if (me) {
            // The convergence gives this unit back when it ends.
            me->convergeTo(&fresh, m_pos, m_pos, true, Contains(m_ItemPoint_FiveMarch, m_pos),
                           ExplosionHold(*this));
        }
    }
    if (!im) co_return;
    if (Contains(m_ItemPoint_CrossMarch, m_pos)) im->ItemType = M_ItemType::CrossMarch;
    // This test is not chained to the cross test, so a point in both lists ends as a line special.
    // A row group gives FourMarch_Column and a column group gives FourMarch_Row; the row list wins
    // if both hold the point.
    if (Contains(m_ItemPoint_FourMarchRow, m_pos)) {
        Count(*this,
              {ZQ_TaskDataType::Create_Explosion_Column,
               ZQ_TaskDataType::Create_Explosion_FourMatch, ZQ_TaskDataType::Create_Item_Multy});
        CreationSound(0);
        im->ItemType = M_ItemType::FourMarch_Column;
        // The type counts at once, while the sprite follows 0.2 s later.
        ShowLookLater(*this, *im, 1);
    } else if (Contains(m_ItemPoint_FourMarchColumn, m_pos)) {
        Count(*this, {ZQ_TaskDataType::Create_Explosion_FourMatch,
                      ZQ_TaskDataType::Create_Explosion_Row, ZQ_TaskDataType::Create_Item_Multy});
        CreationSound(0);
        im->ItemType = M_ItemType::FourMarch_Row;
        ShowLookLater(*this, *im, 0);
    }
    im->isIcing = false;
    im->TryCleanPower();
    // Only m_ItemPoint_All forgets the point; the lists for each kind keep it.
    Erase(m_ItemPoint_All, m_pos);
    co_await engine::WaitForSeconds{0.05f};
    hold.Release();
}

// Returns null, with nothing counted or sounded, when the cell is off the board or template 3 is
// absent. The previous occupant merely loses its place in ItemPool; it is not destroyed here.
engine::GameObject* M_GamePlay::CreateCrossItem(Vector2 m_pos, M_ItemColor m_color) {
    const int x = Round(m_pos.x), y = Round(m_pos.y);
    if (!cells::InBounds(x, y) || m_MultyItems.size() <= 3 || !m_MultyItems[3]) {
        engine::Debug::LogError("cross special: no template or cell off the board");
        return nullptr;
    }
    Count(*this, {ZQ_TaskDataType::Create_Explosion_Cross, ZQ_TaskDataType::Create_Item_Multy});
    CreationSound(1);
    engine::Vector3 local{(x - 4) * UnitScale, (y - 4) * UnitScale, 0};
    // The special appears where the old item is now, which may be mid-move; an empty cell uses its
    // square's position, then the computed centre.
    if (engine::GameObject* old = ItemPool[x][y].get())
        local = old->transform().localPosition;
    else if (SquareManager* sq = SquareAt(x, y))
        local = sq->transform().localPosition;
    engine::GameObject& go = engine::Instantiate(*m_MultyItems[3], &transform());
    go.transform().localPosition = local;
    ItemPool[x][y] = &go;
    if (ItemManager* im = go.GetComponent<ItemManager>()) {
        im->m_Color = m_color;
        im->X = x;
        im->Y = y;
        im->setSprite();
    }
    return &go;
}

// Unlike the cross, this special is given no colour, is placed at the cell's computed centre
// whatever was there, and takes its own point off m_ItemPoint_All.
engine::GameObject* M_GamePlay::CreateFiveItem(Vector2 m_pos) {
    const int x = Round(m_pos.x), y = Round(m_pos.y);
    if (!cells::InBounds(x, y) || m_MultyItems.size() <= 1 || !m_MultyItems[1]) {
        engine::Debug::LogError("five-match special: no template or cell off the board");
        return nullptr;
    }
    Count(*this, {ZQ_TaskDataType::Create_Explosion_Five, ZQ_TaskDataType::Create_Item_Multy});
    CreationSound(2);
    engine::GameObject& go = engine::Instantiate(*m_MultyItems[1], &transform());
    go.transform().localPosition = {(x - 4) * UnitScale, (y - 4) * UnitScale, 0};
    ItemPool[x][y] = &go;
    if (ItemManager* im = go.GetComponent<ItemManager>()) {
        im->X = x;
        im->Y = y;
    }
    Erase(m_ItemPoint_All, m_pos);
    return &go;
}
