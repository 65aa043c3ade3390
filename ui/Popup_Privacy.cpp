/*
 * Shows the privacy notice in a scrolling panel and records the player's answer. The registered
 * template builds the panel with an English and a Chinese text and binds both buttons to
 * PrivacyClick. Start plays the opening; PrivacyClick saves that the notice was answered, passes
 * the choice to the SDK agent, plays the closing, then runs the callback and destroys the pop-up.
 * A separate component on the scroll content shows one of the two texts and swaps them when the
 * language changes.
 */
#include "ui/Popup_Privacy.h"
#include "platform/ZQ_SDKAgent.h"

#include "engine/Camera.h"
#include "engine/Prefs.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "engine/Ui.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/sound/LevelSounds.h"
#include "foundation/text/LanguageConfig.h"
#include "foundation/text/LanguageUtil.h"
#include "foundation/tweens/MyDotweenAdd.h"
#include "foundation/widgets/WidgetKit.h"

namespace {

using engine::Color;
using engine::GameObject;

const char* kNoticeEn =
    "We keep your progress on this device. The game asks the store and the video partners "
    "for offers and rewarded videos; they may use an advertising id. You can read the whole "
    "notice on our page.";
const char* kNoticeZh =
    "我们将您的进度保存在本设备上。游戏会向商店和视频合作方请求优惠与奖励视频。";

} // namespace

void Popup_Privacy::RegisterTemplate() {
    engine::Resources::RegisterTemplate(TemplatePath, [](GameObject& root) {
        WidgetKit::MakeCanvasOn(root, 200);
        GameObject& curtain = WidgetKit::MakePanel(root.transform(), "Curtain", {0, 0},
                                                   {1080, 1920}, Color{0, 0, 0, 0.6f});
        GameObject& panel = WidgetKit::MakePanel(root.transform(), "Popup", {0, 0}, {920, 1100},
                                                 Color{0.98f, 0.94f, 0.86f, 1});
        engine::Text& title =
            WidgetKit::MakeText(panel.transform(), "Text_Title", "Privacy", {0, 450}, {860, 110},
                                72, Color{0.45f, 0.22f, 0.1f, 1});
        GameObject& view = WidgetKit::MakePanel(panel.transform(), "Scroll", {0, 40}, {820, 620},
                                                Color{1, 1, 1, 0.6f});
        auto& scroll = view.AddComponent<engine::ScrollRect>();
        GameObject& content = GameObject::Create("Content", &view.transform());
        auto& contentRt = content.AddComponent<engine::RectTransform>();
        contentRt.sizeDelta = {800, 600};
        scroll.content = &contentRt;
        engine::Text& en = WidgetKit::MakeText(content.transform(), "en", kNoticeEn, {0, 0},
                                               {780, 580}, 40, Color{0.2f, 0.15f, 0.1f, 1});
        engine::Text& zh = WidgetKit::MakeText(content.transform(), "zh", kNoticeZh, {0, 0},
                                               {780, 580}, 40, Color{0.2f, 0.15f, 0.1f, 1});
        // The pop-up is drawn once as it stands before its opening starts: it stands closed,
        // with one notice shown (the language's own is chosen when it starts), so that the
        // two never lie over each other.
        panel.transform().localScale = engine::Vector3{0, 0, 0};
        zh.gameObject().SetActive(false);
        // The Chinese notice is written in the Chinese font whatever the player's language.
        if (auto font = LanguageConfig::instance().GetFont(LanguageType::SimpleChinese))
            zh.font = *font;
        // Start reads these references, so they are set while the template is being built.
        auto& lang = content.AddComponent<PrivacyPanelLanguageContent>();
        lang.enContent = &en.gameObject();
        lang.zhContent = &zh.gameObject();
        lang.contentRt = &contentRt;
        auto& p = root.AddComponent<Popup_Privacy>();
        p._popup = &panel;
        p._scrollbar = &scroll;
        p._curtain = curtain.GetComponent<engine::Image>();
        // The texts that PrivacyClick fades out. Both notices are listed, as either may be the
        // visible one by then.
        p._txts = {&title, &en, &zh};
        // The buttons reach the pop-up through a checked reference, so a click after its
        // destruction does nothing.
        engine::Ref<Popup_Privacy> self(&p);
        engine::Button& accept =
            WidgetKit::MakeButton(panel.transform(), "Button_Accept", "Accept", {200, -420},
                                  {360, 150}, Color{0.25f, 0.70f, 0.30f, 1}, [self] {
                                      if (Popup_Privacy* q = self.get()) q->PrivacyClick(true);
                                  });
        engine::Button& refuse =
            WidgetKit::MakeButton(panel.transform(), "Button_Refuse", "Not now", {-200, -420},
                                  {360, 150}, Color{0.6f, 0.55f, 0.5f, 1}, [self] {
                                      if (Popup_Privacy* q = self.get()) q->PrivacyClick(false);
                                  });
        (void)accept;
        (void)refuse;
    });
}

void Popup_Privacy::Start() {
    if (auto* c = gameObject().GetComponent<engine::Canvas>())
        c->worldCamera = engine::Camera::main();
    MyDotweenAdd::FadeFrom(&gameObject(), 0.0f, 0.5f, engine::Ease::OutCirc);
    if (GameObject* p = _popup.get()) {
        // The growth to full size has to begin from zero, whatever scale the panel had.
        p->transform().localScale = engine::Vector3{0, 0, 0};
        engine::Tweens::Scale(p->transform(), 1.0f, 0.5f).SetEase(engine::Ease::OutBack);
    }
    if (engine::ScrollRect* s = _scrollbar.get()) {
        // The scroll view can vanish during the half second, so each step checks it again.
        engine::Ref<engine::ScrollRect> sr(s);
        engine::Tweens::Float(s->verticalNormalizedPosition(), 1.0f, 0.5f, [sr](float v) {
            if (engine::ScrollRect* r = sr.get()) r->SetVerticalNormalizedPosition(v);
        });
    }
}

void Popup_Privacy::PrivacyClick(bool isAccept) {
    // Either button acknowledges the notice.
    if (closing) return;
    closing = true;
    // Set for both buttons, since it only means that the notice was answered. The choice itself
    // goes to SetPrivacy alone.
    M_GameData::IsPrivacyProvided(true);
    ZQ_SDKAgent::Instance().SetPrivacy(isAccept);
    if (LevelSounds* s = LevelSounds::Instance()) s->PlayAudio("UI_PushButton");
    // The texts are gone after 0.25 s, before the panel has shrunk at 0.4 s. The hidden notice is
    // passed over.
    for (const engine::Ref<engine::Text>& t : _txts)
        if (engine::Text* text = t.get(); text && text->gameObject().activeSelf())
            engine::Tweens::Fade(*text, 0.0f, 0.25f);
    MyDotweenAdd::FadeTo(&gameObject(), 0.0f, 0.4f, engine::Ease::Linear);
    engine::Ref<Popup_Privacy> self(this);
    // The callback is a member, so it has to run before the object is destroyed.
    auto done = [self] {
        Popup_Privacy* p = self.get();
        if (!p) return;
        if (p->_callBack) p->_callBack();
        engine::Destroy(p->gameObject());
    };
    if (GameObject* p = _popup.get())
        engine::Tweens::Scale(p->transform(), 0.0f, 0.4f)
            .SetEase(engine::Ease::InBack)
            .OnComplete(done);
    else
        done();
}

void PrivacyPanelLanguageContent::Start() {
    // From here on OnEnable may refresh by itself; before that, the first refresh is left to this
    // method.
    started_ = true;
    Refresh();
}

// Listens only while enabled. A language change missed in the meantime is noticed by comparing
// with the language last shown.
void PrivacyPanelLanguageContent::OnEnable() {
    engine::Ref<PrivacyPanelLanguageContent> self(this);
    listener_ = LanguageUtil::instance().onLanguageChange.AddListener([self] {
        if (PrivacyPanelLanguageContent* p = self.get()) p->Refresh();
    });
    if (started_ && LanguageUtil::instance().languageType() != _currentLgType) Refresh();
}

void PrivacyPanelLanguageContent::OnDisable() {
    // Asks for an existing instance only, so that disabling during shutdown doesn't create a new
    // one.
    if (LanguageUtil* u = LanguageUtil::existing()) u->onLanguageChange.RemoveListener(listener_);
    listener_ = 0;
}

// Only simplified Chinese gets the Chinese notice; every other language falls back to English.
void PrivacyPanelLanguageContent::Refresh() {
    _currentLgType = LanguageUtil::instance().languageType();
    const bool zh = _currentLgType == LanguageType::SimpleChinese;
    if (GameObject* z = zhContent.get()) z->SetActive(zh);
    if (GameObject* e = enContent.get()) e->SetActive(!zh);
    GameObject* shown = zh ? zhContent.get() : enContent.get();
    // The scroll content takes the size of the visible notice, so the scroll range fits it. isRect
    // guards the cast below, which would be invalid for a plain transform.
    if (engine::RectTransform* rt = contentRt.get(); rt && shown && shown->transform().isRect())
        rt->sizeDelta = static_cast<engine::RectTransform&>(shown->transform()).sizeDelta;
}
