/*
 * Draws a four-step progress strip and animates the change between the saved earlier level and the
 * current one. InitData turns both levels into step indexes, where -1 means no step reached,
 * paints a resting picture with drawStart or drawFail, then slides the strip in. When the slide
 * ends, its callback may start coAdvance or coDrain, which animate from that picture, so the
 * drawing has to come first. Line k joins steps k and k + 1. CallDes cuts the slide-in short and
 * moves the strip away.
 */
#include "ui/PopupCanvas_Start_Bottom.h"

#include "engine/Particles.h"
#include "engine/Transform.h"
#include "engine/Ui.h"
#include "foundation/helpers/Common_Expand.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/text/LanguageManager.h"
#include "foundation/tuning/M_Functions.h"
#include "platform/Aux_PlatformAndroid.h"
#include "ui/PopupManager.h"

namespace {

using engine::GameObject;

void Show(const engine::Ref<engine::Image>& img, bool on) {
    if (engine::Image* i = img.get()) i->gameObject().SetActive(on);
}

// Gives null for a missing image or a transform that isn't a rect, so the cast is only made once
// isRect has confirmed the type.
engine::RectTransform* Rect(engine::Image* img) {
    return img && img->transform().isRect() ? &static_cast<engine::RectTransform&>(img->transform())
                                            : nullptr;
}

} // namespace

// An active image alone isn't enough, since coAdvance and coDrain keep it active while the fill
// runs; 0.999 leaves room for float rounding at the end of the tween.
bool PopupCanvas_Start_Bottom::StepFilled(int i) const {
    const engine::Image* img = _fillStepImgs[static_cast<std::size_t>(i)].get();
    return img && img->gameObject().activeSelf() && img->fillAmount > 0.999f;
}

// A full line is 250 wide, so the 249 threshold counts a finished tween but not one still growing
// or shrinking.
bool PopupCanvas_Start_Bottom::LineFilled(int i) const {
    const engine::Image* img = _fillLineImgs[static_cast<std::size_t>(i)].get();
    if (!img || !img->gameObject().activeSelf() || !img->transform().isRect()) return false;
    return static_cast<const engine::RectTransform&>(img->transform()).sizeDelta.x > 249.0f;
}

// One visible gift is enough for the group to count as shown.
bool PopupCanvas_Start_Bottom::GroupShown(int i) const {
    for (const auto& g : _rewardGos[static_cast<std::size_t>(i)])
        if (const GameObject* go = g.get(); go && go->activeSelf()) return true;
    return false;
}

void PopupCanvas_Start_Bottom::InitData(BottomActivityType type, float parentScale,
                                        float parentHeight) {
    if (engine::Text* t = _TitleText.get()) {
        t->text = LanguageManager::GetGameText(LanguageText::Month_OneWin);
        Common_Expand::SetFont(t);
    }
    // Saved levels count from 1 and the arrays from 0: a saved 2 becomes step index 1, and a saved
    // 0 becomes -1.
    _befLevel = M_GameData::GetActivityEnergyOneWinBefLv() - 1;
    _curLevel = M_GameData::GetActivityEnergyOneWinCurLv() - 1;
    // Has to follow the two reads above. Once the levels are saved as equal, a later InitData
    // without a new change finds no difference and shows the strip at rest instead of replaying
    // the animation.
    M_GameData::SetActivityEnergyOneWinBefLv(M_GameData::GetActivityEnergyOneWinCurLv());
    _parentScale = parentScale;
    _parentHeight = parentHeight;
    _type = type;
    const int t = static_cast<int>(type);
    if (t == 0 || t == 1) {
        if (engine::Image* bg = _bgImg.get()) bg->sprite = _bgSprs[static_cast<std::size_t>(t)];
        for (auto& l : _lineImgs)
            if (engine::Image* i = l.get()) i->sprite = _lineSprs[static_cast<std::size_t>(t)];
        // The outer steps 0 and 3 share one sprite and the inner steps 1 and 2 another: type 0
        // takes sprites 0 and 1, type 1 takes 2 and 3.
        const std::size_t a = t == 0 ? 0 : 2, b = t == 0 ? 1 : 3;
        for (std::size_t k : {std::size_t{0}, std::size_t{3}})
            if (engine::Image* i = _stepImgs[k].get()) i->sprite = _stepSprs[a];
        for (std::size_t k : {std::size_t{1}, std::size_t{2}})
            if (engine::Image* i = _stepImgs[k].get()) i->sprite = _stepSprs[b];
    }
    // The callbacks below run after a delay, so they hold this reference and test it before
    // touching the strip.
    engine::Ref<PopupCanvas_Start_Bottom> self(this);
    if (type == BottomActivityType::Fail) {
        drawFail(_curLevel);
        if (_curLevel < _befLevel)
            slideIn([self] {
                if (PopupCanvas_Start_Bottom* s = self.get())
                    s->StartCoroutine(s->coDrain(s->_befLevel));
            });
        else
            slideIn({});
    } else if (type == BottomActivityType::Start && _befLevel < _curLevel) {
        // Starts from the earlier step, because coAdvance needs its gifts still visible to shrink
        // them away before the new step fills.
        drawStart(_befLevel);
        // The flag is cleared as it is used, so one prize is recorded and reported once even if
        // the strip is built again.
        if (M_GameData::GetActivityEnergyTakePrize()) {
            M_GameData::SetActivityEnergyTakePrize(false);
            M_GameData::SetActivityEnergyOneWinGetReward(_curLevel);
            Aux_PlatformAndroid::GAEvent(M_Functions::Event_Count_Activity + "OneWin:RewardLevel" +
                                         std::to_string(_curLevel));
        }
        slideIn([self] {
            if (PopupCanvas_Start_Bottom* s = self.get())
                s->StartCoroutine(s->coAdvance(s->_befLevel, s->_curLevel));
        });
        // Only gifts beyond the new step shimmer; those of the new step get the endless swing from
        // coAdvance instead.
        for (int g = _curLevel + 1; g < 4; ++g)
            for (auto& gift : _rewardGos[static_cast<std::size_t>(g)])
                if (GameObject* go = gift.get())
                    ShineItem(*go, 0.5f, 2.0f, Curve_Shine_MultyItemLoop);
    } else if (type == BottomActivityType::Start) {
        // A drop in level isn't animated here; the strip is simply drawn at the current step.
        if (_befLevel > _curLevel) _befLevel = _curLevel;
        drawStart(_curLevel);
        if (_curLevel < 0) {
            for (auto& group : _rewardGos)
                for (auto& gift : group)
                    if (GameObject* go = gift.get())
                        ShineItem(*go, 0.5f, 2.0f, Curve_Shine_MultyItemLoop);
        } else {
            // This step was reached before, so its gifts are placed at their fly positions at
            // once, without the move.
            toFlyPos(_curLevel, false);
            for (auto& gift : _rewardGos[static_cast<std::size_t>(_curLevel)])
                if (GameObject* go = gift.get()) showAni(*go, 2.0f, -1);
            for (int g = _curLevel + 1; g < 4; ++g)
                for (auto& gift : _rewardGos[static_cast<std::size_t>(g)])
                    if (GameObject* go = gift.get())
                        ShineItem(*go, 0.5f, 2.0f, Curve_Shine_MultyItemLoop);
            // The effect comes on 0.25 s in, halfway through the 0.5 s slide, and is remembered so
            // that CallDes can stop its particles.
            Common_Expand::delayCall(
                this,
                [self] {
                    PopupCanvas_Start_Bottom* s = self.get();
                    if (!s || s->_curLevel < 0) return;
                    if (GameObject* fx =
                            s->_effectGos[static_cast<std::size_t>(s->_curLevel)].get()) {
                        fx->SetActive(true);
                        s->_curEffectGo = fx;
                    }
                },
                0.25f);
        }
        slideIn({});
    }
}

void PopupCanvas_Start_Bottom::drawStart(int b) {
    for (int i = 0; i < 3; ++i)
        Show(_fillLineImgs[static_cast<std::size_t>(i)], i < b);
    for (int i = 0; i < 4; ++i) {
        Show(_fillStepImgs[static_cast<std::size_t>(i)], i <= b);
        if (engine::Image* f = _fillStepImgs[static_cast<std::size_t>(i)].get()) f->fillAmount = 1;
        for (auto& g : _rewardGos[static_cast<std::size_t>(i)])
            if (GameObject* go = g.get()) go->SetActive(i >= b);
    }
}

// Differs from drawStart in hiding the gifts of step b too: for b = 1 only groups 2 and 3 stay
// visible, and those shimmer.
void PopupCanvas_Start_Bottom::drawFail(int b) {
    for (int i = 0; i < 3; ++i)
        Show(_fillLineImgs[static_cast<std::size_t>(i)], i < b);
    for (int i = 0; i < 4; ++i) {
        Show(_fillStepImgs[static_cast<std::size_t>(i)], i <= b);
        for (auto& g : _rewardGos[static_cast<std::size_t>(i)])
            if (GameObject* go = g.get()) {
                go->SetActive(i > b);
                if (i > b) ShineItem(*go, 0.5f, 2.0f, Curve_Shine_MultyItemLoop);
            }
    }
}

// Keeps the coroutine handle so that CallDes can stop it before the follow-up runs; an empty
// function means slide only.
void PopupCanvas_Start_Bottom::slideIn(std::function<void()> then) {
    _coInto = StartCoroutine(coInto(std::move(then)));
}

engine::Routine PopupCanvas_Start_Bottom::coInto(std::function<void()> then) {
    if (engine::RectTransform* r = _posRect.get()) {
        // A parent scale above 1 rests the strip at 0; otherwise the offset is half of what the
        // parent lacks to 2730, so a height of 1920 gives 405.
        const float y = _parentScale > 1 ? 0.0f : (2730.0f - _parentHeight) / 2.0f;
        _intoTw = engine::Tweens::LocalMoveY(*r, y, 0.5f).SetEase(_intoCur);
    }
    // Matches the length of the move, so the follow-up starts when the strip has arrived.
    co_await engine::WaitForSeconds{0.5f};
    if (then) then();
}

engine::Routine PopupCanvas_Start_Bottom::coAdvance(int a, int c) {
    if (a >= 0) {
        for (auto& g : _rewardGos[static_cast<std::size_t>(a)])
            if (GameObject* go = g.get()) {
                engine::Tweens::Scale(go->transform(), 0.0f, 0.5f);
                for (engine::Image* img : go->GetComponentsInChildren<engine::Image>(false))
                    engine::Tweens::Fade(*img, 0.0f, 0.5f);
            }
        co_await engine::WaitForSeconds{0.5f};
    }
    if (c > 0) {
        if (engine::Image* line = _fillLineImgs[static_cast<std::size_t>(c - 1)].get()) {
            line->gameObject().SetActive(true);
            if (engine::RectTransform* r = Rect(line)) {
                // drawStart left this line hidden, so it is switched on and set to zero width
                // before growing to 250.
                r->sizeDelta = engine::Vector2{0, 50};
                engine::Tweens::SizeDelta(*r, engine::Vector2{250, 50}, 0.5f);
            }
        }
        co_await engine::WaitForSeconds{0.5f};
    }
    if (c < 0 || c > 3) co_return;
    if (engine::Image* step = _fillStepImgs[static_cast<std::size_t>(c)].get()) {
        step->gameObject().SetActive(true);
        step->fillAmount = 0;
        engine::Tweens::FillAmount(*step, 1.0f, 0.5f);
    }
    co_await engine::WaitForSeconds{0.5f};
    if (GameObject* fx = _effectGos[static_cast<std::size_t>(c)].get()) {
        fx->SetActive(true);
        _curEffectGo = fx;
    }
    toFlyPos(c, true);
    co_await engine::WaitForSeconds{0.5f};
    toFlyPos(c, true);
    for (auto& gift : _rewardGos[static_cast<std::size_t>(c)])
        if (GameObject* go = gift.get()) showAni(*go, 2.0f, -1);
}

// Empties the steps from the given one down to 0. A step takes 1 s including the line before it,
// and step 0 takes 0.5 s as no line leads to it, so draining from 2 lasts 2.5 s.
engine::Routine PopupCanvas_Start_Bottom::coDrain(int from) {
    for (int i = from; i >= 0; --i) {
        if (engine::Image* step = _fillStepImgs[static_cast<std::size_t>(i)].get()) {
            // drawFail has already hidden the steps above the current level, so each is shown full
            // again before it empties.
            step->gameObject().SetActive(true);
            step->fillAmount = 1;
            engine::Tweens::FillAmount(*step, 0.0f, 0.5f);
        }
        co_await engine::WaitForSeconds{0.25f};
        for (auto& g : _rewardGos[static_cast<std::size_t>(i)])
            if (GameObject* go = g.get()) {
                // Scaled to zero before being activated, so the gift pops up from nothing instead
                // of flashing at its old size.
                go->transform().localScale = engine::Vector3{0, 0, 0};
                go->SetActive(true);
                engine::Tweens::Scale(go->transform(), 1.0f, 0.25f).SetEase(engine::Ease::OutBack);
                ShineItem(*go, 0.5f, 2.0f, Curve_Shine_MultyItemLoop);
                showAni(*go, 0.25f, 1);
            }
        co_await engine::WaitForSeconds{0.25f};
        if (i > 0) {
            if (engine::Image* line = _fillLineImgs[static_cast<std::size_t>(i - 1)].get()) {
                line->gameObject().SetActive(true);
                if (engine::RectTransform* r = Rect(line)) {
                    r->sizeDelta = engine::Vector2{250, 50};
                    engine::Tweens::SizeDelta(*r, engine::Vector2{0, 50}, 0.5f);
                }
            }
            co_await engine::WaitForSeconds{0.5f};
        }
    }
}

void PopupCanvas_Start_Bottom::toFlyPos(int group, bool animate) {
    const auto& gifts = _rewardGos[static_cast<std::size_t>(group)];
    const auto& pos = flyPos[static_cast<std::size_t>(group)];
    for (std::size_t k = 0; k < gifts.size(); ++k) {
        GameObject* go = gifts[k].get();
        // An empty gift slot, or one without a matching position, is passed over.
        if (!go || k >= pos.size()) continue;
        if (animate)
            engine::Tweens::LocalMove(go->transform(), pos[k], 0.25f).SetEase(_startFlyCur);
        else
            go->transform().localPosition = pos[k];
    }
}

// Loops a brightness pulse without end: 0.1 s down to 0, then up to endValue along the curve. With
// 0.5 and 2.0 one round takes 2.1 s. An item without an image is left alone.
void PopupCanvas_Start_Bottom::ShineItem(GameObject& item, float endValue, float duaring,
                                         const engine::AnimationCurve& curve) {
    auto* img = item.GetComponent<engine::Image>();
    if (!img) return;
    img->material = showMaterial;
    // Ends tweens already running on the material before the new loop starts, so two pulses don't
    // drive the same brightness.
    engine::Tweens::Kill(img->material);
    engine::Sequence s = engine::Tweens::NewSequence();
    s.Append(engine::Tweens::MaterialFloat(*img, "_Bright", 0.0f, 0.1f));
    s.Append(engine::Tweens::MaterialFloat(*img, "_Bright", endValue, duaring).SetEase(curve));
    s.SetLoops(-1);
    s.SetLink(item);
}

// Swings and swells the item together over the same time; a loopNum of -1 repeats endlessly, 1
// plays once. The handles are kept in tws.
void PopupCanvas_Start_Bottom::showAni(GameObject& item, float time, int loopNum) {
    tws.push_back(engine::Tweens::LocalRotate(item.transform(), engine::Vector3{0, 0, 8}, time)
                      .SetEase(Curve_MultyItemLoop_Rotation)
                      .SetLoops(loopNum));
    tws.push_back(engine::Tweens::Scale(item.transform(), 1.2f, time)
                      .SetEase(Curve_MultyItemLoop_Scale)
                      .SetLoops(loopNum));
}

void PopupCanvas_Start_Bottom::CallDes(std::function<void()> OnFinished) {
    if (GameObject* fx = _curEffectGo.get()) {
        // The particle system is looked for on the first child of the effect's first child; if
        // either level is absent, the effect is left as it is.
        engine::Transform* a =
            fx->transform().childCount() > 0 ? fx->transform().GetChild(0) : nullptr;
        engine::Transform* b = a && a->childCount() > 0 ? a->GetChild(0) : nullptr;
        if (b)
            if (auto* ps = b->gameObject().GetComponent<engine::ParticleSystem>()) {
                ps->Stop();
                ps->main.startLifetime = 0.5f;
            }
    }
    // The slide-in tween and its coroutine are stopped first, otherwise the tween would compete
    // with the move down and a waiting follow-up could still start.
    _intoTw.Kill();
    if (_coInto) StopCoroutine(_coInto);
    if (engine::RectTransform* r = _posRect.get()) engine::Tweens::LocalMoveY(*r, -1600.0f, 0.5f);
    // OnFinished is called after 0.3 s, while the 0.5 s slide to -1600 is still under way.
    Common_Expand::delayCall(this, std::move(OnFinished), 0.3f);
}
