#pragma once
// Coco fields: patches of chocolate ground with a flower of petals on each cell. A level field
// comes from the level file and leaves as a whole once one of its flowers has lost its last
// petal; a grown field comes from a yellow flower and covers up to 3x3 cells, hiding what
// stood there until it leaves.
//
// SingleCocoManager is one piece (one cell); CocoFieldManager a grown field of nine pieces
// with its own flowers (CocoFieldFlower). CocoFieldItem records a grown field or a bloom that
// waits for the end of the turn; CoveredItem an item hidden under a grown field.

#include <array>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/Callback.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/PooledVector.h"
#include "engine/Render.h"
#include "foundation/enums/M_SquareState.h"

class M_GamePlay;
class YellowFlowerAnim;
class CocoFieldManager;

using CocoCells = engine::PooledVector<engine::Vector2>; // from the block pools

class SingleCocoManager : public engine::Component {
public:
    // The board the piece lies on, given when it is made (or by its field).
    engine::Ref<M_GamePlay> m_gamePlay;
    std::span<const engine::SpriteRef> cocoImage;
    std::array<engine::Ref<engine::SpriteRenderer>, 4> objImg; // 0 TL, 1 TR, 2 BL, 3 BR
    std::array<engine::Ref<engine::GameObject>, 4> links;      // diagonal links per quadrant
    engine::Ref<engine::GameObject> cross;                     // junction at the top-right corner
    // 0 top, 1 right (see the field)
    engine::PooledVector<engine::Ref<engine::SpriteRenderer>> lines;
    engine::Ref<YellowFlowerAnim> yellowFlowerAnim;
    std::array<engine::Ref<engine::GameObject>, 4> petals;
    int petalCount = 0;
    int X = -1, Y = -1;
    engine::Ref<CocoFieldManager> cocoFieldMgr;

    void SetCocoFieldManager(CocoFieldManager* mgr);
    void InitFlower(int _petalCount);
    // One petal off after a hit; true when the flower has none left.
    bool DisappearOnePetal(const CocoCells& cocoPosList);
    // Quadrant images, links and junction from which neighbours are in the field.
    void ImageSetting(const CocoCells& occupyPos, int index);
    void LinesSetting(const CocoCells& occupyPos);
    // The sprite of a role index, or none.
    engine::SpriteRef Image(int index) const;
};

class CocoFieldFlower : public engine::Component {
public:
    engine::Ref<YellowFlowerAnim> yellowFlowerAnim;
    std::array<engine::Ref<engine::GameObject>, 4> petals;
    engine::PooledVector<engine::Ref<engine::GameObject>> petalList; // the petals shown

    void InitFlower(int petalCount);
    engine::PooledVector<engine::Ref<engine::GameObject>>& GetPetalList() { return petalList; }
};

// One item hidden by a grown field.
struct CoveredItem {
    engine::Ref<engine::GameObject> coveredObj;
    engine::Vector3 coveredPos;
    std::string coveredTag = "Untagged";
    M_SquareState squareState = M_SquareState::Normal;

    CoveredItem(engine::Ref<engine::GameObject> obj, engine::Vector3 pos, std::string tag,
                M_SquareState state)
        : coveredObj(std::move(obj)), coveredPos(pos), coveredTag(std::move(tag)),
          squareState(state) {}
};

class CocoFieldManager : public engine::Component {
public:
    // The board the field lies on, given when it is made.
    engine::Ref<M_GamePlay> m_gamePlay;
    std::array<engine::Ref<SingleCocoManager>, 9> cocoFields; // 0 1 2 / 3 4 5 / 6 7 8
    std::array<engine::Ref<CocoFieldFlower>, 9> flowers;
    std::span<const engine::SpriteRef> cocoImage;
    std::array<engine::Ref<engine::GameObject>, 4> cross; // junctions of 0134, 1245, 3467, 4578
    std::array<int, 9> indexOrder{2, 1, 5, 0, 4, 8, 3, 7, 6};
    engine::PooledVector<CoveredItem> coveredItemList;
    // Filled as a grown field shows its flowers in play: its nodes come from the block pools.
    std::map<std::pair<int, int>, engine::Ref<CocoFieldFlower>, std::less<std::pair<int, int>>,
             engine::detail::PoolAllocator<
                 std::pair<const std::pair<int, int>, engine::Ref<CocoFieldFlower>>>>
        flowerPosDic;

    // The cell of piece k for a field centred on (x, y).
    static std::pair<int, int> PieceCell(int k, int x, int y) {
        return {x + k % 3 - 1, y + 1 - k / 3};
    }

    void InitCocoFields();
    void AddCoveredItem(CoveredItem item) { coveredItemList.push_back(std::move(item)); }
    engine::PooledVector<CoveredItem>& GetCoveredItem() { return coveredItemList; }
    void AddFlowerPosDic(engine::Vector2 pos, int flowerIndex);
    // The lines of the middle-edge pieces (1, 3, 5, 7) from the junction marks.
    void LinesImageSetting();
};

// A grown field, or a bloom that waits for the end of the turn.
struct CocoFieldItem {
    engine::Ref<engine::GameObject> cocoObj;
    int coco_posX = 0, coco_posY = 0;
    engine::Ref<CocoFieldManager> m_Manager;
    CocoCells OccupyPos;
    engine::Callback DelayToCreateCoco;
};
