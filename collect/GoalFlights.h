#pragma once
// Steps shared by the goal pieces' flights (collect/MoveEffectManager_*.cpp): the board's
// flying list, which holds the level's end until every listed piece has landed; sounds and
// pooled effects; the two-leg Bezier flight of a star or gem to its goal slot; and the
// take-off and landing of a collected piece.
#include <string>
#include <string_view>

#include "engine/Math.h"
#include "engine/Object.h"

class ItemManager;
class M_GamePlay;
namespace CommonCode {
class TweenBezierPos;
}

namespace goalflight {

// The board's flying list: whether a piece is on it, listing it once, taking one entry of it
// off. Without a board (gone, or never given) there is no list and nothing happens.
bool Listed(const M_GamePlay* board, const engine::GameObject* piece);
void List(M_GamePlay* board, engine::GameObject* piece);
void Unlist(M_GamePlay* board, const engine::GameObject* piece);

void Sound(std::string_view name);
void Despawn(engine::Transform* fx);
void DespawnLater(engine::Transform* fx, float delay);

// A star or gem on its way to goal slot `target`: the first leg (out and down to a point part
// of the way, 0.5 s) plays when it starts; the caller waits and then plays the second leg (on
// to the slot, 0.4 s).
struct BezierFlight {
    engine::Ref<engine::Transform> piece;
    engine::Ref<CommonCode::TweenBezierPos> bezier;
    engine::Vector3 target{};
    engine::Vector3 legEnd{};
    float sign = 1;

    // Gives the piece a Bezier tween (its own, else a new one) and starts the first leg.
    static BezierFlight Start(engine::Transform* piece, engine::Vector3 from,
                              engine::Vector3 target);
    // From where the piece is now on to the slot.
    void SecondLeg();
};

// A collected piece about to fly: its item, or null (logged) when the piece or its item is
// missing. A piece that has one is put on the board's flying list.
ItemManager* TakeOff(M_GamePlay* board, engine::GameObject* piece);
// The piece has arrived: its power counts for goal `slot`, the collect sound plays, it leaves
// the board's flying list and is destroyed.
void Land(M_GamePlay* board, engine::GameObject& piece, int slot);

} // namespace goalflight
