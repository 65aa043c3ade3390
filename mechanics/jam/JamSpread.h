#pragma once

// Jam: a floor that spreads over the cells a clear covers when the clear starts on a candy
// standing on matching jam. Nothing removes jam; every jam cell counts once toward the jam
// goal. Jam has no end-of-turn step: it answers the board's hooks (a matched group, a special
// candy's blast, a booster) and the calls of the clears that spread it (five-match shines,
// item removal, colour-wheel bombs, push rockets, pending cells opening).
//
// Cells are whole-cell grid positions.

#include <span>
#include <vector>

#include "board/BoardMechanic.h"
#include "engine/Curve.h"
#include "engine/Math.h"
#include "engine/PooledVector.h"
#include "foundation/enums/M_ItemColor.h"
#include "foundation/enums/M_SquareState.h"

class JamManager;
namespace engine {
class GameObject;
}

class JamSpread final : public BoardMechanic {
public:
    // A spread's working lists, made on every clear over jam: their room comes from the
    // engine's block pools.
    using CellList = engine::PooledVector<engine::Vector2>;

    // Set when the first jam overlay of the level is made, and never cleared: without it every
    // spreading operation and hook but the set-up's goal count and a pending cell's refresh
    // returns at once.
    bool m_hasJam = false;
    // The number of the latest batch of new jam.
    int m_jam_create_version = 1;
    // Growth of a tile out of one neighbour or out of nothing, and out of a corner or three
    // neighbours (editor data).
    engine::AnimationCurve Curve_JamScale, Curve_JamCornerScale;
    float Duration_JamScale = 1;
    float Duration_JamCornerScale = 1;

    // ---- hooks ----
    void CellsCleared(BoardContext& ctx, std::span<const engine::Vector2> cells) override;
    void Blast(BoardContext& ctx, std::span<const engine::Vector2> entry) override;
    void BoosterLaunched(BoardContext& ctx) override;

    // ---- queries ----
    static bool IsJam(const M_GamePlay& gp, int x, int y);
    static JamManager* GetJam(const M_GamePlay& gp, int x, int y);
    bool IsNewJam(const M_GamePlay& gp, int x, int y) const;
    static bool IsSameColor_Jam(M_SquareState SquareColor, M_ItemColor ItemColor,
                                M_ItemColor itemColor2);
    static bool IsChangeJamSquare(const M_GamePlay& gp, engine::Vector2 m_pos, M_SquareState color);
    static bool IsJamFloor(const M_GamePlay& gp, int x, int y, M_ItemColor m_color);
    static M_SquareState GetJamFloorColor(const M_GamePlay& gp, int x, int y, M_SquareState clr);

    // ---- selection and covering ----
    static void SearchJam(const M_GamePlay& gp, CellList& seed_and_result,
                          std::span<const engine::Vector2> area, M_SquareState Color);
    // Selects cells of `area` by the clear's type (1 the 3x3 blast, 2 column, 3 row, 1022 row
    // and column, -1 exactly the area, else the flood fill) and covers them, or only marks
    // them for the removal of their items.
    void ChangeJamSquare(M_GamePlay& gp, std::span<const engine::Vector2> area,
                         engine::Vector2 StartPos, M_SquareState Color, int type, bool just_mark);
    void ChangeJamSquareImp(M_GamePlay& gp, M_SquareState Color,
                            std::span<const engine::Vector2> seed_and_result);
    void FlashNewJams(M_GamePlay& gp, std::span<JamManager* const> new_jams);
    static void RefreshJamStatusAround(M_GamePlay& gp, int x, int y);

    // ---- the clears' calls ----
    // One square of the board set up with its floor code: a jam floor counts toward the goal.
    static void Jam_InitFloor(BoardContext& ctx, M_SquareState mapIndex_Down);
    // Every square is set up: the edges of the level's jam.
    void Jam_OnAfterInitFloor(M_GamePlay& gp);
    void Jam_OnOrderExplosion(M_GamePlay& gp, std::span<const engine::Vector2> m_pair);
    void Jam_OnMultyExplosion(M_GamePlay& gp, std::span<const engine::Vector2> entry);
    void Jam_OnFiveMarchShine(M_GamePlay& gp, engine::Vector2 fiveposf, M_ItemColor m_color,
                              std::span<const engine::Vector2> shone);
    void Jam_OnLaunchTool(M_GamePlay& gp);
    void Jam_OnRemoveItem(M_GamePlay& gp, engine::Vector2 posf);
    void Jam_OnColorBombStart(M_GamePlay& gp, engine::Vector2 posf);
    void Jam_OnRefreshPendingSpaceStateWithJam(M_GamePlay& gp, int x, int y);
};
