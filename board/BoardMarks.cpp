// The window's tiles for board pieces and squares that nothing else draws: a piece whose view
// has no picture shows its kind's name; a square whose blocker has no view of its own shows
// its state's name, as a band over the piece when a piece is played on it.
#include <string>
#include <vector>

#include "board/ItemManager.h"
#include "board/M_GamePlay.h"
#include "board/SquareManager.h"
#include "engine/Skeleton.h"
#include "engine/Transform.h"
#include "engine/Ui.h"
#include "foundation/enums/EnumInfo.h"

namespace {

constexpr float kCellSize = 160.0f;

bool PlainState(M_SquareState s) {
    return s == M_SquareState::Normal || s == M_SquareState::Empty || s == M_SquareState::ItemNull;
}

// Whether one of the square's children other than its own floor pictures draws something (an
// element's view such as jam or a lock).
bool HasElementView(const SquareManager& sq) {
    const engine::Transform& t = sq.transform();
    for (int i = 0; i < t.childCount(); ++i) {
        const engine::Transform* ch = t.GetChild(i);
        const engine::ObjectName& n = ch->gameObject().name;
        if (n == "Floor" || n == "Lower" || n == "Lower2") continue;
        if (!ch->gameObject().activeInHierarchy()) continue;
        if (ch->gameObject().GetComponentInChildren<engine::Renderer>() ||
            ch->gameObject().GetComponentInChildren<engine::Graphic>() ||
            ch->gameObject().GetComponentInChildren<engine::SkeletonAnimation>())
            return true;
    }
    return false;
}

// The board piece on the square's cell, or null.
const ItemManager* PieceOn(const SquareManager& sq) {
    const M_GamePlay* gp = M_GamePlay::Instance.get();
    if (!gp || sq.PosX < 0 || sq.PosY < 0 || sq.PosX > 8 || sq.PosY > 8) return nullptr;
    if (gp->SquareAt(sq.PosX, sq.PosY) != &sq) return nullptr;
    return gp->ItemAt(sq.PosX, sq.PosY);
}

bool IsCandy(const ItemManager& im) {
    switch (im.ItemType) {
    case M_ItemType::Normal:
    case M_ItemType::FiveMarch:
    case M_ItemType::CrossMarch:
    case M_ItemType::FourMarch_Row:
    case M_ItemType::FourMarch_Column:
    case M_ItemType::SquareMarch:
        return true;
    default:
        return false;
    }
}

// The first layer state of the square that nothing on the board shows (top, middle, floor),
// or Normal.
M_SquareState UnshownSquareState(const SquareManager& sq) {
    const bool topShown = PlainState(sq.SquareState_Top);
    const bool midShown = PlainState(sq.SquareState);
    const engine::SpriteRenderer* lower = sq.m_lowerSpriteRender.get();
    const bool downShown =
        PlainState(sq.SquareState_Down) || (lower && lower->enabled() && lower->sprite);
    if (topShown && midShown && downShown) return M_SquareState::Normal;
    if (HasElementView(sq)) return M_SquareState::Normal;
    if (!topShown) return sq.SquareState_Top;
    if (!midShown) {
        // An element standing on the square as a piece of its own is drawn as that piece.
        const ItemManager* im = PieceOn(sq);
        if (!im || IsCandy(*im)) return sq.SquareState;
    }
    if (!downShown) return sq.SquareState_Down;
    return M_SquareState::Normal;
}

// A state's name; codes without one read "#<code>". Built once.
const char* StateName(M_SquareState s) {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> v(1000);
        for (int i = 0; i < 1000; ++i)
            v[static_cast<size_t>(i)] = "#" + std::to_string(i);
        for (const auto& [member, name] : EnumInfo<M_SquareState>::members) {
            const int code = static_cast<int>(member);
            if (code >= 0 && code < 1000) v[static_cast<size_t>(code)] = std::string(name);
        }
        return v;
    }();
    const int code = static_cast<int>(s);
    return code >= 0 && code < 1000 ? names[static_cast<size_t>(code)].c_str() : "?";
}

} // namespace

engine::Mark ItemManager::CurrentMark() const {
    if (gameObject().GetComponentInChildren<engine::Renderer>() ||
        gameObject().GetComponentInChildren<engine::Graphic>())
        return {};
    const char* name = "?";
    for (const auto& [member, memberName] : EnumInfo<M_ItemType>::members)
        if (member == ItemType) {
            name = memberName.data(); // the table's names are literals
            break;
        }
    return engine::Mark{engine::Mark::Style::Tile, name, kCellSize, 0.08f, 1}; // over the floors
}

engine::Mark SquareManager::CurrentMark() const {
    const M_SquareState state = UnshownSquareState(*this);
    if (PlainState(state)) return {};
    const ItemManager* piece = PieceOn(*this);
    // Over the pieces, under effects.
    if (piece && piece->gameObject().activeInHierarchy())
        return engine::Mark{engine::Mark::Style::Frame, StateName(state), kCellSize, 0, 40};
    return engine::Mark{engine::Mark::Style::Tile, StateName(state), kCellSize, 0.06f, 40};
}
