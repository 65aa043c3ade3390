// The blockers that act on the squares around them at the end of a turn: a hit ice cream ices
// the candies around it, a hit chemical bottle throws a book onto a plain candy (jelly spreads
// in mechanics/jelly).
//
//   2. ice cream
//   3. chemical bottle
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "board/BoardSignals.h"
#include "board/Cells.h"
#include "board/ItemManager.h"
#include "board/M_GamePlay.h"
#include "board/SquareManager.h"
#include "collect/IceCreamBlastEffect.h"
#include "engine/Debug.h"
#include "engine/Random.h"
#include "engine/Render.h"
#include "engine/Skeleton.h"
#include "engine/Tween.h"
#include "foundation/helpers/Common_Expand.h"
#include "foundation/pools/PoolMaster.h"
#include "foundation/sound/LevelSounds.h"
#include "rules/LevelRules.h"
#include "mechanics/StoneManager.h"

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

namespace {

using cells::RoundHalfAway;

// Gives null past the end of m_Blocks, so a level with a short block list reaches the caller's own
// check instead of an invalid index.
const engine::Template* BlockTemplate(const M_GamePlay& gp, std::size_t i) {
    return i < gp.m_Blocks.size() ? gp.m_Blocks[i] : nullptr;
}

} // namespace

// ---- 2. ice cream ------------------------------------------------------------------------------

void M_GamePlay::IceCreamBlast(engine::Transform* iceCream) {
    if (!iceCream) return;
    const Vector3 lp = iceCream->localPosition;
    // Turns the local position into a cell, with the local origin at cell (4,4). With a UnitScale
    // of 160, local (-320,160) gives cell (2,5).
    const int a = RoundHalfAway(lp.x / UnitScale + 4), b = RoundHalfAway(lp.y / UnitScale + 4);
    const Vector3 from = iceCream->position();
    for (int dx = -1; dx <= 1; ++dx) {
        for (int dy = -1; dy <= 1; ++dy) {
            const int x = a + dx, y = b + dy;
            if (!cells::InBounds(x, y)) continue;
            ItemManager* im = ItemAt(x, y);
            const SquareManager* sq = SquareAt(x, y);
            // Only plain, unlocked candies are iced. Empty cells and cells without a square are
            // passed over.
            if (!im || !sq || sq->isLock || im->ItemType != M_ItemType::Normal) continue;
            // Set at once, although the effect starts up to 0.1 later and then flies for 0.43, so
            // the candy already counts as icing during that time.
            im->isIcing = true;
            const Vector3 to{from.x + dx * UnitScale, from.y + dy * UnitScale, from.z};
            // The callback carries copies and a Ref to the board instead of reading members later.
            // The effect starts one cell above the ice cream and moves to the neighbour's place.
            Common_Expand::delayCall(
                this,
                [from, to, x, y, unit = UnitScale, board = engine::Ref<M_GamePlay>(this)] {
                    engine::Transform* fx = PoolMaster::GetInstance().SpawnItem(
                        PoolType::IceCreamBlast, Vector3{from.x, from.y + unit, from.z}, Vector3{});
                    if (!fx) return;
                    engine::Tweens::Move(*fx, to, 0.43f).SetEase(engine::Ease::OutQuad);
                    // The effect learns its board and target cell only here; the cell is fixed at
                    // launch and does not follow the candy.
                    if (auto* e = fx->gameObject().GetComponent<IceCreamBlastEffect>()) {
                        e->m_gamePlay = board;
                        e->SetPos(x, y);
                    }
                },
                engine::Random::Range(0.0f, 0.1f));
        }
    }
}

void M_GamePlay::SetItemIcing(int x, int y) {
    // Acts on whatever item is in the cell now, which need not be the one IceCreamBlast marked. An
    // empty cell is ignored.
    if (ItemManager* im = ItemAt(x, y)) im->SetIcing(false);
}

// ---- 3. chemical bottle ------------------------------------------------------------------------

void M_GamePlay::CheckCanCreamItemList() {
    // Starts a new round of throws. Until this list is cleared, GetPosGenerateBook keeps avoiding
    // the cells already aimed at, so clearing it between two bottles of one round would let both
    // choose the same candy.
    m_bookOcupation.clear();
    gameObjArray.clear();
    for (int x = 0; x < cells::kSize; ++x)
        for (int y = 0; y < cells::kSize; ++y)
            if (ItemManager* im = ItemAt(x, y);
                im && im->ItemType == M_ItemType::Normal && !im->m_IsCreamBoxState)
                gameObjArray.emplace_back(&im->gameObject());
}

// Collects the cells a book may land on and picks one at random. If there is none it returns
// -INFINITY in both coordinates, which the caller must test before making grid indexes from it.
Vector2 M_GamePlay::GetPosGenerateBook() {
    const Vector2 none{-INFINITY, -INFINITY};
    // Has room for the whole grid, so count cannot run past the end. Only the first count entries
    // are filled, and the random index must stay below count.
    std::array<Vector2, cells::kSize * cells::kSize> free;
    std::size_t count = 0;
    for (int x = 0; x < cells::kSize; ++x) {
        for (int y = 0; y < cells::kSize; ++y) {
            const SquareManager* sq = SquareAt(x, y);
            const ItemManager* im = ItemAt(x, y);
            const Vector2 c{static_cast<float>(x), static_cast<float>(y)};
            // A cell qualifies with a Normal, unlocked square, a plain candy on it and no book
            // already on its way there.
            if (!sq || sq->SquareState != M_SquareState::Normal || sq->IsInLock() || !im ||
                im->ItemType != M_ItemType::Normal ||
                std::find(m_bookOcupation.begin(), m_bookOcupation.end(), c) !=
                    m_bookOcupation.end())
                continue;
            free[count++] = c;
        }
    }
    if (count == 0) return none;
    return free[static_cast<std::size_t>(M_Functions::RandomInt(static_cast<int>(count)))];
}

namespace {

PoolType LandingBurst(M_ItemColor c) {
    switch (static_cast<int>(c)) {
    case 1:
        return PoolType::FX_bomb_green;
    case 2:
        return PoolType::FX_bomb_yellow;
    case 3:
        return PoolType::FX_bomb_blue;
    case 4:
        return PoolType::FX_bomb_red;
    case 5:
        return PoolType::FX_bomb_violet;
    case 6:
        return PoolType::FX_bomb_orange;
    case 7:
        return PoolType::FX_bomb_red;
    // Colours outside 1 to 7 get the blue burst, so each landing has an effect to spawn.
    default:
        return PoolType::FX_bomb_blue;
    }
}

// Where the book leaves the bottle: the bone "baodian" of its "Ani" skeleton, else the bottle.
Vector3 ThrowPoint(engine::Transform& bottle) {
    if (engine::Transform* ani = bottle.Find("Ani"))
        if (auto* sk = ani->gameObject().GetComponent<engine::SkeletonAnimation>())
            if (engine::Bone* bone = sk->skeleton().FindBone("baodian"))
                return bone->GetWorldPosition(*ani);
    return bottle.position();
}

// Prepares both the flying copy and the book finally placed. The board is set before SetStone
// runs, and a template without a StoneManager gets one.
void SetBookStone(M_GamePlay& board, GameObject& book, int code) {
    StoneManager* s = book.GetComponent<StoneManager>();
    if (!s) s = &book.AddComponent<StoneManager>();
    s->m_gamePlay = &board;
    s->SetStone(code, false);
}

} // namespace

// Throws a book from the bottle onto a random plain candy. The flying book is only a moving copy:
// the grid stays as it is until the path completes, when the copy is destroyed and a second book
// takes the cell.
void M_GamePlay::ChemicalBottleBlast(engine::Transform* chemicalBattle) {
    LevelRules* lm = LevelRules::Instance.get();
    const engine::Template* bookT = BlockTemplate(*this, 2);
    if (!chemicalBattle || !lm) return;
    const Vector2 target = GetPosGenerateBook();
    if (std::find(m_bookOcupation.begin(), m_bookOcupation.end(), target) != m_bookOcupation.end())
        return;
    // Reserved before the flight, because the candy stays in the grid until the landing and
    // another bottle could otherwise pick the same cell.
    m_bookOcupation.push_back(target);
    // Stops the -INFINITY result here, before it is rounded to an integer index.
    if (!std::isfinite(target.x) || target.x <= -1 || target.y <= -1 || target.x >= 9 ||
        target.y >= 9)
        return;
    const int tx = RoundHalfAway(target.x), ty = RoundHalfAway(target.y);
    ItemManager* candyIm = ItemAt(tx, ty);
    if (!bookT || !candyIm) {
        if (!bookT) engine::Debug::LogError("no book template");
        return;
    }
    // A sound name past a short string's room, kept as a text.
    static const std::string kOpen = "Item_CandyBox_Open";
    if (auto* snd = LevelSounds::Instance()) snd->PlayAudio(kOpen);
    PoolMaster::GetInstance().SpawnItem(PoolType::fx_tangguo_dakai, chemicalBattle->position(),
                                        Vector3{});

    const Vector3 start = ThrowPoint(*chemicalBattle);
    GameObject& book = engine::Instantiate(*bookT, start, Vector3{});
    SetBookStone(*this, book, lm->DropID_BOOK);
    engine::Transform* bookItem = book.transform().Find("Item");
    if (bookItem)
        if (auto* sr = bookItem->gameObject().GetComponent<engine::SpriteRenderer>())
            sr->sortingOrder = 200;

    engine::Ref<GameObject> candy(&candyIm->gameObject());
    // Colour and position are copied now, as the candy may be gone or moved when the landing
    // effects play. The book flies to this fixed point.
    const M_ItemColor colour = candyIm->m_Color;
    const Vector3 end = candy->transform().position();
    const float dist = Vector3::Distance(end, chemicalBattle->position());
    // Follows the distance only from 975 to 1300: 1100 gives about 1.02, anything nearer 0.9,
    // anything farther 1.2.
    const float duration = std::min(std::max(dist / 1300.0f * 1.2f, 0.9f), 1.2f);

    if (bookItem) {
        bookItem->localScale = Vector3{0.5f, 0.5f, 0.5f};
        auto grow = engine::Tweens::Scale(*bookItem, 1.0f, duration).SetLink(book);
        // An empty curve is not applied, so the tween keeps its default easing. The turn and the
        // path below do the same.
        if (!Curve_Chemical_Fly_Scale.keys().empty()) grow.SetEase(Curve_Chemical_Fly_Scale);
        const float r = engine::Random::Range(25.0f, 40.0f);
        // Range gives a whole number from 0 to 99, so the book turns either way with equal chance,
        // by 25 to 40 degrees.
        const float sign = engine::Random::Range(0, 100) < 50 ? 1.0f : -1.0f;
        auto turn =
            engine::Tweens::Rotate(*bookItem, Vector3{0, 0, sign * r}, duration).SetLink(book);
        if (!Curve_Chemical_Fly_Rotate.keys().empty()) turn.SetEase(Curve_Chemical_Fly_Rotate);
    }

    // The landing effects start before the book arrives: a flight of 1.2 has them at 0.9.
    Common_Expand::delayCall(
        this,
        [end, colour, duration] {
            engine::Transform* land =
                PoolMaster::GetInstance().SpawnItem(PoolType::fx_tangguo_luodi, end, Vector3{});
            PoolMaster::GetInstance().SpawnItem(LandingBurst(colour), end, Vector3{});
            if (!land) return;
            // Held as a Ref, since the effect may be gone before it is due back in the pool.
            engine::Ref<engine::Transform> kept(land);
            engine::Tweens::DelayedCall(duration + 1.5f, [kept] {
                if (engine::Transform* t = kept.get()) PoolMaster::GetInstance().DespawnItem(t);
            });
        },
        0.75f * duration);

    // The bend lies a quarter of the way across and 240 above the start, whatever the height of
    // the target. From (0,0) to (400,-300) it is (100,240).
    const Vector3 mid = start + Vector3{0.25f * (end.x - start.x), 240, 0};
    engine::Ref<GameObject> flying(&book);
    auto path = engine::Tweens::Path(book.transform(), {mid, end}, duration,
                                     engine::PathType::CatmullRom, engine::PathMode::Full3D, 10)
                    .SetLink(book);
    if (!Curve_Chemical_Fly_Move.keys().empty()) path.SetEase(Curve_Chemical_Fly_Move);
    engine::Ref<M_GamePlay> self(this);
    // Captures Refs instead of this, as the board, the copy or the candy may be destroyed during
    // the flight. The copy is removed first, so it goes even when the board no longer exists.
    path.OnComplete([self, flying, candy, tx, ty, bookT, end] {
        if (GameObject* f = flying.get()) engine::Destroy(*f);
        M_GamePlay* gp = self.get();
        LevelRules* level = LevelRules::Instance.get();
        if (!gp || !level) return;
        // The book takes its cell: the candy it aimed at, or whatever a swap or a fall has
        // put there since (never left on screen outside the grid).
        if (GameObject* c = candy.get()) engine::Destroy(*c);
        // The aimed candy has just been destroyed, so only a different occupant is handled here.
        if (GameObject* now = gp->ItemPool[tx][ty].get(); now && now != candy.get())
            engine::Destroy(*now);
        GameObject& placed = engine::Instantiate(*bookT, end, Vector3{});
        placed.transform().SetParent(gp->m_transform ? gp->m_transform : &gp->transform(), true);
        SetBookStone(*gp, placed, level->DropID_BOOK);
        if (ItemManager* im = placed.GetComponent<ItemManager>()) {
            // X and Y must name the same cell as the ItemPool slot filled below.
            im->X = tx;
            im->Y = ty;
        }
        M_Functions::SetItemLayer(&placed, ty);
        gp->ItemPool[tx][ty] = &placed;
        // Comes last, when the slot, the coordinates and the layer are already set.
        gp->BoardChanged();
    });
}
