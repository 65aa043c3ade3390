/*
 * Fills the panel that lists a level's goals and drives a few small views beside it.
 * ShowLevelTarget waits, instantiates m_LevelTarget and hands the copy its skill; Awake and Start
 * put in the texts, counts and icons, and ShowHero brings the hero in a frame later.
 * LevelManager::Instance is the state these views share: they read goals from it, write the hero's
 * position to it and ask it to start levels, and such a step is skipped when it is gone. The
 * decoration card stands apart and measures its moves from the position its Awake stored.
 */
#include "level/LevelTargetManager.h"
#include "collect/SkillManManager.h"

#include <algorithm>

#include "engine/Animation.h"
#include "engine/Prefs.h"
#include "engine/Render.h"
#include "engine/Resources.h"
#include "engine/Skeleton.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "engine/Ui.h"
#include "foundation/enums/RoleType.h"
#include "foundation/helpers/Common_Expand.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/text/LanguageConfig.h"
#include "foundation/text/LanguageText.h"
#include "foundation/text/LanguageUtil.h"
#include "foundation/tuning/Vals.h"
#include "level/LevelManager.h"
#include "level/UIHeadManager.h"
#include "foundation/widgets/WidgetKit.h"

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

// ---- the goals panel -------------------------------------------------------------------------

void LevelTargetManager::RegisterTemplate() {
    engine::Resources::RegisterTemplate(kTemplate, [](GameObject& root) {
        WidgetKit::MakeCanvasOn(root, 150);
        GameObject& panel = WidgetKit::MakePopupPanel(root, Vector2{900, 900});
        auto& m = root.AddComponent<LevelTargetManager>();
        m.Title = &WidgetKit::MakeText(panel.transform(), "Title", "", {0, 360}, {800, 90}, 60);
        m.m_TextGoals =
            &WidgetKit::MakeText(panel.transform(), "Goals", "", {0, 220}, {800, 140}, 40);
        // The icons stand at x -260, 0 and 260 and start inactive. Start fills them in the order
        // of _collectTarget, so a level with two goals shows the left and the middle one.
        for (int i = 0; i < 3; ++i) {
            GameObject& icon = WidgetKit::MakePanel(
                panel.transform(), "Target" + std::to_string(i + 1),
                {static_cast<float>((i - 1) * 260), -20}, {160, 160}, engine::Color{1, 1, 1, 1});
            WidgetKit::MakeText(icon.transform(), "Count", "", {0, -120}, {200, 60}, 44);
            icon.SetActive(false);
            m._collectTarget.emplace_back(icon.GetComponent<engine::Image>());
        }
        GameObject& hero = GameObject::Create("Hero", &panel.transform());
        hero.transform().localPosition = Vector3{0, -300, 0};
        m._heroRender = &hero.AddComponent<engine::MeshRenderer>();
        m._HeroAnim = &hero.AddComponent<engine::SkeletonAnimation>();
    });
}

void LevelTargetManager::Awake() {
    const auto font = LanguageConfig::instance().GetFont(LanguageUtil::instance().languageType());
    for (engine::Text* t : gameObject().GetComponentsInChildren<engine::Text>(true))
        if (font) t->font = *font;
    if (engine::Text* t = Title.get())
        t->text = LanguageUtil::instance().GetGameText(LanguageText::Goals_Title);
    // Hidden until ShowHero turns the renderer on, so the hero is not seen before its skeleton and
    // skin are chosen.
    if (engine::MeshRenderer* r = _heroRender.get()) r->SetEnabled(false);
}

void LevelTargetManager::Start() {
    const LevelManager* lm = LevelManager::Instance.get();
    if (lm) {
        if (engine::Text* t = m_TextGoals.get()) t->text = lm->m_levelGoals;
        // The goal kinds in the order the top bar set them up (slots 1 to 3).
        std::size_t i = 0;
        for (const auto& [slot, need] : lm->needCounts) {
            // Goals beyond the number of icons are left out: with three icons a fourth goal is not
            // shown.
            if (i >= _collectTarget.size()) break;
            engine::Image* img = _collectTarget[i++].get();
            // The icon index has already moved on, so the goal of a destroyed image is dropped and
            // the next goal keeps its own place.
            if (!img) continue;
            img->gameObject().SetActive(true);
            auto icon = lm->collectItems.find(slot);
            // The picture the top bar shows for that goal.
            if (const UIHeadManager* head = lm->m_UIHeadManager.get())
                if (engine::Transform* needItem =
                        head->transform().Find("Scaler/bgFrame/ConditionFrame/Condition" +
                                               std::to_string(slot) + "/NeedItem"))
                    if (auto* barImg = needItem->gameObject().GetComponent<engine::Image>())
                        img->sprite = barImg->sprite;
            (void)icon;
            // Done after the sprite is set, as the native size comes from the sprite; it replaces
            // the template's 160 by 160.
            img->SetNativeSize();
            if (engine::Text* count = img->GetComponentInChildren<engine::Text>(true))
                count->text = std::to_string(need);
        }
    }
    // Outside the level check, so the hero comes in even when there is no level to list goals for.
    StartCoroutine(ShowHero());
}

engine::Routine LevelTargetManager::ShowHero() {
    // index is read after this frame, which lets the opener call SetHeroSkin on the fresh panel
    // first.
    co_await engine::NextFrame{};
    if (engine::MeshRenderer* r = _heroRender.get()) r->SetEnabled(true);
    engine::SkeletonAnimation* hero = _HeroAnim.get();
    if (!hero) co_return;
    RoleType role = RoleType::RoleRed;
    SkillManManager::RoleOf(index, role);
    const std::string skeleton = SkillManManager::HeroSkeletonOf(index);
    if (!skeleton.empty())
        hero->skeletonData = engine::SkeletonData::Load("LevelRes/Skeletons/" + skeleton);
    // Initialize(true) rebuilds the skeleton from the data just set, so the skin has to go on
    // afterwards. With an empty skeleton name the data the component already had is used.
    hero->ClearState();
    hero->Initialize(true);
    if (hero->valid()) M_GameData::SetRoleWearSkin(role, *hero);
}

// Stores the choice without redrawing: a call made after ShowHero has passed its first frame does
// not change the hero.
void LevelTargetManager::SetHeroSkin(int skill) {
    index = static_cast<M_CollegeSkillIndex>(skill);
}

void LevelTargetManager::ui_destroy() {
    engine::Destroy(gameObject());
}

// ---- the hero animation ----------------------------------------------------------------------

void HeroManager::Start() {
    m_transform = &transform();
    if (!m_animation) m_animation = GetComponentInChildren<engine::SkeletonAnimation>(true);
    engine::SkeletonAnimation* sk = m_animation.get();
    if (!sk || !sk->valid()) return;
    // The listener holds a Ref and not the bare pointer, so a clip that completes after the
    // component is gone finds nothing to destroy.
    engine::Ref<HeroManager> self(this);
    sk->state().Complete.AddListener([self](engine::TrackEntry& e) {
        if (HeroManager* h = self.get(); h && e.animationName() == "5moves")
            engine::Destroy(h->gameObject());
    });
}

void HeroManager::UpdatePos() {
    // Without the bone or the level the stored position keeps its last value.
    if (engine::Transform* bone = transform().Find("Bone"))
        if (LevelManager* lm = LevelManager::Instance.get())
            lm->m_HeroCollectPos = bone->position();
}

// ---- the end-of-level text panel -------------------------------------------------------------

void LevelEnd::setText(const std::string& m_text) {
    if (engine::Text* t = m_endText.get()) t->text = m_text;
}

void LevelEnd::restartLevel() {
    if (LevelManager* lm = LevelManager::Instance.get()) lm->restartLevel();
}

void LevelEnd::startNextLevel() {
    const int saved = engine::Prefs::GetInt("MapLevel", 8);
    // With nothing saved the default 8 starts level 9; a saved 9 still starts level 10, and from a
    // saved 10 on the call does nothing.
    if (saved > 9) return;
    if (LevelManager* lm = LevelManager::Instance.get()) lm->startLevel(saved + 1);
}

// ---- the decoration card ---------------------------------------------------------------------

void Decorate::Awake() {
    // The home position for UpdateState. It has to be taken before the first move, or later shifts
    // would be measured from a displaced card.
    initialPos = transform().localPosition;
}

void Decorate::UpdateState(DecorateState state, DecorateAlignment alignment) {
    auto show = [](engine::Ref<GameObject>& r, bool on) {
        if (GameObject* g = r.get()) g->SetActive(on);
    };
    switch (state) {
    case DecorateState::Current:
        show(alreadyOpen, true), show(frame, true), show(notOpen, false), show(OkImage, false);
        break;
    case DecorateState::NotOpen:
        show(alreadyOpen, false), show(notOpen, true);
        break;
    case DecorateState::AlreadyComplete:
        show(alreadyOpen, true), show(OkImage, true), show(notOpen, false), show(frame, false);
        break;
    }
    engine::Transform& t = transform();
    // Stops moves still under way from an earlier call; otherwise two tweens would pull at the
    // same position or scale.
    engine::Tweens::Kill(t);
    auto eased = [](engine::Tween tw, const engine::AnimationCurve& c) {
        // A card without a curve keeps the tween's default easing.
        if (!c.keys().empty()) tw.SetEase(c);
    };
    switch (alignment) {
    case DecorateAlignment::LeftAlignment:
    case DecorateAlignment::RightAlignment: {
        // Measured from initialPos and not from where the card stands, so repeated calls do not
        // add up: a card at home on x 200 goes to 150 for left and 250 for right.
        const float dx = alignment == DecorateAlignment::LeftAlignment ? -50.0f : 50.0f;
        t.localScale = Vector3{1, 1, 1};
        eased(engine::Tweens::LocalMoveX(t, initialPos.x + dx, 0.5f), enlargeCurve);
        break;
    }
    case DecorateAlignment::Enlarge:
        eased(engine::Tweens::Scale(t, 1.4f, 0.5f), enlargeCurve);
        // Set home at once, before the rise, which drops a sideways shift and lets the climb of
        // 100 units start from initialPos.y.
        t.localPosition = initialPos;
        engine::Tweens::LocalMoveY(t, initialPos.y + 100, 0.3f);
        break;
    case DecorateAlignment::Smaller:
        // The way back from Enlarge. x needs no move here, as Enlarge has already set it home.
        engine::Tweens::Scale(t, 1.0f, 0.5f);
        eased(engine::Tweens::LocalMoveY(t, initialPos.y, 0.3f), smallerCurve);
        break;
    case DecorateAlignment::Normal:
        // A card shifted sideways slides back; one whose x is already home is put there at once,
        // which also clears a leftover height.
        if (t.localPosition.x != initialPos.x)
            eased(engine::Tweens::LocalMoveX(t, initialPos.x, 0.5f), smallerCurve);
        else
            t.localPosition = initialPos;
        t.localScale = Vector3{1, 1, 1};
        break;
    }
}

void Decorate::ShowEffect() {
    if (GameObject* e = unlockEffect.get()) e->SetActive(true);
}

void Decorate::ShowBlastEffect() {
    GameObject* e = blastEffect.get();
    if (!e) return;
    e->SetActive(true);
    // Held as a Ref, as the effect may be destroyed during the second before it is switched off.
    engine::Ref<GameObject> ref(e);
    Common_Expand::delayCall(
        this,
        [ref] {
            if (GameObject* g = ref.get()) g->SetActive(false);
        },
        1.0f);
}

void Decorate::PlayLoopAnim() {
    if (engine::Animation* a = bowImageAnim.get()) a->Play();
}

void Decorate::StopLoopAnim() {
    if (engine::Animation* a = bowImageAnim.get()) a->Stop();
}

// ---- the level's panel opener ----------------------------------------------------------------

engine::Routine LevelManager::ShowLevelTarget() {
    co_await engine::WaitForSeconds{0.5f};
    if (!m_LevelTarget) co_return;
    GameObject& panel = engine::Instantiate(*m_LevelTarget, Vector3{}, Vector3{});
    // The clamp keeps the index at 0 or 1: a current skill of -1 reads entry 0 and one of 5 reads
    // entry 1. The skill is handed over right after the panel is made, before ShowHero reads it.
    if (auto* m = panel.GetComponent<LevelTargetManager>())
        m->SetHeroSkin(static_cast<int>(
            m_CollegeSkills[static_cast<std::size_t>(std::clamp(m_CurrentSkill, 0, 1))].Index));
}
