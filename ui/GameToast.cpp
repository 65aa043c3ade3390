/*
 * Each overlay here pairs a template lambda, which builds a tree of named widgets, with a
 * component that finds its parts in that tree by the same names. The toast and the no-ads strip
 * run as chains of tweens: the completion of one step starts the next, and the last one destroys
 * the object. The toast enters its chain through SetText, the strip starts its own in Start, and
 * the paper panel waits for a press on its exit button. Callbacks hold Refs and test them before
 * use, since the object or its rect can be gone by the time a tween ends.
 */
#include "ui/GameToast.h"

#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "engine/Ui.h"
#include "foundation/helpers/Common_Expand.h"
#include "foundation/sound/LevelSounds.h"
#include "foundation/text/LanguageManager.h"
#include "ui/EventTriggerListener.h"
#include "foundation/widgets/WidgetKit.h"
#include "ui/UIMovement.h"

namespace {

using engine::Color;
using engine::GameObject;

// Gives null both for a null object and for one whose transform is not a RectTransform, so callers
// test one result instead of casting blindly.
engine::RectTransform* Rect(GameObject* go) {
    return go && go->transform().isRect() ? &static_cast<engine::RectTransform&>(go->transform())
                                          : nullptr;
}

void Click() {
    if (LevelSounds* s = LevelSounds::Instance()) s->PlayAudio("UI_PushButton");
}

} // namespace

// ---- toast --------------------------------------------------------------------------------

void GameToast::RegisterTemplate() {
    // Awake looks these children up by name; renaming one here leaves its reference empty, and the
    // steps that use it are then skipped without an error.
    engine::Resources::RegisterTemplate("LevelRes/Effects/GameToast", [](GameObject& root) {
        WidgetKit::MakeCanvasOn(root, 300);
        GameObject& curtain = WidgetKit::MakePanel(root.transform(), "Curtain", {0, 0},
                                                   {1080, 1920}, Color{0, 0, 0, 0.3f});
        // The curtain covers the whole layout, so it must not take presses meant for what lies
        // under it.
        curtain.GetComponent<engine::Image>()->raycastTarget = false;
        GameObject& pos = WidgetKit::MakePanel(root.transform(), "Pos", {0, 2000}, {900, 300},
                                               Color{0.98f, 0.94f, 0.86f, 1});
        pos.AddComponent<engine::CanvasGroup>();
        WidgetKit::MakeText(pos.transform(), "Title", "", {0, 90}, {860, 80}, 56,
                            Color{0.45f, 0.22f, 0.1f, 1});
        WidgetKit::MakeText(pos.transform(), "Text", "", {0, -40}, {860, 160}, 48,
                            Color{0.2f, 0.15f, 0.1f, 1});
        root.AddComponent<GameToast>();
    });
}

void GameToast::Awake() {
    if (engine::Transform* p = transform().Find("Pos")) {
        _PosRect = Rect(&p->gameObject());
        _chaseAlpha = p->gameObject().GetComponent<engine::CanvasGroup>();
        if (engine::Transform* t = p->Find("Title"))
            Title = t->gameObject().GetComponent<engine::Text>();
        if (engine::Transform* t = p->Find("Text"))
            m_text = t->gameObject().GetComponent<engine::Text>();
    }
    if (engine::Transform* c = transform().Find("Curtain"))
        _curtain = c->gameObject().GetComponent<engine::Image>();
}

// Puts the toast in its hidden state: transparent and parked at PosYOut, above the visible area.
void GameToast::Start() {
    if (engine::CanvasGroup* g = _chaseAlpha.get()) g->alpha = 0;
    if (engine::RectTransform* r = _PosRect.get())
        r->SetAnchoredPosition({0, static_cast<float>(PosYOut)});
    // From() makes 0 the starting value, so the curtain fades in from clear to the alpha it has
    // now, 0.3 in the template.
    if (engine::Image* c = _curtain.get()) engine::Tweens::Fade(*c, 0.0f, 0.5f).From();
}

// Shows a message and starts the stay. It can be called again on a live toast: the running dots,
// fades and slide are stopped first, so the new text gets its own full timeStay. With timeStay 2
// the toast slides for 0.5 s, stands for 2 s and leaves in 0.5 s, 3 s in all.
void GameToast::SetText(const std::string& text, float timeStay, bool isLoop) {
    Common_Expand::SetFont(this);
    _text = text;
    // Without this stop an earlier loop would go on writing dots into the same text, even after a
    // call with isLoop false.
    if (loop_) StopCoroutine(loop_);
    loop_ = {};
    if (isLoop) loop_ = StartCoroutine(TextLoop());
    if (engine::Text* t = Title.get()) t->text = LanguageManager::GetGameText(LanguageText::Notice);
    // The three spaces match the width in characters of the suffix TextLoop writes, so the string
    // keeps its length when the first dot appears.
    if (engine::Text* t = m_text.get()) t->text = isLoop ? text + "   " : text;
    if (engine::Image* c = _curtain.get()) {
        engine::Tweens::Kill(*c);
        engine::Tweens::Fade(*c, 0.3f, 0.5f);
    }
    if (engine::CanvasGroup* g = _chaseAlpha.get()) {
        engine::Tweens::Kill(*g);
        engine::Tweens::Fade(*g, 1.0f, 0.5f);
    }
    if (engine::RectTransform* r = _PosRect.get()) {
        // The stay is itself a tween on this rect, so killing it also drops the pending MoveOut of
        // an earlier message.
        engine::Tweens::Kill(*r);
        engine::Ref<GameToast> self(this);
        engine::Ref<engine::RectTransform> rect(r);
        const float stand = static_cast<float>(PosYStand);
        engine::Tweens::AnchorPosY(*r, stand, 0.5f)
            .SetEase(Curve_MoveIn)
            .OnComplete([self, rect, stand, timeStay] {
                engine::RectTransform* rt = rect.get();
                if (!rt || !self) return;
                // A tween from stand to stand moves nothing; it serves as a timer of timeStay
                // seconds that ends in MoveOut.
                engine::Tweens::AnchorPosY(*rt, stand, timeStay).OnComplete([self] {
                    if (GameToast* t = self.get()) t->MoveOut();
                });
            });
    }
    if (engine::Text* t = m_text.get())
        engine::Tweens::PunchScale(t->transform(), engine::Vector3{0.1f, 0.1f, 0.1f}, 0.4f, 10, 1);
}

// Rewrites the text once a second with a suffix of three characters. The counter runs 1, 2, 3,
// then is set to -1 and becomes 0, so the suffixes go ".  ", ".. ", "...", "   " and repeat every
// four seconds.
engine::Routine GameToast::TextLoop() {
    int counter = 0;
    for (;;) {
        co_await engine::WaitForSeconds{1.0f};
        counter += 1;
        std::string suffix;
        for (int i = 0; i < 3; ++i)
            suffix += i < counter ? '.' : ' ';
        if (engine::Text* t = m_text.get()) t->text = _text + suffix;
        if (counter > 2) counter = -1;
    }
}

// Slides out and fades over the same half second. The end of the group's fade destroys the object,
// so that fade must not be shorter than the slide.
void GameToast::MoveOut() {
    if (engine::RectTransform* r = _PosRect.get())
        engine::Tweens::AnchorPosY(*r, static_cast<float>(PosYOut), 0.5f)
            .SetEase(engine::Ease::InOutBack);
    if (engine::Image* c = _curtain.get()) engine::Tweens::Fade(*c, 0.0f, 0.5f);
    if (engine::CanvasGroup* g = _chaseAlpha.get()) {
        engine::Ref<GameToast> self(this);
        engine::Tweens::Fade(*g, 0.0f, 0.5f).OnComplete([self] {
            if (GameToast* t = self.get()) engine::Destroy(t->gameObject());
        });
    } else {
        // With no group there is no fade to wait for, so a delay equal to the slide's length takes
        // its place.
        engine::Destroy(gameObject(), 0.5f);
    }
}

// Removes the toast at once, with no slide or fade.
void GameToast::ui_destroy() {
    StopAllCoroutines();
    engine::Destroy(gameObject());
}

// ---- video not ready -----------------------------------------------------------------------

void VideoNotReady::RegisterTemplate() {
    engine::Resources::RegisterTemplate(TemplatePath, [](GameObject& root) {
        WidgetKit::MakeCanvasOn(root, 250);
        GameObject& outer = engine::GameObject::Create("Scaler", &root.transform());
        outer.AddComponent<engine::RectTransform>().sizeDelta = {1080, 1920};
        WidgetKit::MakePanel(outer.transform(), "Curtain", {0, 0}, {1080, 1920},
                             Color{0, 0, 0, 0.6f});
        // This panel has the same name as its parent, which is why Start looks for
        // "Scaler/Scaler".
        GameObject& panel = WidgetKit::MakePanel(outer.transform(), "Scaler", {0, 0}, {860, 560},
                                                 Color{0.96f, 0.90f, 0.80f, 1});
        GameObject& bg = WidgetKit::MakePanel(panel.transform(), "Background_Level", {0, 0},
                                              {860, 560}, Color{0.96f, 0.90f, 0.80f, 1});
        WidgetKit::MakeText(bg.transform(), "Text", "The video is not ready yet.", {0, 80},
                            {800, 160}, 52, Color{0.2f, 0.15f, 0.1f, 1});
        // The button gets an empty action; Start attaches the real one through
        // EventTriggerListener.
        WidgetKit::MakeButton(bg.transform(), "Exit", "OK", {0, -170}, {360, 140},
                              Color{0.25f, 0.7f, 0.3f, 1}, {});
        root.AddComponent<VideoNotReady>();
    });
}

void VideoNotReady::Start() {
    engine::Transform* panel = transform().Find("Scaler/Scaler");
    m_transform = panel ? &panel->gameObject() : nullptr;
    engine::Transform* exit = panel ? panel->Find("Background_Level/Exit") : nullptr;
    Button_Exit = exit ? &exit->gameObject() : nullptr;
    if (GameObject* b = Button_Exit.get()) {
        engine::Ref<VideoNotReady> self(this);
        EventTriggerListener::Get(*b).onClick = [self](GameObject& go) {
            if (VideoNotReady* v = self.get()) v->OnButtonClick(go);
        };
    }
    UIMovement::GetInstance().UI_MoveIn_Paper(m_transform.get());
}

void VideoNotReady::OnButtonClick(GameObject& button) {
    Click();
    // The sound has already played, so an ignored press is still heard. isEnd lets the panel move
    // out once only, however often the button is pressed.
    if (isEnd || &button != Button_Exit.get()) return;
    isEnd = true;
    UIMovement::GetInstance().UI_MoveOut_Paper(m_transform.get());
}

// ---- no-ads strip -------------------------------------------------------------------------

void NoticeNoAds::RegisterTemplate() {
    engine::Resources::RegisterTemplate(TemplatePath, [](GameObject& root) {
        WidgetKit::MakeCanvasOn(root, 300);
        GameObject& strip = WidgetKit::MakePanel(root.transform(), "Pos", {0, 2000}, {1080, 160},
                                                 Color{0.1f, 0.1f, 0.15f, 0.9f});
        WidgetKit::MakeText(strip.transform(), "Text", "No video available right now", {0, 0},
                            {1000, 140}, 48);
        root.AddComponent<NoticeNoAds>();
    });
}

// Runs the strip's whole life without outside calls: 0.5 s in, 1.5 s standing, 0.5 s out.
void NoticeNoAds::Start() {
    // A rect assigned beforehand is kept; the search runs only when there is none.
    if (!_PosRect)
        if (engine::Transform* p = transform().Find("Pos")) _PosRect = Rect(&p->gameObject());
    engine::RectTransform* r = _PosRect.get();
    if (!r) return;
    engine::Tweens::Kill(*r);
    engine::Ref<NoticeNoAds> self(this);
    engine::Ref<engine::RectTransform> rect(r);
    const float stand = static_cast<float>(PosYStand);
    engine::Tweens::AnchorPosY(*r, stand, 0.5f)
        .SetEase(Curve_MoveIn)
        .OnComplete([self, rect, stand] {
            if (engine::RectTransform* rt = rect.get())
                engine::Tweens::AnchorPosY(*rt, stand, 1.5f).OnComplete([self] {
                    if (NoticeNoAds* n = self.get()) n->MoveOut();
                });
        });
}

void NoticeNoAds::MoveOut() {
    engine::RectTransform* r = _PosRect.get();
    // Without a rect there is no slide whose end could destroy the object, so it goes at once.
    if (!r) {
        engine::Destroy(gameObject());
        return;
    }
    engine::Ref<NoticeNoAds> self(this);
    engine::Tweens::AnchorPosY(*r, static_cast<float>(PosYOut), 0.5f)
        .SetEase(engine::Ease::InOutBack)
        .OnComplete([self] {
            if (NoticeNoAds* n = self.get()) engine::Destroy(n->gameObject());
        });
}
