/*
 * Keeps the state of one board square in three layers, main, bottom and top, and turns each state
 * code into play flags, floor pictures and child views. The main layer comes first, since the
 * other two check it for extend cells, and an unlocked top layer hands the flags back to it.
 * Damage looks up the next state in a step table and sends it through the same setters, so flags
 * and pictures follow the state. The rest handles floor effects, cookie and jam floors, the list
 * of gums on the square, and boss marking.
 */
#include "board/SquareManager.h"
#include "board/VectorText.h"

#include <cstddef>
#include <string>

#include "activities/ZQ_TaskManager.h"
#include "board/M_GamePlay.h"
#include "engine/Debug.h"
#include "engine/Random.h"
#include "engine/Render.h"
#include "engine/Tween.h"
#include "foundation/pools/PoolMaster.h"
#include "rules/LevelRules.h"
#include "mechanics/jam/JamManager.h"
#include "mechanics/jam/JamSpread.h"
#include "mechanics/LockManager.h"
#include "mechanics/pudding/PuddingMechineManager.h"
#include "mechanics/gum/TataGum.h"

using engine::Color;
using engine::Vector3;

namespace {

int Code(M_SquareState s) {
    return static_cast<int>(s);
}

// Tests the first decimal digit: 105 and 350 pass, 212 does not. A two-digit code such as 12 would
// pass too, so callers check for 100 or more first.
bool StartsWith1Or3(int code) {
    const std::string text = std::to_string(code);
    return !text.empty() && (text[0] == '1' || text[0] == '3');
}

bool InExtendLevel() {
    auto lm = LevelRules::Instance;
    return lm && lm->isMod_Extend;
}

// Makes a template copy at the square, as a child at scale 1.
engine::GameObject* MakeViewAt(const engine::Template* templ, engine::Transform& square) {
    // Callers must handle nullptr, which a missing template gives. Each successful call adds
    // another child, so a caller that wants a single view has to guard for it, as the jam case
    // does with m_jam.
    if (!templ) return nullptr;
    engine::GameObject& go = engine::Instantiate(*templ, &square);
    go.transform().localPosition = Vector3{0, 0, 0};
    go.transform().localScale = Vector3{1, 1, 1};
    go.SetActive(true);
    return &go;
}

// One damage step of a layer: a state and the state it falls to.
struct DamageStep {
    M_SquareState from, to;
};

using S = M_SquareState;
// Blocks lose one level per hit, while Book2 goes straight to Normal, so Book3 takes two steps
// where Block3 takes three. A state without a row here is left alone by cleanBlock.
constexpr DamageStep kBlockSteps[] = {
    {S::Block3, S::Block2},
    {S::Block2, S::Block1},
    {S::Book3, S::Book2},
    {S::Block1, S::Normal},
    {S::Book1, S::Normal},
    {S::Book2, S::Normal},
    {S::PearlShell, S::Normal},
    {S::Stone_G, S::Normal},
    {S::Stone_Y, S::Normal},
    {S::Stone_B, S::Normal},
    {S::Stone_R, S::Normal},
    {S::Stone_V, S::Normal},
    {S::Stone_O, S::Normal},
    {S::Jelly, S::Normal},
    {S::Big_Col_IceBear, S::Normal},
    {S::Small_Row_IceBear, S::Normal},
    {S::Small_Col_IceBear, S::Normal},
    {S::GemBoxClose, S::Normal},
    {S::GemBoxOpen, S::Normal},
};
constexpr DamageStep kLockSteps[] = {
    {S::Lock3, S::Lock2},
    {S::Lock2, S::Lock1},
    {S::Lock1, S::Normal},
    {S::ChemicalLockState, S::Normal},
};

// The step for `state`, or nullptr when the layer takes no damage in that state.
template <std::size_t N>
const DamageStep* FindStep(const DamageStep (&steps)[N], M_SquareState state) {
    for (const DamageStep& step : steps) {
        if (step.from == state) return &step;
    }
    return nullptr;
}

} // namespace

void SquareManager::Awake() {
    m_transform = &transform();
}

void SquareManager::Start() {
    m_transform = &transform();
    transform().localScale = Vector3{1, 1, 1};
}

// Writes the four play flags together. CanPass and isFrozen are not among them and are set
// separately by the layer setters.
void SquareManager::SetFlags(bool empty, bool lock, bool blocked, bool canMove) {
    isEmpty = empty;
    isLock = lock;
    isBlocked = blocked;
    CanMove = canMove;
}

void SquareManager::ShowSquare(bool show) {
    if (gameObject().activeSelf() != show) gameObject().SetActive(show);
}

// A negative first hides the lower floor picture. An index past the end of m_lowerSprites still
// enables the renderer but keeps the sprite it had. The second renderer is switched independently.
void SquareManager::ShowFloor(int first, bool second) {
    if (auto* r = m_lowerSpriteRender.get()) {
        const bool show = first >= 0;
        r->SetEnabled(show);
        if (show && first < static_cast<int>(m_lowerSprites.size()))
            r->sprite = m_lowerSprites[first];
    }
    if (auto* r2 = m_lowerSpriteRender2.get()) r2->SetEnabled(second);
}

void SquareManager::ShowFloorAtScale1(int first, bool second) {
    ShowFloor(first, second);
    if (auto* r = m_lowerSpriteRender.get()) r->transform().localScale = Vector3{1, 1, 1};
}

// Reads the main layer, so the answer is current only once setState_Upper has stored the new
// state.
bool SquareManager::IsExtendCell() const {
    const int main = Code(SquareState);
    return main >= 100 && InExtendLevel() && StartsWith1Or3(main);
}

void SquareManager::setState(M_SquareState newState, M_SquareState newState_Bottom,
                             M_SquareState newState_Top) {
    // The order matters. The bottom and top setters ask IsExtendCell about the main state just
    // stored, and the top comes last so that a lock can hold the square, or its absence can
    // restore the main layer's flags.
    setState_Upper(newState);
    setState_Bottom(newState_Bottom);
    setState_Top(newState_Top);
}

void SquareManager::setState_Upper(M_SquareState newState) {
    // Cleared up front so that no value carries over from the previous state.
    CanPass = false;
    if (newState == M_SquareState::ItemNull) newState = M_SquareState::Normal;
    SquareState = newState;
    const int code = Code(newState);

    // Large codes depend on the level's mode and return before the switch. The extend test comes
    // first: in such a level 105 becomes a visible hole, while elsewhere it falls to the last
    // branch and is hidden, empty and blocked. The code itself stays in SquareState in all these
    // branches.
    if (code >= 100) {
        auto lm = LevelRules::Instance;
        if (InExtendLevel() && StartsWith1Or3(code)) {
            ShowSquare(true);
            SetHole();
        } else if (code >= 212 && code <= 218) {
            ShowSquare(true);
            SetPlayable();
        } else if ((code >= 201 && code <= 206 && lm && lm->isMod_PushRocket) ||
                   ((code == 210 || code == 211) && lm && lm->isMod_GopherCandy)) {
            SetBlocked();
        } else {
            SetFlags(true, isLock, true, false); // the hold flag stays as it was
            ShowSquare(false);
        }
        return;
    }

    ShowSquare(true);
    switch (code) {
    case 0: // Empty
        ShowSquare(false);
        SetHole();
        break;
    case 1:  // Normal
    case 11: // Boss
        SetPlayable();
        break;
    case 2:
    case 3:
    case 4:
    case 12:
    case 26:
    case 34:
    case 36:
    case 37:
    case 38:
    case 40:
    case 44:
    case 45:
    case 46:
    case 47:
    case 61:
    case 62:
    case 63:
    case 64:
    case 65:
    case 66:
    case 70:
    case 73:
    case 74:
    case 75:
    case 83:
    case 84:
        // These codes stay in SquareState while the square is blocked, which lets cleanBlock find
        // the damage step for the ones in its table.
        SetBlocked();
        break;
    case 8:
    case 80: // the element stands on it as an item or lock
        SquareState = M_SquareState::Normal;
        SetPlayable();
        break;
    case 22:
    case 23:
    case 24: // a book: plays as Normal, and the main layer keeps its level, which the book's
             // hits, the square special's targets and the relive copy read
        SetPlayable();
        break;
    case 9:
    case 10:
    case 99:
        SetHeld();
        break;
    case 79: // TataGum
        SetHole();
        break;
    default:
        // An unlisted code below 100 is stored as Normal, so later readers of SquareState do not
        // see it.
        SquareState = M_SquareState::Normal;
        SetPlayable();
        break;
    }
}

void SquareManager::setState_Bottom(M_SquareState newState) {
    SquareState_Down = newState;
    // An extend cell carries no floor: whatever was asked for is replaced by Normal, with both
    // pictures off and the frost cleared.
    if (IsExtendCell()) {
        SquareState_Down = M_SquareState::Normal;
        ShowFloor(-1, false);
        isFrozen = false;
        return;
    }
    auto& gp = M_GamePlay::Instance;
    switch (Code(newState)) {
    case 5: // Frozen1..3: pictures 0..2
    case 6:
    case 7:
    case 18: // Frozen4: picture 3
        // Codes 5, 6 and 7 give pictures 0, 1 and 2 by subtraction. Code 18 lies outside that run
        // and is mapped to 3 by hand.
        ShowFloor(Code(newState) == 18 ? 3 : Code(newState) - 5, false);
        isFrozen = true;
        break;
    case 29:
        ShowFloor(5, false);
        isFrozen = false;
        break;
    case 30:
    case 31:
        ShowFloorAtScale1(Code(newState) == 30 ? 6 : 7, false);
        isFrozen = true;
        break;
    case 51: // ScorchedPlace
        ShowFloor(-1, true);
        SetPlayable();
        break;
    case 81: { // Pudding_Mechine
        ShowFloor(-1, false);
        SetPlayable();
        // The machine's template is entry 15, so the list needs at least 16 entries. The board
        // reference is set before Init, and the machine then joins the board's list.
        if (gp && gp->m_SpecialItems.size() > 15) {
            if (auto* go = MakeViewAt(gp->m_SpecialItems[15], transform())) {
                if (auto* pm = go->GetComponent<PuddingMechineManager>()) {
                    pm->m_gamePlay = gp;
                    pm->Init(&transform());
                    gp->tmpPuddingMechines.push_back(engine::Ref<PuddingMechineManager>(pm));
                }
            }
        }
        break;
    }
    case 89:
    case 90:
        ShowFloorAtScale1(8, Code(newState) == 90);
        break;
    case 350:
    case 351:
    case 352:
    case 353:
    case 354:
    case 355:
    case 356:
        ShowFloor(-1, false);
        // A square keeps one jam view: once m_jam is set, a change between the jam codes reuses
        // it. The JamManager is added if the template lacks one.
        if (!m_jam && gp && gp->m_SpecialItems.size() > 22) {
            if (auto* go = MakeViewAt(gp->m_SpecialItems[22], transform())) {
                JamManager* jam = go->GetComponent<JamManager>();
                if (!jam) jam = &go->AddComponent<JamManager>();
                jam->Square = engine::Ref<SquareManager>(this);
                jam->m_gamePlay = gp;
                m_jam = engine::Ref<JamManager>(jam);
            }
        }
        // A jam floor: the level has jam from now on.
        if (JamSpread* spread = gp ? gp->JamMechanic() : nullptr) spread->m_hasJam = true;
        break;
    default:
        SquareState_Down = M_SquareState::Normal;
        ShowFloor(-1, false);
        isFrozen = false;
        break;
    }
}

void SquareManager::setState_Top(M_SquareState newState) {
    SquareState_Top = newState;
    // For these cells the top state is stored but the flags stay as the main layer left them.
    if (Code(newState) >= 100 || IsExtendCell()) return;
    switch (Code(newState)) {
    case 8: { // Lock1: a rope lock view
        SetHeld();
        auto& gp = M_GamePlay::Instance;
        if (gp && gp->m_Blocks.size() > 1) {
            if (auto* go = MakeViewAt(gp->m_Blocks[1], transform())) {
                if (auto* lock = go->GetComponent<LockManager>()) lock->SetLock(8, true);
            }
        }
        break;
    }
    case 9:
    case 10:
        SetHeld();
        break;
    default:
        SquareState_Top = M_SquareState::Normal;
        // The lock flag has to be cleared before the main layer is applied again, because the
        // hidden-square branch of setState_Upper keeps isLock as it finds it. Without this an
        // opened lock could go on holding such a square.
        SetFlags(isEmpty, false, false, true); // then the main layer decides
        setState_Upper(SquareState);
        break;
    }
}

void SquareManager::cleanBlock() {
    if (const DamageStep* step = FindStep(kBlockSteps, SquareState)) setState_Upper(step->to);
}

void SquareManager::cleanLock() {
    // Going through setState_Top refreshes the hold after each step. When Lock1 falls to Normal,
    // the default case there releases the square.
    if (const DamageStep* step = FindStep(kLockSteps, SquareState_Top)) setState_Top(step->to);
}

// Looks at the top layer alone. A main state of 9, 10 or 99 also holds the square but does not
// count here.
bool SquareManager::IsInLock() const {
    const int top = Code(SquareState_Top);
    return top == 8 || top == 9 || top == 10;
}

// Returns true just when there was a lock object to remove. Clearing the reference makes a
// repeated call return false, with no second effect. The layer states are not changed here.
bool SquareManager::CleanChemicalLock() {
    if (!m_ChemicalLockObj) return false;
    PoolMaster::GetInstance().SpawnItem(PoolType::FX_bomb_kuang, transform().position(),
                                        Vector3{0, 0, 0});
    engine::Destroy(*m_ChemicalLockObj);
    m_ChemicalLockObj = {};
    return true;
}

void SquareManager::setModGrow() {
    isModGrow = true;
    if (auto* r = m_lowerSpriteRender.get()) r->SetEnabled(true);
}

void SquareManager::FloorShine(M_ItemColor color) {
    int index = static_cast<int>(color);
    if (index == 12) index = 8; // Color_Multy uses the ninth entry
    // Never read past the colour table: an unknown colour (or a short table) stops here.
    if (index > 8 || index < 0 || index >= static_cast<int>(FloorColors.size())) {
        engine::Debug::LogError("没找到颜色！");
        return;
    }
    auto* floor = m_floorSprite.get();
    if (!floor) return;
    const Color to = FloorColors[index];
    // Entry 0 is the resting colour. Fading back to it, and not to the colour shown at the moment,
    // keeps overlapping shines from leaving a tint behind.
    const Color back = FloorColors[0];
    engine::Sequence seq = engine::Tweens::NewSequence();
    seq.Append(engine::Tweens::Color(*floor, to, 0.1f).SetEase(engine::Ease::OutCubic));
    seq.Append(engine::Tweens::Color(*floor, back, 0.1f).SetEase(engine::Ease::InCubic));
}

void SquareManager::MultyCreateShine() {
    auto* floor = m_floorSprite.get();
    // Entry 3 is read below, so a table of fewer than four colours ends the call.
    if (!floor || FloorColors.size() < 4) return;
    Color to = FloorColors[3];
    to.a *= engine::Random::Range(0.3f, 1.2f);
    const float dur = engine::Random::Range(0.05f, 0.15f);
    engine::Sequence seq = engine::Tweens::NewSequence();
    seq.Append(engine::Tweens::Color(*floor, to, dur).SetEase(engine::Ease::InCubic));
    seq.Append(engine::Tweens::Color(*floor, FloorColors[0], 0.8f).SetEase(engine::Ease::OutCubic));
}

void SquareManager::GrowFloorIn() {
    auto* r = m_lowerSpriteRender.get();
    if (!r) return;
    // Running tweens are stopped on both targets, the transform for scale and the renderer for
    // fade, as they would otherwise compete with the new growth.
    engine::Tweens::Kill(r->transform());
    engine::Tweens::Kill(*r);
    r->transform().localScale = Vector3{0, 0, 0};
    engine::Tweens::Scale(r->transform(), Vector3{1, 1, 1}, 0.5f);
    Color c = r->color;
    c.a = 1;
    r->color = c;
    engine::Tweens::Fade(*r, 1.f, 0.5f).From(0.f);
}

void SquareManager::CreateCookie() {
    // An existing cookie is left as it is, so its growth does not play again.
    if (SquareState_Down == M_SquareState::Cookie1) return;
    setState_Bottom(M_SquareState::Cookie1);
    GrowFloorIn();
}

void SquareManager::CreateJam(M_SquareState SquareColor) {
    // Jam goes just on a bare floor. This also keeps a square that already has jam from being
    // counted twice towards the goal.
    if (SquareState_Down != M_SquareState::Normal) return;
    setState_Bottom(SquareColor);
    GrowFloorIn();
    if (auto lm = LevelRules::Instance) {
        for (int slot = 1; slot <= 3; ++slot) {
            // Slots run from 1 to 3 but the array starts at 0. The break counts the jam once even
            // if two slots ask for it; the task data below is added whether or not a slot matched.
            if (static_cast<int>(lm->m_Collections[slot - 1]) == 101) {
                M_GamePlay::CountGoal(lm.get(), slot, 1);
                break;
            }
        }
    }
    ZQ_TaskManager::GetInstance().AddData(ZQ_TaskDataType::Collect_Jam, 1);
}

void SquareManager::AddTataGum(engine::Ref<TataGum> gum) {
    if (!gum) return;
    m_tataGums.push_back(gum);
    // Taken after the push, so it is the new gum's index: 0 for the first, 1 for the second.
    const int count = static_cast<int>(m_tataGums.size()) - 1;
    engine::Ref<SquareManager> self(this);
    gum->SetEndCall(
        [self](engine::Vector2Int pos) {
            // The callback may run after the square is gone, so it holds a reference and tests it
            // instead of capturing this.
            if (self) self->TataGumCleaned(pos);
        },
        count);
}

void SquareManager::TataGumCleaned(engine::Vector2Int pos) {
    if (m_tataGums.empty()) return;
    // Each report shortens the list by one. With three gums the board is told on the third report,
    // while the last entry is still in the list.
    if (m_tataGums.size() == 1) {
        if (auto& gp = M_GamePlay::Instance)
            gp->CleanTataGum(engine::Vector2{static_cast<float>(pos.x), static_cast<float>(pos.y)});
    }
    m_tataGums.pop_back();
}

engine::Ref<TataGum> SquareManager::GetTataGumHead() const {
    if (m_tataGums.empty() || !m_tataGums.front()) return {};
    return m_tataGums.front()->HeadGum;
}

// Asks the front gum alone to clean itself. Nothing leaves the list here; that happens when the
// end call reaches TataGumCleaned.
void SquareManager::CleanTataGum() {
    if (m_tataGums.empty() || !m_tataGums.front()) return;
    m_tataGums.front()->WaitClean(true);
}

void SquareManager::setBossPosition() {
    isBossPosition = true;
    setState_Upper(M_SquareState::BossBlock);
}

void SquareManager::resetBossPosition() {
    // The guard keeps ordinary squares from being reset. The state from before the boss is not
    // remembered, so the square comes back as Normal.
    if (!isBossPosition) return;
    const Vector3 p = transform().localPosition;
    engine::Debug::Log("reset a boss pos:" + VectorText(p));
    isBossPosition = false;
    setState_Upper(M_SquareState::Normal);
}

// Returns the uppermost enabled floor picture, trying the second renderer before the first. The
// base floor is returned without an enabled test and may be null, so callers must check.
engine::SpriteRenderer* SquareManager::GetTopSpriteRenderer() const {
    if (auto* r2 = m_lowerSpriteRender2.get(); r2 && r2->enabled()) return r2;
    if (auto* r = m_lowerSpriteRender.get(); r && r->enabled()) return r;
    return m_floorSprite.get();
}
