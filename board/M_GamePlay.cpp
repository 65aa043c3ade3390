// Level controller: data, lifecycle, coordinates and the small board operations.
#include "board/M_GamePlay.h"

#include <cmath>
#include <unordered_set>

#include "activities/ZQ_TaskManager.h"
#include "board/BoardSignals.h"
#include "board/ItemManager.h"
#include "board/MoveEffectManager.h"
#include "board/SquareManager.h"
#include "collect/SkillManManager.h"
#include "engine/Camera.h"
#include "engine/Debug.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "engine/Ui.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/tuning/Vals.h"
#include "rules/LevelRules.h"
#include "match/MarchManager.h"
#include "platform/Aux_PlatformAndroid.h"

using engine::Vector2;
using engine::Vector3;

// The live board: Awake sets it and OnDestroy empties it, so code reached through it, such as
// CountGoal, must allow for null.
engine::Ref<M_GamePlay> M_GamePlay::Instance;

// The reserves set aside room up front so that filling these lists in play need not reallocate.
// They are no limits: each list starts empty and still grows if it passes its reserve.
M_GamePlay::M_GamePlay() {
    m_SortExchange.reserve(64);
    m_ExploedItems.reserve(32);
    m_moveTerms.reserve(cells::kSize * cells::kSize);  // a turn's blasts, one per cell at most
    m_wholeMarch.reserve(cells::kSize * cells::kSize); // cells, each listed once
    m_MultyExplosionMarch.reserve(cells::kSize * cells::kSize); // cells, each listed once
    templateColours_.reserve(32);
    // The elements hit in a turn, each listed once.
    for (auto* hit : {&ActiveIceCreams, &ActiveChemicalBottle, &ActiveHens})
        hit->reserve(cells::kSize * cells::kSize);
    yellowFlowerList.reserve(cells::kSize * cells::kSize);
    // A fall path: its first segment and one more for each door it passes.
    m_FallPathBuffer.reserve(16);
    // Colour bombs and clowns on the board, one per cell at most.
    for (auto* bombs : {&m_ColorBombs, &m_BombStartList})
        bombs->reserve(cells::kSize * cells::kSize);
    CookieClowns.reserve(cells::kSize * cells::kSize);
}

// ---- the mechanics' hooks ----------------------------------------------------------------------

BoardContext M_GamePlay::MechanicsContext() {
    // Built anew for each hook from what the singletons hold at that moment, so a mechanic sees
    // current managers; the rules and effects pointers can be null.
    return BoardContext{*this, LevelRules::Instance.get(), MoveEffectManager::Instance.get()};
}

void M_GamePlay::MechanicsSetUp() {
    BoardContext ctx = MechanicsContext();
    for (const std::unique_ptr<BoardMechanic>& m : m_mechanics)
        m->SetUp(ctx);
}

void M_GamePlay::MechanicsTurnStarted() {
    BoardContext ctx = MechanicsContext();
    for (const std::unique_ptr<BoardMechanic>& m : m_mechanics)
        m->TurnStarted(ctx);
}

// The span only views the caller's cells, so a mechanic that needs them after the hook returns
// must copy them.
void M_GamePlay::MechanicsCellsCleared(std::span<const Vector2> cells) {
    BoardContext ctx = MechanicsContext();
    for (const std::unique_ptr<BoardMechanic>& m : m_mechanics)
        m->CellsCleared(ctx, cells);
}

void M_GamePlay::MechanicsBlast(std::span<const Vector2> entry) {
    BoardContext ctx = MechanicsContext();
    for (const std::unique_ptr<BoardMechanic>& m : m_mechanics)
        m->Blast(ctx, entry);
}

void M_GamePlay::MechanicsBoosterLaunched() {
    BoardContext ctx = MechanicsContext();
    for (const std::unique_ptr<BoardMechanic>& m : m_mechanics)
        m->BoosterLaunched(ctx);
}

// Without rules nothing is counted. Without a live board the goal is still counted, but no
// mechanic hears of it. The count is added first, so GoalCounted runs on totals that already
// include n, and the context carries the rules passed in rather than LevelRules::Instance.
void M_GamePlay::CountGoal(LevelRules* rules, int slot, int n) {
    if (!rules) return;
    rules->AddCollection(slot, n);
    M_GamePlay* gp = Instance.get();
    if (!gp) return;
    BoardContext ctx{*gp, rules, MoveEffectManager::Instance.get()};
    for (const std::unique_ptr<BoardMechanic>& m : gp->m_mechanics)
        m->GoalCounted(ctx, slot, n);
}

// ---- properties --------------------------------------------------------------------------------

void M_GamePlay::explosionCount(int value) {
    // A running clear re-arms this turn's hint and shuffle check.
    if (value > 0 && _isResetCheced) _isResetCheced = false;
    // Setting 0 leaves _isResetCheced as it was; only a positive count clears it.
    _explosionCount = value;
}

// ---- coordinates -------------------------------------------------------------------------------

Vector2 M_GamePlay::IndexToPixel(Vector2 v) const {
    // The board's origin is the middle of cell (4, 4): that index gives (0, 0), and (5, 3) gives
    // one UnitScale right and one down.
    return (v - Vector2{4, 4}) * UnitScale;
}

Vector2 M_GamePlay::PixelToIndex(Vector2 v) const {
    // The inverse of IndexToPixel. The result is not rounded, so a point between two cells gives a
    // fraction that must be rounded before it can index a pool.
    return v / UnitScale + Vector2{4, 4};
}

// True means off the board. The argument is counted in cells from the centre, not from 0 as in the
// pools: the outermost cell centres lie at 4, and 0.6 more reaches just past their edge, so 4.5 is
// inside and 4.7 is outside.
bool M_GamePlay::checkEdgeByIndex(Vector2 v) const {
    return std::fabs(v.x) > 4.6f || std::fabs(v.y) > 4.6f;
}

// Takes off the offset that Awake added to the board, then divides without the +4 of PixelToIndex,
// because checkEdgeByIndex measures from the centre.
bool M_GamePlay::checkEdgeByPixel(Vector2 worldPos) const {
    return checkEdgeByIndex((worldPos - M_Functions::GamePosOffset) / UnitScale);
}

// The board asks for its cells' items all the time: the component found on a cell's object is
// kept, and looked up again once the cell holds another object or the component is gone.
namespace {

// The item component on a cell's object, looked up and remembered with the object's key (see
// ItemAt). Out of line: the look that finds it remembered, nearly every one, then saves no
// registers for this.
[[gnu::noinline]] ItemManager* FindItemAt(const engine::Ref<engine::GameObject>& cell,
                                          std::uint64_t& key, engine::Ref<ItemManager>& memo) {
    auto* go = cell.get();
    ItemManager* found = go ? go->GetComponent<ItemManager>() : nullptr;
    // Key 0 stands for nothing remembered, so a cell whose object has no item component is looked
    // up again at each ask and a component added later is found.
    key = found ? cell.key() : 0;
    memo = found;
    return found;
}

} // namespace

ItemManager* M_GamePlay::ItemAt(int x, int y) const {
    if (!cells::InBounds(x, y)) return nullptr;
    const engine::Ref<engine::GameObject>& cell = ItemPool[x][y];
    // The test against 0 keeps an empty cell from matching the 0 that FindItemAt stores after a
    // miss. A different object in the cell has another key, so writers of ItemPool need not reset
    // the memo.
    if (cell.key() != 0 && cell.key() == itemAtKey_[x][y]) {
        // The object can outlive its component; the remembered reference then yields null and the
        // lookup below runs again.
        if (ItemManager* known = itemAtFound_[x][y].get()) return known;
    }
    return FindItemAt(cell, itemAtKey_[x][y], itemAtFound_[x][y]);
}

SquareManager* M_GamePlay::SquareAt(int x, int y) const {
    // Null can mean either a position off the board or a cell without a square, so callers must
    // check it in both cases.
    if (!cells::InBounds(x, y)) return nullptr;
    return FloorPool[x][y].get();
}

// ---- forwarded to the role character -----------------------------------------------------------

void M_GamePlay::PLayGuideVoice() {
    if (auto* s = SkillManege.get()) s->PlayGuideVoice();
}

void M_GamePlay::ChangeSkillManAni() {
    if (auto* s = SkillManege.get()) s->ShuoHuaClick();
}

void M_GamePlay::SetShuoHuaState(bool bDouble) {
    if (auto* s = SkillManege.get()) s->bDoubleShuoHua = bDouble;
}

// ---- small board operations --------------------------------------------------------------------

void M_GamePlay::AddMoveTerms(Vector2 m_pos, float m_power, float m_time, int range, bool isScale) {
    // The position is in cell indices, and rounding serves only the bounds test: 8.3 is tested as
    // 8, while the term keeps 8.3 as its centre. A blast centred off the board is dropped
    // silently.
    const int x = engine::Mathf::RoundToInt(m_pos.x);
    const int y = engine::Mathf::RoundToInt(m_pos.y);
    if (!cells::InBounds(x, y)) return;
    M_Functions::MoveTerm term;
    term.CenterPos = m_pos;
    term.Power = m_power;
    term.time = m_time;
    term.range = range;
    term.isScale = isScale;
    m_moveTerms.push_back(term);
}

// The list of terms is unnamed and unused; only the item and the delay matter. The item is held as
// a reference and resolved after the wait, not before it.
engine::Routine M_GamePlay::PunchItem(engine::Ref<engine::GameObject> m_item,
                                      std::vector<M_Functions::MoveTerm>, float wait) {
    if (wait > 0) co_await engine::WaitForSeconds{wait};
    if (auto mem = MoveEffectManager::Instance) mem->PunchEffect(m_item.get());
}

// The terms are taken by value so that they live in the coroutine: the caller may clear or refill
// its own list during the wait without changing this blast.
engine::Routine M_GamePlay::ExplosionEffect(std::vector<M_Functions::MoveTerm> m_terms,
                                            float wait) {
    if (wait > 0) co_await engine::WaitForSeconds{wait};
    if (auto mem = MoveEffectManager::Instance) mem->Explosion(m_terms, 3);
}

engine::Routine M_GamePlay::MoveTo(engine::Ref<engine::GameObject> m_item, Vector2 m_movePosition,
                                   float time) {
    // The slide and the pool entry are both set at the start, so ItemAt reports the item in its
    // new cell while the picture is still moving. The cell it left is not cleared here; that is up
    // to the caller.
    if (m_item) {
        engine::Tweens::LocalMove(m_item->transform(),
                                  Vector3{m_movePosition.x, m_movePosition.y, 0}, time)
            .SetEase(engine::Ease::InSine);
        // Rounds the target to the nearest cell from the centre, then shifts to pool indices: x =
        // 2 * UnitScale gives 2 + 4 = 6. A target off the board still gets the slide but no pool
        // entry.
        const int x = engine::Mathf::RoundToInt(m_movePosition.x / UnitScale) + 4;
        const int y = engine::Mathf::RoundToInt(m_movePosition.y / UnitScale) + 4;
        if (cells::InBounds(x, y)) ItemPool[x][y] = m_item;
    }
    // Waits even when the item is empty, so a caller that waits on this routine keeps the same
    // timing.
    co_await engine::WaitForSeconds{time};
}

Vector3 M_GamePlay::GetTargetPosition() const {
    // With no target this is the world origin, which a caller cannot tell from a target standing
    // there.
    return m_toolTarget ? m_toolTarget->transform().position() : Vector3{};
}

// Destroys stray items: objects tagged "Items" that no cell of ItemPool holds, apart from the
// exemptions below. An item must therefore be in the pool or in flyItems before this runs, or it
// is removed.
void M_GamePlay::CheckTags() {
    std::unordered_set<const engine::GameObject*> keep;
    keep.reserve(81 + flyItems.size());
    for (const auto& col : ItemPool)
        for (const auto& cell : col)
            if (auto* go = cell.get()) keep.insert(go);
    std::unordered_set<const engine::GameObject*> flying;
    for (const auto& f : flyItems)
        if (auto* go = f.get()) flying.insert(go);

    for (engine::GameObject* go : engine::GameObject::FindGameObjectsWithTag("Items")) {
        if (!go || keep.count(go)) continue;
        // A portal copy keeps the tag but has no item component: it removes itself.
        auto* im = go->GetComponent<ItemManager>();
        if (!im) continue;
        const auto t = im->ItemType;
        // These kinds are spared even when no cell holds them.
        if (t == M_ItemType::Specail || t == M_ItemType::CookieDog || t == M_ItemType::CocoField)
            continue;
        if (flying.count(go)) continue;
        engine::Debug::Log("destroy:  " + std::to_string(im->X) + "  " + std::to_string(im->Y));
        engine::Destroy(*go);
    }
}

// Tests and sets in one call: the first caller gets false and may go ahead, and later callers get
// true until isDeadBombing is reset.
bool M_GamePlay::IfIsDeadBombing() {
    if (isDeadBombing) return true;
    isDeadBombing = true;
    return false;
}

// ---- lifecycle ---------------------------------------------------------------------------------

void M_GamePlay::Awake() {
    Instance = engine::Ref<M_GamePlay>(this);
    Vals::_menuClickTimes = 0;
    // A rect transform is moved through its anchored position, a plain one through its local
    // position. The cast is valid only because isRect() was checked first.
    if (transform().isRect()) {
        auto& rt = static_cast<engine::RectTransform&>(transform());
        rt.SetAnchoredPosition(rt.anchoredPosition() + M_Functions::GamePosOffset);
    } else
        transform().localPosition = transform().localPosition + Vector3(M_Functions::GamePosOffset);
    ZQ_TaskManager::GetInstance();
    M_GameData::CanDailyBonusShow = true;
}

void M_GamePlay::Start() {
    Aux_PlatformAndroid::hideAdNative();
    // Runs before the manager members are filled further down, so a mechanic's SetUp should take
    // its managers from the context.
    MechanicsSetUp();
    if (LoadingCanvas) {
        engine::GameObject& curtain = engine::Instantiate(*LoadingCanvas);
        curtain.transform().SetPosition(Vector3{0, 0, 0});
        curtain.SetActive(true);
        BoardSignals::curtainMade().Invoke(curtain);
    }
    m_marchManager = MarchManager::Instance;
    m_moveEffectManager = MoveEffectManager::Instance;
    m_leveManager = LevelRules::Instance;
    m_gameState(M_GameState::start);
    m_transform = &transform();
    if (background) {
        const float w = static_cast<float>(engine::Screen::width());
        const float h = static_cast<float>(engine::Screen::height());
        // Scales the background by the screen's width relative to a 9:16 portrait, plus a small
        // margin: 1080x1920 gives 1 + 0.025 = 1.025, and 1536x2048 gives about 1.358. The result
        // multiplies the existing scale, so running it twice would compound it.
        const float k = 1.7777778f / h * w + 0.025f;
        background->transform().localScale = background->transform().localScale * k;
    }
    StartCoroutine(initFloor());
    Aux_PlatformAndroid::umengEvent_Count(M_Functions::Event_Count_StartALevel);
    M_Functions::RefreshGrassRate();
    // M_GameData::SetBuyMovesIsLookAds(false) joins here with the offers state.
    BoardSignals::levelStarted().Invoke(*this);
    Aux_PlatformAndroid::showAdBanner(false, true);
    if (M_Functions::isHardLevel) {
        if (auto* img = _bgSpriteRender.get()) img->sprite = m_HardLevelSprite;
    }
}

void M_GamePlay::Update() {
    TurnStep();
}

void M_GamePlay::OnApplicationFocus(bool hasFocus) {
    // Acts only when focus returns; losing it changes nothing here.
    if (hasFocus) stopHintAnimation();
}

void M_GamePlay::OnDestroy() {
    // Clears the reference only if it still names this board: if another board's Awake has already
    // taken it over, the old one's destruction must not empty it.
    if (Instance.get() == this) Instance = {};
}

void M_GamePlay::SwapItemByPixel(Vector2 pos1, Vector2 pos2) {
    SwapItemByIndex(pos1 / UnitScale, pos2 / UnitScale);
}
