/*
 * Runs three hints that end by destroying their own object. Each fades through a CanvasGroup on
 * that object, found or added by GroupOf and animated by FadeTo. The greeting advances with its
 * button, the hero hint closes at a touch and the arrow hint counts down its own time. The group's
 * alpha does not reach a skeleton, so the two hints with a hero copy it over in Update. Their
 * closing callbacks run just before the object is destroyed.
 */
#include "level/MapGuides.h"

#include <algorithm>

#include "engine/Input.h"
#include "engine/Render.h"
#include "engine/Skeleton.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "engine/Ui.h"
#include "foundation/enums/RoleType.h"
#include "foundation/helpers/Common_Expand.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/text/LanguageConfig.h"
#include "foundation/text/LanguageUtil.h"
#include "foundation/tuning/Vals.h"

namespace {

// Adds the group when the object has none, so a template can do without one.
engine::CanvasGroup& GroupOf(engine::GameObject& go) {
    auto* g = go.GetComponent<engine::CanvasGroup>();
    return g ? *g : go.AddComponent<engine::CanvasGroup>();
}

// A fade of the whole hint, linear, from where it stands to `to`.
engine::Tween FadeTo(engine::CanvasGroup& g, float to, float seconds) {
    // Drops a fade still running on this group, so a fade-out begun during the fade-in does not
    // fight it. SetTarget ties the new tween to the group for the next Kill to find.
    engine::Tweens::Kill(g);
    return engine::Tweens::Fade(g, to, seconds).SetEase(engine::Ease::Linear).SetTarget(&g);
}

// The hero is drawn by a mesh renderer, which a CanvasGroup does not fade, so its colour has to be
// given the alpha by hand.
void FollowAlpha(engine::SkeletonAnimation* hero, const engine::CanvasGroup* group) {
    if (hero && group) hero->skeleton().color.a = group->alpha;
}

void DressRed(engine::SkeletonAnimation& hero) {
    if (hero.valid()) M_GameData::SetRoleWearSkin(RoleType::RoleRed, hero);
}

} // namespace

// ---- the hero's greeting on the map --------------------------------------------------------

void GuideManager_FirstDialog::Init(bool bmonth) {
    isMonthlyFirst = bmonth;
    canvasGrp = &GroupOf(gameObject());
    if (engine::Text* t = m_DailogText.get())
        t->text = LanguageUtil::instance().GetUI(bmonth ? "Guide_MonthActivity_1"
                                                        : "Guide_Fist_Dialog_1");
    if (engine::SkeletonAnimation* hero = _HeroAnim.get()) DressRed(*hero);
}

void GuideManager_FirstDialog::Update() {
    FollowAlpha(_HeroAnim.get(), canvasGrp.get());
}

void GuideManager_FirstDialog::ClickCloseBtn() {
    engine::Text* t = m_DailogText.get();
    // The greeting has three texts and closes at the third click; the monthly variant has two and
    // closes at the second. m_ClickCount is the number of the step reached, and 3 means closing.
    if (m_ClickCount == 0) {
        m_ClickCount = 1;
        if (t)
            t->text = LanguageUtil::instance().GetUI(isMonthlyFirst ? "Guide_MonthActivity_2"
                                                                    : "Guide_Fist_Dialog_2");
        return;
    }
    if (m_ClickCount == 1 && !isMonthlyFirst) {
        m_ClickCount = 2;
        if (t) t->text = LanguageUtil::instance().GetUI("Guide_Fist_Dialog_3");
        return;
    }
    if (m_ClickCount > 2) return; // already closing
    // Set before the fade, so that further clicks during its 0.8 s neither restart it nor call
    // _onDialogEnd twice.
    m_ClickCount = 3;
    FadeTo(canvasGrp ? *canvasGrp.get() : GroupOf(gameObject()), 0, 0.8f);
    engine::Ref<GuideManager_FirstDialog> self(this);
    // The delay equals the fade's length, so the object goes when it has become invisible. The Ref
    // covers a dialog destroyed earlier by someone else.
    Common_Expand::delayCall(
        this,
        [self] {
            GuideManager_FirstDialog* d = self.get();
            if (!d) return;
            if (d->_onDialogEnd) d->_onDialogEnd();
            engine::Destroy(d->gameObject());
        },
        0.8f);
}

// ---- the hero hint -------------------------------------------------------------------------

void GuideManager_Map::Awake() {
    for (engine::Text* t : gameObject().GetComponentsInChildren<engine::Text>(true))
        if (auto font = LanguageConfig::instance().GetFont(LanguageUtil::instance().languageType()))
            t->font = *font;
    if (engine::MeshRenderer* r = _heroRender.get()) r->SetEnabled(false);
}

// Looks up just the references not yet set, each one below the one before, so a missing parent
// leaves its children unset and their steps are skipped.
void GuideManager_Map::InitGuideCanvas(M_GuideInfo info, std::function<void()> onCloseCall) {
    m_guideInfo = std::move(info);
    _onCloseCall = std::move(onCloseCall);
    engine::Transform& root = transform();
    if (!m_activePart) m_activePart = root.Find("Canvas_Active/Scaler_NO");
    if (!m_Hero && m_activePart) m_Hero = m_activePart->Find("HeroUI");
    if (!m_guideText && m_Hero) m_guideText = m_Hero->Find("GuideText");
    if (!m_TextGuide && m_guideText)
        if (engine::Transform* t = m_guideText->Find("Text"))
            m_TextGuide = t->gameObject().GetComponent<engine::Text>();
    if (!HeroPoses.empty()) {
        const int last = static_cast<int>(HeroPoses.size()) - 1;
        // A HeroPos outside the list takes the nearest end: with four poses 7 becomes 3 and -1
        // becomes 0. Slot 0 is lowered by another 100, so its default (0, -800) becomes (0, -900).
        const int slot = std::clamp(m_guideInfo.HeroPos, 0, last);
        engine::Vector2 p = HeroPoses[static_cast<std::size_t>(slot)];
        if (slot == 0) p.y -= 100;
        if (engine::Transform* hero = m_Hero.get())
            hero->localPosition = engine::Vector3{p.x, p.y, hero->localPosition.z};
    }
    if (engine::Text* t = m_TextGuide.get()) t->text = m_guideInfo.GuideText;
    StartCoroutine(HeroRoutine());
    engine::CanvasGroup& g = GroupOf(gameObject());
    group_ = &g;
    // FadeTo starts from the current alpha, so it has to be 0 first for the hint to fade in.
    g.alpha = 0;
    FadeTo(g, 1, 0.5f);
}

engine::Routine GuideManager_Map::HeroRoutine() {
    co_await engine::NextFrame{};
    group_ = &GroupOf(gameObject());
    co_await engine::NextFrame{};
    if (engine::MeshRenderer* r = _heroRender.get()) r->SetEnabled(true);
    if (engine::SkeletonAnimation* hero = _HeroAnim.get()) {
        // An empty name keeps the skeleton data the hero already has. The skin goes on after
        // Initialize, which builds the skeleton it is worn by.
        const std::string& data = Vals::Inst()._skillManData.Data_R;
        if (!data.empty())
            hero->skeletonData = engine::SkeletonData::Load("LevelRes/Skeletons/" + data);
        hero->ClearState();
        hero->Initialize(true);
        DressRed(*hero);
    }
    // From here on Update may write the hero's colour; before this the skeleton may not be built.
    heroShown_ = true;
}

void GuideManager_Map::FadeOut() {
    engine::CanvasGroup& g = group_ ? *group_.get() : GroupOf(gameObject());
    engine::Ref<GuideManager_Map> self(this);
    // The owner's callback runs while the hint still exists, and the object is destroyed after it.
    FadeTo(g, 0, 0.5f).OnComplete([self] {
        GuideManager_Map* m = self.get();
        if (!m) return;
        if (m->_onCloseCall) m->_onCloseCall();
        engine::Destroy(m->gameObject());
    });
}

void GuideManager_Map::Update() {
    if (heroShown_) FollowAlpha(_HeroAnim.get(), group_.get());
    // A release closes the hint, unless a press falls in the same frame.
    if (engine::Input::GetMouseButtonUp(0) && !engine::Input::GetMouseButtonDown(0)) FadeOut();
}

// ---- the arrow hint ------------------------------------------------------------------------

void UseGuideManager::Start() {
    // The empty text leaves the wording in place, be it the template's or one set by an earlier
    // initGuide.
    initGuide(true, {});
}

void UseGuideManager::initGuide(bool isArrowLeft, const std::string& Text) {
    if (!m_text)
        if (engine::Transform* t = transform().Find("Text")) m_text = &t->gameObject();
    if (!m_arrow) m_arrow = transform().Find("Arrow");
    // With false the arrow stays where it stands.
    if (isArrowLeft)
        if (engine::Transform* a = m_arrow.get()) {
            a->localPosition = engine::Vector3{arrowPosLeft.x, arrowPosLeft.y, a->localPosition.z};
            a->localEulerAngles = engine::Vector3{0, 0, arrowRotLeft};
        }
    if (engine::GameObject* t = m_text.get()) {
        if (auto* r = t->GetComponent<engine::MeshRenderer>()) r->sortingOrder = 501;
        if (auto* mesh = t->GetComponent<engine::TextMesh>(); mesh && !Text.empty())
            mesh->text = Text;
    }
    engine::CanvasGroup& g = GroupOf(gameObject());
    g.alpha = 0;
    FadeTo(g, 1, 1.0f);
}

void UseGuideManager::Update() {
    // A waitTime of 0 or less from the start means no countdown: such a hint stays until GuideOver
    // is called. The default 2 s include the 1 s fade-in, so the hint is fully visible for about 1
    // s.
    if (waitTime <= 0) return;
    waitTime -= engine::Time::deltaTime();
    if (waitTime <= 0) GuideOver();
}

void UseGuideManager::GuideOver() {
    // GuideOver can come from outside and from the countdown; the flag lets just the first call
    // start Leave.
    if (leaving_) return;
    leaving_ = true;
    StartCoroutine(Leave());
}

engine::Routine UseGuideManager::Leave() {
    FadeTo(GroupOf(gameObject()), 0, 1.0f);
    // Shorter than the 1 s fade: a hint that was fully visible is destroyed at an alpha of about
    // 0.4.
    co_await engine::WaitForSeconds{0.6f};
    engine::Destroy(gameObject());
}
