/*
 * Plays the new month's notice and hands control back to the map. Start runs a coroutine that
 * flies a star up a curve, opens the icon, month name and mark at its end, and only then lets a
 * tap through. The tap shrinks the icon and text, destroys the notice and sends a pooled trail to
 * the top bar's calendar button. Closing ends with ShowMonthlyRefreshEnd on the map manager, if
 * there is one, even when the icon, the trail or the button is missing.
 */
#include "map/MonthlyRefreshItem.h"

#include "engine/Particles.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "engine/Ui.h"
#include "foundation/pools/PoolMaster.h"
#include "foundation/pools/PoolType.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/sound/LevelSounds.h"
#include "foundation/text/LanguageManager.h"
#include "foundation/tuning/M_Functions.h"
#include "foundation/tweens/TweenBezierPos.h"
#include "foundation/widgets/WidgetKit.h"
#include "map/HeadInMap.h"
#include "map/MapsManager.h"
#include "map/MonthlyActivityCalendarManager.h"

namespace {

// These repeat positions from the template: the star node starts at -1000, and the icon and loop
// effect sit at 580. Move them together, or the star will land away from the icon it opens into.
const engine::Vector3 kFlyFrom{0, -1000, 0};
const engine::Vector3 kFlyTo{0, 580, 0};

} // namespace

void MonthlyRefreshItem::RegisterTemplate() {
    engine::Resources::RegisterTemplate(kTemplate, [](engine::GameObject& root) {
        WidgetKit::MakeCanvasOn(root, 245);
        auto& n = root.AddComponent<MonthlyRefreshItem>();
        // The tap handler is kept by the button, so it holds a reference it can test before use.
        engine::Ref<MonthlyRefreshItem> self(&n);
        // The whole screen takes the tap once the notice has arrived.
        engine::Button& tap =
            WidgetKit::MakeButton(root.transform(), "Tap", "", {0, 0}, {1080, 1920},
                                  engine::Color{0, 0, 0, 0.4f}, [self] {
                                      if (MonthlyRefreshItem* m = self.get())
                                          m->CloseMonthlyNotice();
                                  });
        engine::Image& icon = WidgetKit::MakeImage(tap.transform(), "Icon", {0, 580}, {300, 300},
                                                   engine::Color{0.98f, 0.75f, 0.25f, 1});
        icon.sprite = engine::Sprite::Create("Calendar_Button", {300, 300});
        // The icon stays active but has no size, so ShowRoutine only has to scale it up.
        icon.transform().localScale = engine::Vector3{0, 0, 1};
        n.m_Icon = &icon.gameObject();
        engine::GameObject& text =
            WidgetKit::MakeNode(tap.transform(), "TextGo", {0, 300}, {900, 160});
        n.m_Text1 = &WidgetKit::MakeText(text.transform(), "Text1", "", {0, 0}, {900, 160}, 90,
                                         engine::Color{1, 0.95f, 0.7f, 1});
        text.SetActive(false);
        n.m_TextGo = &text;
        engine::Image& mark = WidgetKit::MakeImage(tap.transform(), "Mark", {140, 700}, {80, 80},
                                                   engine::Color{0.95f, 0.3f, 0.3f, 1});
        mark.gameObject().SetActive(false);
        n.m_MarkIcon = &mark.gameObject();
        engine::GameObject& fly =
            WidgetKit::MakeNode(tap.transform(), "FlyEffect", {0, -1000}, {120, 120});
        WidgetKit::MakeImage(fly.transform(), "Star", {0, 0}, {120, 120},
                             engine::Color{1, 0.9f, 0.4f, 1});
        fly.SetActive(false);
        n.m_flyEffect = &fly;
        engine::GameObject& loop =
            WidgetKit::MakeNode(tap.transform(), "LoopEffect", {0, 580}, {400, 400});
        loop.SetActive(false);
        n.m_loopEffect = &loop;
    });
}

MonthlyRefreshItem* MonthlyRefreshItem::Create() {
    const engine::Template* t = engine::Resources::FindTemplate(kTemplate);
    // The template is registered on first use, so callers need no setup step. The line after this
    // block relies on the second lookup finding it.
    if (!t) {
        RegisterTemplate();
        t = engine::Resources::FindTemplate(kTemplate);
    }
    return engine::Instantiate(*t, engine::Vector3{}, engine::Vector3{})
        .GetComponent<MonthlyRefreshItem>();
}

void MonthlyRefreshItem::Start() {
    StartCoroutine(ShowRoutine());
}

engine::Routine MonthlyRefreshItem::ShowRoutine() {
    co_await engine::WaitForSeconds{0.7f};
    if (engine::GameObject* fly = m_flyEffect.get()) {
        fly->SetActive(true);
        fly->transform().localPosition = kFlyFrom;
    }
    PoolMaster::GetInstance().SpawnItem(PoolType::FX_jiemiantongyong_start, kFlyFrom, {});
    if (LevelSounds* s = LevelSounds::Instance())
        s->PlayAudio(M_Functions::M_AudioName::Monthly_Refresh);
    co_await engine::WaitForSeconds{0.2f};

    // Up a curve to the top of the screen.
    bool arrived = false;
    if (engine::GameObject* fly = m_flyEffect.get()) {
        engine::Ref<engine::GameObject> f(fly);
        // The two middle points pull the star far left and then up to the right. By the usual
        // cubic formula it is near (-248, 824) halfway, already above its end at 580, so it comes
        // down into place.
        engine::Tweens::Float(0, 1, 0.7f,
                              [f](float t) {
                                  if (engine::GameObject* g = f.get())
                                      g->transform().localPosition =
                                          CommonCode::TweenBezierPos::Bezier(
                                              t, kFlyFrom, engine::Vector3{-1729, 628, 0},
                                              engine::Vector3{1067, 1710, 0}, kFlyTo);
                              })
            .SetEase(engine::Ease::Linear)
            .SetLink(*fly)
            .OnComplete([&arrived] { arrived = true; });
        // Also ends when the star is gone, because its completion may then never arrive and the
        // routine would wait forever. The flag lives in the coroutine's frame, which is kept while
        // the routine is suspended here.
        engine::WaitUntil until{[&arrived, f] { return arrived || !f.get(); }};
        co_await until;
    }
    co_await engine::NextFrame{};

    if (engine::GameObject* icon = m_Icon.get())
        engine::Tweens::Scale(icon->transform(), 1.0f, 0.35f)
            .SetEase(engine::Ease::OutCubic)
            .SetLink(*icon);
    // Only the last two digits of the stored number count: 202411 gives 11. A remainder outside 2
    // to 12 shows January's name.
    if (engine::Text* t = m_Text1.get())
        t->text = LanguageManager::GetGameText(MonthlyActivityCalendarManager::MonthKey(
            M_GameData::MonthlyActivityCalendarRefreshTime() % 100));
    // Both start at a tenth of their size so that they seem to burst open. The mark ends at double
    // scale, so its 80 units show as 160.
    for (auto [go, to] : {std::pair{m_TextGo.get(), 1.0f}, std::pair{m_MarkIcon.get(), 2.0f}}) {
        if (!go) continue;
        go->SetActive(true);
        go->transform().localScale = engine::Vector3{0.1f, 0.1f, 1};
        engine::Tweens::Scale(go->transform(), to, 0.35f).SetLink(*go);
    }
    // The burst goes off as the icon begins to grow, not once it is full size.
    if (engine::GameObject* icon = m_Icon.get())
        PoolMaster::GetInstance().SpawnItem(PoolType::FX_jiemiantongyong_bomb,
                                            icon->transform().position(), {});
    if (engine::GameObject* fly = m_flyEffect.get()) fly->SetActive(false);
    if (engine::GameObject* loop = m_loopEffect.get()) loop->SetActive(true);
    // Set last, so a tap during the flight cannot close a notice that has not opened yet. The
    // growth tweens have only just started at this point.
    m_canClick = true;
}

void MonthlyRefreshItem::CloseMonthlyNotice() {
    // The second condition keeps repeated taps from starting another close, which would hand the
    // map's chain on twice.
    if (!m_canClick || closing_) return;
    closing_ = true;
    engine::GameObject* icon = m_Icon.get();
    engine::GameObject* text = m_TextGo.get();
    if (text)
        engine::Tweens::Scale(text->transform(), 0.0f, 0.5f)
            .SetEase(engine::Ease::InBack)
            .SetLink(*text);
    // The remaining steps hang on the icon's tween, so without an icon the notice goes at once and
    // the chain still moves on.
    if (!icon) {
        engine::Destroy(gameObject());
        if (MapsManager* m = MapsManager::_inst.get()) m->ShowMonthlyRefreshEnd();
        return;
    }
    // Read now and captured by value, because the trail starts here after the icon has been
    // destroyed with the notice.
    const engine::Vector3 from = icon->transform().position();
    engine::Ref<engine::GameObject> notice(&gameObject());
    // The callback captures no this, since it destroys the notice itself and still has work to do
    // afterwards.
    engine::Tweens::Scale(icon->transform(), 0.0f, 0.5f)
        .SetEase(engine::Ease::InBack)
        .SetLink(*icon)
        .OnComplete([from, notice] {
            // The notice goes; a trail carries the month to the calendar button.
            if (engine::GameObject* n = notice.get()) engine::Destroy(n);
            HeadInMap* head = HeadInMap::Instance.get();
            engine::GameObject* btn = head ? head->MonthlyActivityCalendarBtn.get() : nullptr;
            engine::Transform* trail =
                PoolMaster::GetInstance().SpawnItem(PoolType::FX_jiemiantongyong_tuowei, from, {});
            // Looks up the button and the manager afresh, because it may run 0.4 seconds later
            // than the code around it. A missing button costs only the hit effect.
            auto arrive = [] {
                HeadInMap* h = HeadInMap::Instance.get();
                engine::GameObject* b = h ? h->MonthlyActivityCalendarBtn.get() : nullptr;
                if (b)
                    PoolMaster::GetInstance().SpawnItem(PoolType::FX_jiemiantongyong_hit,
                                                        b->transform().position(), {});
                if (MapsManager* m = MapsManager::_inst.get()) m->ShowMonthlyRefreshEnd();
            };
            // With nothing to fly or nowhere to fly to, the arrival happens immediately, so the
            // map is not left waiting.
            if (!trail || !btn) {
                arrive();
                return;
            }
            engine::Ref<engine::Transform> t(trail);
            // The target is read once, so the trail does not follow a button that moves during the
            // flight.
            engine::Tweens::Move(*trail, btn->transform().position(), 0.4f)
                .SetLink(trail->gameObject())
                .OnComplete([t, arrive] {
                    // Inactive children are included. The particle systems are stopped, not
                    // destroyed, as the trail came from the pool.
                    if (engine::Transform* tr = t.get())
                        for (auto* p :
                             tr->gameObject().GetComponentsInChildren<engine::ParticleSystem>(true))
                            p->Stop();
                    arrive();
                });
        });
}
