/*
 * Plays the tween phases of a button and keeps a registry of buttons by tag, so one call can run a
 * phase on a whole group. Awake hooks the click and registers the button; Start copies foreign
 * tweens onto it and later restores its pose and begins the entry. The entry, exit and click
 * phases all go through PlayCounted, which reports once when the last tween of a phase has ended.
 * Entry and click then lead back into the idle tweens, while the exit leaves them stopped.
 */
#include "ui/Aux_BtnAni.h"

#include <memory>

#include "engine/Debug.h"
#include "engine/Transform.h"
#include "foundation/helpers/Common_Expand.h"
#include "foundation/tweens/Tween.h"
#include "foundation/tweens/TweenAlpha_uGui.h"
#include "foundation/tweens/TweenBezierPos.h"
#include "foundation/tweens/TweenColor_uGui.h"
#include "foundation/tweens/TweenPos.h"
#include "foundation/tweens/TweenPos_Frame.h"
#include "foundation/tweens/TweenRot.h"
#include "foundation/tweens/TweenRot_Frame.h"
#include "foundation/tweens/TweenScale.h"
#include "foundation/tweens/TweenScale_Frame.h"
#include "ui/GuiEvt.h"

namespace {

// A new tween of the same kind as `source` on `target`, or none for a kind not known here.
template <class... Kinds>
CommonCode::Tween* AddSameKind(CommonCode::Tween& source, engine::GameObject& target) {
    // The fold tries the kinds from left to right and stops at the first cast that succeeds, so no
    // more than one component is added. With no match the pointer stays null.
    CommonCode::Tween* made = nullptr;
    (void)((dynamic_cast<Kinds*>(&source) ? (made = &target.AddComponent<Kinds>(), true) : false) ||
           ...);
    return made;
}

// The list of kinds that can be copied. A new tween class has to be added here, or CopyTweensHere
// logs an error and leaves such a tween on its own object.
CommonCode::Tween* AddSameKind(CommonCode::Tween& source, engine::GameObject& target) {
    using namespace CommonCode;
    return AddSameKind<TweenPos, TweenRot, TweenScale, TweenAlpha_uGui, TweenColor_uGui,
                       TweenBezierPos, TweenPos_Frame, TweenRot_Frame, TweenScale_Frame>(source,
                                                                                         target);
}

} // namespace

// A function-local static is built on first use, so a button can register however early it wakes.
std::map<std::string, std::set<Aux_BtnAni*>>& Aux_BtnAni::_glbList() {
    static std::map<std::string, std::set<Aux_BtnAni*>> list;
    return list;
}

// The key is stored beside the entry because _tag can change later: a button registered as "base"
// is still found there after it gets a tag. Only the latest key is kept, so call remove before
// registering again under another one.
void Aux_BtnAni::reg(Aux_BtnAni& ani) {
    ani._registeredKey = ani.Key();
    ani._registeredUnder = true;
    _glbList()[ani._registeredKey].insert(&ani);
}

// Erases by the stored key, not by the current tag. The flag makes a second call do nothing.
void Aux_BtnAni::remove(Aux_BtnAni& ani) {
    if (!ani._registeredUnder) return;
    auto it = _glbList().find(ani._registeredKey);
    if (it != _glbList().end()) it->second.erase(&ani);
    ani._registeredUnder = false;
}

// An unknown tag returns without running endCall. Otherwise endCall runs once, when the shared
// counter reaches the group's size: with three buttons, on the third report.
void Aux_BtnAni::grpIn(const std::string& tag, Callback endCall) {
    auto it = _glbList().find(tag);
    if (it == _glbList().end()) return;
    // Fixed before the loop, since a button without entry tweens reports back while the loop is
    // still running.
    const std::size_t total = it->second.size();
    auto done = std::make_shared<std::size_t>(0);
    // A copy, because a callback may register or remove buttons, and erasing from the set would
    // break an iteration over it.
    const std::vector<Aux_BtnAni*> members(it->second.begin(), it->second.end());
    for (Aux_BtnAni* a : members)
        a->ui_in([done, total, endCall] {
            if (++*done == total && endCall) endCall();
        });
}

// Counts like grpIn, and logs the start and the end of the group's exit.
void Aux_BtnAni::grpOut(const std::string& tag, Callback endCall) {
    auto it = _glbList().find(tag);
    if (it == _glbList().end()) return;
    engine::Debug::Log(tag + " out");
    const std::size_t total = it->second.size();
    auto done = std::make_shared<std::size_t>(0);
    const std::vector<Aux_BtnAni*> members(it->second.begin(), it->second.end());
    for (Aux_BtnAni* a : members)
        a->ui_out([done, total, endCall, tag] {
            if (++*done != total) return;
            engine::Debug::Log(tag + " out end");
            if (endCall) endCall();
        });
}

void Aux_BtnAni::grpClick(const std::string& tag) {
    auto it = _glbList().find(tag);
    if (it == _glbList().end()) return;
    const std::vector<Aux_BtnAni*> members(it->second.begin(), it->second.end());
    for (Aux_BtnAni* a : members)
        a->ui_onClick(nullptr, nullptr);
}

// Runs once per button, so a tween put into a list after the first call stays where it is. Each
// foreign tween is replaced in its list by a new component with the same settings; the source
// itself is left in place.
void Aux_BtnAni::CopyTweensHere() {
    if (_tweensCopied) return;
    _tweensCopied = true;
    for (auto* list : {&_default, &_click, &_out, &_in})
        for (auto& t : *list) {
            CommonCode::Tween* source = t.get();
            if (!source || &source->gameObject() == &gameObject()) continue;
            CommonCode::Tween* copy = AddSameKind(*source, gameObject());
            if (!copy) {
                engine::Debug::LogError("Aux_BtnAni: a tween of a kind that cannot be copied on " +
                                        gameObject().name);
                // The list keeps its reference to the original, which then plays on the other
                // object.
                continue;
            }
            source->copyTo(*copy);
            t = engine::Ref<CommonCode::Tween>(copy);
        }
}

void Aux_BtnAni::Awake() {
    engine::Ref<Aux_BtnAni> self(this);
    Common_Expand::onGui(gameObject())
        .click.AddListener([self](engine::GameObject& go, engine::PointerEventData& e) {
            if (Aux_BtnAni* a = self.get()) a->ui_onClick(&go, &e);
        });
    reg(*this);
}

void Aux_BtnAni::Start() {
    // A button's lists are filled after the component is added, so the tweens that sit on
    // other objects come onto the button here, before anything plays them.
    CopyTweensHere();
    // The pose is recorded now because resetting the tweens replays them, which can move, turn or
    // scale the button. The delayed call stops them, puts this pose back and only then starts the
    // entry.
    const engine::Vector3 pos = transform().localPosition;
    const engine::Vector3 rot = transform().localEulerAngles;
    const engine::Vector3 scale = transform().localScale;
    engine::Ref<Aux_BtnAni> self(this);
    Common_Expand::delayCall(
        this,
        [self, pos, rot, scale] {
            Aux_BtnAni* a = self.get();
            if (!a) return;
            a->disableAll(true);
            a->transform().localPosition = pos;
            a->transform().localEulerAngles = rot;
            a->transform().localScale = scale;
            if (a->_autoStart) a->ui_in(nullptr);
        },
        1);
}

void Aux_BtnAni::OnDestroy() {
    remove(*this);
}

std::vector<CommonCode::Tween*> Aux_BtnAni::AllTweens() {
    std::vector<CommonCode::Tween*> all;
    for (auto* list : {&_in, &_out, &_default, &_click})
        for (auto& t : *list)
            if (CommonCode::Tween* tw = t.get()) all.push_back(tw);
    return all;
}

// Touches only enabled tweens. With reset, each is replayed before it is switched off; without it,
// each halts where it stands.
void Aux_BtnAni::disableAll(bool reset) {
    for (CommonCode::Tween* t : AllTweens()) {
        if (!t->enabled()) continue;
        if (reset) t->replay();
        t->SetEnabled(false);
    }
}

void Aux_BtnAni::ReplayDefault() {
    for (auto& t : _default)
        if (CommonCode::Tween* tw = t.get()) {
            tw->SetEnabled(true);
            tw->replay();
        }
}

void Aux_BtnAni::PlayCounted(std::vector<engine::Ref<CommonCode::Tween>>& tweens, Callback done) {
    std::vector<CommonCode::Tween*> live;
    for (auto& t : tweens)
        if (CommonCode::Tween* tw = t.get()) live.push_back(tw);
    // Dead references were dropped above, so a list holding nothing else also finishes at once.
    if (live.empty()) {
        if (done) done();
        return;
    }
    auto ended = std::make_shared<std::size_t>(0);
    const std::size_t total = live.size();
    for (CommonCode::Tween* tw : live) {
        // Clears the listener of an earlier run, so restarting a phase midway drops that run's
        // callback instead of counting its ends twice. Listeners others put on these tweens go
        // too.
        tw->_onEnd.RemoveAllListeners();
        tw->_onEnd.AddListener([ended, total, done] {
            if (++*ended == total && done) done();
        });
        tw->SetEnabled(true);
        tw->replay();
    }
}

void Aux_BtnAni::ui_in(Callback endCall) {
    CopyTweensHere();
    // Without entry tweens the idle loop starts directly and endCall runs before this returns.
    if (_in.empty()) {
        ReplayDefault();
        if (endCall) endCall();
        return;
    }
    _inTween = true;
    engine::Ref<Aux_BtnAni> self(this);
    PlayCounted(_in, [self, endCall] {
        Aux_BtnAni* a = self.get();
        if (!a) return;
        a->ReplayDefault();
        if (endCall) endCall();
        // Cleared last, so rInTween still answers true inside endCall.
        a->_inTween = false;
    });
}

void Aux_BtnAni::ui_out(Callback endCall) {
    CopyTweensHere();
    // Stops the idle, click and entry tweens without a reset, so they don't run against the exit.
    disableAll(false);
    if (_out.empty()) {
        if (endCall) endCall();
        return;
    }
    _inTween = true;
    engine::Ref<Aux_BtnAni> self(this);
    PlayCounted(_out, [self, endCall] {
        // Runs even if the button is gone by then, unlike the callback of ui_in.
        if (endCall) endCall();
        if (Aux_BtnAni* a = self.get()) a->_inTween = false;
    });
}

// Neither argument is used, which is why grpClick can pass nulls. Without click tweens the idle
// loop is left running undisturbed.
void Aux_BtnAni::ui_onClick(engine::GameObject*, engine::PointerEventData*) {
    CopyTweensHere();
    if (_click.empty()) return;
    disableAll(false);
    engine::Ref<Aux_BtnAni> self(this);
    PlayCounted(_click, [self] {
        if (Aux_BtnAni* a = self.get()) a->ReplayDefault();
    });
}
