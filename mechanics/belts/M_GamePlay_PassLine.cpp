// Conveyor belts and portals on the level controller's side: the belt squares marked at set-up,
// the turn-start test, the belt step that carries every belt's contents one segment on, and
// the door animations a falling item plays when it passes a portal.
#include <array>
#include <string>
#include <vector>

#include "board/ItemManager.h"
#include "board/M_GamePlay.h"
#include "board/MoveEffectManager.h"
#include "board/SquareManager.h"
#include "engine/Debug.h"
#include "engine/Tween.h"
#include "foundation/sound/LevelSounds.h"
#include "foundation/tuning/M_Functions.h"
#include "rules/LevelRules.h"
#include "mechanics/belts/PassDoor.h"
#include "mechanics/belts/PassLine.h"
#include "mechanics/belts/ConveyorBelts.h"

using engine::Vector2;
using engine::Vector3;

namespace {

int RoundCell(float v) {
    return engine::Mathf::RoundToInt(v);
}

// Gives null when there are no rules, when the id is unknown and when the entry is empty, so
// callers need one test. The pair stays owned by the rules' map.
const PassDoorPair* DoorPair(int id) {
    const LevelRules* lm = LevelRules::Instance.get();
    if (!lm) return nullptr;
    auto it = lm->Dic_PassDoorPair.find(id);
    return it == lm->Dic_PassDoorPair.end() || !it->second ? nullptr : it->second.get();
}

// The in-door square of a cell on the board, or null.
const SquareManager* DoorInSquare(const M_GamePlay& gp, int x, int y) {
    const SquareManager* sq = gp.SquareAt(x, y);
    return sq && sq->isDoorIn ? sq : nullptr;
}

// Shrinking away at an exit and growing in at an entry; the ease starts and ends at the given
// scales.
constexpr engine::Ease kOutEase = engine::Ease::InQuad;
constexpr engine::Ease kInEase = engine::Ease::OutQuad;

} // namespace

// ---- portals ------------------------------------------------------------------------------------

bool M_GamePlay::CheckIsDoorIn(int x, int y) const {
    return DoorInSquare(*this, x, y) != nullptr;
}

void M_GamePlay::DoorInAnim(int x, int y) {
    const SquareManager* sq = DoorInSquare(*this, x, y);
    if (!sq) return;
    const PassDoorPair* pair = DoorPair(sq->ID_DoorIn);
    if (pair && pair->Src_DoorIn) pair->Src_DoorIn->DoActiveIn();
}

// The cell is that of the entrance, as in DoorInAnim: the exit door is found through the pair of
// the entrance's ID_DoorIn, so passing the exit's own cell would not find it that way.
void M_GamePlay::DoorOutAnim(int x, int y) {
    const SquareManager* sq = DoorInSquare(*this, x, y);
    if (!sq) return;
    const PassDoorPair* pair = DoorPair(sq->ID_DoorIn);
    if (pair && pair->Src_DoorOut) pair->Src_DoorOut->DoActiveOut();
}

// ---- belts --------------------------------------------------------------------------------------

void M_GamePlay::PassLine_OnAfterInitFloor() {
    const LevelRules* lm = LevelRules::Instance.get();
    if (!lm) return;
    for (const auto& ref : lm->Level_PassLines) {
        const PassLine* line = ref.get();
        if (!line) continue;
        const int x = RoundCell(line->_gridPos.x), y = RoundCell(line->_gridPos.y);
        SquareManager* sq = SquareAt(x, y);
        if (!sq) {
            // A belt without a square is logged and skipped, and the remaining belts are still
            // marked.
            engine::Debug::LogError("传送带格子不存在：" + std::to_string(x) + "," +
                                    std::to_string(y));
            continue;
        }
        sq->isPassLine = true;
    }
}

// The answer is false as soon as one belt square's SquareState is CocoField, and true when there
// are no rules or no belt moves. The test also has a side effect: it clears isChecked on the
// rockets, which ChangePushRocketPosOnPassline needs before the next belt step, because it passes
// over rockets already checked.
bool M_GamePlay::CheckPasslineMove() {
    LevelRules* lm = LevelRules::Instance.get();
    if (!lm) return true;
    for (const PassLineMove& move : lm->Level_PassLineMoves) {
        for (PushRocketInfo& rocket : lm->PushRocketInfoDic)
            rocket.isChecked = false;
        const PassLine* line = move.passLine.get();
        if (!line) continue;
        const SquareManager* sq =
            SquareAt(RoundCell(line->_gridPos.x), RoundCell(line->_gridPos.y));
        if (sq && sq->SquareState == M_SquareState::CocoField) return false;
    }
    return true;
}

// Both ends must be Normal or Cookie1. Cookie1 onto Normal travels; if either end has another
// state, IPassLineMove leaves the destination's bottom layer as it is.
bool M_GamePlay::IsPassLineMovableBottom(M_SquareState src, M_SquareState dst) {
    auto travels = [](M_SquareState s) {
        return s == M_SquareState::Normal || s == M_SquareState::Cookie1;
    };
    return travels(src) && travels(dst);
}

void M_GamePlay::ChangePushRocketPosOnPassline(int curPosX, int curPosY, int nextPosX,
                                               int nextPosY) {
    LevelRules* lm = LevelRules::Instance.get();
    if (!lm) return;
    for (PushRocketInfo& rocket : lm->PushRocketInfoDic) {
        // isChecked keeps a rocket from being carried twice in one step. With moves (2,3) to (3,3)
        // and (3,3) to (4,3), a rocket moved by the first now matches the second's source and
        // would otherwise go on to (4,3).
        if (rocket.isChecked || rocket.posX != curPosX || rocket.posY != curPosY) continue;
        rocket.isChecked = true;
        rocket.posX = nextPosX;
        rocket.posY = nextPosY;
        ClearPushRocketPath(rocket);
        SetPushRocketPath(nextPosX, nextPosY, rocket);
    }
}

// Runs as a coroutine in two passes over the moves: the first collects what each segment carries,
// the second starts the tweens once the board data is updated. Board and item indices therefore
// already show the new cells while the pictures are still sliding.
engine::Routine M_GamePlay::IPassLineMove(float time) {
    const float T = time;
    // Cleared before the first wait, so that ConveyorBelts::EndOfTurn answers Next when it is
    // asked again instead of starting another belt step.
    if (ConveyorBelts* belts = FindMechanic<ConveyorBelts>()) belts->isCheckPassLine = false;
    LevelRules* lm = LevelRules::Instance.get();
    std::vector<PassLineMove>* movesPtr = lm ? &lm->Level_PassLineMoves : nullptr;
    if (movesPtr && !movesPtr->empty()) {
        std::vector<PassLineMove>& moves = *movesPtr;
        if (LevelSounds* s = LevelSounds::Instance())
            s->PlayAudio(M_Functions::M_AudioName::Item_belt_start);

        struct Layers {
            M_SquareState upper, bottom, top;
        };
        Grid9<engine::Ref<engine::GameObject>> items{};
        std::array<std::array<Layers, 9>, 9> layers{};
        std::array<std::array<bool, 9>, 9> hasLayers{};
        // Tells a cell that receives nothing from a cell no belt leads to. An empty source still
        // marks its destination as written, so the null is copied to ItemPool and clears the entry
        // there.
        std::array<std::array<bool, 9>, 9> written{};

        // Every source is read before any destination is written.
        for (PassLineMove& move : moves) {
            // The moves live in the rules and outlast this step. Without the reset, a segment
            // skipped below would still hold the last step's objects and the second pass would
            // tween them again.
            move.curGO = nullptr;
            move.curFS = nullptr;
            move.curFSPosDelta = Vector3::zero();
            const PassLine* line = move.passLine.get();
            if (!line) continue;
            const int cx = RoundCell(line->_gridPos.x), cy = RoundCell(line->_gridPos.y);
            const int nx = RoundCell(move.nextGridPos.x), ny = RoundCell(move.nextGridPos.y);
            // An exit end whose line has no entry end has nowhere to go: it carries nothing.
            if (move.nextMovePos.empty()) continue;
            SquareManager* from = SquareAt(cx, cy);
            SquareManager* to = SquareAt(nx, ny);
            if (!from || !to) continue;
            Layers l{from->SquareState, from->SquareState_Down, from->SquareState_Top};
            engine::Ref<engine::GameObject> item = ItemPool[cx][cy];
            items[nx][ny] = item;
            written[nx][ny] = true;
            if (item) {
                move.curGO = item;
                if (ItemManager* im = item->GetComponent<ItemManager>()) {
                    im->X = nx;
                    im->Y = ny;
                    if (im->isDrop) im->DropKill();
                }
            }
            if (IsPassLineMovableBottom(from->SquareState_Down, to->SquareState_Down) &&
                to->m_sprite_root) {
                // What slides is the destination's own m_sprite_root, not the source's. It is set
                // down at the source's world position, keeping its z, and later tweened back to
                // local zero, so squares keep their objects and just the state values change
                // hands.
                engine::Transform& fs = to->m_sprite_root->transform();
                const Vector3 world = from->transform().position();
                fs.SetPosition(Vector3{world.x, world.y, fs.position().z});
                move.curFS = &fs;
                const Vector3 home = to->transform().localPosition;
                // Turns a board position into one local to the destination square. For a square at
                // (160, -320) the delta is (-160, 320), and adding it to the square's centre gives
                // (0, 0).
                move.curFSPosDelta = Vector3{-home.x, -home.y, 0.0f};
            } else {
                // The bottom layer stays put here, so the destination's own value is written back
                // to it; the upper and top layers still travel.
                l.bottom = to->SquareState_Down;
            }
            layers[nx][ny] = l;
            hasLayers[nx][ny] = true;
            if (lm->isMod_PushRocket) ChangePushRocketPosOnPassline(cx, cy, nx, ny);
        }

        for (int x = 0; x < cells::kSize; ++x)
            for (int y = 0; y < cells::kSize; ++y) {
                if (!hasLayers[x][y]) continue;
                SquareManager* sq = SquareAt(x, y);
                if (!sq) continue;
                sq->setState_Upper(layers[x][y].upper);
                sq->setState_Bottom(layers[x][y].bottom);
                sq->setState_Top(layers[x][y].top);
            }
        for (int x = 0; x < cells::kSize; ++x)
            for (int y = 0; y < cells::kSize; ++y)
                if (written[x][y]) ItemPool[x][y] = items[x][y];

        struct Passing {
            engine::Ref<engine::Transform> t;
            Vector3 start, end;
        };
        engine::PooledVector<Passing> passing;
        engine::PooledVector<engine::Ref<engine::GameObject>> moveGos;
        for (PassLineMove& move : moves) {
            // Stands before the test for an empty path, so a segment that carries nothing still
            // plays its belt animation.
            if (PassLine* line = move.passLine.get()) line->MoveLineAni(T);
            if (move.nextMovePos.empty()) continue;
            const int ny = RoundCell(move.nextGridPos.y);
            engine::GameObject* go = move.curGO.get();
            engine::Transform* fs = move.curFS.get();
            const Vector3 delta = move.curFSPosDelta;
            auto local = [](Vector2 p, float z) { return Vector3{p.x, p.y, z}; };
            if (go) {
                moveGos.push_back(go);
                M_Functions::SetItemLayer(go, ny);
            }
            // One point means a plain slide to the centre. A longer list is a portal crossing and
            // must hold at least three points: exit, entry and centre, in that order.
            if (move.nextMovePos.size() > 1) {
                const Vector2 exit = move.nextMovePos[0], entry = move.nextMovePos[1],
                              centre = move.nextMovePos[2];
                if (go) {
                    engine::Transform& t = go->transform();
                    engine::Tweens::LocalMove(t, local(exit, t.localPosition.z), T * 0.5f);
                    engine::Tweens::Scale(t, 0.0f, T * 0.5f).SetEase(kOutEase);
                    passing.push_back({&t, local(entry, 0), local(centre, 0)});
                }
                if (fs) {
                    const Vector3 d{delta.x, delta.y, 0};
                    engine::Tweens::LocalMove(*fs, local(exit, fs->localPosition.z) + d, T * 0.5f);
                    engine::Tweens::Scale(*fs, 0.0f, T * 0.5f).SetEase(kOutEase);
                    // The second half is stored for after the wait. A carried item ends at the
                    // board position of the centre, but this transform is local to its square and
                    // so ends at zero.
                    passing.push_back({fs, local(entry, 0) + d, Vector3::zero()});
                }
            } else {
                const Vector2 centre = move.nextMovePos[0];
                if (go) {
                    engine::Transform& t = go->transform();
                    engine::Tweens::LocalMove(t, local(centre, t.localPosition.z), T);
                }
                if (fs) engine::Tweens::LocalMove(*fs, Vector3{0, 0, fs->localPosition.z}, T);
            }
        }

        // One portal crossing is enough to split the wait in two. Items on plain segments are
        // unaffected, as their single tween runs for the full T.
        if (!passing.empty()) {
            co_await engine::WaitForSeconds{T * 0.5f};
            for (Passing& p : passing) {
                engine::Transform* t = p.t.get();
                if (!t) continue;
                // The shrinking tweens last as long as the wait, so one may still be active.
                // Killing them first keeps it from overwriting the new position and scale, and the
                // jump to the entry happens while the scale is near zero.
                engine::Tweens::Kill(*t);
                const float z = t->localPosition.z;
                t->localPosition = Vector3{p.start.x, p.start.y, z};
                engine::Tweens::Scale(*t, 1.0f, T * 0.5f).SetEase(kInEase);
                engine::Tweens::LocalMove(*t, Vector3{p.end.x, p.end.y, z}, T * 0.5f);
            }
            // Both branches add up to 0.8 T: 0.5 T and 0.3 T here, 0.8 T at once in the other.
            // With T = 0.5 that is 0.25 + 0.15 or 0.4 seconds, and the final 0.1 completes the
            // half second.
            co_await engine::WaitForSeconds{T * 0.5f * 0.6f};
        } else {
            co_await engine::WaitForSeconds{T * 0.8f};
        }

        // Goal pieces carried onto a drop-off cell leave the board.
        for (const auto& ref : moveGos) {
            engine::GameObject* go = ref.get();
            if (!go) continue;
            ItemManager* im = go->GetComponent<ItemManager>();
            if (!im) continue;
            const int c = static_cast<int>(im->m_Color);
            // Colour and type must both match: 52 on a CookieDog qualifies, 52 on a type outside
            // the list does not.
            const bool goalColour = c == 39 || c == 36 || c == 100 || (c >= 51 && c <= 53);
            const bool goalType = im->ItemType == M_ItemType::Specail ||
                                  im->ItemType == M_ItemType::CookieDog ||
                                  im->ItemType == M_ItemType::CookieClown;
            // X and Y were set to the destination in the first pass, so this is the cell the piece
            // arrives at.
            const Vector2 cell{static_cast<float>(im->X), static_cast<float>(im->Y)};
            if (!goalColour || !goalType || !cells::InBounds(im->X, im->Y) ||
                !checkSpecailDrop(cell))
                continue;
            if (MoveEffectManager* mem = MoveEffectManager::Instance.get())
                mem->SpecialCollect(go, 0.1f);
            // The entry is cleared just when it still holds this piece, so another object in the
            // cell is not lost.
            if (ItemPool[im->X][im->Y].get() == go) ItemPool[im->X][im->Y] = nullptr;
        }
    }
    // Lies outside the belt block, so a level without belts also passes through here, and the
    // board leaves waitToPassLine after 0.2 T.
    co_await engine::WaitForSeconds{T * 0.2f};
    m_gameState(M_GameState::waitToCreateNew);
}
