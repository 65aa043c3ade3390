/*
 * Moves the level's bars by relative offsets: UIMoveIn drops the bottom items at once,
 * _UIMoveIn_Bottom tweens them back up by the same amount, and UIMoveOut sends both bars off in
 * coroutines. Since a slide adds to the current position, these calls must come once each and in
 * that order. Delayed steps capture Refs and test them again when they run, so one that is empty
 * by then is skipped. A win leads from UIMoveOut to the skip button and to SceneVictory, whose
 * result is kept in _anim_victory for VictoryShow and VictoryOut.
 */
#include "level/UIHandler_Level.h"

#include <algorithm>

#include "board/M_GamePlay.h"
#include "collect/SkillManManager.h"
#include "engine/Ease.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "foundation/helpers/Common_Expand.h"
#include "foundation/sound/LevelSounds.h"
#include "foundation/tuning/M_Functions.h"
#include "level/LevelSignals.h"

namespace {

constexpr float kBottomDrop = 600.0f;
constexpr float kTopRise = 500.0f;
constexpr float kSlideTime = 0.6f;

// The target is taken from the position at the call, so a second Slide begun while the first still
// runs would aim from a halfway point and leave the item off its place.
void Slide(engine::Transform& t, float by) {
    engine::Tweens::LocalMoveY(t, t.localPosition.y + by, kSlideTime)
        .SetEase(engine::Ease::InOutBack);
}

} // namespace

float UIHandler_Level::StaggerStep(std::size_t n) {
    // Zero items would divide by zero. Up to five items get 0.2 s and ten get 0.1 s, so the whole
    // stagger lasts one second at most.
    return n == 0 ? 0.2f : std::min(1.0f / static_cast<float>(n), 0.2f);
}

void UIHandler_Level::UIMoveIn() {
    for (auto& b : _Buttons)
        if (engine::GameObject* go = b.get()) go->SetActive(false);
    for (auto& r : _ui_Bottoms)
        if (engine::Transform* t = r.get()) {
            engine::Vector3 p = t->localPosition;
            p.y -= kBottomDrop;
            t->localPosition = p;
        }
}

void UIHandler_Level::_UIMoveIn_Bottom() {
    const float step = StaggerStep(_ui_Bottoms.size());
    std::string guided;
    // A listener may name one bottom item here, which is then left out of the slide; an empty name
    // leaves out none.
    if (M_GamePlay* gp = M_GamePlay::Instance.get())
        LevelSignals::guidedToolAsked().Invoke(*gp, guided);
    float delay = 0;
    for (auto& r : _ui_Bottoms) {
        engine::Transform* t = r.get();
        if (!t || (!guided.empty() && t->gameObject().name == guided)) continue;
        // The delays add up, so the items start in list order.
        delay += engine::Random::Range(0.0f, step);
        engine::Ref<engine::Transform> ref = r;
        Common_Expand::delayCall(
            this,
            [ref] {
                if (engine::Transform* item = ref.get()) Slide(*item, kBottomDrop);
            },
            delay);
    }
    // delay now holds the start of the last item, so the buttons appear 0.4 to 0.6 s after that,
    // about when its 0.6 s slide ends.
    for (auto& b : _Buttons) {
        engine::Ref<engine::GameObject> ref = b;
        Common_Expand::delayCall(
            this,
            [ref] {
                if (engine::GameObject* go = ref.get()) go->SetActive(true);
            },
            delay + engine::Random::Range(0.4f, 0.6f));
    }
}

void UIHandler_Level::UIMoveOut(bool isWin) {
    // Set from the level's base offset rather than added to the current one, so repeated calls do
    // not pile up.
    M_Functions::GamePosOffset = M_Functions::GamePosOffset_Level + engine::Vector2{0, 500};
    M_Functions::GamePosOffsetV3 =
        engine::Vector3{M_Functions::GamePosOffset.x, M_Functions::GamePosOffset.y, 0};
    StartCoroutine(MoveOutTop());
    StartCoroutine(MoveOutBottom(isWin));
    if (!isWin) return;
    engine::Ref<UIHandler_Level> self(this);
    Common_Expand::delayCall(
        this,
        [self] {
            UIHandler_Level* ui = self.get();
            if (!ui) return;
            ui->ShowSkipCanvas();
            ui->_anim_victory = ui->SceneVictory();
        },
        0.5f);
}

engine::Routine UIHandler_Level::MoveOutTop() {
    const float step = StaggerStep(_ui_Tops.size());
    // The coroutine sleeps between items; walking a copy keeps the loop valid if _ui_Tops changes
    // meanwhile.
    const auto tops = _ui_Tops;
    for (const auto& r : tops) {
        if (engine::Transform* t = r.get()) Slide(*t, kTopRise);
        co_await engine::WaitForSeconds{engine::Random::Range(0.0f, step)};
    }
}

engine::Routine UIHandler_Level::MoveOutBottom(bool isWin) {
    if (SkillManManager* hero = _ui_Hero.get()) {
        if (isWin)
            hero->ManWinRC();
        else
            hero->ManLoseRC();
    }
    const float step = StaggerStep(_ui_Bottoms.size());
    // The bar is filled once, as the level's scene is built: the walk reads it in place.
    for (std::size_t i = _ui_Bottoms.size(); i-- > 0 && i < _ui_Bottoms.size();) {
        if (engine::Transform* t = _ui_Bottoms[i].get()) Slide(*t, -kBottomDrop);
        co_await engine::WaitForSeconds{engine::Random::Range(0.0f, step)};
    }
}

void UIHandler_Level::ShowSkipCanvas() {
    if (engine::GameObject* c = skipCanvas.get()) c->SetActive(true);
}

void UIHandler_Level::HideSkipCanvas() {
    engine::Ref<engine::GameObject> canvas = skipCanvas;
    Common_Expand::delayCall(
        this,
        [canvas] {
            if (engine::GameObject* c = canvas.get()) c->SetActive(false);
        },
        0.5f);
}

void UIHandler_Level::OnSkipButtonClick() {
    if (LevelSounds* s = LevelSounds::Instance())
        s->PlayAudio(M_Functions::M_AudioName::UI_PushButton);
    HideSkipCanvas();
    // The flag takes effect now, while the button stays up for another 0.5 s.
    if (M_GamePlay* gp = M_GamePlay::Instance.get()) gp->isSkipHarvest = true;
}

VictoryScene* UIHandler_Level::SceneVictory() {
    // Reuse depends on the callers storing the result in _anim_victory; this method does not store
    // it.
    if (VictoryScene* made = _anim_victory.get()) return made;
    if (!_anim_Victory) return engine::GameObject::FindObjectOfType<VictoryScene>();
    engine::GameObject& go =
        engine::Instantiate(*_anim_Victory, engine::Vector3{0, 0, 0}, engine::Vector3{0, 0, 0});
    return go.GetComponent<VictoryScene>();
}

void UIHandler_Level::VictoryShow(const std::function<void()>& action) {
    // A victory that comes without the bars' move-out (no bonus phase) takes it up here.
    if (!_anim_victory) _anim_victory = SceneVictory();
    if (VictoryScene* a = _anim_victory.get())
        a->VictoryShow(action);
    else if (action)
        action();
}

float UIHandler_Level::VictoryOut() {
    VictoryScene* a = _anim_victory.get();
    return a ? a->VictoryOut() : 0.0f;
}
