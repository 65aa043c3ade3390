/*
 * Runs the gold bag from template to exit. On the map scene Update reads the remaining time from
 * the saved state each frame, shows it, and goes to TimeOver when it reaches zero; GoldPackGet is
 * the other way out. Both exits start a closing animation, tell the saved state through
 * GoldPackOut (true for run out, false for taken) and fade the timer. Update rests while isTimeOut
 * is set, and TimeLeft clears it for a new countdown.
 */
#include "shop/GoldPack.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <utility>

#include "engine/Debug.h"
#include "engine/Render.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Skeleton.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/tuning/Vals.h"

namespace {

const engine::Color kOrange{253 / 255.0f, 131 / 255.0f, 71 / 255.0f, 1};

} // namespace

void GoldPack::RegisterTemplate() {
    engine::Resources::RegisterTemplate(kTemplate, [](engine::GameObject& root) {
        // The animation and the renderer first: the bag takes them when it is created.
        auto& sk = root.AddComponent<engine::SkeletonAnimation>();
        sk.skeletonData = engine::SkeletonData::Load(kSkeleton);
        sk.skeleton().color = engine::Color{1, 0.8f, 0.25f, 1};
        root.AddComponent<engine::MeshRenderer>();
        auto& bag = root.AddComponent<GoldPack>();
        engine::GameObject& timer = engine::GameObject::Create("Timer", &root.transform());
        timer.transform().localPosition = engine::Vector3{0, -70, 0};
        auto& text = timer.AddComponent<engine::TextMesh>();
        // The timer starts with alpha 0, which is what makes Update fade it in.
        text.color = engine::Color{kOrange.r, kOrange.g, kOrange.b, 0};
        text.fontSize = 40;
        text.anchor = engine::TextAnchor::MiddleCenter;
        timer.AddComponent<engine::MeshRenderer>();
        bag.m_Timer = &text;
    });
}

std::string GoldPack::TimerText(int seconds) {
    seconds = std::max(0, seconds);
    char text[24];
    // 125 seconds gives "02:05" and 7200 gives "120:00"; %02d is a minimum width, so long times
    // are not cut.
    std::snprintf(text, sizeof text, "%02d:%02d", seconds / 60, seconds % 60);
    return text;
}

void GoldPack::Awake() {
    if (!_ani) _ani = GetComponent<engine::SkeletonAnimation>();
    if (!_render) _render = GetComponent<engine::MeshRenderer>();
    if (!_trans) _trans = &transform();
    // The negative start value means "not computed yet". An empty range stores 0 instead of
    // dividing by zero, and 0 also counts as computed, so later bags skip this.
    if (_calFactor < 0) {
        const ValMinMax& range = Vals::Inst()._mapImgScaleRange;
        const double span = static_cast<double>(range._max) - range._min;
        _calFactor = span != 0 ? 1.0 / span : 0.0;
    }
}

engine::SkeletonState* GoldPack::rState() const {
    engine::SkeletonAnimation* a = _ani.get();
    return a && a->valid() ? &a->state() : nullptr;
}

void GoldPack::wLastStand(engine::Ref<Map_BgCloud> stand) {
    _lastStand = std::move(stand);
}

void GoldPack::Play(const char* name) {
    engine::SkeletonAnimation* a = _ani.get();
    if (!a || !a->valid()) return;
    // An animation name the skeleton rejects is logged and swallowed, so the callers still go on
    // to GoldPackOut and the timer's fade.
    try {
        a->state().SetAnimation(0, name, false);
    } catch (const std::invalid_argument& e) {
        engine::Debug::LogError(e.what());
    }
}

void GoldPack::FadeTimer(float alpha, float seconds, bool hideBagAfter) {
    engine::TextMesh* t = m_Timer.get();
    if (!t) return;
    // The callback runs after the fade, when the bag may be gone, so it holds a Ref and tests it
    // instead of using this.
    engine::Ref<GoldPack> self(this);
    engine::Tweens::Fade(*t, alpha, seconds).SetLink(*this).OnComplete([self, hideBagAfter] {
        if (GoldPack* g = self.get(); g && hideBagAfter) g->gameObject().SetActive(false);
    });
}

void GoldPack::Update() {
    if (isTimeOut || engine::SceneManager::GetActiveScene().name != "MapSence") return;
    if (engine::TextMesh* t = m_Timer.get(); t && t->color.a <= 0) {
        t->color = engine::Color{kOrange.r, kOrange.g, kOrange.b, 0};
        engine::Tweens::Fade(*t, 1, 0.5f).SetLink(*this);
    }
    timeLeft = M_GameData::GetGoldPackLeftTime();
    Minutes = timeLeft / 60;
    Seconds = timeLeft % 60;
    timerStr = TimerText(timeLeft);
    if (engine::TextMesh* t = m_Timer.get()) t->text = timerStr;
    if (timeLeft <= 0) {
        // Set before TimeOver so that the next frame returns early and the expiry isn't reported
        // twice.
        isTimeOut = true;
        TimeOver();
    }
}

void GoldPack::TimeOver() {
    timerStr = "00:00";
    if (engine::TextMesh* t = m_Timer.get()) t->text = timerStr;
    Play("TC2");
    M_GameData::GoldPackOut(true);
    // Here the end of the fade hides the bag; in GoldPackGet the animation's end does, so that
    // call passes false.
    FadeTimer(0, 0.34f, true);
}

void GoldPack::TimeLeft(int seconds) {
    isTimeOut = false;
    timeLeft = seconds;
    if (engine::TextMesh* t = m_Timer.get()) {
        // The timer has a renderer of its own and takes over the bag's sorting order, so both sort
        // on the same level.
        if (engine::MeshRenderer* mine = _render.get())
            if (auto* theirs = t->gameObject().GetComponent<engine::MeshRenderer>())
                theirs->sortingOrder = mine->sortingOrder;
        t->transform().localPosition.z -= 0.5f;
    }
}

// Counts the field down by itself without asking the saved state. Off the map scene, where Update
// leaves timeLeft alone, a start at 3 shows 00:03, 00:02 and 00:01, then calls TimeOver.
engine::Routine GoldPack::TimerStart() {
    while (true) {
        if (engine::TextMesh* t = m_Timer.get()) t->text = TimerText(timeLeft);
        co_await engine::WaitForSeconds{1.0f};
        --timeLeft;
        if (timeLeft <= 0) {
            TimeOver();
            co_return;
        }
    }
}

void GoldPack::GoldPackGet() {
    isTimeOut = true;
    Play("TC");
    if (engine::SkeletonAnimation* a = _ani.get(); a && a->valid()) {
        engine::Ref<GoldPack> self(this);
        auto hide = [self](engine::TrackEntry& e) {
            // The listeners sit on the whole animation state and hear other animations too; only
            // "TC" may hide the bag. Whichever of End and Complete comes first does it.
            if (e.animationName() != "TC") return;
            if (GoldPack* g = self.get()) g->gameObject().SetActive(false);
        };
        a->state().End.AddListener(hide);
        a->state().Complete.AddListener(hide);
    } else {
        gameObject().SetActive(false);
    }
    M_GameData::GoldPackOut(false);
    FadeTimer(0, 0.34f, false);
}

void GoldPack::ShowGoldPackAgain() {
    engine::SkeletonAnimation* a = _ani.get();
    if (!a || !a->valid()) return;
    try {
        // Queued behind whatever track 0 is playing, where Play would replace it. Neither
        // isTimeOut nor the saved state changes here.
        a->state().AddAnimation(0, "RC", false, 0);
    } catch (const std::invalid_argument& e) {
        engine::Debug::LogError(e.what());
    }
}
