// Goal flights: a collected piece flies from its cell to its goal icon and counts on landing;
// short flights of candies into extend-area bombs and push rockets.
#include <algorithm>
#include <cmath>
#include <string_view>

#include "board/ItemManager.h"
#include "board/M_GamePlay.h"
#include "board/MoveEffectManager.h"
#include "collect/GoalFlights.h"
#include "collect/MultyExPlosionEffect.h"
#include "engine/Debug.h"
#include "engine/Random.h"
#include "engine/Render.h"
#include "engine/Routine.h"
#include "engine/Tween.h"
#include "engine/Ui.h"
#include "foundation/helpers/Common_Expand.h"
#include "foundation/pools/PoolMaster.h"
#include "foundation/sound/LevelSounds.h"
#include "foundation/tuning/M_Functions.h"
#include "rules/LevelRules.h"
#include "mechanics/ExtendBombManager.h"
#include "mechanics/rockets/PushRocketManager.h"

using engine::GameObject;
using engine::Ref;
using engine::Vector2;
using engine::Vector3;

namespace {

using goalflight::DespawnLater;
using goalflight::List;
using goalflight::Unlist;

// Names are compared by their start, so a "Pudding(Clone)" still counts as a "Pudding".
bool StartsWith(std::string_view s, std::string_view p) {
    return s.substr(0, p.size()) == p;
}

int RandomOrder() {
    return engine::Random::Range(150, 250);
}

engine::SpriteRenderer* FirstSprite(GameObject& piece) {
    return piece.GetComponentInChildren<engine::SpriteRenderer>(true);
}

// A copy comes forward by 20 and is drawn above the board a little later.
void BringCopyForward(GameObject& piece) {
    auto& t = piece.transform();
    Vector3 p = t.position();
    // Moves only the depth; the row worked out later from y is not affected.
    p.z -= 20;
    t.SetPosition(p);
    Ref<GameObject> ref(&piece);
    // The piece may land or be destroyed within the 0.35 s, so it is looked up again through the
    // Ref.
    engine::Tweens::DelayedCall(0.35f, [ref] {
        if (GameObject* g = ref.get())
            if (auto* sr = FirstSprite(*g)) sr->sortingOrder += RandomOrder();
    });
}

// The badge hangs under the "Item" child, and each step of the search may come back empty, in
// which case the orders stay as they are. The text goes one above the badge so that the badge does
// not cover it.
void RaiseBadge(GameObject& piece, const ItemManager& im) {
    if (im.m_Power <= 1) return;
    engine::Transform* item = piece.transform().Find("Item");
    engine::Transform* badge = item ? item->Find("Corner(Clone)") : nullptr;
    if (!badge) return;
    if (auto* sr = badge->gameObject().GetComponent<engine::SpriteRenderer>())
        sr->sortingOrder = 400;
    if (auto* text = badge->Find("CornerText"))
        if (auto* r = text->gameObject().GetComponent<engine::Renderer>()) r->sortingOrder = 401;
}

// With one move or none left the piece must be on the flying list. Callers have listed it before,
// and List ignores a piece that is already there, so no second entry appears.
void MovesLeftCheck(M_GamePlay* board, GameObject& piece) {
    LevelRules* lm = LevelRules::Instance.get();
    if (lm && lm->getSteps() <= 1) List(board, &piece);
}

// The direction is drawn apart from the size, and 10 degrees are added to the size: draws of 0 and
// 20 give a punch of -30 degrees.
void Wobble(engine::Transform& t, float duration) {
    const float s = M_Functions::RandomInt(2) == 0 ? -1.0f : 1.0f;
    const float deg = s * static_cast<float>(10 + M_Functions::RandomInt(56));
    engine::Tweens::PunchRotation(t, Vector3(0, 0, deg), duration, 1, 1.0f);
}

} // namespace

// Higher rows fly for less time: row 0 takes 1.2 s, row 9 would take 0.72 s.
float MoveEffectManager::CollectFlightTime(float row) {
    return 1.2f * (0.6f + 0.4f * (1.0f - row / 9.0f));
}

// The curves are stored from the top row down: row 8 uses curve 0, row 3 curve 5 and row 0 curve
// 8. The clamp keeps rows outside the board within the nine indices.
int MoveEffectManager::CollectCurveIndex(float row) {
    return std::clamp(8 - static_cast<int>(std::lround(row)), 0, 8);
}

// Slots other than 1 and 2 all fall to the third position; without level rules the result is the
// origin.
Vector3 MoveEffectManager::CollectionPos(int slot) {
    LevelRules* lm = LevelRules::Instance.get();
    if (!lm) return {};
    const Vector2 p = slot == 1   ? lm->m_CollectionPos1
                      : slot == 2 ? lm->m_CollectionPos2
                                  : lm->m_CollectionPos3;
    return {p.x, p.y, 0};
}

// The coroutine gets a Ref, not the pointer, because the piece can disappear during its waits.
void MoveEffectManager::CollectItem(GameObject* item, Vector2 cell, float wait, int slot,
                                    bool isNew) {
    StartCoroutine(CollectItemRoutine(Ref<GameObject>(item), cell, wait, slot, isNew));
}

// Runs in stages: list the piece, wait, raise its drawing order, wait a moment, start the tweens,
// wait out the flight and land. After each wait the piece is fetched again, and the routine ends
// quietly if it is gone.
engine::Routine MoveEffectManager::CollectItemRoutine(Ref<GameObject> ref, Vector2 cell,
                                                      float waitTime, int slot, bool isNew) {
    GameObject* piece = ref.get();
    ItemManager* im = goalflight::TakeOff(m_gamePlay.get(), piece);
    if (!im) co_return;
    if (waitTime > 0) co_await engine::WaitForSeconds{waitTime};
    if (!(piece = ref.get())) co_return;
    // Copies from CreateAndCollectItem arrive inactive and become visible only here, after their
    // delay.
    piece->SetActive(true);
    const float t = CollectFlightTime(cell.y);

    im = piece->GetComponent<ItemManager>();
    // A new copy is raised with a delay by BringCopyForward, a piece from the board at once. The
    // named kinds are raised through their mesh renderer; the others through their first sprite,
    // and only those are marked as collecting.
    if (isNew) {
        BringCopyForward(*piece);
    } else {
        const engine::ObjectName& n = piece->name;
        if (StartsWith(n, "Doughnut") || StartsWith(n, "Lamp") || StartsWith(n, "FlowerString") ||
            StartsWith(n, "YellowFlower") || StartsWith(n, "Pudding")) {
            if (auto* mr = piece->GetComponentInChildren<engine::MeshRenderer>(true))
                mr->sortingOrder += RandomOrder();
        } else {
            if (im) im->isCollecting = true;
            if (auto* sr = FirstSprite(*piece)) sr->sortingOrder += RandomOrder();
        }
    }
    if (im) RaiseBadge(*piece, *im);
    MovesLeftCheck(m_gamePlay.get(), *piece);

    // A separate draw for each piece spreads out the start of pieces collected together.
    co_await engine::WaitForSeconds{engine::Random::Range(0.0f, 0.1f)};
    if (!(piece = ref.get())) co_return;

    engine::Transform& tr = piece->transform();
    DespawnLater(PoolMaster::GetInstance().SpawnItem(PoolType::ItemCollectEffect, tr.position(),
                                                     Vector3(0, 0, 0)),
                 1.0f);
    ShineItem(piece, 0.8f, 0.6f, Curve_Shine_CollectItem, 0);

    const Vector3 p0 = tr.position();
    const Vector3 p2 = CollectionPos(slot);
    // With p1 lying 160 below the start, c is the height of the slot above p1 divided by the
    // height of the start above p1. It weights the x of p1 towards the start: from (0, 0) to (700,
    // 800), c is 6 and p1 becomes (100, -160), so the piece dips first and then climbs to its
    // slot.
    const float c = (p2.y - p0.y) / 160.0f + 1.0f;
    const Vector3 p1((p2.x + c * p0.x) / (c + 1.0f), p0.y - 160.0f, 0);
    const auto& curve = m_CocllectCurves[static_cast<std::size_t>(CollectCurveIndex(cell.y))];
    auto path = engine::Tweens::Path(tr, {p1, p2}, t, engine::PathType::CatmullRom,
                                     engine::PathMode::Full3D, 10);
    // A curve without keys is not applied, which leaves the tween its default ease.
    if (!curve.keys().empty()) path.SetEase(curve);

    // The effects of both kinds are spawned at the place the piece is leaving, as the path has
    // only just been set up.
    if (StartsWith(piece->name, "Book")) {
        if (engine::Transform* fx = PoolMaster::GetInstance().SpawnItem(
                PoolType::MultyExplosionEffect, tr.position(), Vector3(0, 0, 90)))
            if (auto* e = fx->gameObject().GetComponent<MultyExPlosionEffect>())
                e->setAnimation("BBT", false);
    } else if (StartsWith(piece->name, "FlowerString")) {
        piece->SendMessage("SplitConnection");
        piece->SendMessage("SetFlowerCollectionAnim");
        PoolMaster::GetInstance().SpawnItem(PoolType::fx_bomb_huaduo, tr.position(),
                                            Vector3(0, 0, 0));
    }
    Wobble(tr, t);
    // Lasts 1.2 times the flight, so it is still running on arrival and Land has to kill it.
    auto grow = engine::Tweens::Scale(tr, 1.5f, 1.2f * t);
    if (!Curve_CollectScale.keys().empty()) grow.SetEase(Curve_CollectScale);

    // The parts add up to 1, so the waits together last t. Splitting them lets the routine stop
    // soon after the piece disappears instead of at the end.
    for (float part : {0.4f, 0.3f, 0.25f, 0.05f}) {
        co_await engine::WaitForSeconds{part * t};
        if (!ref) co_return;
    }
    goalflight::Land(m_gamePlay.get(), *ref.get(), slot);
}

// Serves two counts that do not depend on each other: copies that fly to a goal slot, and the
// charge of the college skill. A colour can feed both, one or neither.
void MoveEffectManager::CreateAndCollectItem(const engine::Template* templ, Vector2 cell, int count,
                                             float delay, int power, bool isIce) {
    M_GamePlay* gp = m_gamePlay.get();
    LevelRules* lm = LevelRules::Instance.get();
    // During harvest nothing is created or counted. A missing board does not stop the call, hence
    // the fallback unit of 160 below.
    if (!templ || !lm || (gp && gp->isHarvest)) return;
    const ItemManager* proto = templ->GetComponent<ItemManager>();
    if (!proto) {
        engine::Debug::LogError("CreateAndCollectItem: template without ItemManager: " +
                                templ->path());
        return;
    }
    const M_ItemColor colour = proto->m_Color;
    // With isIce the slot is looked up under colour 44 instead of the template's own; a result of
    // 0 or less means no copies are made.
    const int slot = lm->checkCollectionColor(isIce ? static_cast<M_ItemColor>(44) : colour);
    const float unit = gp ? gp->UnitScale : 160.0f;
    if (slot > 0) {
        for (int i = 0; i < count; ++i) {
            const Vector3 at((cell.x - 4) * unit + M_Functions::GamePosOffset.x,
                             (cell.y - 4) * unit + M_Functions::GamePosOffset.y, 0);
            GameObject& copy = engine::Instantiate(*templ, at, Vector3(0, 0, 0));
            // The routine runs on this manager, not on the copy, so the copy can stay inactive
            // while it waits.
            copy.SetActive(false);
            if (auto* im = copy.GetComponent<ItemManager>()) {
                if (isIce) im->SetIcing(true);
                // The extra power goes to the first copy alone, so it counts once however many
                // copies fly.
                if (i == 0 && power > 0) im->m_Power += power;
            }
            // The factor spreads the take-offs: a delay of 1 s becomes 0.9 to 1.3 s. A delay of 0
            // stays 0, and the routine then skips its first wait.
            CollectItem(&copy, cell, delay * engine::Random::Range(0.9f, 1.3f), slot, true);
        }
    }
    // Tested with the template's own colour even when isIce is set, and without regard to the
    // slot.
    if (static_cast<int>(colour) == static_cast<int>(lm->m_CollegeCollection)) {
        // Follows the same rule as the copies: template power 1, count 3 and extra power 2 charge
        // 3, 1 and 1.
        for (int i = 0; i < count; ++i)
            lm->CollectBless(proto->m_Power + (i == 0 ? power : 0));
    }
}

void MoveEffectManager::CollectBlessItem(int Power) {
    if (LevelRules* lm = LevelRules::Instance.get()) lm->CollectBless(Power);
}

// Much shorter than a goal flight: 0.6 s from row 0, 0.48 s from row 4.5.
float MoveEffectManager::ExtendFlightTime(float row) {
    return 1.2f * (0.3f + 0.2f * (1.0f - row / 9.0f));
}

// Falls evenly with the row, from 0.5 s at row 0 to 0.3 s at row 9.
float MoveEffectManager::PushRocketFlightTime(float row) {
    return 0.3f + 0.2f * (1.0f - row / 9.0f);
}

namespace {
// Row of the cell a piece leaves, from its board position.
float RowOf(const M_GamePlay* gp, const GameObject& piece) {
    // Reverses the cell-to-position formula: with unit 160 and no offset, y = 320 gives row 6. The
    // result is not rounded, so a piece between two cells gives a fraction.
    const float unit = gp ? gp->UnitScale : 160.0f;
    return (piece.transform().position().y - M_Functions::GamePosOffset.y) / unit + 4.0f;
}

// The common opening of extend and rocket flights. The piece is listed first, before the routine's
// random wait, so it counts as flying from the start.
void StartShortFlight(M_GamePlay* board, GameObject& piece, bool isNew) {
    List(board, &piece);
    if (!StartsWith(piece.name, "Book"))
        LevelSounds::Instance()->PlayAudio("combo", true, "combo", 1.0f);
    if (isNew) {
        BringCopyForward(piece);
    } else if (auto* sr = FirstSprite(piece)) {
        sr->sortingOrder += RandomOrder();
    }
    if (auto* im = piece.GetComponent<ItemManager>()) RaiseBadge(piece, *im);
    MovesLeftCheck(board, piece);
}
} // namespace

// The checks come before StartShortFlight, so a call that cannot lead to a flight leaves nothing
// on the flying list.
void MoveEffectManager::CollectExtendItem(GameObject* item, int area, bool isNew) {
    LevelRules* lm = LevelRules::Instance.get();
    if (!lm || lm->extendVectorDic.empty() || !item) return;
    StartShortFlight(m_gamePlay.get(), *item, isNew);
    StartCoroutine(ExtendFlight(Ref<GameObject>(item), area,
                                ExtendFlightTime(RowOf(m_gamePlay.get(), *item))));
}

// Flies the piece with a straight move while it shrinks to half size, then takes it off the list
// and destroys it. It does not go through Land, so no goal is counted here.
engine::Routine MoveEffectManager::ExtendFlight(Ref<GameObject> ref, int area, float t) {
    co_await engine::WaitForSeconds{engine::Random::Range(0.0f, 0.1f)};
    GameObject* piece = ref.get();
    LevelRules* lm = LevelRules::Instance.get();
    if (!piece || !lm) co_return;
    engine::Transform& tr = piece->transform();
    DespawnLater(PoolMaster::GetInstance().SpawnItem(PoolType::ItemCollectEffect, tr.position(),
                                                     Vector3(0, 0, 0)),
                 1.0f);
    // The candy flies to the bomb's picture of its colour.
    Ref<GameObject> bomb;
    // An area outside the list leaves the bomb empty; the piece then shrinks where it is and still
    // finishes normally.
    if (area >= 0 && area < static_cast<int>(lm->extendBomb.size()))
        bomb = lm->extendBomb[static_cast<std::size_t>(area)];
    const ExtendBombManager* eb = bomb ? bomb->GetComponent<ExtendBombManager>() : nullptr;
    const Vector3 target = eb     ? eb->GetTargetPos()
                           : bomb ? bomb->transform().position()
                                  : tr.position();
    engine::Tweens::Move(tr, target, t);
    Wobble(tr, t);
    auto shrink = engine::Tweens::Scale(tr, 0.5f, t);
    if (!Curve_CollectScale.keys().empty()) shrink.SetEase(Curve_CollectScale);
    lm->flyItemToExtend.push_back(ref);
    co_await engine::WaitForSeconds{t};
    if (!(piece = ref.get())) co_return;
    PoolMaster::GetInstance().SpawnItem(PoolType::ExtendCollect, piece->transform().position(),
                                        Vector3(0, 0, 0));
    LevelSounds::Instance()->PlayAudio(M_Functions::M_AudioName::CollectItem);
    Unlist(m_gamePlay.get(), piece);
    // Sent on arrival, not at take-off; the bomb is checked again because it may have gone during
    // the flight.
    if (GameObject* b = bomb.get()) b->SendMessage("RefreshText");
    // Stops the tweens before their transform is destroyed.
    engine::Tweens::Kill(piece->transform());
    engine::Destroy(*piece);
}

// The flight time is worked out from the piece's position now, before the routine moves it.
void MoveEffectManager::CollectPushRocketItem(GameObject* item, int rocketIndex, bool isNew) {
    if (!item) return;
    StartShortFlight(m_gamePlay.get(), *item, isNew);
    StartCoroutine(PushRocketFlight(Ref<GameObject>(item), rocketIndex,
                                    PushRocketFlightTime(RowOf(m_gamePlay.get(), *item))));
}

// Follows the same course as ExtendFlight, but aims at the rocket's cell and updates the rocket's
// view on landing. If no record has this index, the target is the piece's own position.
engine::Routine MoveEffectManager::PushRocketFlight(Ref<GameObject> ref, int rocketIndex, float t) {
    co_await engine::WaitForSeconds{engine::Random::Range(0.0f, 0.1f)};
    GameObject* piece = ref.get();
    LevelRules* lm = LevelRules::Instance.get();
    if (!piece || !lm) co_return;
    engine::Transform& tr = piece->transform();
    const PushRocketInfo* info = lm->FindPushRocketInfo(rocketIndex);
    M_GamePlay* gp = m_gamePlay.get();
    const float unit = gp ? gp->UnitScale : 160.0f;
    // The rocket sits on its own cell.
    const Vector3 target = info ? Vector3((info->posX - 4) * unit + M_Functions::GamePosOffset.x,
                                          (info->posY - 4) * unit + M_Functions::GamePosOffset.y, 0)
                                : tr.position();
    engine::Tweens::Move(tr, target, t);
    Wobble(tr, t);
    auto shrink = engine::Tweens::Scale(tr, 0.5f, t);
    if (!Curve_CollectScale.keys().empty()) shrink.SetEase(Curve_CollectScale);
    co_await engine::WaitForSeconds{t};
    if (!(piece = ref.get())) co_return;
    DespawnLater(PoolMaster::GetInstance().SpawnItem(
                     PoolType::fx_hjtong_guang, piece->transform().position(), Vector3(0, 0, 0)),
                 1.5f);
    LevelSounds::Instance()->PlayAudio(M_Functions::M_AudioName::CollectItem);
    // Looked up afresh, as the record found before the wait may no longer be there.
    if (PushRocketInfo* rec = lm->FindPushRocketInfo(rocketIndex))
        if (PushRocketManager* view = rec->m_Manager.get()) {
            // The count can drop below zero when more pieces arrive than are needed; -2 is shown
            // as 0.
            view->SetNumText(std::max(rec->needNum, 0));
            // While at least one piece is still needed "sj" is played; from zero down it is "cf".
            if (rec->needNum >= 1)
                view->SetAnim("sj", false);
            else
                view->SetAnim("cf", true);
        }
    // Each flight has to end with this while the piece exists, because its entry is found by
    // pointer.
    Unlist(m_gamePlay.get(), piece);
    engine::Tweens::Kill(piece->transform());
    engine::Destroy(*piece);
}
