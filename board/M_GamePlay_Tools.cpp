// Booster aiming and launch: the armed booster takes the tapped item as its target
// (ClickUp), places its animation, and at the animation's hit fixes the cells it clears
// (LaunchTool). The exchange swaps two candies by hand (stopEchangeHand ends it).
#include <string>

#include "board/BoardSignals.h"
#include "board/Cells.h"
#include "board/ItemManager.h"
#include "board/M_GamePlay.h"
#include "board/MoveEffectManager.h"
#include "board/SquareManager.h"
#include "engine/Debug.h"
#include "engine/Resources.h"
#include "engine/Skeleton.h"
#include "engine/Transform.h"
#include "foundation/helpers/Glb.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/tuning/M_Functions.h"
#include "rules/LevelRules.h"
#include "board/ToolAnimation.h"
#include "match/MarchManager.h"
#include "mechanics/StoneManager.h"
#include "platform/AIManager.h"

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

namespace {

// Null comes back both for a missing template, which is logged, and for a template without a
// ToolAnimation, so each caller tests the result before using it.
ToolAnimation* Place(const engine::Template* tool, Vector3 at) {
    if (!tool) {
        engine::Debug::LogError("booster: the board has no booster template");
        return nullptr;
    }
    GameObject& go = engine::Instantiate(*tool, at, Vector3::zero());
    return go.GetComponent<ToolAnimation>();
}

} // namespace

// False means the tap was refused or no animation could be placed. True means the booster is on
// its way or, for the exchange, that the first candy is chosen. m_toolTarget is already replaced
// by the time a later check refuses the tap.
bool M_GamePlay::ClickUp(GameObject* m_item) {
    if (m_gameState() != M_GameState::useTools || !m_item) return false;
    m_toolTarget = m_item;

    // 2. The target's kind and position on the board.
    const bool isGum = m_item->name.rfind("TataGum", 0) == 0;
    M_ItemType kind = M_ItemType::TataGum;
    Vector3 pos = m_item->transform().localPosition;
    ItemManager* im = isGum ? nullptr : m_item->GetComponent<ItemManager>();
    if (!isGum) {
        if (!im) return false;
        kind = im->ItemType;
        // An ice block's local position is relative to its parent, so the offsets of the parent
        // and grandparent are added. Without them the target cell worked out below would be wrong.
        if (kind == M_ItemType::IceBlock)
            if (engine::Transform* p = m_item->transform().parent()) {
                pos += p->localPosition;
                if (engine::Transform* pp = p->parent()) pos += pp->localPosition;
            }
    }

    // 3. The tutorial takes only targets inside its zone. The target's position is already
    // the board's own, so no board offset is taken off it.
    if (const LevelRules* lm = LevelRules::Instance.get(); lm && lm->isGuiding)
        if (!lm->CheckGuidePos(Vector2{pos.x, pos.y}, true)) return false;

    // 4. What each booster refuses.
    const M_Tool_Type tool = m_tool_Type;
    if (isGum && tool == M_Tool_Type::ExchangeItems) return false;
    if (!isGum) {
        if (kind == M_ItemType::Specail || kind == M_ItemType::Dragon) return false;
        if (tool == M_Tool_Type::ExchangeItems && static_cast<int>(kind) > 0) return false;
    }
    if (tool == M_Tool_Type::ExchangeItems) {
        for (const auto& chosen : m_ExchangeItems)
            if (chosen.get() == m_item) return false;
    } else if (tool == M_Tool_Type::MagicCap) {
        // Goes by the numeric order of M_ItemType: the cap takes only kinds below Specail, so the
        // number given to a new kind decides whether the cap can aim at it. The gem box test below
        // is reached only by boosters other than the exchange and the cap.
        if (static_cast<int>(kind) >= static_cast<int>(M_ItemType::Specail)) return false;
    } else if (kind == M_ItemType::GemBoxClose || kind == M_ItemType::GemBoxOpen) {
        const StoneManager* stone = m_item->GetComponent<StoneManager>();
        if (!stone || !stone->GetGemBoxState()) return false;
    }

    // 5. The target cell and its world position.
    m_toolTargetPos = Vector2{static_cast<float>(cells::Round(pos.x / UnitScale) + 4),
                              static_cast<float>(cells::Round(pos.y / UnitScale) + 4)};
    // The cell above comes from the board-local position, the animation's place from this world
    // position. A local x of -2 * UnitScale gives cell 2.
    const Vector3 h = m_item->transform().position();

    // 6. Where the animation goes.
    Vector3 spawn = h;
    switch (tool) {
    case M_Tool_Type::FlyBroom: {
        // The broom flies in from the second booster button; the menu shows that button only
        // with the hammer's, but without it the broom starts on its target.
        const auto buttons = GameObject::FindGameObjectsWithTag("ToolButton");
        if (buttons.size() >= 2) {
            spawn = buttons[1]->transform().position();
        } else {
            engine::Debug::LogWarning("booster: fewer than two booster buttons; the fly broom "
                                      "starts on its target");
        }
        break;
    }
    case M_Tool_Type::MagicCap:
        spawn = h + Vector3{0, -60, 0};
        break;
    case M_Tool_Type::ExchangeItems: {
        // No first hand means that a new pair starts, so leftovers of an earlier exchange are
        // thrown away. With one present this tap brings the second candy, and the lists must stay.
        if (!m_FirtFingerAnim) {
            m_ExchangePoses.clear();
            m_ExchangeItems.clear();
        }
        ToolAnimation* hand = Place(m_Tool, h);
        if (!hand) return false;
        m_ExchangeItems.emplace_back(m_item);
        m_ExchangePoses.push_back(h);
        hand->InitExhangeHand(m_item);
        // After the first candy the state is left at useTools, so the next tap gets past the check
        // at the top. The second hand launches at once, and the return skips the common animation
        // step below.
        if (m_ExchangeItems.size() == 1) {
            m_FirtFingerAnim = hand;
        } else {
            m_Tool_Anim = hand;
            m_gameState(M_GameState::waitToolLaunch);
            LaunchTool();
        }
        return true;
    }
    case M_Tool_Type::ResetAllItems: {
        if (ToolAnimation* bottom = Place(m_Tool, Vector3::zero())) {
            bottom->InitToolAnimation(M_Functions::Tool_Mirror_Launch_Bottom);
            if (auto* mesh = bottom->GetComponent<engine::MeshRenderer>()) mesh->sortingOrder = 99;
        }
        if (ToolAnimation* middle = Place(m_Tool, Vector3::zero())) {
            middle->InitToolAnimation(M_Functions::Tool_Mirror_Launch_Middle);
            if (auto* mesh = middle->GetComponent<engine::MeshRenderer>()) mesh->sortingOrder = 100;
            middle->transform().localPosition.z = -15;
        }
        // Launched right here without waiting for a hit. The break still leads on to the common
        // step, which adds one more animation at the origin.
        LaunchTool();
        spawn = Vector3::zero();
        break;
    }
    default:
        break;
    }

    // 7. The booster's animation; it launches the booster at its hit.
    ToolAnimation* anim = Place(m_Tool, spawn);
    if (!anim) return false;
    m_Tool_Anim = anim;
    anim->m_targetPos = Vector2{h.x, h.y};
    m_gameState(M_GameState::waitToolLaunch);
    return true;
}

// The order is fixed: collect the cells, let the mechanics react, clear, then signal. The exchange
// and the reset collect no cells in the switch, so by themselves they do not start the clearing
// step, but the signal goes out for each launch.
void M_GamePlay::LaunchTool() {
    m_toolDestryItem.clear();
    Glb<AIManager>::Inst().SaveOperacteData(m_tool_Type, m_toolTargetPos);

    // The fly broom's cell rule: items but specials and dragons (those only on a locked square),
    // and empty cells under gum.
    auto broomCell = [this](int x, int y) {
        if (!cells::InBounds(x, y)) return;
        SquareManager* sq = SquareAt(x, y);
        if (ItemManager* it = ItemAt(x, y)) {
            if (it->ItemType == M_ItemType::Specail || it->ItemType == M_ItemType::Dragon) {
                if (sq && sq->isLock) m_toolDestryItem.push_back(cells::ToCell(x, y));
            } else {
                m_toolDestryItem.push_back(cells::ToCell(x, y));
            }
        } else if (sq && sq->SquareState == M_SquareState::TataGum) {
            m_toolDestryItem.push_back(cells::ToCell(x, y));
        }
    };

    switch (m_tool_Type) {
    case M_Tool_Type::Hammer:
        m_toolDestryItem.push_back(m_toolTargetPos);
        ++M_GameData::curGameUseTool_Hammer;
        break;
    case M_Tool_Type::FlyBroom: {
        ++M_GameData::curGameUseTool_FlyBroom;
        const int x = static_cast<int>(m_toolTargetPos.x);
        const LevelRules* lm = LevelRules::Instance.get();
        // The column is walked only up to its top line, or up to row 8 when there are no rules to
        // ask; the row is walked in full. The target cell lies on both, so the list can hold it
        // twice.
        const int top =
            lm && x >= 0 && x < cells::kSize ? lm->ColumnTopLine[static_cast<std::size_t>(x)] : 8;
        for (int row = 0; row <= top; ++row)
            broomCell(x, row);
        const int y = static_cast<int>(m_toolTargetPos.y);
        for (int col = 0; col < cells::kSize; ++col)
            broomCell(col, y);
        break;
    }
    case M_Tool_Type::MagicCap: {
        ++M_GameData::curGameUseTool_MagicCap;
        const ItemManager* target = cells::ItemOf(m_toolTarget.get());
        // The cap's use is counted before this test. With the target gone, or without an
        // ItemManager, no cells are collected. Otherwise items of the target's colour are taken
        // whatever their kind.
        if (!target) break;
        const M_ItemColor c = target->m_Color;
        for (int x = 0; x < cells::kSize; ++x)
            for (int y = 0; y < cells::kSize; ++y)
                if (const ItemManager* it = ItemAt(x, y); it && it->m_Color == c)
                    m_toolDestryItem.push_back(cells::ToCell(x, y));
        break;
    }
    case M_Tool_Type::ExchangeItems:
        isFirstHand = true;
        // The hands cross: the first goes to the second candy's place and the second to the
        // first's. isFirstHand is raised beforehand, as stopEchangeHand counts from it.
        if (m_ExchangePoses.size() >= 2) {
            if (ToolAnimation* first = m_FirtFingerAnim.get())
                first->StartExchange(m_ExchangePoses[1], true);
            if (ToolAnimation* second = m_Tool_Anim.get())
                second->StartExchange(m_ExchangePoses[0], false);
        }
        break;
    case M_Tool_Type::ResetAllItems:
        if (MoveEffectManager* mem = MoveEffectManager::Instance.get())
            StartCoroutine(mem->ResetAllItemsPosition());
        break;
    default:
        break;
    }

    MechanicsBoosterLaunched();

    if (!m_toolDestryItem.empty()) {
        if (MarchManager* mm = MarchManager::Instance.get()) mm->checkMatch();
        destroyAndCreatNewItems(false);
    }

    BoardSignals::boosterUsed().Invoke(m_tool_Type);
}

// Built for two calls in each exchange. LaunchTool raises isFirstHand; the first call only lowers
// it, and the second finds it low, clears the pair, moves the board to checkAndChange and raises
// it again. A quit does the clearing at once, whichever call it is.
void M_GamePlay::stopEchangeHand(bool isQuit) {
    if (isQuit || !isFirstHand) {
        if (ToolAnimation* first = m_FirtFingerAnim.get()) first->StopExchangeHand();
        m_ExchangePoses.clear();
        m_ExchangeItems.clear();
        m_gameState(M_GameState::checkAndChange);
        isFirstHand = true;
    } else {
        isFirstHand = false;
    }
}
