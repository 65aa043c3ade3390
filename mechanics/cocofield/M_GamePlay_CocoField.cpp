// Coco fields on the board: the level's fields (set-up, hits, removal as a whole), yellow
// flowers that bloom into grown fields at the end of the turn, and hits on grown fields, which
// give back the items they covered.
#include <algorithm>
#include <cassert>
#include <numeric>
#include <string>

#include "board/ItemManager.h"
#include "board/M_GamePlay.h"
#include "board/MoveEffectManager.h"
#include "board/SquareManager.h"
#include "rules/Collections.h"
#include "collect/DecorEffects.h"
#include "engine/Animation.h"
#include "engine/Debug.h"
#include "engine/Random.h"
#include "engine/Tween.h"
#include "foundation/helpers/Common_Expand.h"
#include "foundation/pools/PoolMaster.h"
#include "foundation/sound/LevelSounds.h"
#include "foundation/tuning/M_Functions.h"
#include "rules/LevelRules.h"
#include "mechanics/cocofield/CocoFieldManager.h"
#include "mechanics/cocofield/CocoFields.h"
#include "mechanics/CrossWallBlockManager.h"
#include "mechanics/StoneManager.h"

using engine::GameObject;
using engine::Ref;
using engine::Vector2;
using engine::Vector3;

namespace {

void Play(const std::string& name) {
    if (LevelSounds* s = LevelSounds::Instance()) s->PlayAudio(name);
}

// Spawns a pooled effect and hands it back to the pool after `seconds`.
void EffectFor(PoolType type, Vector3 pos, float seconds) {
    engine::Transform* fx = PoolMaster::GetInstance().SpawnItem(type, pos, Vector3(0, 0, 0));
    if (!fx) return;
    Ref<engine::Transform> ref(fx);
    engine::Tweens::DelayedCall(seconds, [ref] {
        if (engine::Transform* f = ref.get()) PoolMaster::GetInstance().DespawnItem(f);
    });
}

// The floats hold whole numbers, so cell (3, 7) becomes exactly (3.0, 7.0) and comparing such
// cells for equality works.
CocoCells ToCells(const std::vector<LevelCell>& cells) {
    CocoCells out;
    out.reserve(cells.size());
    for (const LevelCell& c : cells)
        out.push_back({static_cast<float>(c.x), static_cast<float>(c.y)});
    return out;
}

bool HasCocoGoal() {
    const LevelRules* lm = LevelRules::Instance.get();
    return lm && std::find(lm->m_Collections.begin(), lm->m_Collections.end(),
                           Collections::CocoFlower) != lm->m_Collections.end();
}

// The board's coco-field mechanic, which holds the fields' records.
CocoFields& FieldsOf(const M_GamePlay& gp) {
    CocoFields* fields = gp.FindMechanic<CocoFields>();
    assert(fields);
    return *fields;
}

// The level reader puts a column's top line on its highest plain square: under a field in the
// column's top rows, whose cells new candies never reach. Once the field has gone its cells are
// plain squares too, and the top line rises through the plain squares right above it so that
// the refill brings candies into them (it never rises over a blocker: the column below would
// get none). A column an item machine feeds from above its top line keeps it.
void RaiseTopLine(const M_GamePlay& gp, LevelRules& lm, int x) {
    if (x < 0 || x >= cells::kSize) return;
    const std::vector<int>& fed = gp.ItemMachineAtTop_X;
    if (std::find(fed.begin(), fed.end(), x) != fed.end()) return;
    int& top = lm.ColumnTopLine[static_cast<std::size_t>(x)];
    // Climbs one square at a time and stops at the first missing or non-Normal one. With the top
    // line at 4, squares 5 and 6 Normal and a blocker at 7, the line ends at 6. Called again it
    // stays there, so several cells of one column may each ask for it.
    while (top + 1 < cells::kSize) {
        const SquareManager* sq = gp.SquareAt(x, top + 1);
        if (!sq || sq->SquareState != M_SquareState::Normal) break;
        ++top;
    }
}

void PlayClip(const Ref<YellowFlowerAnim>& flower, const char* clip) {
    if (YellowFlowerAnim* f = flower.get())
        if (engine::Animation* a = f->m_animation.get()) a->Play(clip);
}

} // namespace

// ---- level fields -----------------------------------------------------------------------------

Vector3 M_GamePlay::CocoCellWorld(int x, int y) const {
    // Cell (4, 4) lies at the board's own origin. Cell (6, 3) is thus at (2, -1) times UnitScale
    // in board space, which TransformPoint turns into world space.
    return transform().TransformPoint(Vector3((x - 4) * UnitScale, (y - 4) * UnitScale, 0.0f));
}

void M_GamePlay::CreateCocoField(int X, int Y) {
    const engine::Template* t = m_SpecialItems.size() > 21 ? m_SpecialItems[21] : nullptr;
    if (!t || !cells::InBounds(X, Y)) {
        engine::Debug::LogError("no coco field piece for (" + std::to_string(X) + ", " +
                                std::to_string(Y) + ")");
        return;
    }
    GameObject& go = engine::Instantiate(*t);
    go.transform().SetParent(&transform(), false);
    go.transform().localPosition = {(X - 4) * UnitScale, (Y - 4) * UnitScale, 0.0f};
    go.transform().localScale = Vector3::one();
    ItemPool[X][Y] = &go;
    if (ItemManager* im = go.GetComponent<ItemManager>()) {
        im->X = X;
        im->Y = Y;
    }
    if (StoneManager* s = go.GetComponent<StoneManager>()) {
        s->m_gamePlay = this;
        s->SetStone(static_cast<int>(M_ItemType::CocoField), false);
    }
    M_Functions::SetItemLayer(&go, Y);
    SingleCocoManager* piece = go.GetComponent<SingleCocoManager>();
    if (!piece) return;
    piece->m_gamePlay = this;
    piece->X = X;
    piece->Y = Y;
    const LevelRules* lm = LevelRules::Instance.get();
    if (!lm) return;
    // The piece is given the whole group from the level rules, so its neighbours need not have
    // been made yet. The first group that lists the cell decides.
    for (const auto& [key, cells] : lm->cocofieldVectorDic)
        if (std::find(cells.begin(), cells.end(), LevelCell{X, Y}) != cells.end()) {
            piece->ImageSetting(ToCells(cells), 0);
            break;
        }
}

void M_GamePlay::ShowFlowers() {
    StartCoroutine(ShowLevelFlowers());
}

// Gives the level's pieces their flowers cell by cell, 0.02 s apart, so a field of 10 cells takes
// 0.2 s. The board may change during a wait: the rules and the cell's item are looked up anew at
// each step, and a cell without a piece is passed over but still costs its wait. A cell with no
// petal entry gets 0 petals.
engine::Routine M_GamePlay::ShowLevelFlowers() {
    const LevelRules* lm = LevelRules::Instance.get();
    if (!lm) co_return;
    // A copy: a hit during the walk may remove a group.
    const auto groups = lm->cocofieldVectorDic;
    for (const auto& [key, cells] : groups) {
        for (const LevelCell& c : cells) {
            if (const LevelRules* l = LevelRules::Instance.get()) {
                auto it = l->petalVectorDic.find(c);
                const int petals = it == l->petalVectorDic.end() ? 0 : it->second;
                if (GameObject* go = ItemPool[c.x][c.y].get())
                    if (SingleCocoManager* piece = go->GetComponent<SingleCocoManager>())
                        piece->InitFlower(petals);
            }
            co_await engine::WaitForSeconds{0.02f};
        }
    }
}

// Takes one petal off the flower at (X, Y) and removes its level field if that was the last. A
// cell in no level field is handed on to CheckCocoFieldClean1. An empty cell or one off the board
// does nothing, not even the sound.
void M_GamePlay::CheckCocoFieldClean(int X, int Y) {
    if (!cells::InBounds(X, Y) || !ItemPool[X][Y]) return;
    Play(M_Functions::M_AudioName::FlowerField_Hit);
    LevelRules* lm = LevelRules::Instance.get();
    if (!lm) return;
    auto& groups = lm->cocofieldVectorDic;
    bool inLevelField = false;
    CocoCells removed;
    // Backwards, because RemoveLevelField erases group g and only groups already visited move up.
    // If two groups listed this cell, removing the first would empty its ItemPool entry, so the
    // other would find no piece and stay.
    for (std::size_t g = groups.size(); g-- > 0;) {
        const std::vector<LevelCell>& cells = groups[g].second;
        if (std::find(cells.begin(), cells.end(), LevelCell{X, Y}) == cells.end()) continue;
        inLevelField = true;
        GameObject* go = ItemPool[X][Y].get();
        SingleCocoManager* piece = go ? go->GetComponent<SingleCocoManager>() : nullptr;
        if (!piece || !piece->DisappearOnePetal(ToCells(cells))) continue;
        // Copied before the removal, since `cells` refers into the group that RemoveLevelField
        // erases.
        const CocoCells list = ToCells(cells);
        RemoveLevelField(g);
        removed.insert(removed.end(), list.begin(), list.end());
    }
    if (!inLevelField) {
        // A grown field's piece.
        CheckCocoFieldClean1(X, Y);
        return;
    }
    if (!removed.empty()) FieldRemoved(X, Y, std::move(removed));
}

// Removes at once the level fields that list the cell, however many petals are left. Unlike
// CheckCocoFieldClean it does not go on to grown fields: a piece of one gets the hit sound and
// nothing more.
void M_GamePlay::CheckAllCocoFieldClean(int X, int Y) {
    if (!cells::InBounds(X, Y) || !ItemPool[X][Y]) return;
    Play(M_Functions::M_AudioName::FlowerField_Hit);
    LevelRules* lm = LevelRules::Instance.get();
    if (!lm) return;
    auto& groups = lm->cocofieldVectorDic;
    CocoCells removed;
    for (std::size_t g = groups.size(); g-- > 0;) {
        const std::vector<LevelCell>& cells = groups[g].second;
        if (std::find(cells.begin(), cells.end(), LevelCell{X, Y}) == cells.end()) continue;
        const CocoCells list = ToCells(cells);
        RemoveLevelField(g);
        removed.insert(removed.end(), list.begin(), list.end());
    }
    if (!removed.empty()) FieldRemoved(X, Y, std::move(removed));
}

void M_GamePlay::RemoveLevelField(std::size_t group) {
    LevelRules* lm = LevelRules::Instance.get();
    if (!lm || group >= lm->cocofieldVectorDic.size()) return;
    for (const LevelCell& c : lm->cocofieldVectorDic[group].second) {
        if (GameObject* piece = ItemPool[c.x][c.y].get()) engine::Destroy(*piece);
        ItemPool[c.x][c.y] = {};
        if (SquareManager* sq = SquareAt(c.x, c.y)) sq->setState_Upper(M_SquareState::Normal);
    }
    const std::vector<LevelCell> cells = std::move(lm->cocofieldVectorDic[group].second);
    lm->cocofieldVectorDic.erase(lm->cocofieldVectorDic.begin() +
                                 static_cast<std::ptrdiff_t>(group));
    // Runs once all squares of the group have been reset, so the first call for a column goes the
    // whole way: with field cells at rows 6 and 7 over a top line of 5, it reaches at least 7.
    // Further calls for that column change nothing.
    for (const LevelCell& c : cells)
        RaiseTopLine(*this, *lm, c.x);
}

void M_GamePlay::FieldRemoved(int X, int Y, engine::PooledVector<engine::Vector2> cells) {
    EffectFor(PoolType::fx_chocolate_bomb, CocoCellWorld(X, Y), 1.0f);
    Play(M_Functions::M_AudioName::FlowerField_Collect);
    StartCoroutine(WaitForCollectCocoFlower(std::move(cells)));
}

engine::Routine
M_GamePlay::WaitForCollectCocoFlower(engine::PooledVector<engine::Vector2> cocoPosList) {
    // The list is a by-value parameter and so lives in the coroutine's own frame, across the
    // waits. Cells go in list order 0.05 s apart, so 12 cells take 0.6 s. The sound plays with or
    // without a CocoFlower goal.
    for (const Vector2& c : cocoPosList) {
        if (LevelSounds* s = LevelSounds::Instance())
            s->PlayAudio(M_Functions::M_AudioName::Clean, true, "cleanindex", 1.0f);
        if (HasCocoGoal())
            if (MoveEffectManager* m = MoveEffectManager::Instance.get()) m->CocoFlowerCollect(c);
        co_await engine::WaitForSeconds{0.05f};
    }
}

// ---- yellow flowers and grown fields -----------------------------------------------------------

void M_GamePlay::SetCocoFieldItem(GameObject* m_item, Vector2 m_pos, float, int, int index) {
    if (!m_item) return;
    // Listed so that the field of another bloom does not cover this flower while it waits;
    // CheckToCreateCocoField looks here.
    yellowFlowerList.emplace_back(m_item);
    auto record = engine::MakePooledShared<CocoFieldItem>();
    record->coco_posX = static_cast<int>(std::lround(m_pos.x));
    record->coco_posY = static_cast<int>(std::lround(m_pos.y));
    FieldsOf(*this).m_CocoItemList.push_back(record);
    if (!record->DelayToCreateCoco) {
        const Ref<GameObject> flower(m_item);
        // The record owns this callback, so a shared pointer captured here would keep the record
        // alive through itself. With the weak one the record can die once nobody else holds it,
        // and a failed lock grows nothing.
        const std::weak_ptr<CocoFieldItem> weak = record;
        record->DelayToCreateCoco = [this, flower, weak, index] {
            if (auto r = weak.lock()) GrowCocoField(flower, r, index);
        };
    }
}

// Turns a waiting flower into its field. With an index of 0 or less the flower is cleared where it
// stands; otherwise it goes to CollectItem with that index. If the flower is already gone no field
// grows, and the callback, spent by then, is not tried again.
void M_GamePlay::GrowCocoField(const Ref<GameObject>& flower,
                               const std::shared_ptr<CocoFieldItem>& record, int index) {
    GameObject* f = flower.get();
    if (!f) return;
    const int X = record->coco_posX, Y = record->coco_posY;
    StoneManager* view = f->GetComponent<StoneManager>();
    if (view) view->YellowFlowerShrink();
    if (index <= 0) {
        if (view)
            view->ClearBlock();
        else
            engine::Destroy(*f);
    } else if (MoveEffectManager* m = MoveEffectManager::Instance.get()) {
        m->CollectItem(f, {static_cast<float>(X), static_cast<float>(Y)}, 0.0f, index, false);
    }
    if (SquareManager* sq = SquareAt(X, Y)) {
        sq->CanMove = true;
        sq->isBlocked = false;
    }
    // Emptied before the field is made: ShowCocoFields records and hides whatever ItemPool holds,
    // and the spent flower must not come back as a covered item when the field leaves.
    if (cells::InBounds(X, Y)) ItemPool[X][Y] = {};
    EffectFor(PoolType::fx_chocolate_chuxian, CocoCellWorld(X, Y), 2.0f);
    CreateCocoField(*record, X, Y);
}

void M_GamePlay::CreateCocoField(CocoFieldItem& _cocoItem, int X, int Y) {
    const engine::Template* t = m_Blocks.size() > 22 ? m_Blocks[22] : nullptr;
    if (!t) {
        engine::Debug::LogError("no grown coco field template");
        return;
    }
    GameObject& go = engine::Instantiate(*t);
    go.SetActive(false);
    const Ref<GameObject> field(&go);
    Common_Expand::delayCall(
        this,
        [field] {
            if (GameObject* g = field.get()) g->SetActive(true);
        },
        0.3f);
    go.transform().SetParent(&transform(), false);
    go.transform().localScale = Vector3::one();
    go.transform().localPosition = {(X - 4) * UnitScale, (Y - 4) * UnitScale, 0.0f};
    CocoFieldManager* mgr = go.GetComponent<CocoFieldManager>();
    if (!mgr) return;
    mgr->m_gamePlay = this;
    mgr->InitCocoFields();
    _cocoItem.m_Manager = Ref<CocoFieldManager>(mgr);
    _cocoItem.cocoObj = field;
    const LevelRules* lm = LevelRules::Instance.get();
    // Upper end of the draw in ShowFlowers1: values of 4, 3, 2 and 1 give 10. Without level rules
    // it is 0.
    const int weightSum =
        lm ? std::accumulate(lm->yellowFlowerVals.begin(), lm->yellowFlowerVals.end(), 0) : 0;
    const CrossWallBlockManager& walls = CrossWallBlockManager::Instance();
    for (int k = 0; k < cells::kSize; ++k) {
        // For a centre at (4, 4), piece 0 falls on (3, 5), the top left, and piece 5 on (5, 4), to
        // the right. Pieces beside the centre are tested with CheckTwoItemsCanSwap, diagonal ones
        // with CheckTwoItemsAngle. Each is tested against the centre alone, so one refused cell
        // does not keep the others out.
        const auto [x, y] = CocoFieldManager::PieceCell(k, X, Y);
        if (!CheckToCreateCocoField(x, y, X, Y)) continue;
        if (k != 4) {
            const bool orthogonal = k == 1 || k == 3 || k == 5 || k == 7;
            const bool open = orthogonal ? walls.CheckTwoItemsCanSwap(X, Y, x, y)
                                         : walls.CheckTwoItemsAngle(X, Y, x, y);
            if (!open) continue;
        }
        ShowCocoFields(*mgr, k, x, y);
        _cocoItem.OccupyPos.push_back({static_cast<float>(x), static_cast<float>(y)});
    }
    // A second pass, since a piece's images depend on which neighbours are in the field and
    // OccupyPos is complete only now. The field object is still inactive here, so the test relies
    // on activeSelf being the piece's own flag.
    for (const Ref<SingleCocoManager>& piece : mgr->cocoFields)
        if (SingleCocoManager* p = piece.get(); p && p->gameObject().activeSelf())
            p->ImageSetting(_cocoItem.OccupyPos, 0);
    mgr->LinesImageSetting();
    StartCoroutine(ShowFlowers1(Ref<CocoFieldManager>(mgr), weightSum));
}

// Tells whether a field centred on (centerX, centerY) may take the cell (x, y). A Normal square is
// refused if it has a lock on top or, away from the centre, holds another listed yellow flower. A
// square in another state is taken only if it is blocked, not locked and not in one of the states
// listed below. Walls are checked by the caller.
bool M_GamePlay::CheckToCreateCocoField(int x, int y, int centerX, int centerY) {
    if (!cells::InBounds(x, y)) return false;
    SquareManager* sq = FloorPool[x][y].get();
    if (!sq || !sq->gameObject().activeSelf()) return false;
    const int state = static_cast<int>(sq->SquareState);
    if (state >= 100) return false;
    if (sq->SquareState == M_SquareState::Normal) {
        const GameObject* item = ItemPool[x][y].get();
        if ((x != centerX || y != centerY) && item &&
            std::any_of(yellowFlowerList.begin(), yellowFlowerList.end(),
                        [item](const Ref<GameObject>& r) { return r.get() == item; }))
            return false;
        const M_SquareState top = sq->SquareState_Top;
        return top != M_SquareState::Lock1 && top != M_SquareState::Lock2 &&
               top != M_SquareState::Lock3;
    }
    switch (sq->SquareState) {
    case M_SquareState::ColorBomb:
    case M_SquareState::CookieDog:
    case M_SquareState::Macaroon:
    case M_SquareState::TataGum:
    case M_SquareState::Big_Col_IceBear:
    case M_SquareState::Small_Row_IceBear:
    case M_SquareState::Small_Col_IceBear:
    case M_SquareState::Lamp:
        return false;
    default:
        return !sq->isLock && sq->isBlocked;
    }
}

void M_GamePlay::ShowCocoFields(CocoFieldManager& _cocoMgr, int cocoIndex, int x, int y) {
    SquareManager* sq = SquareAt(x, y);
    if (GameObject* item = ItemPool[x][y].get()) {
        // Recorded before the tag and the square state are changed below, since
        // CheckCocoFieldClean1 puts the saved position, tag and state back. The item is not
        // destroyed: it stays in place at zero scale, with its ItemManager switched off.
        _cocoMgr.AddCoveredItem(CoveredItem(Ref<GameObject>(item), item->transform().position(),
                                            item->tag,
                                            sq ? sq->SquareState : M_SquareState::Normal));
        ItemManager* im = item->GetComponent<ItemManager>();
        if (sq && im) {
            const int s = static_cast<int>(sq->SquareState);
            // A covered item returns to the cell in its own X and Y, not to a cell kept in the
            // record. In these states both are set to this cell; in the others they stay as they
            // are.
            if (s >= 2 && s <= 4) {
                im->X = x;
                im->Y = y;
            }
        }
        if (sq && sq->SquareState == M_SquareState::PearlShell)
            if (StoneManager* shell = item->GetComponent<StoneManager>())
                shell->isShellOpenStep = true;
        if (im) im->SetEnabled(false);
        item->tag = "Untagged";
        item->transform().localScale = Vector3(0, 0, 0);
    }
    SingleCocoManager* piece = _cocoMgr.cocoFields[static_cast<std::size_t>(cocoIndex)].get();
    if (!piece) return;
    piece->gameObject().SetActive(true);
    piece->X = x;
    piece->Y = y;
    ItemPool[x][y] = &piece->gameObject();
    if (ItemManager* im = piece->gameObject().GetComponent<ItemManager>()) {
        im->X = x;
        im->Y = y;
    }
    // Comes last, because the record of the covered item and the tests above need the state from
    // before the field.
    if (sq) sq->setState_Upper(M_SquareState::CocoField);
}

// Shows the flowers in diagonals from the top right to the bottom left: with the default order 2,
// then 1 and 5, then 0, 4 and 8, then 3 and 7, then 6. Only pieces in play cost a wait, so a full
// field takes 0.9 s and one of four pieces 0.4 s. Until a flower is in flowerPosDic, a hit on its
// cell counts as taking the last petal.
engine::Routine M_GamePlay::ShowFlowers1(Ref<CocoFieldManager> _cocoMgr, int weightSum) {
    if (!_cocoMgr) co_return;
    const std::array<int, 9> order = _cocoMgr->indexOrder;
    for (int k : order) {
        CocoFieldManager* mgr = _cocoMgr.get();
        if (!mgr) co_return;
        SingleCocoManager* piece = mgr->cocoFields[static_cast<std::size_t>(k)].get();
        if (!piece || !piece->gameObject().activeSelf()) continue;
        const int r = engine::Random::Range(1, weightSum + 1);
        const int n = PetalCount(r);
        if (CocoFieldFlower* f = mgr->flowers[static_cast<std::size_t>(k)].get()) f->InitFlower(n);
        mgr->AddFlowerPosDic({static_cast<float>(piece->X), static_cast<float>(piece->Y)}, k);
        co_await engine::WaitForSeconds{0.1f};
    }
}

// The first threshold that is not below the value decides. With thresholds 4, 7, 9 and 10, the
// value 8 fails the first two and gives 3 petals, while 11 passes them all and gives 0. They must
// rise for each count to be reachable, and entries after the fourth are ignored.
int M_GamePlay::PetalCount(int randomVal) {
    const LevelRules* lm = LevelRules::Instance.get();
    if (randomVal == 0 || !lm || lm->yellowFlowerWeight.empty()) return 0;
    const auto& w = lm->yellowFlowerWeight;
    for (std::size_t k = 0; k < 4 && k < w.size(); ++k)
        if (randomVal <= w[k]) return static_cast<int>(k) + 1;
    return 0;
}

void M_GamePlay::RunCocoFieldActions() {
    if (CocoFields* fields = FindMechanic<CocoFields>()) fields->RunCocoFieldActions();
}

// ---- hits on grown fields
// ------------------------------------------------------------------------

bool M_GamePlay::SetPetalDisappear(CocoFieldItem& record, Vector2 cell) {
    CocoFieldManager* mgr = record.m_Manager.get();
    if (!mgr) return true;
    auto it = mgr->flowerPosDic.find({static_cast<int>(cell.x), static_cast<int>(cell.y)});
    CocoFieldFlower* flower = it == mgr->flowerPosDic.end() ? nullptr : it->second.get();
    if (!flower) return true;
    auto& shown = flower->GetPetalList();
    while (!shown.empty() && !shown.back())
        shown.pop_back();
    if (shown.empty()) return true;
    GameObject* petal = shown.back().get();
    const Vector3 at = petal->transform().position();
    petal->SetActive(false);
    shown.pop_back();
    const bool last = shown.empty();
    if (YellowFlowerAnim* a = flower->yellowFlowerAnim.get()) a->animFlag = last ? 1 : 0;
    EffectFor(last ? PoolType::fx_chocolate_smoke : PoolType::fx_chocolate_lizi, at, 5.0f);
    PlayClip(flower->yellowFlowerAnim, "cf1-1");
    return last;
}

void M_GamePlay::CheckCocoFieldClean1(int X, int Y) {
    auto& records = FieldsOf(*this).m_CocoItemList;
    const Vector2 cell{static_cast<float>(X), static_cast<float>(Y)};
    auto it = std::find_if(records.begin(), records.end(), [&](const auto& r) {
        return r && std::find(r->OccupyPos.begin(), r->OccupyPos.end(), cell) != r->OccupyPos.end();
    });
    if (it == records.end()) return;
    // A copy of the shared pointer keeps the record alive after its list entry is erased below;
    // GrownFieldLeaves needs it for some time yet.
    std::shared_ptr<CocoFieldItem> record = *it;
    CocoFieldManager* mgr = record->m_Manager.get();
    if (!SetPetalDisappear(*record, cell)) {
        // The field stays, and its other flowers react with a clip of their own. The hit one is
        // left out because SetPetalDisappear has just started its clip.
        if (mgr)
            for (const auto& [pos, flower] : mgr->flowerPosDic)
                if (pos != std::pair{X, Y} && flower) PlayClip(flower->yellowFlowerAnim, "cf2");
        return;
    }
    // The field leaves: what it covered comes back first.
    if (mgr) {
        // Each item still alive gets back its position, its tag and full scale. One with an
        // ItemManager also takes the ItemPool entry and the square state at its own X and Y,
        // replacing the field's piece there.
        for (const CoveredItem& c : mgr->GetCoveredItem()) {
            GameObject* obj = c.coveredObj.get();
            if (!obj) continue;
            ItemManager* im = obj->GetComponent<ItemManager>();
            obj->transform().localScale = Vector3::one();
            obj->transform().SetPosition(c.coveredPos);
            obj->tag = c.coveredTag;
            if (im) {
                im->SetEnabled(true);
                if (cells::InBounds(im->X, im->Y)) {
                    ItemPool[im->X][im->Y] = obj;
                    if (SquareManager* sq = SquareAt(im->X, im->Y))
                        sq->setState_Upper(c.squareState);
                }
            }
        }
    }
    if (cells::InBounds(record->coco_posX, record->coco_posY)) {
        GameObject* centre = ItemPool[record->coco_posX][record->coco_posY].get();
        if (centre && centre->GetComponent<SingleCocoManager>())
            ItemPool[record->coco_posX][record->coco_posY] = {};
    }
    // Cells that got their item back hold no piece by now and have their old state, so both tests
    // pass them over. What is left are cells that covered nothing: their entry is emptied and
    // their square becomes Normal.
    for (const Vector2& p : record->OccupyPos) {
        const int x = static_cast<int>(p.x), y = static_cast<int>(p.y);
        // No cell keeps a piece of the leaving field.
        if (GameObject* g = ItemPool[x][y].get(); g && g->GetComponent<SingleCocoManager>())
            ItemPool[x][y] = {};
        if (SquareManager* sq = SquareAt(x, y); sq && sq->SquareState == M_SquareState::CocoField)
            sq->setState_Upper(M_SquareState::Normal);
    }
    records.erase(it);
    // Scaled to nothing instead of destroyed, because GrownFieldLeaves still reads the cells of
    // its pieces and destroys the object itself at the end.
    if (GameObject* g = record->cocoObj.get()) {
        const Ref<GameObject> field(g);
        Common_Expand::delayCall(
            this,
            [field] {
                if (GameObject* f = field.get()) f->transform().localScale = Vector3(0, 0, 0);
            },
            0.3f);
    }
    EffectFor(PoolType::fx_chocolate_bomb, CocoCellWorld(X, Y), 1.0f);
    StartCoroutine(GrownFieldLeaves(record));
}

engine::Routine M_GamePlay::GrownFieldLeaves(std::shared_ptr<CocoFieldItem> record) {
    const Ref<CocoFieldManager> mgrRef = record->m_Manager;
    std::size_t covered = 0;
    if (CocoFieldManager* mgr = mgrRef.get()) {
        // Counted before the walk, since the manager may be gone after a wait. The walk waits for
        // all nine places, shown or not, which makes 0.9 s, and each covered item adds 0.1 s
        // afterwards: with 4 of them the field object is destroyed after 1.3 s.
        covered = mgr->coveredItemList.size();
        const std::array<int, 9> order = mgr->indexOrder;
        for (int k : order) {
            CocoFieldManager* m = mgrRef.get();
            if (!m) break;
            SingleCocoManager* piece = m->cocoFields[static_cast<std::size_t>(k)].get();
            if (piece && piece->gameObject().activeSelf()) {
                if (LevelSounds* s = LevelSounds::Instance())
                    s->PlayAudio(M_Functions::M_AudioName::Clean, true, "cleanindex", 1.0f);
                if (HasCocoGoal())
                    if (MoveEffectManager* me = MoveEffectManager::Instance.get())
                        me->CocoFlowerCollect(
                            {static_cast<float>(piece->X), static_cast<float>(piece->Y)});
            }
            co_await engine::WaitForSeconds{0.1f};
        }
    }
    co_await engine::WaitForSeconds{0.1f * static_cast<float>(covered)};
    if (GameObject* g = record->cocoObj.get()) engine::Destroy(*g);
}
