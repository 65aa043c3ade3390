#pragma once
// One block of an extend area's cover: four quarter pieces, four frame corners, connectors to
// its diagonal neighbours and the picture painted on the cover. Drawn once from the area's
// cell list; destroyed block by block when the area's bomb goes off.

#include <array>
#include <map>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Render.h"
#include "rules/LevelCell.h"

class ExtendBlock : public engine::Component {
public:
    std::array<engine::Color, 6> imageColor{};
    std::array<engine::Color, 6> frameColor{};
    // 0 top-left, 1 top edge, 2 top-right, 3 left edge, 4 right edge, 5 bottom-left,
    // 6 bottom edge, 7 bottom-right.
    std::array<engine::SpriteRef, 8> abroadFrame{};
    std::array<engine::SpriteRef, 4> insideFrame{}; // inner corners TL, TR, BL, BR
    std::array<engine::SpriteRef, 4> notHorn{};     // quarter pieces TL, TR, BL, BR
    std::array<engine::SpriteRef, 4> haveHorn{};
    std::array<engine::Ref<engine::SpriteRenderer>, 4> spriteRenderer{};
    std::array<engine::Ref<engine::SpriteRenderer>, 4> frameRenderer{};
    std::vector<engine::Ref<engine::SpriteRenderer>> decorateRenderer;
    engine::Ref<engine::GameObject> upAndLeftConnect, upAndRightConnect;
    engine::Ref<engine::GameObject> m_kUpAndYbian, m_kUpAndZbian;
    engine::Ref<engine::GameObject> m_kRightAndSbian, m_kRightAndXbian;
    int X = 0, Y = 0;
    engine::Ref<engine::SpriteRenderer> m_ColorPicture;

    // Draws the block at (x, y) from which of its neighbours belong to the area (posList);
    // orderOffset is the area's index. The bomb cell decides which blocks show the (0, 8)
    // picture.
    void ChangeSprite(int x, int y, const std::vector<LevelCell>& posList, int needColor,
                      int orderOffset, LevelPoint bombCell);
    // The quarter pieces and frame corners (the tutorial guide lifts them).
    std::vector<engine::GameObject*> GetAllSprites() const;
    // Destroys the block and removes its key X·10 + Y from blockDic.
    void DestroySelf(std::map<int, engine::Ref<ExtendBlock>>& blockDic);
};

// Registers the cover block and bomb templates under the given paths, and the decoration
// table's template.
void RegisterExtendTemplates(const std::string& blockPath, const std::string& bombPath);
