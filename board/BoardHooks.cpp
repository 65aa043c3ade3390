// The board tells foundation's helpers the colour of a board item object.
#include "board/ItemManager.h"
#include "foundation/helpers/GameHooks.h"

namespace {

class Board final : public BoardHooks {
public:
    int ItemColorCode(const engine::GameObject& item) override {
        const ItemManager* im = item.GetComponent<ItemManager>();
        return im != nullptr ? static_cast<int>(im->m_Color) : 0;
    }
};

Board board;
[[maybe_unused]] const bool kRegistered = GameHooks::Register(&board);

} // namespace
