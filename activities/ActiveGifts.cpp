/*
 * Builds a hidden board of gifts, then opens it, lays the gifts out and sends them flying to their
 * targets. InitGifts starts the board's animation and lets each Gift_A take its pose and pick its
 * target. The animation event "jieshu", or the lack of a usable animation, leads to GiftsLeave,
 * which launches the gifts that are still active. A flight ends in the giftLanded signal, which
 * carries the gift's type, cell, colour and direction. InitGift has to run before FlyToTarget,
 * because it sets the _finalPos the flight heads for.
 */
#include "activities/ActiveGifts.h"

#include <algorithm>
#include <string>

#include "activities/ActivitySignals.h"
#include "engine/Debug.h"
#include "engine/Skeleton.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "engine/Ui.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/tuning/M_Functions.h"
#include "foundation/widgets/WidgetKit.h"
#include "rules/LevelRules.h"

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

namespace {

// Seconds a flight lasts. The path, the shrinking, the turn back to upright and the closing fade
// in FlyToTarget are all derived from it, so they end together.
constexpr float kFlight = 0.6f;
constexpr int kGiftCount = 4;
// Indexed by _colorID, which is the colour minus 1. The order also fixes the layout of
// ColorSprites, so it can't change without the index arithmetic in InitGift.
const char* const kColourNames[6] = {"G", "Y", "B", "R", "V", "O"}; // colours 1 to 6

} // namespace

// ---- the look --------------------------------------------------------------------------------

ActiveGifts& ActiveGifts::Build(engine::Transform& parent) {
    GameObject& root = GameObject::Create("ActiveGifts", &parent);
    root.AddComponent<engine::RectTransform>().sizeDelta = {1080, 1920};
    auto& gifts = root.AddComponent<ActiveGifts>();
    GameObject& board = GameObject::Create("GiftBoard", &root.transform());
    board.AddComponent<engine::RectTransform>().sizeDelta = {900, 400};
    auto& anim = board.AddComponent<engine::SkeletonGraphic>();
    anim.skeletonData = engine::SkeletonData::Load("LevelRes/Skeletons/GiftBoard");
    anim.raycastTarget = false;
    anim.Initialize(true);
    gifts._Anim_giftBord = &anim;
    // The gifts in the order they are handed out (a step of n rewards shows the first n): a
    // five special, a cross special, a line special and three moves.
    const ActivityRewardType kinds[kGiftCount] = {
        ActivityRewardType::PreItemFive, ActivityRewardType::PreItemCross,
        ActivityRewardType::PreItemCol, ActivityRewardType::Step};
    const char* looks[kGiftCount] = {"Gift Five", "Gift Cross", "Gift Line", "Gift Moves"};
    for (int i = 0; i < kGiftCount; ++i) {
        GameObject& go = WidgetKit::MakePanel(board.transform(), "Gift" + std::to_string(i), {0, 0},
                                              {150, 150}, engine::Color{1, 1, 1, 1});
        auto* img = go.GetComponent<engine::Image>();
        img->raycastTarget = false;
        img->sprite = engine::Sprite::Create(looks[i], {150, 150});
        auto& g = go.AddComponent<Gift_A>();
        g._type = kinds[i];
        g.Img_Gift = img;
        g.rectTrans = &static_cast<engine::RectTransform&>(go.transform());
        // Entry n - 1: the gifts of a board of n stand in a row, tilted outwards.
        for (int n = 1; n <= kGiftCount; ++n) {
            // Centres the row on 0 with 200 units between neighbours: for n = 4 the gifts stand at
            // -300, -100, 100 and 300. Gifts past n still get an entry, so that entry n - 1 exists
            // in every gift's lists.
            const float x = (static_cast<float>(i) - static_cast<float>(n - 1) / 2) * 200;
            g.poses.push_back(Vector2{i < n ? x : 0, 0});
            // The tilt grows with the distance from the middle: -12, -4, 4 and 12 degrees for n =
            // 4, and -8, 0 and 8 for n = 3.
            g.rotations.push_back(n > 1 && i < n ? (2 * i - (n - 1)) * 4 : 0);
        }
        if (g._type == ActivityRewardType::PreItemCross)
            for (const char* c : kColourNames)
                g.ColorSprites.push_back(
                    engine::Sprite::Create(std::string("Gift Cross ") + c, {150, 150}));
        // Colour index c owns entries 2c (column) and 2c + 1 (row); InitGift computes its index
        // from this nesting of the loops.
        if (g._type == ActivityRewardType::PreItemCol)
            for (const char* c : kColourNames)
                for (const char* dir : {"Column", "Row"})
                    g.ColorSprites.push_back(
                        engine::Sprite::Create(std::string("Gift ") + dir + " " + c, {150, 150}));
        // InitGift wakes just the gifts of the current opening, and GiftsLeave tells by activeSelf
        // which ones to launch.
        go.SetActive(false);
        gifts._gifts.emplace_back(&g);
    }
    board.SetActive(false);
    return gifts;
}

// ---- the board -------------------------------------------------------------------------------

void ActiveGifts::InitGifts() {
    engine::SkeletonGraphic* anim = _Anim_giftBord.get();
    const bool animated = anim && anim->valid();
    if (anim) anim->gameObject().SetActive(true);
    // The listeners go through this reference and test it, so an animation event that comes after
    // the component is gone does nothing.
    engine::Ref<ActiveGifts> self(this);
    if (animated) {
        engine::TrackEntry& rc = anim->state().SetAnimation(0, "RC", false);
        rc.Event.AddListener([self](engine::TrackEntry& t, const engine::SkeletonEvent& e) {
            if (ActiveGifts* a = self.get()) a->State_Event(t, e);
        });
        // Queued behind RC on the same track, so TC starts after RC; its completion hides the
        // board through State_End.
        engine::TrackEntry& tc = anim->state().AddAnimation(0, "TC", false, 0);
        tc.Complete.AddListener([self](engine::TrackEntry& t) {
            if (ActiveGifts* a = self.get()) a->State_End(t);
        });
    }
    // The smaller count wins: 5 rewards with 4 gifts give n = 4. With no rewards n is 0, and
    // GiftsLeave then finds nothing to launch and ends the offer.
    const std::size_t n = std::min(M_GameData::GetMapsActivtyEnergyReward().size(), _gifts.size());
    _currentGifts.assign(n, {});
    // Sent before the first InitGift, which may itself signal giftOfferEnded, so listeners hear of
    // the opening before any end.
    ActivitySignals::giftsOpening().Invoke();
    for (std::size_t i = 0; i < n; ++i) {
        _currentGifts[i] = _gifts[i];
        if (Gift_A* g = _currentGifts[i].get()) g->InitGift(static_cast<int>(n));
    }
    if (!animated) {
        // Without the board's animation the gifts leave at once.
        engine::Debug::LogError("ActiveGifts: the gift board has no animation");
        GiftsLeave();
    }
}

void ActiveGifts::State_Event(engine::TrackEntry&, const engine::SkeletonEvent& e) {
    if (e.name == "jieshu") GiftsLeave();
}

void ActiveGifts::GiftsLeave() {
    int flying = 0;
    for (const auto& r : _currentGifts) {
        Gift_A* g = r.get();
        if (!g || !g->gameObject().activeSelf()) continue;
        // Keeps the world position while the gift moves from the board to this root. State_End
        // deactivates the board, and a gift still under it would vanish in mid-flight.
        g->transform().SetParent(&transform(), true);
        g->FlyToTarget();
        ++flying;
    }
    // The gifts are given once.
    M_GameData::SetActivityEnergyOneWinGetReward(-1);
    // Nothing to land (a step without rewards, or every candy gift without a candy): the
    // board must not wait for a landing.
    if (flying == 0) ActivitySignals::giftOfferEnded().Invoke();
}

void ActiveGifts::State_End(engine::TrackEntry& entry) {
    if (entry.animationName() != "TC") return;
    if (engine::SkeletonGraphic* anim = _Anim_giftBord.get()) anim->gameObject().SetActive(false);
}

// ---- one gift --------------------------------------------------------------------------------

bool Gift_A::InitGift(int index) {
    gameObject().SetActive(true);
    engine::Transform& t = transform();
    // index is the number of gifts on the board, not this gift's place in the row: a board of 3
    // reads entry 2 of both lists.
    const std::size_t slot = static_cast<std::size_t>(std::max(index - 1, 0));
    if (engine::Image* img = Img_Gift.get())
        engine::Tweens::Fade(*img, 0.0f, 0.5f).From().SetLink(*this);
    engine::Tweens::Scale(t, 1.28f, 0.5f).SetLink(*this);
    if (slot < poses.size())
        engine::Tweens::LocalMove(t, Vector3{poses[slot].x, poses[slot].y, t.localPosition.z}, 0.5f)
            .SetLink(*this);
    if (slot < rotations.size())
        engine::Tweens::LocalRotate(t, Vector3{0, 0, static_cast<float>(rotations[slot])}, 0.5f)
            .SetLink(*this);

    if (_type == ActivityRewardType::Step) {
        if (const LevelRules* lm = LevelRules::Instance.get()) _finalPos = lm->m_StepPos;
        return true;
    }
    GiftCandy candy;
    // The listener fills candy in place, so the answer has to be there when Invoke returns.
    ActivitySignals::giftCandyAsked().Invoke(candy);
    if (!candy.found) {
        engine::Debug::LogError("没有合适位置发放奖励元件！");
        ActivitySignals::giftOfferEnded().Invoke();
        // Deactivated before Destroy, so GiftsLeave skips this gift even if its object still
        // exists by then.
        gameObject().SetActive(false);
        engine::Destroy(gameObject());
        return false;
    }
    itemPos = candy.cell;
    // Colour 3 becomes index 2, the "B" sprites. A colour outside 1 to 6 is pulled to the nearest
    // end.
    _colorID = std::clamp(candy.colour - 1, 0, 5);
    _finalPos = Vector2{candy.position.x, candy.position.y};
    engine::Image* img = Img_Gift.get();
    if (_type == ActivityRewardType::PreItemCross) {
        if (img && static_cast<std::size_t>(_colorID) < ColorSprites.size())
            img->sprite = ColorSprites[static_cast<std::size_t>(_colorID)];
    } else if (_type == ActivityRewardType::PreItemCol) {
        isRow = M_Functions::RandomInt(2);
        // With colour index 2 and isRow 1 this is entry 5, "Gift Row B"; with isRow 0 it is entry
        // 4, "Gift Column B".
        const std::size_t k = static_cast<std::size_t>(_colorID * 2 + isRow);
        if (img && k < ColorSprites.size()) img->sprite = ColorSprites[k];
    }
    return true;
}

void Gift_A::FlyToTarget() {
    engine::Transform& t = transform();
    const Vector3 start = t.position();
    const Vector3 end{_finalPos.x, _finalPos.y, start.z};
    // The middle point lies 30% of the way along and 160 units higher, which bends the flight into
    // an arc.
    const Vector3 mid = start * 0.7f + end * 0.3f + Vector3{0, 160, 0};
    engine::Ref<Gift_A> self(this);
    engine::Tweens::Path(t, {mid, end}, kFlight, engine::PathType::CatmullRom,
                         engine::PathMode::Full3D, 10)
        .SetLink(*this)
        .OnComplete([self] {
            Gift_A* g = self.get();
            if (!g) return;
            // The signal reads the gift's fields, so it goes out before the object is destroyed.
            ActivitySignals::giftLanded().Invoke(g->_type, g->itemPos, g->_colorID, g->isRow);
            engine::Destroy(g->gameObject());
        });
    engine::Tweens::Scale(t, 0.5f, kFlight).SetEase(Curve_Scale).SetLink(*this);
    engine::Tweens::LocalRotate(t, Vector3{0, 0, 0}, kFlight).SetLink(*this);
    // Waits 0.48 s and fades over the last 0.12 s, so the picture is gone just as the gift lands.
    if (engine::Image* img = Img_Gift.get())
        engine::Tweens::Fade(*img, 0.0f, kFlight * 0.2f).SetDelay(kFlight * 0.8f).SetLink(*this);
}
