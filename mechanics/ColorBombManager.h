#pragma once
// The colour-wheel bomb (a 2x2 element): six slices, each cleared by a matched group of its
// colour beside the bomb. The last slice arms it; once the board settles it goes off and
// clears the whole board in a wave from its centre.

#include <array>
#include <memory>
#include <vector>

#include "engine/Audio.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Render.h"
#include "engine/Skeleton.h"
#include "foundation/enums/M_ItemColor.h"

struct ColorBombItem {
    engine::Ref<engine::GameObject> Bomb_Go;
    engine::Vector2 Bomb_Pos{};
    std::vector<engine::Vector2> Destroy_PosList; // the eight ring cells
    std::array<M_ItemColor, 6> ColorLefts{};
    int ColorCount = 6; // slices not yet cleared
};

class M_GamePlay;

class ColorBombManager : public engine::Component {
public:
    // The board the bomb lies on, given when it is made.
    engine::Ref<M_GamePlay> m_gamePlay;
    engine::Ref<engine::SkeletonAnimation> m_BombAnim;
    engine::Ref<engine::GameObject> m_Slices;
    std::array<engine::Color, 7> m_SliceColors{}; // by colour 0..6; 0 is a cleared slice
    std::array<engine::Ref<engine::SpriteRenderer>, 6> m_SliceImages;
    std::shared_ptr<ColorBombItem> m_Bomb;
    engine::EventInstance eventInst;

    void InitBomb(const std::shared_ptr<ColorBombItem>& newBomb);
    // The view shows slice `index` cleared; `isClean` for the last one.
    void CleanColor(int index, bool isClean);
    void BombStart();
    void AddColorBombGameObjs(std::vector<engine::GameObject*>* objsList) const;

private:
    void OnEvent(const engine::SkeletonEvent& e);
    void OnEnd(engine::TrackEntry& e);
    bool Ready();
    bool started_ = false, launched_ = false;
};
