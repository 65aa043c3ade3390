// Ice bears on the board: built from the level's start items, hit cell by cell.
#include <memory>

#include "activities/ZQ_TaskManager.h"
#include "board/Cells.h"
#include "board/M_GamePlay.h"
#include "board/SquareManager.h"
#include "foundation/sound/LevelSounds.h"
#include "foundation/tuning/M_Functions.h"
#include "rules/LevelRules.h"
#include "mechanics/IceBearManager.h"

// Builds a bear's object and its IceBearItem record, which point at each other through the view,
// and reserves the squares of its shape. The object comes from the template, or is a bare one with
// the view added when there is none. OccupyPos is the link to the clearing side: CheckIceBearClean
// looks a hit cell up there to find the bear, and drops the record once CleanIce returns true.
void M_GamePlay::CreateIceBear(int X, int Y, M_ItemType itemType) {
    const engine::Template* t = m_SpecialItems.size() > 13 ? m_SpecialItems[13] : nullptr;
    engine::Transform* board = m_transform ? m_transform : &transform();
    engine::GameObject& go =
        t ? engine::Instantiate(*t, board) : engine::GameObject::Create("IceBear", board);
    go.transform().localScale = engine::Vector3(1, 1, 1);
    IceBearManager* view = go.GetComponent<IceBearManager>();
    if (!view) view = &go.AddComponent<IceBearManager>();
    view->m_gamePlay = this;

    auto bear = std::make_shared<IceBearItem>();
    bear->IceBear_Go = engine::Ref<engine::GameObject>(&go);
    bear->IceBear_PosX = X;
    bear->IceBear_PosY = Y;
    bear->IceBearType = itemType;
    bear->m_Manager = engine::Ref<IceBearManager>(view);

    // The shape's other squares take the bear's code over what the file holds there; the
    // start fill leaves them empty.
    LevelRules* lm = LevelRules::Instance.get();
    const auto code = static_cast<M_SquareState>(static_cast<int>(itemType));
    const std::vector<engine::Vector2> shape = IceBearManager::Shape(itemType, X, Y);
    // Starts at 1: the square of the first shape entry isn't touched here.
    for (std::size_t i = 1; i < shape.size(); ++i) {
        const int x = static_cast<int>(shape[i].x), y = static_cast<int>(shape[i].y);
        SquareManager* sq = SquareAt(x, y);
        if (!sq) continue;
        // The floor is read from the level map again, so that setState changes the upper layer
        // without losing what lies below.
        const auto floor =
            lm ? static_cast<M_SquareState>(lm->map_Bottom[y * 9 + x]) : M_SquareState::Normal;
        sq->setState(code, floor, M_SquareState::Normal);
        if (!IsPreLoadPos(x, y)) m_preLoadPoses.push_back(cells::ToCell(x, y));
    }
    // The half cell puts the bear between squares: X = 4 gives 0.5 * UnitScale, midway between
    // columns 4 and 5.
    go.transform().localPosition =
        engine::Vector3((X - 4 + 0.5f) * UnitScale, (Y - 4 + 0.5f) * UnitScale, 0);
    // Set before InitIceBear, so the view receives a complete record.
    bear->OccupyPos = shape;
    view->InitIceBear(bear);
    m_IceBear.push_back(std::move(bear));
}

void M_GamePlay::CheckIceBearClean(int X, int Y) {
    if (m_IceBear.empty() || !cells::InBounds(X, Y) || !ItemPool[X][Y]) return;
    // Emptied at once, so a second hit on the same cell stops at the test above.
    ItemPool[X][Y] = {};
    if (LevelSounds* s = LevelSounds::Instance())
        s->PlayAudio(M_Functions::M_AudioName::Item_cookieGhost_clean);
    for (std::size_t n = m_IceBear.size(); n-- > 0;) {
        // A copy of the shared pointer keeps the record alive past the erase below, and walking
        // backwards keeps the remaining indices valid.
        std::shared_ptr<IceBearItem> bear = m_IceBear[n];
        if (!bear) continue;
        bool covers = false;
        for (const engine::Vector2& c : bear->OccupyPos)
            covers = covers || (static_cast<int>(c.x) == X && static_cast<int>(c.y) == Y);
        if (!covers) continue;
        IceBearManager* view = bear->m_Manager.get();
        if (view && view->CleanIce({static_cast<float>(X), static_cast<float>(Y)})) {
            m_IceBear.erase(m_IceBear.begin() + static_cast<std::ptrdiff_t>(n));
            ZQ_TaskManager::GetInstance().AddData(ZQ_TaskDataType::Collect_IceBear, 1);
        }
    }
}

// This is the live list, not a copy: creating or clearing a bear invalidates iterators a caller
// holds.
const std::vector<std::shared_ptr<IceBearItem>>& M_GamePlay::GetIceBearItemList() const {
    return m_IceBear;
}
