/*
 * Plays the reward fly-in: AddFlyCanvasShow points the canvas at the task manager's pending
 * records, and the show coroutine launches one token for each. Every token gets two callbacks
 * chosen by its record's type, one for the landing and one for the moment its label has faded.
 * AddFlyItem::fly then runs on its own, so the two coroutines are kept in step only by the flight
 * and label times that show passes on. RegisterTemplates has to run before a canvas is made.
 */
#include "shop/AddFlyCanvas.h"

#include "activities/ActivityManage.h"
#include "activities/ZQ_TaskManager.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "engine/Ui.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/sound/LevelSounds.h"
#include "foundation/widgets/WidgetKit.h"
#include "shop/ShopSignals.h"
#include "foundation/widgets/CustomOutline.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// An index of 0 marks the launch and 1 the landing; without a LevelSounds instance the fly-in
// stays silent.
void Sound(float flyindex) {
    if (LevelSounds* s = LevelSounds::Instance())
        s->PlayAudio("MapActiveFly", true, "flyindex", flyindex);
}

// Where a token of a type lands and shows its label: the top bar's points, else the top of
// the screen.
void Targets(ZQ_FlyItemType type, Vector3& land, Vector3& label) {
    // Both points are filled before the signal goes out, so they hold usable values even when no
    // listener writes to them. The label defaults to 120 units right of the landing point.
    land = Vector3{0, 820, 0};
    label = Vector3{120, 820, 0};
    ShopSignals::flyTargetsWanted().Invoke(type, land, label);
}

// The landed token's button swells and settles back.
void Punch(const engine::AnimationCurve& curve, ZQ_FlyItemType type) {
    if (ActivityManage* hub = ActivityManage::instance()) hub->FlyActivityEnergyButton(curve, type);
}

// Builds the shared token layout; the two token templates differ only in colour. The effect and
// the label are left active here, and InitData hides them before the flight.
void BuildToken(GameObject& root, engine::Color color) {
    root.AddComponent<engine::RectTransform>().sizeDelta = {100, 100};
    auto& item = root.AddComponent<AddFlyItem>();
    GameObject& fly = WidgetKit::MakePanel(root.transform(), "Fly", {0, 0}, {90, 90}, color);
    fly.GetComponent<engine::Image>()->raycastTarget = false;
    item._flyGo = &fly;
    GameObject& fx =
        WidgetKit::MakePanel(root.transform(), "Effect", {0, 0}, {140, 140}, {1, 1, 0.8f, 0.6f});
    fx.GetComponent<engine::Image>()->raycastTarget = false;
    item._effectGo = &fx;
    GameObject& label = GameObject::Create("AddCount", &root.transform());
    label.AddComponent<engine::RectTransform>().sizeDelta = {200, 80};
    engine::Text& text = WidgetKit::MakeText(label.transform(), "Text", "", {0, 0}, {200, 80}, 56,
                                             {1, 0.95f, 0.4f, 1});
    text.gameObject().AddComponent<CustomOutline>().effectColor = engine::Color{0.4f, 0.15f, 0, 1};
    // The label's node and its text are kept apart because fly moves and scales the node but fades
    // the text.
    item._addCountGo = &label;
    item._addCountText = &text;
}

} // namespace

void AddFlyCanvas::RegisterTemplates() {
    // Both token templates are registered ahead of the canvas template, whose builder looks them
    // up by path.
    engine::Resources::RegisterTemplate(TokenTemplate, [](GameObject& root) {
        BuildToken(root, {0.95f, 0.7f, 0.2f, 1});
    });
    engine::Resources::RegisterTemplate(ValentineTokenTemplate, [](GameObject& root) {
        BuildToken(root, {0.95f, 0.3f, 0.45f, 1});
    });
    engine::Resources::RegisterTemplate(TemplatePath, [](GameObject& root) {
        WidgetKit::MakeCanvasOn(root, 150);
        auto& c = root.AddComponent<AddFlyCanvas>();
        GameObject& start = GameObject::Create("FlyStart", &root.transform());
        auto& rt = start.AddComponent<engine::RectTransform>();
        rt.SetAnchoredPosition({0, -200});
        c._flyStartParentTran = &start.transform();
        c._token = engine::Resources::FindTemplate(TokenTemplate);
        c._valentineToken = engine::Resources::FindTemplate(ValentineTokenTemplate);
    });
}

void AddFlyCanvas::AddFlyCanvasShow(float delayTime) {
    // This is a pointer to the manager's own list, not a copy, which is how show can read the
    // records and the manager can empty them later.
    _addFlyProcessDatas = &ZQ_TaskManager::GetInstance().addFlyProcessDatas;
    StartCoroutine(show(delayTime));
}

engine::Routine AddFlyCanvas::show(float delayTime) {
    // The canvas can be destroyed while the coroutine waits, so this reference is tested after
    // each wait before a member is touched.
    engine::Ref<AddFlyCanvas> self(this);
    co_await engine::WaitForSeconds{delayTime};
    const float flyTime = 0.8f, changeTime = 1.8f;
    Sound(0);
    // Copying the shared pointers keeps the loop's range and its records steady while the pauses
    // between launches let other code run.
    const auto records = *_addFlyProcessDatas; // the launches; the list itself is emptied after
    for (const std::shared_ptr<AddFlyProcessData>& r : records) {
        if (!self) co_return;
        if (!r) continue;
        // Both start empty; a type that leaves one unset simply has no reaction at that moment, as
        // fly tests each before calling it.
        std::function<void()> onFlyEnd, onFinished;
        switch (r->_zq_FlyItemType) {
        case ZQ_FlyItemType::GoldPig:
            // The curve is captured by value, so the callback does not depend on the canvas.
            onFlyEnd = [curve = _flyEndBtnCur] { ShopSignals::goldenPigReached().Invoke(curve); };
            onFinished = [] { ShopSignals::goldenPigChanged().Invoke(false); };
            break;
        case ZQ_FlyItemType::MainActivity:
            onFlyEnd = [curve = _flyEndBtnCur] { Punch(curve, ZQ_FlyItemType::MainActivity); };
            onFinished = [] {
                if (ActivityManage* hub = ActivityManage::instance())
                    hub->UpdateActivityEnergyButton(false);
            };
            break;
        case ZQ_FlyItemType::DeliciousCandy: {
            // The candy ratio is taken at the launch, the candy-boom rate on arrival.
            const int need =
                M_GameData::GetDeliciousCandyNeedCountByLevel(M_GameData::DeliciousCandyLevel());
            // A needed count of 0 gives a rate of 0 instead of a division by zero; 5 candies of 20
            // give 0.25.
            const float rate = need != 0
                                   ? static_cast<float>(M_GameData::DeliciousCandyCollectCount()) /
                                         static_cast<float>(need)
                                   : 0.0f;
            onFlyEnd = [curve = _flyEndBtnCur, rate] {
                if (ActivityManage* hub = ActivityManage::instance())
                    hub->AddDeliciousCandyProgress(rate);
                Punch(curve, ZQ_FlyItemType::DeliciousCandy);
            };
            break;
        }
        case ZQ_FlyItemType::RandomActivity:
            onFlyEnd = [curve = _flyEndBtnCur] {
                if (ActivityManage* hub = ActivityManage::instance())
                    hub->AddCandyBoomProgress(M_GameData::CandyBoomProgressRate());
                Punch(curve, ZQ_FlyItemType::RandomActivity);
            };
            break;
        // Every other activity record punches its own button as it lands.
        case ZQ_FlyItemType::OtherActivity:
        case ZQ_FlyItemType::StableActivity:
        case ZQ_FlyItemType::ValentineDay:
        case ZQ_FlyItemType::ChallengeUnFull:
        case ZQ_FlyItemType::WateringTree:
        case ZQ_FlyItemType::Fertilizer:
        case ZQ_FlyItemType::SkillTime:
            onFlyEnd = [curve = _flyEndBtnCur, type = r->_zq_FlyItemType] { Punch(curve, type); };
            break;
        // A record of another type still flies and shows its label, but no button reacts.
        default:
            break;
        }
        // The random pause staggers the launches, and the offset scatters the starting points up
        // to 100 units to either side of the common start.
        const float pause = engine::Random::Range(0.01f, 0.1f);
        const float offset = engine::Random::Range(-100.0f, 100.0f);
        Vector3 land, label;
        Targets(r->_zq_FlyItemType, land, label);
        const engine::Template* t =
            r->_zq_FlyItemType == ZQ_FlyItemType::ValentineDay ? _valentineToken : _token;
        // Without a template or a start parent the token is skipped, yet the pause still runs and
        // the record is cleared with the rest.
        if (t && _flyStartParentTran) {
            GameObject& token = engine::Instantiate(*t, _flyStartParentTran.get());
            token.transform().localPosition = Vector3{offset, 0, 0};
            if (auto* item = token.GetComponent<AddFlyItem>())
                item->InitData(r, land, label, flyTime, changeTime, onFinished, onFlyEnd);
        }
        co_await engine::WaitForSeconds{pause};
    }
    if (!self) co_return;
    // The list is emptied once all launches are done, so the next fly-in does not repeat these
    // records.
    ZQ_TaskManager::GetInstance().ClearAddFlyProcessData();
    // The wait starts after the last token's pause, so that token has landed by its end. With a
    // pause of 0.05 s it lands at 0.8 s, the sound plays at 0.85 s and the canvas goes at 2.65 s,
    // just after the token's own end at 2.6 s.
    co_await engine::WaitForSeconds{flyTime};
    if (!self) co_return;
    Sound(1);
    co_await engine::WaitForSeconds{changeTime};
    if (!self) co_return;
    // Called before the canvas is destroyed, since the callback is stored in it.
    if (onShowEnd) onShowEnd();
    engine::Destroy(gameObject());
}

// Stores the flight's data and starts it. The count is written while the label is still hidden,
// and a null record shows "+0".
void AddFlyItem::InitData(std::shared_ptr<AddFlyProcessData> record, Vector3 flyEndPos,
                          Vector3 textPos, float flyTime, float changeTime,
                          std::function<void()> onFinished, std::function<void()> onFlyEnd) {
    if (GameObject* g = _addCountGo.get()) g->SetActive(false);
    if (GameObject* g = _effectGo.get()) g->SetActive(false);
    _addFlyProcessData = std::move(record);
    _flyEndPos = flyEndPos;
    _textPos = textPos;
    _flyTime = flyTime;
    _changeTime = changeTime;
    _onFinished = std::move(onFinished);
    _onFlyEnd = std::move(onFlyEnd);
    if (engine::Text* t = _addCountText.get())
        t->text = "+" + std::to_string(_addFlyProcessData ? _addFlyProcessData->_addCount : 0);
    // Started last, because fly reads the fields set above.
    StartCoroutine(fly());
}

// Flies to the target, then plays the label in three parts of _changeTime: half to rise and fade
// in, 0.3 to hold, 0.2 to fade out. With 1.8 s that is 0.9, 0.54 and 0.36 s, so the token lives
// exactly as long as show allows for.
engine::Routine AddFlyItem::fly() {
    engine::Ref<AddFlyItem> self(this);
    engine::Tweens::Move(transform(), _flyEndPos, _flyTime);
    co_await engine::WaitForSeconds{_flyTime};
    if (!self) co_return;
    if (_onFlyEnd) _onFlyEnd();
    // Ends whatever is left of the flight tween once the landing callback has run.
    engine::Tweens::Kill(transform());
    if (GameObject* fx = _effectGo.get()) {
        fx->transform().SetPosition(_flyEndPos);
        fx->SetActive(true);
    }
    if (GameObject* f = _flyGo.get()) f->SetActive(false);
    GameObject* label = _addCountGo.get();
    engine::Text* text = _addCountText.get();
    CustomOutline* outline = text ? text->gameObject().GetComponent<CustomOutline>() : nullptr;
    const float c = _changeTime;
    float y0 = 0;
    if (label) {
        label->transform().SetPosition(_textPos);
        label->transform().localScale = Vector3{1.2f, 1.2f, 1.2f};
        // Read after the label is placed, because the tweens below work in local space and need
        // the height that the placement produced.
        y0 = label->transform().localPosition.y;
        label->SetActive(true);
        engine::Tweens::LocalMoveY(label->transform(), y0 + 200, c * 0.5f).SetEase(_intoCur);
        engine::Tweens::Scale(label->transform(), 1.0f, c * 0.5f).SetEase(_intoCur);
    }
    if (text) {
        // Set clear first, so that the fade runs from 0 to 1.
        text->color.a = 0;
        engine::Tweens::Fade(*text, 1.0f, c * 0.5f).SetEase(_intoCur);
    }
    // The outline has its own colour and needs its own fade. The tween holds a reference instead
    // of a raw pointer, as it may tick after the outline is gone.
    engine::Ref<CustomOutline> ol(outline);
    if (outline) {
        outline->effectColor.a = 0;
        engine::Tweens::Float(0, 1, c * 0.5f, [ol](float a) {
            if (CustomOutline* o = ol.get()) o->effectColor.a = a;
        }).SetEase(_intoCur);
    }
    co_await engine::WaitForSeconds{c * 0.5f};
    if (!self) co_return;
    // The label is fetched again after the wait, since it may have been destroyed meanwhile;
    // stopping its tweens holds it still for the next part.
    if ((label = _addCountGo.get())) engine::Tweens::Kill(label->transform());
    co_await engine::WaitForSeconds{c * 0.3f};
    if (!self) co_return;
    if ((text = _addCountText.get())) engine::Tweens::Fade(*text, 0.0f, c * 0.2f).SetEase(_outCur);
    if (ol) {
        engine::Tweens::Float(1, 0, c * 0.2f, [ol](float a) {
            if (CustomOutline* o = ol.get()) o->effectColor.a = a;
        }).SetEase(_outCur);
    }
    if ((label = _addCountGo.get()))
        engine::Tweens::LocalMoveY(label->transform(), y0 + 250, c * 0.2f).SetEase(_outCur);
    co_await engine::WaitForSeconds{c * 0.2f};
    if (!self) co_return;
    // The button is refreshed only after the label has faded, and before the token that holds the
    // callback is destroyed.
    if (_onFinished) _onFinished();
    engine::Destroy(gameObject());
}
