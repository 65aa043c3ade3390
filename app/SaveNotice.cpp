// Save problems as toasts in the window (see SaveNotice.h).
#include "app/SaveNotice.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/Object.h"
#include "engine/Prefs.h"
#include "engine/Resources.h"
#include "ui/GameToast.h"

namespace app {

namespace {

// Sentences wait here: a save fails in the middle of whatever game code set the value, and
// the toast is made on the next frame, outside it.
std::vector<std::string>& Waiting() {
    static std::vector<std::string> w;
    return w;
}

class SaveNoticeView : public engine::Component {
public:
    void Update() override {
        if (Waiting().empty()) return;
        std::vector<std::string> texts = std::move(Waiting());
        Waiting().clear();
        GameToast::RegisterTemplate();
        const engine::Template* t = engine::Resources::FindTemplate("LevelRes/Effects/GameToast");
        if (!t) return;
        for (const std::string& text : texts)
            if (auto* toast = engine::Instantiate(*t, engine::Vector3{}, engine::Vector3{})
                                  .GetComponent<GameToast>())
                toast->SetText(text, 4.0f, false);
    }
};

} // namespace

void ShowSaveProblemsAsToasts() {
    engine::Prefs::SetSaveProblemHandler(
        [](const std::string& text) { Waiting().push_back(text); });
    engine::GameObject& go = engine::GameObject::Create("SaveNotice");
    go.AddComponent<SaveNoticeView>();
    engine::DontDestroyOnLoad(go);
}

} // namespace app
