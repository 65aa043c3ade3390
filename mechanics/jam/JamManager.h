#pragma once
// The jam overlay of one square: its edge picture by which neighbours carry jam, the inner
// corner pieces, the decoration, and the growth of a new tile out of its neighbours.

#include <array>
#include <span>
#include <vector>

#include "engine/Object.h"
#include "engine/Render.h"

class SquareManager;

enum class JamNeighbourFlags : int { None = 0, Down = 1, Right = 2, Up = 4, Left = 8 };

enum class e_JamTurningIndex : int {
    Turning_BottomToRight = 0,
    Turning_BottomToLeft = 1,
    Turning_TopToRight = 2,
    Turning_TopToLeft = 3,
    Corner_BottomToRight = 4,
    Corner_BottomToLeft = 5,
    Corner_TopToRight = 6,
    Corner_TopToLeft = 7,
};

class M_GamePlay;

class JamManager : public engine::Component {
public:
    // The board the jam spreads on, given by its square when it is made.
    engine::Ref<M_GamePlay> m_gamePlay;
    // Decoration pattern by [column][row], repeating every three columns.
    std::array<std::array<int, 9>, 9> dd_square{};
    std::span<const engine::SpriteRef> JamArray;   // edge picture by neighbour mask 0..15
    std::span<const engine::SpriteRef> JamddArray; // decoration pictures
    std::array<engine::Ref<engine::GameObject>, 4> JamTurningObject{};
    engine::Ref<engine::SpriteRenderer> JamMain;
    engine::Ref<engine::SpriteRenderer> JamBlend;
    int Index = 0;
    bool m_complete = false;
    engine::Ref<engine::GameObject> JamDD;
    engine::Ref<SquareManager> Square;
    int m_create_version = -1;
    int m_change_version = -1;
    bool m_corner_top_left = false, m_corner_bottom_left = false, m_corner_top_right = false,
         m_corner_bottom_right = false;

    JamManager();

    // Works out the edges from the neighbours (once per batch of new jam).
    void ChangeJamStatus();
    // The growth of a new tile out of the neighbours it joins.
    void ChangeJamAnimation();
    void SetJamdd();

private:
    // Undoes the growth's pivot and shift (also when a running growth is completed early).
    void EndGrowth();
    engine::Vector3 growthShift_{};
    bool growing_ = false;
};
