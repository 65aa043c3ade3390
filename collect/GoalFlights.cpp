/*
 * Keeps count of goal pieces in flight and moves them. A flight opens with TakeOff, which lists
 * the piece on the board, and closes with Land, which counts, unlists and destroys it; in between
 * the caller moves it, for instance with a BezierFlight. The board's flyItems is the shared state,
 * and List keeps it to one entry a piece. What must outlast a delay is held by Ref and checked
 * again before use.
 */
#include "collect/GoalFlights.h"

#include <algorithm>

#include "board/ItemManager.h"
#include "board/M_GamePlay.h"
#include "board/MoveEffectManager.h"
#include "engine/Debug.h"
#include "engine/Random.h"
#include "engine/Tween.h"
#include "foundation/pools/PoolMaster.h"
#include "foundation/sound/LevelSounds.h"
#include "foundation/tuning/M_Functions.h"
#include "foundation/tweens/TweenBezierPos.h"
#include "rules/LevelRules.h"

using engine::GameObject;
using engine::Ref;
using engine::Vector3;

namespace goalflight {

bool Listed(const M_GamePlay* board, const GameObject* piece) {
    return board && std::any_of(board->flyItems.begin(), board->flyItems.end(),
                                [piece](const auto& r) { return r.get() == piece; });
}

void List(M_GamePlay* board, GameObject* piece) {
    if (board && piece && !Listed(board, piece)) board->flyItems.emplace_back(piece);
}

void Unlist(M_GamePlay* board, const GameObject* piece) {
    if (!board || !piece) return;
    auto& fly = board->flyItems;
    auto it =
        std::find_if(fly.begin(), fly.end(), [piece](const auto& r) { return r.get() == piece; });
    if (it != fly.end()) fly.erase(it);
}

void Sound(std::string_view name) {
    if (LevelSounds* s = LevelSounds::Instance()) s->PlayAudio(name);
}

void Despawn(engine::Transform* fx) {
    if (fx) PoolMaster::GetInstance().DespawnItem(fx);
}

void DespawnLater(engine::Transform* fx, float delay) {
    if (!fx) return;
    // The effect may be gone before the delay ends, so the callback holds a Ref and Despawn
    // ignores null.
    Ref<engine::Transform> ref(fx);
    engine::Tweens::DelayedCall(delay, [ref] { Despawn(ref.get()); });
}

BezierFlight BezierFlight::Start(engine::Transform* piece, Vector3 from, Vector3 target) {
    CommonCode::TweenBezierPos* bz = nullptr;
    if (piece) {
        bz = piece->gameObject().GetComponent<CommonCode::TweenBezierPos>();
        if (!bz) bz = &piece->gameObject().AddComponent<CommonCode::TweenBezierPos>();
    }
    BezierFlight f;
    f.piece = Ref<engine::Transform>(piece);
    f.bezier = Ref<CommonCode::TweenBezierPos>(bz);
    f.target = target;
    // Kept in the flight because the second leg must bend with the same sign as the first.
    f.sign = engine::Random::Range(1, 100) < 50 ? 1.0f : -1.0f;
    // One draw a statement, last argument first (as arguments their order is unspecified).
    const float r2 = static_cast<float>(engine::Random::Range(160, 200));
    const float r1 = static_cast<float>(engine::Random::Range(160, 200));
    const float u = engine::Random::Range(0.1f, 0.9f);
    const auto leg1 = MoveEffectManager::BezierLeg1(from, target, f.sign, u, r1, r2);
    // The first two points of the leg are its control points and the third is its end, kept as a
    // fallback start for the second leg.
    f.legEnd = leg1[2];
    if (CommonCode::TweenBezierPos* t = f.bezier.get()) {
        t->mStartPos = from;
        t->p1 = leg1[0];
        t->p2 = leg1[1];
        t->mEndPos = leg1[2];
        t->SetBezierDuration(0.5f);
        t->replay();
    }
    return f;
}

void BezierFlight::SecondLeg() {
    CommonCode::TweenBezierPos* t = bezier.get();
    if (!t) return;
    // Starting from the real position avoids a jump if the first leg has not quite reached its
    // end.
    const Vector3 s2 = piece ? piece->position() : legEnd;
    // r3 before v, one draw a statement (as arguments their order is unspecified).
    const float r3 = static_cast<float>(engine::Random::Range(300, 400));
    const float v = engine::Random::Range(0.3f, 0.5f);
    const auto leg2 = MoveEffectManager::BezierLeg2(s2, target, sign, v, r3);
    t->mStartPos = s2;
    t->p1 = leg2[0];
    t->p2 = leg2[1];
    t->mEndPos = target;
    t->SetBezierDuration(0.4f);
    t->replay();
}

ItemManager* TakeOff(M_GamePlay* board, GameObject* piece) {
    ItemManager* im = piece ? piece->GetComponent<ItemManager>() : nullptr;
    if (!piece || !im) {
        engine::Debug::LogError(std::string("null : m_item :") + (piece ? piece->name : "null") +
                                "ItemManager:" + (im ? "ItemManager" : "null"));
        return nullptr;
    }
    // Listed here, before the caller waits, so that a delayed piece already counts as flying.
    List(board, piece);
    return im;
}

void Land(M_GamePlay* board, GameObject& piece, int slot) {
    const ItemManager* im = piece.GetComponent<ItemManager>();
    // A piece without an item still counts as 1.
    M_GamePlay::CountGoal(LevelRules::Instance.get(), slot, im ? im->m_Power : 1);
    Sound(M_Functions::M_AudioName::CollectItem);
    // The entry is found by pointer, so this comes while the piece still exists.
    Unlist(board, &piece);
    engine::Tweens::Kill(piece.transform());
    engine::Destroy(piece);
}

} // namespace goalflight
