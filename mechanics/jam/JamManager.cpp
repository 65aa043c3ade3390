/*
 * Picks a jam tile's picture from its neighbours and plays its growth. ChangeJamStatus turns the
 * four side neighbours into a mask, kept in Index, and shows the inner corner pieces;
 * ChangeJamAnimation then looks up the growth for that Index, so the status has to be brought up
 * to date first. A growth moves the tile's pivot, position and scale for a while, and EndGrowth
 * puts them back before either method does its work.
 */
#include "mechanics/jam/JamManager.h"
#include "mechanics/jam/JamSpread.h"

#include "board/M_GamePlay.h"
#include "board/SquareManager.h"
#include "engine/Debug.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "foundation/helpers/Common_Expand.h"
#include "foundation/sound/LevelSounds.h"
#include "foundation/pools/PoolMaster.h"

using engine::Vector2;
using engine::Vector3;

namespace {

constexpr int kDown = static_cast<int>(JamNeighbourFlags::Down);
constexpr int kRight = static_cast<int>(JamNeighbourFlags::Right);
constexpr int kUp = static_cast<int>(JamNeighbourFlags::Up);
constexpr int kLeft = static_cast<int>(JamNeighbourFlags::Left);

// How a tile of a neighbour mask grows: pivot, shift in half sizes, start scale, axes
// (0 all, 1 x, 2 y), corner curve, effect. Masks 5, 10 and 15 show at once.
struct Growth {
    bool grows;
    Vector2 pivot;
    Vector2 shift; // times (w / 2, h / 2)
    Vector3 start;
    int axis;
    bool corner;
    PoolType effect;
    bool threeSided;
};

// The pivot is the side or corner the tile grows out of. Mask 1 pins the bottom edge and stretches
// y from 0.5 to 1; mask 3 pins the bottom right corner and scales both axes from 0.3.
Growth GrowthOf(int mask) {
    using P = PoolType;
    switch (mask) {
    case 0:
        return {true, {0.5f, 0.5f}, {0, 0},          {0.01f, 0.01f, 0.01f},
                0,    false,        P::fx_Jelly_xia, false};
    case 1:
        return {true, {0.5f, 0}, {0, -1}, {1, 0.5f, 1}, 2, false, P::fx_Jelly_shang, false};
    case 2:
        return {true, {1, 0.5f}, {1, 0}, {0.5f, 1, 1}, 1, false, P::fx_Jelly_zuo, false};
    case 4:
        return {true, {0.5f, 1}, {0, 1}, {1, 0.5f, 1}, 2, false, P::fx_Jelly_xia, false};
    case 8:
        return {true, {0, 0.5f}, {-1, 0}, {0.5f, 1, 1}, 1, false, P::fx_Jelly_you, false};
    case 3:
        return {true, {1, 0}, {1, -1}, {0.3f, 0.3f, 0.01f}, 0, true, P::fx_Jelly_shang, false};
    case 6:
        return {true, {1, 1}, {1, 1}, {0.3f, 0.3f, 0.01f}, 0, true, P::fx_Jelly_xia, false};
    case 9:
        return {true, {0, 0}, {-1, -1}, {0.3f, 0.3f, 0.01f}, 0, true, P::fx_Jelly_shang, false};
    case 12:
        return {true, {0, 1}, {-1, 1}, {0.3f, 0.3f, 0.01f}, 0, true, P::fx_Jelly_xia, false};
    case 7:
        return {true, {1, 0.5f}, {1, 0}, {0.6f, 1, 1}, 1, true, P::fx_Jelly_zuo, true};
    case 11:
        return {true, {0.5f, 0}, {0, -1}, {1, 0.5f, 1}, 2, true, P::fx_Jelly_shang, true};
    case 13:
        return {true, {0, 0.5f}, {-1, 0}, {0.5f, 1, 1}, 1, true, P::fx_Jelly_you, true};
    case 14:
        return {true, {0.5f, 1}, {0, 1}, {1, 0.5f, 1}, 2, true, P::fx_Jelly_xia, true};
    default:
        return {false, {0.5f, 0.5f}, {0, 0}, {1, 1, 1}, 0, false, P::fx_Jelly_xia, false};
    }
}

} // namespace

JamManager::JamManager() {
    // Columns repeat every three and y picks the entry: x = 4, y = 3 reads kPattern[1][3], which
    // is 0.
    static constexpr int kPattern[3][9] = {
        {3, 0, 1, 3, 3, 0, 3, 3, 3}, {1, 3, 3, 0, 3, 3, 3, 2, 3}, {3, 3, 3, 2, 3, 3, 0, 3, 2}};
    for (int x = 0; x < cells::kSize; ++x)
        for (int y = 0; y < cells::kSize; ++y)
            dd_square[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] =
                kPattern[x % 3][y];
}

void JamManager::ChangeJamStatus() {
    if (m_complete) return;
    M_GamePlay* gp = m_gamePlay.get();
    const JamSpread* spread = gp ? gp->JamMechanic() : nullptr;
    SquareManager* sq = Square.get();
    if (!spread || !sq) return;
    // One update per version of the jam: a further call changes nothing until m_jam_create_version
    // moves.
    if (m_change_version == spread->m_jam_create_version) return;
    m_change_version = spread->m_jam_create_version;
    const int x = sq->PosX, y = sq->PosY;
    int mask = 0;
    if (gp->IsJam(x, y - 1)) mask |= kDown;
    if (gp->IsJam(x + 1, y)) mask |= kRight;
    if (gp->IsJam(x, y + 1)) mask |= kUp;
    if (gp->IsJam(x - 1, y)) mask |= kLeft;
    // A running growth is finished first. EndGrowth returns at once if the tween's own completion
    // has already called it.
    engine::Tweens::Complete(transform());
    EndGrowth();
    if (mask != Index) {
        Index = mask;
        if (engine::SpriteRenderer* main = JamMain.get();
            main && Index < static_cast<int>(JamArray.size()))
            main->sprite = JamArray[static_cast<std::size_t>(Index)];
    }
    // A corner piece is needed where two adjoining sides are jam but the diagonal cell between
    // them is not, for example jam above and to the left with none at (x - 1, y + 1).
    auto has = [this](int f) { return (Index & f) == f; };
    m_corner_top_left = has(kUp | kLeft) && !gp->IsJam(x - 1, y + 1);
    m_corner_top_right = has(kRight | kUp) && !gp->IsJam(x + 1, y + 1);
    m_corner_bottom_left = has(kDown | kLeft) && !gp->IsJam(x - 1, y - 1);
    m_corner_bottom_right = has(kDown | kRight) && !gp->IsJam(x + 1, y - 1);
    auto show = [this](e_JamTurningIndex i, bool on) {
        if (engine::GameObject* g = JamTurningObject[static_cast<std::size_t>(i)].get())
            g->SetActive(on);
    };
    show(e_JamTurningIndex::Turning_TopToLeft, m_corner_top_left);
    show(e_JamTurningIndex::Turning_TopToRight, m_corner_top_right);
    show(e_JamTurningIndex::Turning_BottomToLeft, m_corner_bottom_left);
    show(e_JamTurningIndex::Turning_BottomToRight, m_corner_bottom_right);
    // With jam on all four sides and no corner piece shown, the diagonals are jam as well, so
    // later calls skip the tile. This relies on the jam around it staying in place.
    m_complete = Index == 15 && !m_corner_top_left && !m_corner_top_right &&
                 !m_corner_bottom_left && !m_corner_bottom_right;
}

void JamManager::SetJamdd() {
    SquareManager* sq = Square.get();
    engine::GameObject* dd = JamDD.get();
    if (!sq || !dd || sq->PosX < 0 || sq->PosX > 8 || sq->PosY < 0 || sq->PosY > 8) return;
    const int k = dd_square[static_cast<std::size_t>(sq->PosX)][static_cast<std::size_t>(sq->PosY)];
    // An index beyond the sprites given leaves the present sprite alone.
    if (auto* sr = dd->GetComponent<engine::SpriteRenderer>();
        sr && k < static_cast<int>(JamddArray.size()))
        sr->sprite = JamddArray[static_cast<std::size_t>(k)];
}

// Undoes what ChangeJamAnimation set up. growing_ makes it run once per growth; a second run would
// show JamDD and reset the scale when no growth had changed them.
void JamManager::EndGrowth() {
    if (!growing_) return;
    growing_ = false;
    if (engine::GameObject* dd = JamDD.get()) dd->SetActive(true);
    engine::Transform& t = transform();
    if (t.isRect()) static_cast<engine::RectTransform&>(t).pivot = Vector2{0.5f, 0.5f};
    t.localPosition = t.localPosition - growthShift_;
    growthShift_ = {};
    t.localScale = Vector3{1, 1, 1};
}

void JamManager::ChangeJamAnimation() {
    engine::Transform& t = transform();
    // Growth works by moving the pivot, which only a RectTransform has.
    if (!t.isRect()) {
        engine::Debug::LogError("果酱组件出现错误 ErrorCode：103");
        return;
    }
    auto& rt = static_cast<engine::RectTransform&>(t);
    engine::Tweens::Complete(t);
    EndGrowth();
    SetJamdd();
    // Read after EndGrowth and before the new shift, so the effect appears at the tile's resting
    // position.
    const Vector3 at = t.position();
    M_GamePlay* gp = m_gamePlay.get();
    const JamSpread* spread = gp ? gp->JamMechanic() : nullptr;
    const Growth g = GrowthOf(Index);
    bool animate = g.grows;
    if (animate && g.threeSided && spread) {
        // A tile closing a gap between new neighbours shows at once.
        SquareManager* sq = Square.get();
        const int x = sq ? sq->PosX : 0, y = sq ? sq->PosY : 0;
        const std::pair<int, int> nb[4] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
        const int flag[4] = {kDown, kRight, kUp, kLeft};
        // Only neighbours that are in the mask count. This turns off the scaling alone: the effect
        // and the sound still play.
        for (int k = 0; k < 4; ++k)
            if ((Index & flag[k]) && spread->IsNewJam(*gp, x + nb[k].first, y + nb[k].second))
                animate = false;
    }
    if (animate) {
        if (engine::GameObject* dd = JamDD.get()) dd->SetActive(false);
        const engine::Rect r = rt.rect();
        rt.pivot = g.pivot;
        // Offsets the move of the pivot so that the full-size tile keeps its place: with pivot
        // (0.5, 0) and a height of 100 the position drops by 50. The shift is stored for EndGrowth
        // to take back.
        growthShift_ = Vector3{g.shift.x * r.width / 2, g.shift.y * r.height / 2, 0};
        t.localPosition = t.localPosition + growthShift_;
        t.localScale = g.start;
        growing_ = true;
        const engine::AnimationCurve* curve = nullptr;
        float duration = 1;
        if (spread) {
            // Without a JamSpread the growth lasts 1 s and no curve is set.
            curve = g.corner ? &spread->Curve_JamCornerScale : &spread->Curve_JamScale;
            duration = g.corner ? spread->Duration_JamCornerScale : spread->Duration_JamScale;
        }
        engine::Tween tw = g.axis == 1   ? engine::Tweens::ScaleX(t, 1, duration)
                           : g.axis == 2 ? engine::Tweens::ScaleY(t, 1, duration)
                                         : engine::Tweens::Scale(t, 1.0f, duration);
        // An empty curve is passed over, leaving the tween's own easing.
        if (curve && !curve->keys().empty()) tw.SetEase(*curve);
        engine::Ref<JamManager> self(this);
        tw.SetLink(gameObject()).OnComplete([self] {
            if (JamManager* j = self.get()) j->EndGrowth();
        });
    }
    if (g.grows) {
        const PoolType fx = g.effect;
        Common_Expand::delayCall(
            this,
            [fx, at] {
                engine::Transform* e = PoolMaster::GetInstance().SpawnItem(fx, at, Vector3{});
                if (!e) return;
                engine::Ref<engine::Transform> ref(e);
                // This timer is not linked to the tile, so the effect goes back to its pool even
                // if the tile is destroyed meanwhile.
                engine::Tweens::DelayedCall(1.8f, [ref] {
                    if (engine::Transform* f = ref.get()) PoolMaster::GetInstance().DespawnItem(f);
                });
            },
            0.01f);
    }
    if (auto* snd = LevelSounds::Instance()) snd->PlayAudio(M_Functions::M_AudioName::Item_Jam);
}
