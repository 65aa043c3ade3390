#pragma once
// Button animations in three phases built from the game's component tweens: an entry when the
// button is shown, an idle loop after it and after each click, a click phase, and an exit on
// request. Every button registers under a tag, so a group can go in, out or click together.
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/Object.h"

namespace CommonCode {
class Tween;
}
namespace engine {
struct PointerEventData;
}

class Aux_BtnAni : public engine::Component {
public:
    using Callback = std::function<void()>;

    static std::map<std::string, std::set<Aux_BtnAni*>>& _glbList();
    static void reg(Aux_BtnAni& ani);
    static void remove(Aux_BtnAni& ani);
    static void grpIn(const std::string& tag, Callback endCall);
    static void grpOut(const std::string& tag, Callback endCall);
    static void grpClick(const std::string& tag);

    std::string _tag;
    std::vector<engine::Ref<CommonCode::Tween>> _in, _out, _default, _click;
    bool _autoStart = true;

    bool rInTween() const { return _inTween; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void ui_in(Callback endCall);
    void ui_out(Callback endCall);
    void ui_onClick(engine::GameObject* sender, engine::PointerEventData* data);
    void disableAll(bool reset);
    // Every phase tween that sits on another object is replaced by a copy on the button (once;
    // the first frame does it).
    void CopyTweensHere();

private:
    std::string Key() const { return _tag.empty() ? "base" : _tag; }
    std::vector<CommonCode::Tween*> AllTweens();
    void ReplayDefault();
    // Replays the tweens and runs `done` once every one of them has ended.
    void PlayCounted(std::vector<engine::Ref<CommonCode::Tween>>& tweens, Callback done);
    bool _inTween = false;
    bool _tweensCopied = false;
    bool _registeredUnder = false;
    std::string _registeredKey;
};
