// The win-streak track's pop-up and its template.
//
// Sections: gift positions | opening and closing | step buttons and the step routine | gift
// animations | template (the countdown is EnergyTrackPopup's).
#include "activities/ActivityEnergyOneWin.h"

#include <string>

#include "activities/ActivityManage.h"
#include "activities/ActivityPopupKit.h"
#include "activities/ActivityPopups.h"
#include "engine/Particles.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/Ui.h"
#include "foundation/helpers/EffectLook.h"
#include "foundation/helpers/Common_Expand.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/tuning/M_Functions.h"
#include "foundation/tuning/Vals.h"
#include "foundation/widgets/WidgetKit.h"
#include "platform/Aux_PlatformAndroid.h"

using engine::GameObject;
using engine::Vector3;

namespace {

// Runs the win-streak pop-up, in which a head moves along a path of steps numbered 0 to 4. Opening
// draws the saved current step at once, while a step button saves a new step, redraws the path and
// hands over to StepRoutine, which plays the gifts, the effect and the head's walk in turn.
// showAni and ShineItem record what they animate in tws and itemGos so that the next StepRoutine
// can stop it. Path, gift, effect and anchor lists are read by index, so the template at the end
// must fill them in step order.
void Show(const engine::Ref<GameObject>& go, bool on) {
    if (GameObject* g = go.get()) g->SetActive(on);
}

// The particle system of an effect: child 0 of child 0.
engine::ParticleSystem* EffectParticles(GameObject& fx) {
    // Each level is checked for children first, so an effect with a shallower tree gives null,
    // which the callers take as having no particles.
    engine::Transform* a = fx.transform().childCount() > 0 ? fx.transform().GetChild(0) : nullptr;
    engine::Transform* b = a && a->childCount() > 0 ? a->GetChild(0) : nullptr;
    return b ? b->gameObject().GetComponent<engine::ParticleSystem>() : nullptr;
}

bool EveryLevelDone() {
    // Strictly greater: with 100 levels, a last level of 100 still leaves one to play and 101
    // means all are done.
    return M_GameData::getLastLevel() > Vals::Inst()._totalLevelCount;
}

// Looks at direct children only and keeps their order; a null group gives an empty list. The
// pointers are raw, so use them at once and do not hold them across a co_await.
std::vector<ActivityEnergyOneWinGiftPos*> Gifts(GameObject* group) {
    std::vector<ActivityEnergyOneWinGiftPos*> out;
    if (!group) return out;
    for (int i = 0; i < group->transform().childCount(); ++i)
        if (auto* g = group->transform()
                          .GetChild(i)
                          ->gameObject()
                          .GetComponent<ActivityEnergyOneWinGiftPos>())
            out.push_back(g);
    return out;
}

} // namespace

// ---- gift positions ------------------------------------------------------------------------

void ActivityEnergyOneWinGiftPos::InitStartPos() {
    transform().localPosition = startVc3;
}

void ActivityEnergyOneWinGiftPos::InitFlyPos() {
    transform().localPosition = FlyVc3;
}

// The tween is not kept in tws, so StepRoutine cannot kill it. At the 0.5 seconds used there it
// has ended before a restarted routine finishes its one-second wait and puts the gifts back.
void ActivityEnergyOneWinGiftPos::ToFlyPos(float time, const engine::AnimationCurve* curve) {
    engine::Tween t = engine::Tweens::LocalMove(transform(), FlyVc3, time);
    if (curve) t.SetEase(*curve);
}

// ---- opening and closing -------------------------------------------------------------------

int ActivityEnergyOneWin::PathFillCount(int lv) {
    // The counts are cumulative and must equal segEnd in the template: the steps add 5, 3, 4 and 6
    // segments. Steps below 1 give 0 and steps above 4 stay at 18.
    if (lv <= 0) return 0;
    if (lv == 1) return 5;
    if (lv == 2) return 8;
    if (lv == 3) return 12;
    return 18;
}

void ActivityEnergyOneWin::InitPopupBase() {
    ActivityPopupBase::InitPopupBase();
    TakeOpenFlags();
    // Emptied first because the loop appends; a second opening would otherwise shift the images
    // against _lineGos.
    _blueLineImgs.clear();
    _whiteLineImgs.clear();
    for (auto& l : _lineGos) {
        GameObject* go = l.get();
        engine::Transform* blue =
            go && go->transform().childCount() > 0 ? go->transform().GetChild(0) : nullptr;
        engine::Transform* white =
            go && go->transform().childCount() > 1 ? go->transform().GetChild(1) : nullptr;
        // A missing child still adds an empty reference, so index i means the same segment in
        // _lineGos and in both image lists.
        _blueLineImgs.emplace_back(blue ? blue->gameObject().GetComponent<engine::Image>()
                                        : nullptr);
        _whiteLineImgs.emplace_back(white ? white->gameObject().GetComponent<engine::Image>()
                                          : nullptr);
    }
    JoinTrack();

    _befLv = M_GameData::GetActivityEnergyOneWinBefLv();
    _curLv = M_GameData::GetActivityEnergyOneWinCurLv();
    // Stays true when the step is unchanged, so reopening at the same step shows its gifts again.
    // It turns false only when the current step is below the previous one, as with 3 before and 0
    // now.
    bool grown = true;
    if (_befLv != _curLv) {
        if (_curLv == 0) isTurnToShowEnd = false;
        grown = _curLv >= _befLv;
    }
    PathFill(_curLv);
    // The group of step n has index n - 1. At step 3 this hides groups 0 and 1 and shows 2 and 3;
    // at step 0 the bound is -1 and all of them show.
    ShowGroups(_curLv - 1);
    PlaceHead(_curLv);
    if (!grown) {
        // After a fall the group of the current step is hidden too: at step 2 both groups 0 and 1
        // go, one more than ShowGroups hid.
        HideGroupsBelow(_curLv);
    } else if (_curLv > 0) {
        const int g = _curLv - 1;
        if (g < static_cast<int>(_giftParGos.size()))
            if (GameObject* group = _giftParGos[static_cast<std::size_t>(g)].get()) {
                showAni(*group, 2.0f);
                for (ActivityEnergyOneWinGiftPos* gift : Gifts(group)) {
                    // The step was reached before this opening, so the gifts are set straight to
                    // their raised place instead of moving there as in StepRoutine.
                    gift->InitFlyPos();
                    ShineItem(gift->gameObject(), 0.75f, 2.0f, Curve_Shine_MultyItemLoop);
                }
            }
        // The call runs 0.1 seconds later, when the pop-up may already be gone, so it holds a
        // reference that can turn null rather than a bare this.
        engine::Ref<ActivityEnergyOneWin> self(this);
        Common_Expand::delayCall(
            this,
            [self, g] {
                if (ActivityEnergyOneWin* p = self.get()) p->StartEffect(g);
            },
            0.1f);
    }
    if (EveryLevelDone()) Show(playButton, false);
}

void ActivityEnergyOneWin::ClosePopupBase() {
    isEnd = true;
    // curEffectGo is the effect StartEffect ran last, or null when none has run.
    if (GameObject* fx = curEffectGo.get())
        if (engine::ParticleSystem* ps = EffectParticles(*fx)) {
            ps->Stop();
            ps->main.startLifetime = 0.5f;
        }
    ActivityPopupBase::ClosePopupBase();
}

void ActivityEnergyOneWin::PathFill(int lv) {
    // Segments below n show the walked image and the rest the unwalked one. At step 2, n is 8:
    // segments 0 to 7 are walked and 8 to 17 are not.
    const int n = PathFillCount(lv);
    for (std::size_t i = 0; i < _lineGos.size(); ++i) {
        const bool walked = static_cast<int>(i) < n;
        if (i < _blueLineImgs.size())
            if (engine::Image* b = _blueLineImgs[i].get()) b->gameObject().SetActive(!walked);
        if (i < _whiteLineImgs.size())
            if (engine::Image* w = _whiteLineImgs[i].get()) w->gameObject().SetActive(walked);
    }
}

// Sets every group one way or the other, so it also brings back groups hidden earlier, which
// HideGroupsBelow never does.
void ActivityEnergyOneWin::ShowGroups(int hideBelow) {
    for (std::size_t i = 0; i < _giftParGos.size(); ++i)
        Show(_giftParGos[i], static_cast<int>(i) >= hideBelow);
}

// Only turns groups off and leaves those from index n on as they are; zero or a negative n changes
// nothing.
void ActivityEnergyOneWin::HideGroupsBelow(int n) {
    for (std::size_t i = 0; i < _giftParGos.size(); ++i)
        if (static_cast<int>(i) < n) Show(_giftParGos[i], false);
}

void ActivityEnergyOneWin::PlaceHead(int lv) {
    // _moveGos is indexed by the step itself, with the start at 0, unlike the gift and effect
    // lists, which begin at step 1. A step without an anchor leaves the head where it is.
    if (lv < 0 || lv >= static_cast<int>(_moveGos.size())) return;
    GameObject* anchor = _moveGos[static_cast<std::size_t>(lv)].get();
    GameObject* head = _headGos.get();
    if (anchor && head) head->transform().SetPosition(anchor->transform().position());
}

// Takes the zero-based effect index, so step 1 is index 0. An index outside the list or an empty
// entry is ignored and leaves curEffectGo unchanged.
void ActivityEnergyOneWin::StartEffect(int index) {
    if (index < 0 || index >= static_cast<int>(effectGos.size())) return;
    GameObject* fx = effectGos[static_cast<std::size_t>(index)].get();
    if (!fx) return;
    engine::ParticleSystem* ps = EffectParticles(*fx);
    // Stopped before and played after activation, so an effect that is still running starts again.
    // The template turns playOnAwake off, so showing the object does not start it by itself.
    if (ps) ps->Stop();
    fx->SetActive(true);
    if (ps) ps->Play();
    curEffectGo = fx;
}

// ---- step buttons and the step routine -----------------------------------------------------

void ActivityEnergyOneWin::MoveClick() {
    // From step 4 the track wraps to 0 with previous and current both 0. Otherwise the old step is
    // saved as the previous one before the increase: a click at 2 saves 2 as previous and 3 as
    // current.
    if (_curLv > 3) {
        _curLv = 0;
        M_GameData::SetActivityEnergyOneWinBefLv(0);
    } else {
        M_GameData::SetActivityEnergyOneWinBefLv(_curLv);
        _curLv += 1;
    }
    M_GameData::SetActivityEnergyOneWinCurLv(_curLv);
    _befLv = M_GameData::GetActivityEnergyOneWinBefLv();
    PathFill(_curLv);
    HideGroupsBelow(_curLv - 1);
    // The head is set on the step being left, and StepRoutine then moves it to the new one.
    PlaceHead(_befLv);
    AfterStepClick();
}

void ActivityEnergyOneWin::BackClick() {
    _curLv -= 1;
    // Going back from the start wraps to the last step, 4.
    if (_curLv < 0) _curLv = 4;
    M_GameData::SetActivityEnergyOneWinCurLv(_curLv);
    // The previous step is only read here; unlike MoveClick, this button does not save a new one.
    _befLv = M_GameData::GetActivityEnergyOneWinBefLv();
    PathFill(_curLv);
    HideGroupsBelow(_befLv);
    PlaceHead(_befLv);
    AfterStepClick();
}

void ActivityEnergyOneWin::AfterStepClick() {
    canPlay = false;
    Show(playButton, false);
    // An earlier routine must end first, or two of them would move the same head and switch the
    // same buttons. The play button and canPlay come back at the end of the new one.
    if (_stepCo) StopCoroutine(_stepCo);
    _stepCo = StartCoroutine(StepRoutine(true, false));
}

// Clears the last step's animation, waits if asked, records a due prize, then plays the gifts and
// moves the head. With isWait, a step above 0 takes three seconds: the wait, the gifts and the
// walk. isBackStart makes MoveHead go straight to the anchor instead of along the path.
engine::Routine ActivityEnergyOneWin::StepRoutine(bool isWait, bool isBackStart) {
    for (auto& fx : effectGos)
        Show(fx, false);
    for (auto& t : tws)
        t.Kill();
    // ShineItem's brightness tweens are not in tws, so they are stopped through the material of
    // each recorded gift. This has to happen before itemGos is cleared.
    for (auto& item : itemGos)
        if (GameObject* go = item.get())
            if (auto* img = go->GetComponent<engine::Image>()) engine::Tweens::Kill(img->material);
    tws.clear();
    itemGos.clear();
    if (isWait) co_await engine::WaitForSeconds{1.0f};
    // Put back to the waiting place after the pause, so that ToFlyPos below has a distance to
    // rise.
    for (auto& group : _giftParGos)
        for (ActivityEnergyOneWinGiftPos* gift : Gifts(group.get()))
            gift->InitStartPos();
    // The flag is cleared as the prize is recorded, so one win counts once. At step 0 it is left
    // set. The saved reward level is zero-based: step 3 saves 2 and the event ends in
    // RewardLevel2.
    if (M_GameData::GetActivityEnergyTakePrize() && _curLv >= 1) {
        M_GameData::SetActivityEnergyTakePrize(false);
        M_GameData::SetActivityEnergyOneWinGetReward(_curLv - 1);
        Aux_PlatformAndroid::GAEvent(M_Functions::Event_Count_Activity + "OneWin:RewardLevel" +
                                     std::to_string(_curLv - 1));
    }
    if (_curLv < 1) {
        MoveHead(_curLv, isBackStart);
        // As long as the head's move, so the buttons return once it has arrived.
        co_await engine::WaitForSeconds{1.0f};
    } else {
        const int g = _curLv - 1;
        if (g < static_cast<int>(_giftParGos.size()))
            if (GameObject* group = _giftParGos[static_cast<std::size_t>(g)].get()) {
                showAni(*group, 2.0f);
                for (ActivityEnergyOneWinGiftPos* gift : Gifts(group)) {
                    gift->ToFlyPos(0.5f);
                    ShineItem(gift->gameObject(), 0.75f, 2.0f, Curve_Shine_MultyItemLoop);
                }
            }
        StartEffect(g);
        // Covers the gifts' half-second rise and lets the effect show before the head sets off.
        co_await engine::WaitForSeconds{1.0f};
        MoveHead(_curLv, isBackStart);
        co_await engine::WaitForSeconds{1.0f};
    }
    canPlay = true;
    Show(closeButton, true);
    // With every level done there is nothing to play, so the play button stays hidden while
    // closing is still possible.
    if (!EveryLevelDone()) Show(playButton, true);
}

void ActivityEnergyOneWin::MoveHead(int lv, bool isBackStart) {
    // Ends a move still under way, so that two tweens never pull the head at the same time.
    _headMoveTw.Kill();
    GameObject* head = _headGos.get();
    if (!head) return;
    // Step 0 has no path of its own, since pathTrans begins with step 1, so the head goes there in
    // a straight line.
    if (isBackStart || lv == 0) {
        if (lv >= 0 && lv < static_cast<int>(_moveGos.size()))
            if (GameObject* anchor = _moveGos[static_cast<std::size_t>(lv)].get())
                _headMoveTw =
                    engine::Tweens::Move(head->transform(), anchor->transform().position(), 1.0f);
        return;
    }
    if (lv < 1 || lv > static_cast<int>(pathTrans.size())) return;
    std::vector<Vector3> points;
    // Local positions fit because the template puts the head and the path points under the same
    // track node. Moving either to another parent would send the head astray.
    for (auto& p : pathTrans[static_cast<std::size_t>(lv - 1)].pathTrans)
        if (engine::Transform* t = p.get()) points.push_back(t->localPosition);
    if (points.empty()) return;
    _headMoveTw =
        engine::Tweens::LocalPath(head->transform(), std::move(points), 1.0f,
                                  engine::PathType::CatmullRom, engine::PathMode::Full3D, 10);
}

// ---- gift animations -----------------------------------------------------------------------

void ActivityEnergyOneWin::showAni(GameObject& item, float time) {
    // With the default curves, which end at 1, the item finishes turned by 8 degrees and scaled to
    // 1.2. Both tweens go into tws so that StepRoutine can stop them.
    tws.push_back(engine::Tweens::LocalRotate(item.transform(), Vector3{0, 0, 8}, time)
                      .SetEase(Curve_MultyItemLoop_Rotation));
    tws.push_back(
        engine::Tweens::Scale(item.transform(), 1.2f, time).SetEase(Curve_MultyItemLoop_Scale));
}

void ActivityEnergyOneWin::ShineItem(GameObject& item, float endValue, float duration,
                                     const engine::AnimationCurve& curve) {
    // Recorded before the image check, so itemGos may hold objects without an image; StepRoutine
    // checks again before it uses them.
    itemGos.emplace_back(&item);
    auto* img = item.GetComponent<engine::Image>();
    if (!img) return;
    img->material = showMaterial;
    // Stops a brightness tween already on this material, which would work against the new one.
    engine::Tweens::Kill(img->material);
    engine::Ref<engine::Image> ref(img);
    // Brightness first drops to 0 in 0.1 seconds, so the rise to endValue begins from the same
    // level each time. The callback copies the curve, as the caller's reference may not last until
    // it runs.
    engine::Tweens::MaterialFloat(*img, "_Bright", 0.0f, 0.1f)
        .OnComplete([ref, endValue, duration, curve] {
            // The gift may be gone by then.
            if (engine::Image* i = ref.get())
                engine::Tweens::MaterialFloat(*i, "_Bright", endValue, duration).SetEase(curve);
        });
}

// ---- template ------------------------------------------------------------------------------

void ActivityPopups::RegisterEnergyOneWin() {
    // Makes a repeated call harmless: a template already registered under this name is kept.
    if (engine::Resources::FindTemplate(kEnergyOneWin)) return;
    engine::Resources::RegisterTemplate(kEnergyOneWin, [](GameObject& root) {
        auto& p = root.AddComponent<ActivityEnergyOneWin>();
        GameObject& panel = ActivityPopupKit::MakeShell(root, p, {960, 1500}, 200,
                                                        engine::Color{0.25f, 0.5f, 0.85f, 1});
        engine::Transform& t = panel.transform();
        engine::Text& title =
            WidgetKit::MakeText(t, "Title", "Win Streak", {0, 660}, {800, 90}, 60);
        ActivityPopupKit::SetFont(&title);
        p.countDown = &WidgetKit::MakeText(t, "CountDown", "", {0, 570}, {600, 60}, 40);
        // The track: five anchors on a zigzag, 18 dotted segments between them, and each
        // step's path points along the segments it walks.
        GameObject& track = WidgetKit::MakeNode(t, "Track", {0, 0}, {900, 1100});
        const Vector3 anchors[5] = {
            {-300, -450, 0}, {250, -250, 0}, {-250, -20, 0}, {250, 200, 0}, {0, 430, 0}};
        // Must agree with PathFillCount, which decides how many of these segments are drawn as
        // walked.
        const int segEnd[5] = {0, 5, 8, 12, 18}; // segments walked at each step
        for (int i = 0; i < 5; ++i) {
            GameObject& a = WidgetKit::MakeNode(track.transform(), "Move" + std::to_string(i),
                                                {anchors[i].x, anchors[i].y}, {10, 10});
            p._moveGos.emplace_back(&a);
        }
        for (int s = 1; s <= 4; ++s) {
            const Vector3 from = anchors[s - 1], to = anchors[s];
            const int n = segEnd[s] - segEnd[s - 1];
            PathTran path;
            for (int k = 0; k < n; ++k) {
                // Dots sit in the middle of equal parts, so none lands on an anchor. With n = 5
                // the first f is 0.1, which puts the first dot of step 1 at (-245, -430).
                const float f = (static_cast<float>(k) + 0.5f) / static_cast<float>(n);
                const Vector3 at = from + (to - from) * f;
                GameObject& seg = WidgetKit::MakeNode(track.transform(),
                                                      "Line" + std::to_string(p._lineGos.size()),
                                                      {at.x, at.y}, {40, 40});
                // Creation order matters: this becomes child 0 and the next image child 1, and
                // InitPopupBase finds them by those indices.
                WidgetKit::MakeImage(seg.transform(), "Blue", {0, 0}, {30, 30},
                                     engine::Color{0.55f, 0.75f, 1, 1});
                WidgetKit::MakeImage(seg.transform(), "White", {0, 0}, {30, 30},
                                     engine::Color{1, 1, 1, 1})
                    .gameObject()
                    .SetActive(false);
                p._lineGos.emplace_back(&seg);
                GameObject& pt = WidgetKit::MakeNode(
                    track.transform(), "Path" + std::to_string(s) + "_" + std::to_string(k),
                    {at.x, at.y}, {1, 1});
                path.pathTrans.emplace_back(&pt.transform());
            }
            // The dots stop short of the anchor, so this last point is what brings the head onto
            // the step itself.
            GameObject& end = WidgetKit::MakeNode(
                track.transform(), "Path" + std::to_string(s) + "_end", {to.x, to.y}, {1, 1});
            path.pathTrans.emplace_back(&end.transform());
            p.pathTrans.push_back(std::move(path));
        }
        // The gift groups beside steps 1 to 4; each gift waits below its step and rises onto
        // it once the step is reached.
        const char* kinds[3] = {"Gift Five", "Gift Cross", "Gift Moves"};
        for (int s = 1; s <= 4; ++s) {
            const Vector3 at = anchors[s];
            // Places the gifts towards the middle of the track: a step at x = 250 has its group at
            // 80 and one at -250 at -80. Step 4, at x = 0, gets its group on the right.
            const float side = at.x > 0 ? -170.0f : 170.0f;
            GameObject& group = WidgetKit::MakeNode(track.transform(), "Gifts" + std::to_string(s),
                                                    {at.x + side, at.y}, {220, 140});
            // Steps 1 to 4 hold 1, 2, 3 and 3 gifts, which keeps k within the three entries of
            // kinds.
            const int count = s < 4 ? s : 3;
            for (int k = 0; k < count; ++k) {
                // Centres the row on the group at 70 apart: two gifts stand at -35 and 35, three
                // at -70, 0 and 70.
                const float x = (static_cast<float>(k) - static_cast<float>(count - 1) / 2) * 70;
                engine::Image& img =
                    WidgetKit::MakeImage(group.transform(), "Gift" + std::to_string(k), {x, -20},
                                         {64, 64}, engine::Color{1, 0.6f, 0.7f, 1});
                img.sprite = engine::Sprite::Create(kinds[k], {64, 64});
                auto& pos = img.gameObject().AddComponent<ActivityEnergyOneWinGiftPos>();
                pos.startVc3 = Vector3{x, -20, 0};
                pos.FlyVc3 = Vector3{x, 30, 0};
            }
            p._giftParGos.emplace_back(&group);
            GameObject& fx = WidgetKit::MakeNode(track.transform(), "Effect" + std::to_string(s),
                                                 {at.x, at.y}, {200, 200});
            // This middle node is needed because EffectParticles looks for the particle system
            // exactly two levels down.
            GameObject& fxInner = WidgetKit::MakeNode(fx.transform(), "Burst", {0, 0}, {200, 200});
            GameObject& fxPs =
                WidgetKit::MakeNode(fxInner.transform(), "Particles", {0, 0}, {200, 200});
            auto& ps = fxPs.AddComponent<engine::ParticleSystem>();
            ps.main.playOnAwake = false;
            EffectLook::Sparks(ps, engine::Color{1, 0.9f, 0.5f, 1}, 30, 90);
            fx.SetActive(false);
            p.effectGos.emplace_back(&fx);
        }
        GameObject& head =
            ActivityPopupKit::MakeHead(track.transform(), p, {anchors[0].x, anchors[0].y}, 110);
        p._headGos = &head;
        p.showMaterial.name = "Shine";
        p.closeButton = &ActivityPopupKit::MakeButton(t, "Close", "X", {420, 690}, {90, 90},
                                                      engine::Color{0.85f, 0.3f, 0.3f, 1}, p,
                                                      &ActivityEnergyOneWin::CloseButtonClick)
                             .gameObject();
        p.playButton = &ActivityPopupKit::MakeButton(t, "Play", "Play", {0, -640}, {360, 120},
                                                     engine::Color{0.3f, 0.75f, 0.35f, 1}, p,
                                                     &ActivityEnergyOneWin::playButtonClick)
                            .gameObject();
    });
}
