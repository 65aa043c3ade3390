// The in-level top bar.
//
// Sections: the default tree · lifecycle · goal slots · queries · moves · score and stars ·
// goal positions · college skills · booster explanation.
#include "level/UIHeadManager.h"
#include "level/ToolManager.h"

#include "board/M_GamePlay.h"
#include "collect/SkillManManager.h"
#include "engine/Animation.h"
#include "engine/Camera.h"
#include "engine/Debug.h"
#include "engine/Random.h"
#include "engine/Skeleton.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "engine/Ui.h"
#include "foundation/helpers/Common_Expand.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/text/LanguageManager.h"
#include "foundation/text/LanguageUITxtDefaultFont.h"
#include "foundation/pools/PoolMaster.h"
#include "level/EvaluateAnim.h"
#include "level/LevelManager.h"
#include "level/LevelSignals.h"
#include "level/ScoreManager.h"

#include <algorithm>
#include <string>

namespace {

// Each node gets a RectTransform right away, because FindViews binds Scaler, bgFrame,
// ConditionFrame and ToolsIntro only if isRect() holds.
engine::GameObject& Child(engine::Transform& parent, const char* name) {
    engine::GameObject& go = engine::GameObject::Create(name, &parent);
    go.AddComponent<engine::RectTransform>();
    return go;
}

// Answers an empty Ref both when the path leads nowhere and when the node has no T, so a tree with
// parts left out still binds and users have to test the Ref.
template <class T> engine::Ref<T> FindIn(engine::Transform& root, std::string_view path) {
    engine::Transform* t = root.Find(path);
    if (!t) return {};
    T* c = t->gameObject().GetComponent<T>();
    return c ? engine::Ref<T>(c) : engine::Ref<T>();
}

std::string CountText(int own, int need) {
    return std::to_string(own) + "/" + std::to_string(need);
}

} // namespace

// ---------------------------------------------------------------------------------------
// The default tree

UIHeadManager& UIHeadManager::CreateTopBar(engine::Transform* parent) {
    // The names built here are the paths that FindViews looks up, such as
    // Scaler/bgFrame/ProgressBar/Bar_Gray. Renaming or moving a node without changing its path
    // there leaves the matching field empty, and the code behind it then does nothing, without an
    // error.
    engine::GameObject& bar = engine::GameObject::Create("UIHead", parent);
    bar.AddComponent<engine::RectTransform>();
    engine::GameObject& scaler = Child(bar.transform(), "Scaler");
    engine::GameObject& bg = Child(scaler.transform(), "bgFrame");
    Child(bg.transform(), "Step_Text").AddComponent<engine::Text>();
    engine::GameObject& frame = Child(bg.transform(), "ConditionFrame");
    for (int i = 1; i <= 3; ++i) {
        engine::GameObject& slot =
            Child(frame.transform(), ("Condition" + std::to_string(i)).c_str());
        engine::GameObject& full = Child(slot.transform(), "Full");
        full.AddComponent<engine::Image>().SetEnabled(false);
        engine::GameObject& item = Child(slot.transform(), "NeedItem");
        item.AddComponent<engine::Image>();
        // The clip must keep this name, as addOwnCount plays it by name for collected pieces.
        item.AddComponent<engine::Animation>().AddClip(
            engine::AnimationClip::Create("Punch2", 0.3f), "Punch2");
        Child(slot.transform(), "NeedCount").AddComponent<engine::Text>();
        // The second count label is for hard levels: it starts hidden, and initUIHead shows it
        // there in place of NeedCount.
        engine::GameObject& hard = Child(slot.transform(), "NeedCount2");
        hard.AddComponent<engine::Text>();
        hard.SetActive(false);
    }
    engine::GameObject& progress = Child(bg.transform(), "ProgressBar");
    engine::Image& gray = Child(progress.transform(), "Bar_Gray").AddComponent<engine::Image>();
    // fillAmount has a visible effect only on an image of type Filled, so the type is set together
    // with the empty start value.
    gray.type = engine::Image::Type::Filled;
    gray.fillAmount = 0.0f;
    Child(progress.transform(), "Bubble").AddComponent<engine::SkeletonAnimation>();
    Child(progress.transform(), "Text_Score").AddComponent<engine::Text>();
    for (int i = 1; i <= 3; ++i)
        Child(progress.transform(), ("Star" + std::to_string(i)).c_str())
            .AddComponent<engine::Image>();
    engine::GameObject& skill = Child(bg.transform(), "CollegeSkill");
    Child(skill.transform(), "HeadImg").AddComponent<engine::Image>();
    Child(skill.transform(), "Collections").AddComponent<engine::Text>();
    Child(skill.transform(), "Image_Collection").AddComponent<engine::Image>();
    Child(Child(skill.transform(), "SkillType").transform(), "SkillType_Image")
        .AddComponent<engine::Image>();
    engine::GameObject& next = Child(bg.transform(), "CollegeSkill_N");
    Child(next.transform(), "Image_Collection").AddComponent<engine::Image>();
    Child(Child(next.transform(), "SkillType").transform(), "SkillType_Image")
        .AddComponent<engine::Image>();
    Child(bg.transform(), "Score_Text").AddComponent<engine::Text>();
    Child(bg.transform(), "Text_Rate").AddComponent<engine::Text>().SetEnabled(false);
    // The shadow starts inactive because StartLaunchSkill reads activeSelf as the sign that it is
    // already up.
    engine::GameObject& shadow = Child(bar.transform(), "Shadow");
    shadow.AddComponent<engine::Image>();
    shadow.SetActive(false);
    engine::GameObject& intro = Child(bar.transform(), "ToolsIntro");
    // The explanation is written in the language's font.
    for (const char* name : {"Title", "Des"}) {
        engine::GameObject& label = Child(intro.transform(), name);
        label.AddComponent<engine::Text>();
        label.AddComponent<LanguageUITxtDefaultFont>();
    }
    Child(intro.transform(), "Image1").AddComponent<engine::Image>();
    Child(intro.transform(), "Image2").AddComponent<engine::Image>();
    Child(bar.transform(), "ZheZhao").SetActive(false);
    // The component is added last, when the tree above is finished, because its Awake calls
    // FindViews, which looks the nodes up once and does not come back for later ones.
    auto& head = bar.AddComponent<UIHeadManager>();
    head.BuildOffers(bar.transform());
    return head;
}

// Binds the view fields by path: the bar's own parts relative to bgFrame, the shadow, the booster
// explanation and its mask relative to the root.
void UIHeadManager::FindViews() {
    engine::Transform& root = transform();
    if (engine::Transform* s = root.Find("Scaler"))
        if (s->isRect()) m_Scaler = static_cast<engine::RectTransform*>(s);
    engine::Transform* bg = root.Find("Scaler/bgFrame");
    if (bg && bg->isRect()) m_bgFrame = static_cast<engine::RectTransform*>(bg);
    // Without bgFrame the method ends here, so the fields bound from the root further down stay
    // empty too.
    if (!bg) return;
    m_stepText = FindIn<engine::Text>(*bg, "Step_Text");
    m_scoreText = FindIn<engine::Text>(*bg, "Score_Text");
    Text_Rate = FindIn<engine::Text>(*bg, "Text_Rate");
    m_barGray = FindIn<engine::Image>(*bg, "ProgressBar/Bar_Gray");
    if (engine::Transform* b = bg->Find("ProgressBar/Bubble")) m_bubble = &b->gameObject();
    if (engine::Transform* f = bg->Find("ConditionFrame"))
        if (f->isRect()) m_goalFrame = static_cast<engine::RectTransform*>(f);
    // The arrays count from 0 and the nodes from 1: element 0 holds Condition1 and Star1.
    for (int i = 0; i < 3; ++i) {
        const std::string n = "ConditionFrame/Condition" + std::to_string(i + 1);
        if (engine::Transform* c = bg->Find(n))
            m_conditions[static_cast<std::size_t>(i)] = &c->gameObject();
        m_needCountTexts[static_cast<std::size_t>(i)] = FindIn<engine::Text>(*bg, n + "/NeedCount");
        if (engine::Transform* s = bg->Find("ProgressBar/Star" + std::to_string(i + 1)))
            m_StarGos[static_cast<std::size_t>(i)] = &s->gameObject();
    }
    m_fullImage1 = FindIn<engine::Image>(*bg, "ConditionFrame/Condition1/Full");
    m_fullImage2 = FindIn<engine::Image>(*bg, "ConditionFrame/Condition2/Full");
    m_fullImage3 = FindIn<engine::Image>(*bg, "ConditionFrame/Condition3/Full");
    m_shadow = FindIn<engine::Image>(root, "Shadow");
    if (engine::Transform* t = root.Find("ToolsIntro"))
        if (t->isRect()) m_ToolsIntro = static_cast<engine::RectTransform*>(t);
    m_ToolIntroTitle = FindIn<engine::Text>(root, "ToolsIntro/Title");
    m_ToolIntrodes = FindIn<engine::Text>(root, "ToolsIntro/Des");
    if (engine::Transform* t = root.Find("ToolsIntro/Image1")) m_ToolImage1 = &t->gameObject();
    if (engine::Transform* t = root.Find("ToolsIntro/Image2")) m_ToolImage2 = &t->gameObject();
    if (engine::Transform* t = root.Find("ZheZhao")) m_ToolZheZhao = &t->gameObject();
}

// ---------------------------------------------------------------------------------------
// Lifecycle

void UIHeadManager::Awake() {
    m_Collections = {Collections::NoCollection, Collections::NoCollection,
                     Collections::NoCollection};
    FindViews();
    const engine::Rect safe = engine::Screen::safeArea();
    // The inset is the strip between the top of the safe area and the top of the screen: with a
    // height of 2400 and a safe area from y = 0 to 2300 it is 100. An empty safe area gives 0, as
    // it would otherwise count the whole screen as inset.
    const float topInset =
        safe.height > 0 ? static_cast<float>(engine::Screen::height()) - (safe.y + safe.height)
                        : 0.0f;
    // The inset must be taken off before the tween reads ScreenOffsetY as its target. The field
    // keeps the change, so doing this twice would lower the bar twice.
    ScreenOffsetY -= topInset;
    if (engine::RectTransform* scaler = m_Scaler.get()) {
        // The bar waits at y = 450 and comes to rest 1.8 s later, after 1.2 s of delay and 0.6 s
        // of sliding.
        scaler->SetAnchoredPosition(engine::Vector2(0, 450));
        engine::Tween slide = engine::Tweens::AnchorPosY(*scaler, ScreenOffsetY, 0.6f);
        slide.SetDelay(1.2f).SetLink(*this);
        // A curve without keys describes no movement, so a standard ease takes its place.
        if (Curve_MoveIn.keys().empty())
            slide.SetEase(engine::Ease::OutQuad);
        else
            slide.SetEase(Curve_MoveIn);
    }
}

void UIHeadManager::Start() {
    const engine::Rect safe = engine::Screen::safeArea();
    engine::Debug::Log("safeArea " + std::to_string(safe.width) + "x" +
                       std::to_string(safe.height));
    // initUIHead reads m_levelManager, so it has to be set first. With no level manager the step
    // text keeps its content and no step position is handed over.
    m_levelManager = LevelManager::Instance;
    if (LevelManager* lm = m_levelManager.get()) lm->m_UIHeadManager = this;
    initUIHead();
    StartGift();
}

void UIHeadManager::initUIHead() {
    if (engine::Text* t = m_scoreText.get()) t->text = std::to_string(m_Scores);
    LevelManager* lm = m_levelManager.get();
    if (engine::Text* t = m_stepText.get()) {
        if (lm) t->text = std::to_string(lm->StepLeft);
        const engine::Vector3 p = t->transform().position();
        m_StepPos = engine::Vector2(p.x, p.y);
        if (lm) lm->m_StepPos = m_StepPos;
    }
    if (engine::Image* bar = m_barGray.get()) bar->fillAmount = m_GrayFillAmount;
    if (M_Functions::IsTestMod()) {
        if (engine::Text* t = Text_Rate.get()) t->SetEnabled(true);
        RefreshRate();
    }
    const int level = M_GameData::getMapLevel(false);
    // A level played in an activity does not get the hard look, whatever its number says.
    // isHardLevel is kept because LightStar later chooses the sprite of a lit star by it.
    if (!M_GameData::GetIsInActivity() && Common_Expand::isHardLevel(level)) {
        isHardLevel = true;
        for (UIImg_Spr_Pairs& pair : _imagePairs)
            pair.RefreshSpr(1, false);
        for (UIText_Color_Pairs& pair : _textPairs)
            pair.RefreshColor(1);
        // Sprite 2 is the unlit star of a hard level; LightStar replaces it with sprite 3, or with
        // sprite 1 on other levels.
        for (auto& star : m_StarGos)
            if (star)
                if (auto* img = star->GetComponent<engine::Image>()) img->sprite = m_Stars[2];
        for (std::size_t i = 0; i < 3; ++i) {
            engine::GameObject* slot = m_conditions[i].get();
            if (!slot) continue;
            if (engine::Transform* n = slot->transform().Find("NeedCount"))
                n->gameObject().SetActive(false);
            if (engine::Transform* n2 = slot->transform().Find("NeedCount2")) {
                n2->gameObject().SetActive(true);
                // ResetCondition, addOwnCount and AddNeedCount write through this Ref, so it must
                // point to the label that is now visible; otherwise they would go on updating the
                // hidden one.
                if (auto* text = n2->gameObject().GetComponent<engine::Text>())
                    m_needCountTexts[i] = text;
            }
        }
        if (engine::GameObject* bubble = m_bubble.get())
            if (auto* sk = bubble->GetComponent<engine::SkeletonAnimation>())
                if (sk->valid() && sk->skeletonData->FindAnimation("JDT_PP"))
                    sk->state().SetAnimation(0, "JDT_PP", true);
    }
    // Read at the start, so the stored number is the star count as it stands before this play.
    M_GameData::SetStarNumPreviousOnLevel(M_GameData::getLevelStar(level));
}

// Goal positions and the gift are served every frame, the rest only while a score is counting up.
// showScore sets isChangeScore and the targets; this method moves the number and the bar by the
// share dt / changeScoreTime, so that both arrive together, and clears the flag at the end.
void UIHeadManager::Update() {
    WriteCollectionPositions(true);
    UpdateGift();
    if (!isChangeScore) return;
    const float dt = engine::Time::deltaTime();
    // The fraction cut off by the int cast is carried into the next frame: steps of 0.4 add 0, 0
    // and then 1, with 0.2 carried on. Without the carry a gain of 3 points in 0.4 s at 60 frames
    // a second, 0.125 a frame, would never move the number.
    const float step = dt * static_cast<float>(changeCount) / changeScoreTime + scoreCarry;
    addScore = static_cast<int>(step);
    scoreCarry = step - static_cast<float>(addScore);
    m_Scores += addScore;
    // A long frame can step past the target, so the number is set to it exactly and the count-up
    // ends.
    if (m_Scores >= newScores) {
        m_Scores = newScores;
        isChangeScore = false;
    }
    if (engine::Text* t = m_scoreText.get()) t->text = std::to_string(m_Scores);
    // A full bar is finished: neither this method nor showScore changes its fill again, while the
    // number goes on counting.
    if (m_GrayFillAmount < 1.0f) {
        addFillAmount = m_fillChange * dt / changeScoreTime;
        m_GrayFillAmount = std::min(m_GrayFillAmount + addFillAmount, m_NewFillAmount);
        // The bar ends where the score ends.
        if (!isChangeScore) m_GrayFillAmount = m_NewFillAmount;
        if (engine::Image* bar = m_barGray.get()) bar->fillAmount = m_GrayFillAmount;
        // The bubble turns through 140 degrees along the bar: a fill of 0 gives -50, 0.5 gives 20,
        // and close to 1 it nears 90. At a full bar it is hidden.
        if (engine::GameObject* bubble = m_bubble.get()) {
            if (m_GrayFillAmount >= 1.0f)
                bubble->SetActive(false);
            else if (bubble->activeSelf())
                bubble->transform().localEulerAngles =
                    engine::Vector3(0, 0, m_GrayFillAmount * 140.0f - 50.0f);
        }
    }
}

// ---------------------------------------------------------------------------------------
// Goal slots

int& UIHeadManager::needCount(int slot) {
    // Any number other than 1 and 2 means slot 3, with no range check, so callers that take a free
    // number test it first, as AddNeedCount and GetLevelTarget do. The reference is to the member
    // itself: writing through it changes the counter.
    return slot == 1 ? needCount1 : (slot == 2 ? needCount2 : needCount3);
}
int& UIHeadManager::ownCount(int slot) {
    return slot == 1 ? ownCount1 : (slot == 2 ? ownCount2 : ownCount3);
}

engine::Ref<engine::Image> UIHeadManager::FullImage(int slot) const {
    return slot == 1 ? m_fullImage1 : (slot == 2 ? m_fullImage2 : m_fullImage3);
}

void UIHeadManager::ResetCondition(int index, int icon, engine::Vector2 scale, float rotation,
                                   int NeedsCount, int OwnsCount) {
    if (LevelManager* lm = LevelManager::Instance.get()) {
        lm->needCounts[index] = NeedsCount;
        lm->collectItems[index] = icon;
    }
    // The level manager's entries are keyed by index as given, but the slot on the bar is derived
    // from it: 1 and 2 keep their number and any other index lands in slot 3.
    const int slot = index == 2 ? 2 : (index == 1 ? 1 : 3);
    const auto i = static_cast<std::size_t>(slot - 1);
    needCount(slot) = NeedsCount;
    ownCount(slot) = OwnsCount;
    if (engine::Image* full = FullImage(slot).get()) full->SetEnabled(false);
    conditionIcons[i] = icon;
    conditionScales[i] = scale;
    conditionRotations[i] = rotation;
    if (engine::GameObject* c = m_conditions[i].get())
        if (engine::Transform* item = c->transform().Find("NeedItem")) {
            // The goal's scale and rotation go on the NeedItem node alone, so the count label and
            // the full mark beside it keep their own size and angle.
            item->localScale = engine::Vector3(scale.x, scale.y, 1.0f);
            item->localEulerAngles = engine::Vector3(0, 0, rotation);
            if (auto* img = item->gameObject().GetComponent<engine::Image>()) img->SetNativeSize();
        }
    if (engine::Text* t = m_needCountTexts[i].get()) t->text = CountText(OwnsCount, NeedsCount);
}

void UIHeadManager::hideCondition(int n) {
    // Hides slot n and the ones after it: n = 2 hides slots 2 and 3 and leaves one goal. An n
    // outside 1 to 3 starts the loop at 4 and hides nothing.
    const int from = n == 1 ? 1 : (n == 2 ? 2 : (n == 3 ? 3 : 4));
    for (int s = from; s <= 3; ++s) {
        conditionShown[static_cast<std::size_t>(s - 1)] = false;
        if (engine::GameObject* c = m_conditions[static_cast<std::size_t>(s - 1)].get())
            c->SetActive(false);
    }
    // The count can only shrink, so a later call with a larger n leaves the sizes alone. The
    // widths go by n, the first hidden slot: n = 3, with two goals left, makes the background 600
    // wide and the goal frame 700.
    if (n - 1 < ConditionCount) {
        ConditionCount = n - 1;
        if (engine::RectTransform* bg = m_bgFrame.get())
            bg->sizeDelta = engine::Vector2(100.0f * static_cast<float>(n) + 300.0f, 194.0f);
        if (engine::RectTransform* f = m_goalFrame.get())
            f->sizeDelta = engine::Vector2(200.0f * static_cast<float>(n) + 100.0f, 250.0f);
    }
}

// Counts n pieces towards a goal and sets off what follows from it: the full mark in place of the
// number, the punch of the icon, the end of the level and the collect effect.
void UIHeadManager::addOwnCount(int index, int n) {
    // The fallback slot here is 2, while ResetCondition falls back to 3, so the two agree only for
    // an index of 1, 2 or 3.
    const int slot = index == 3 ? 3 : (index == 1 ? 1 : 2);
    const auto i = static_cast<std::size_t>(slot - 1);
    int& own = ownCount(slot);
    const int need = needCount(slot);
    own += n;
    const std::string text = CountText(own, need);
    engine::Text* countText = m_needCountTexts[i].get();
    LevelManager* lm = LevelManager::Instance.get();
    if (own >= need) {
        engine::Image* full = FullImage(slot).get();
        // This effect marks the moment the goal is met: it spawns at 10 of 10 and is not repeated
        // at 11 of 10, whereas the full mark below is set for both.
        if (own == need) {
            engine::Vector3 at = full ? full->transform().position() : engine::Vector3(0, 0, 0);
            PoolMaster::GetInstance().SpawnItem(
                PoolType::fx_shouji, at + engine::Vector3(-60, 40, 0), engine::Vector3(0, 0, 0));
        }
        if (full) full->SetEnabled(true);
        if (countText) countText->SetEnabled(false);
        if (lm)
            (slot == 1 ? lm->isCollection1Full
                       : (slot == 2 ? lm->isCollection2Full : lm->isCollection3Full)) = true;
    }
    if (countText) countText->text = text;
    if (engine::GameObject* c = m_conditions[i].get())
        if (engine::Transform* item = c->transform().Find("NeedItem"))
            if (auto* anim = item->gameObject().GetComponent<engine::Animation>()) {
                // Stopping first makes the punch start from its beginning when pieces arrive
                // faster than the 0.3 s clip plays.
                anim->Stop();
                anim->Play("Punch2");
            }
    // All three slots are tested, whatever ConditionCount says. A slot without a goal must
    // therefore have a need no higher than its count, such as 0 of 0, or it would hold back the
    // win.
    if (ownCount1 >= needCount1 && ownCount2 >= needCount2 && ownCount3 >= needCount3 && lm)
        lm->EndLevel("Level Complete!", true);
    // At most one new collect effect per slot per 0.5 s, in one of its two places.
    if (engine::Time::time() - m_CollectTimes[i] > 0.5f) {
        // The two places of a slot lie side by side: slot 1 has 0 and 1, slot 3 has 4 and 5. With
        // both taken, this piece gets no effect.
        const std::size_t first = 2 * i, second = 2 * i + 1;
        if (!m_CollectEffects[first] || !m_CollectEffects[second]) CreateEffect(slot);
    }
}

void UIHeadManager::CreateEffect(int slot) {
    const auto i = static_cast<std::size_t>(slot - 1);
    // The second place is taken without a test, so the caller must have found one of the two free,
    // as addOwnCount does; otherwise the Ref of an effect still running would be overwritten.
    const std::size_t place = !m_CollectEffects[2 * i] ? 2 * i : 2 * i + 1;
    engine::Vector3 at(0, 0, 0);
    if (engine::GameObject* c = m_conditions[i].get()) at = c->transform().position();
    // One random number serves all three axes, so the effect is shifted along a diagonal, and the
    // fixed 30 then lifts it above the slot.
    const float r = static_cast<float>(engine::Random::Range(-20, 20));
    engine::Transform* fx = PoolMaster::GetInstance().SpawnItem(
        PoolType::MultyExplosionEffect, at + engine::Vector3(r, r, r) + engine::Vector3(0, 30, 0),
        engine::Vector3(0, 0, 0));
    // Leaving before the place and the time are noted means a failed spawn does not use up the 0.5
    // s pause, and the next piece can try again.
    if (!fx) return;
    engine::GameObject& go = fx->gameObject();
    if (auto* sk = go.GetComponentInChildren<engine::SkeletonAnimation>(true))
        if (sk->valid() && sk->skeletonData->FindAnimation("MB"))
            sk->state().SetAnimation(0, "MB", false);
    if (auto* mesh = go.GetComponent<engine::MeshRenderer>()) mesh->sortingOrder = 220;
    m_CollectEffects[place] = &go;
    m_CollectTimes[i] = engine::Time::time();
    engine::Ref<engine::Transform> effect(fx);
    // The place is freed whether or not the effect still exists. The pool is asked for with
    // Exists() first, because it may be gone by the time the delay ends.
    Common_Expand::delayCall(
        this,
        [this, place, effect]() {
            m_CollectEffects[place].reset();
            if (effect && PoolMaster::Exists()) PoolMaster::GetInstance().DespawnItem(effect.get());
        },
        0.5f);
}

void UIHeadManager::AddNeedCount(int index, int count) {
    // The range is tested here because needCount would take any other number for slot 3 and raise
    // the wrong goal.
    if (index < 1 || index > 3) return;
    needCount(index) += count;
    if (engine::Text* t = m_needCountTexts[static_cast<std::size_t>(index - 1)].get())
        t->text = CountText(ownCount(index), needCount(index));
    if (LevelManager* lm = LevelManager::Instance.get()) {
        // Looked up with find rather than by index, so that a goal the level manager has no entry
        // for is not added to it.
        auto it = lm->needCounts.find(index);
        if (it != lm->needCounts.end()) it->second = needCount(index);
    }
}

// ---------------------------------------------------------------------------------------
// Queries

M_Functions::LevelTarget UIHeadManager::GetLevelTarget(int n) {
    M_Functions::LevelTarget target;
    // A number outside 1 to 3 gets the target as it is first made. A slot whose object is absent
    // still gets its counts, but no sprite name and no rotation.
    if (n < 1 || n > 3) return target;
    target.NeedCount = needCount(n);
    target.OwnCount = ownCount(n);
    if (engine::GameObject* c = m_conditions[static_cast<std::size_t>(n - 1)].get()) {
        if (engine::Transform* item = c->transform().Find("NeedItem")) {
            if (auto* img = item->gameObject().GetComponent<engine::Image>())
                if (img->sprite) target.m_TargetSprite = img->sprite->name;
            target.ImageRotation = item->localEulerAngles;
        } else {
            engine::Debug::LogError("goal slot " + std::to_string(n) + " has no goal image");
        }
    }
    return target;
}

float UIHeadManager::CollectRate(int n) const {
    if (n < 1 || n > 3) return 0.0f;
    const int need = n == 1 ? needCount1 : (n == 2 ? needCount2 : needCount3);
    const int own = n == 1 ? ownCount1 : (n == 2 ? ownCount2 : ownCount3);
    // A slot without a need counts as met, which also avoids a division by zero. The rate is not
    // capped: 12 of 10 gives 1.2, and LevelCompleteRatio does the capping itself.
    if (need == 0) return 1.0f;
    return static_cast<float>(own) / static_cast<float>(need);
}

float UIHeadManager::LevelCompleteRatio() {
    // Each slot counts at most as full; the counters themselves keep what was collected.
    auto capped = [this](int slot) { return std::min(CollectRate(slot), 1.0f); };
    // With two goals at 5 of 10 and 12 of 10 the answer is (0.5 + 1.0) / 2 = 0.75. Uncapped it
    // would be 0.85, the surplus of one goal hiding what the other still lacks.
    switch (ConditionCount) {
    case 1:
        return capped(1);
    case 2:
        return (capped(1) + capped(2)) / 2.0f;
    case 4:
        return (capped(1) + capped(2) + capped(3)) / 3.0f;
    default:
        return 0.0f;
    }
}

// Answers the slot of the colour goal that is furthest behind, or 0 if none qualifies. Rates of
// 0.5, 0.2 and 0.2 give slot 2: the comparison is strict, so the lower slot wins a tie.
int UIHeadManager::FindLeakCollection(bool isCheckComplete) const {
    const LevelManager* lm = LevelManager::Instance.get();
    auto isColourGoal = [&](int slot) {
        const int need = slot == 1 ? needCount1 : (slot == 2 ? needCount2 : needCount3);
        // The goal codes come from the level manager when there is one; the fallback is this
        // object's own list, which Awake fills with NoCollection.
        const Collections code = lm ? lm->m_Collections[static_cast<std::size_t>(slot - 1)]
                                    : m_Collections[static_cast<std::size_t>(slot - 1)];
        const int c = static_cast<int>(code);
        return need != 0 && c >= 1 && c <= 7;
    };
    int result = 0;
    float best = 1.0f;
    // isCheckComplete matters for slot 1 only. Without it a full slot 1 is still taken as the
    // first candidate, so the answer can be 1 with all goals met. Slots 2 and 3 have to be below
    // best, which starts at 1.0, so at that value full ones drop out by themselves.
    if (isColourGoal(1)) {
        const float f = CollectRate(1);
        if (!(isCheckComplete && f >= 1.0f)) {
            result = 1;
            best = f;
        }
    }
    for (int slot = 2; slot <= 3; ++slot) {
        if (!isColourGoal(slot)) continue;
        const float f = CollectRate(slot);
        if (f < best) {
            result = slot;
            best = f;
        }
    }
    return result;
}

// ---------------------------------------------------------------------------------------
// Moves

void UIHeadManager::changeStep(int step) {
    // A negative number of moves is shown as 0.
    shownStep = step < 0 ? 0 : step;
    engine::Text* t = m_stepText.get();
    if (t) t->text = std::to_string(shownStep);
    const M_GamePlay* gp = M_GamePlay::Instance.get();
    const bool harvest = gp && gp->isHarvest;
    // This comes before the test for the text, so the warning does not depend on the step label
    // being there. The harvest phase also runs the moves down, and there it is held back.
    if (shownStep == 5 && !harvest && !isFiveJokerAniShow) FiveMovesWarning();
    if (!t) return;
    engine::Transform& counter = t->transform();
    // The scale goes back to 0.5 before a punch starts. A punch cut off halfway would otherwise
    // leave its size as the base of the next one, and the label would drift from move to move.
    counter.localScale = engine::Vector3(0.5f, 0.5f, counter.localScale.z);
    if (harvest) {
        engine::Tweens::Kill(counter);
    } else if (shownStep <= 5) {
        engine::Tweens::Kill(counter);
        engine::Tweens::PunchScale(counter, engine::Vector3(0.05f, 0.05f, 0), 50.0f, 2, 5.0f);
    }
}

// ---------------------------------------------------------------------------------------
// Score and stars

void UIHeadManager::setStars(const std::array<float, 3>& marks) {
    // The marks are shares of m_maxScore and must rise from star to star, since showScore stops at
    // the first one not reached. Setting them also starts the lighting over from the first star.
    starPos = marks;
    lightStar = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        // The first two stars are turned to their place on the bar: a mark of 0.5 gives 0.5 * -115
        // + 75 = 17.5 degrees, a mark of 1 gives 75. The third star keeps the angle it has.
        m_StartPos[i] = 1.0f - marks[i];
        if (i < 2)
            if (engine::GameObject* star = m_StarGos[i].get())
                star->transform().localEulerAngles =
                    engine::Vector3(0, 0, m_StartPos[i] * -115.0f + 75.0f);
    }
}

void UIHeadManager::showScore(int count) {
    // A listener can report through victoryUp that the victory pop-up is open. The new score is
    // then dropped whole: neither number, bar nor stars follow it.
    bool victoryUp = false;
    LevelSignals::victoryPopupAsked().Invoke(victoryUp);
    if (victoryUp) return;
    newScores = count;
    if (count > m_Scores) {
        isChangeScore = true;
        changeScoreTime = 0.4f;
        // The gain is measured from the number now on show, not from the last target, so a score
        // that arrives during a count-up carries on from there with a fresh 0.4 s. From 1000 to
        // 1400, a frame of 0.02 s adds 20.
        changeCount = count - m_Scores;
        scoreCarry = 0.0f;
        if (m_GrayFillAmount < 1.0f) {
            // Without a positive maximum there is nothing to divide by, so any gain fills the bar;
            // a score above the maximum fills it too.
            m_NewFillAmount = count > m_maxScore || m_maxScore <= 0
                                  ? 1.0f
                                  : static_cast<float>(count) / static_cast<float>(m_maxScore);
            m_fillChange = m_NewFillAmount - m_GrayFillAmount;
        }
    }
    const float ratio = m_maxScore > 0 ? static_cast<float>(count) / static_cast<float>(m_maxScore)
                                       : (count > 0 ? 1.0f : 0.0f);
    // One large gain can light several stars in one call: with marks 0.3, 0.6 and 1.0, a jump from
    // 0.2 to 0.7 lights the first two. The index is tested before starPos is read, which keeps the
    // read inside the array once all are lit.
    while (lightStar <= 2 && starPos[static_cast<std::size_t>(lightStar)] <= ratio) {
        LightStar(lightStar);
        ++lightStar;
    }
}

void UIHeadManager::LightStar(int k) {
    const auto i = static_cast<std::size_t>(k);
    engine::GameObject* star = m_StarGos[i].get();
    if (ScoreManager* sm = ScoreManager::Instance.get()) {
        const engine::Vector3 rot =
            star ? star->transform().localEulerAngles : engine::Vector3(0, 0, 0);
        const engine::Vector3 pos = star ? star->transform().position() : engine::Vector3(0, 0, 0);
        engine::GameObject& shine = sm->LightingAUIStar(engine::Vector2(pos.x, pos.y), rot);
        if (star) {
            // The shine is parented first, because the offset set next is relative to the star.
            shine.transform().SetParent(&star->transform(), false);
            shine.transform().localPosition =
                k < 2 ? engine::Vector3(18, -235, 0) : engine::Vector3(10, 15, 0);
        }
        if (auto* anim = shine.GetComponent<EvaluateAnim>()) anim->setShiningStar();
    }
    engine::Ref<engine::GameObject> starRef = star;
    // The sprite is chosen now and copied into the delayed call, which changes the star 0.1 s
    // after the shine has started and skips it if the star is gone by then.
    const engine::SpriteRef lit = isHardLevel ? m_Stars[3] : m_Stars[1];
    Common_Expand::delayCall(
        this,
        [starRef, lit]() {
            if (starRef)
                if (auto* img = starRef->GetComponent<engine::Image>()) img->sprite = lit;
        },
        0.1f);
}

void UIHeadManager::initChallengeMod(int Score) {
    // This is the label inside the progress bar, not Score_Text, which the count-up in Update
    // writes.
    if (engine::Transform* bg = transform().Find("Scaler/bgFrame/ProgressBar/Text_Score")) {
        bg->gameObject().SetActive(true);
        if (auto* t = bg->gameObject().GetComponent<engine::Text>())
            t->text = std::to_string(Score);
    }
}

void UIHeadManager::RefreshRate() {
    // Drop rates and fail counts are for test mode alone. The test is repeated here because the
    // method can also be called from elsewhere than initUIHead.
    if (!M_Functions::IsTestMod()) return;
    const int level = M_GameData::getMapLevel(false);
    std::string s =
        "L:" + std::to_string(level) + "\nF:" + std::to_string(M_GameData::GetLevelFailTime(level));
    if (const LevelManager* lm = LevelManager::Instance.get())
        for (std::size_t i = 0; i < lm->ItemRates.size(); ++i)
            s += "\n" + std::to_string(i) + ":" + std::to_string(lm->ItemRates[i]);
    Text_DropRate = s;
    if (engine::Text* t = Text_Rate.get()) t->text = s;
}

// ---------------------------------------------------------------------------------------
// Goal positions

void UIHeadManager::WriteCollectionPositions(bool onlyActive) {
    // Falls back to the global instance because m_levelManager is empty until Start has run.
    LevelManager* lm = m_levelManager ? m_levelManager.get() : LevelManager::Instance.get();
    if (!lm) return;
    engine::Vector2* targets[3] = {&lm->m_CollectionPos1, &lm->m_CollectionPos2,
                                   &lm->m_CollectionPos3};
    m_conditionPositions.NewLook();
    for (std::size_t i = 0; i < 3; ++i) {
        engine::GameObject* c = m_conditions[i].get();
        // Update passes onlyActive, so a hidden slot leaves the level manager's last position as
        // it was; SetCollectionsPos writes hidden slots as well.
        if (!c || (onlyActive && !c->activeSelf())) continue;
        const engine::Vector3 p = m_conditionPositions.PositionOf(i, c->transform());
        *targets[i] = engine::Vector2(p.x, p.y);
    }
}

void UIHeadManager::SetCollectionsPos(bool) {
    WriteCollectionPositions(false);
    collectionsPosSet = true;
}

// ---------------------------------------------------------------------------------------
// College skills

int UIHeadManager::CollectionIconIndex(Collections code) {
    switch (code) {
    case Collections::Item_G:
        return 3;
    case Collections::Item_Y:
        return 7;
    case Collections::Item_B:
        return 2;
    case Collections::Item_R:
        return 5;
    case Collections::Item_V:
        return 6;
    case Collections::Item_O:
        return 4;
    case Collections::Item_Bless:
        return 12;
    case Collections::Specail_P:
        return 9;
    case Collections::Specail_B:
        return 8;
    case Collections::Book:
        return 11;
    default:
        // -1 stands for a code without an icon; SetCollegeSkill then keeps the icon it already
        // shows.
        return -1;
    }
}

void UIHeadManager::RefreshSkillText() {
    if (engine::Transform* t = transform().Find("Scaler/bgFrame/CollegeSkill/Collections"))
        if (auto* text = t->gameObject().GetComponent<engine::Text>())
            text->text = CountText(m_skillCollectionHave, m_skillCollectionNeeds);
}

void UIHeadManager::SetCollegeSkill(const M_CollegeSkill& m_skill,
                                    const M_CollegeSkill& m_skill_N) {
    SkillManManager* bar = m_skillManager.get();
    // The skill bar must be set up before m_CollectCountNeed is read from it further down, and it
    // is set up even when the early return follows.
    if (bar) bar->InitSkill(m_skill);
    if (m_skillCount == 0) return;
    if (m_skillCount == 2) {
        shownNextSkill = m_skill_N;
        shownNextSkillIcon = static_cast<int>(m_skill_N.Index);
        const int icon = CollectionIconIndex(m_skill_N.Collections);
        if (icon >= 0) shownNextCollectionIcon = icon;
    }
    // The first skill becomes the active one here, so the comparison below finds no difference and
    // the stored counts are not swapped.
    if (!hasActiveSkill) {
        m_ActiveSkill = m_skill;
        hasActiveSkill = true;
    }
    if (m_skill.Index == M_CollegeSkillIndex::Skill_0_BlessItem)
        if (LevelManager* lm = LevelManager::Instance.get()) lm->isModBless = true;
    shownSkill = m_skill;
    shownSkillIcon = static_cast<int>(m_skill.Index);
    const int icon = CollectionIconIndex(m_skill.Collections);
    if (icon >= 0) shownCollectionIcon = icon;
    // The bar's own need comes before the one in the skill data, so that the text here agrees with
    // the bar.
    m_skillCollectionNeeds = bar ? bar->m_CollectCountNeed : m_skill.NeedCount;
    const bool same = m_skill.Index == m_ActiveSkill.Index &&
                      m_skill.Collections == m_ActiveSkill.Collections &&
                      m_skill.NeedCount == m_ActiveSkill.NeedCount;
    // Two skills take turns, and each keeps its progress while the other is active. With isSkill1
    // set, 7 collected and 3 stored for the second, the 7 goes to m_skillCollectionHave1, the 3
    // becomes the current count and isSkill1 flips. The next change brings the 7 back.
    if (!same) {
        m_ActiveSkill = m_skill;
        if (isSkill1) {
            m_skillCollectionHave1 = m_skillCollectionHave;
            m_skillCollectionHave = m_skillCollectionHave2;
        } else {
            m_skillCollectionHave2 = m_skillCollectionHave;
            m_skillCollectionHave = m_skillCollectionHave1;
        }
        isSkill1 = !isSkill1;
    }
    RefreshSkillText();
}

void UIHeadManager::AddCollegeCollection(int n) {
    if (SkillManManager* bar = m_skillManager.get()) bar->AddCollegeCollection(n);
    // A surplus is lost: 18 of 20 plus 5 gives 20. There is no lower limit, which matters because
    // LaunchSkill passes a negative n.
    m_skillCollectionHave = std::min(m_skillCollectionNeeds, m_skillCollectionHave + n);
    RefreshSkillText();
    if (engine::Transform* icon =
            transform().Find("Scaler/bgFrame/CollegeSkill/Image_Collection")) {
        icon->localScale = engine::Vector3(0.55f, 0.55f, icon->localScale.z);
        // An earlier growth tween must end here, or it would go on writing the scale against the
        // new one, which starts 0.01 s later and takes the icon to 0.8.
        engine::Tweens::Kill(*icon);
        engine::Ref<engine::Transform> ref(icon);
        Common_Expand::delayCall(
            this,
            [ref]() {
                if (ref) engine::Tweens::Scale(*ref.get(), 0.8f, 1.0f);
            },
            0.01f);
    }
}

void UIHeadManager::LaunchSkill() {
    if (m_skillCollectionHave >= m_skillCollectionNeeds) {
        // Spending goes through the same method with a negative count, so the skill bar is told
        // the same amount: 20 of 20 becomes 0.
        AddCollegeCollection(-m_skillCollectionNeeds);
        RefreshSkillText();
    }
}

void UIHeadManager::StartLaunchSkill() {
    if (SkillManManager* bar = m_skillManager.get()) bar->StartLaunchSkill();
    engine::Image* shadow = m_shadow.get();
    // An active shadow means the fade-in has already been started, so a second call does not start
    // another; the skill bar is told in any case.
    if (shadow && !shadow->gameObject().activeSelf()) {
        shadow->gameObject().SetActive(true);
        engine::Tweens::Fade(*shadow, 0.2f, 0.2f);
    }
}

void UIHeadManager::EndLaunchSkill() {
    if (SkillManManager* bar = m_skillManager.get()) bar->EndLaunchSkill();
    engine::Image* shadow = m_shadow.get();
    if (shadow && shadow->gameObject().activeSelf()) {
        engine::Ref<engine::GameObject> go(&shadow->gameObject());
        // The shadow is switched off only when the fade is done; doing it at once would cut the
        // fade short.
        engine::Tweens::Fade(*shadow, 0.0f, 0.5f).OnComplete([go]() {
            if (go) go->SetActive(false);
        });
    }
}

// ---------------------------------------------------------------------------------------
// Booster explanation

namespace {
// Writes one layer over the whole subtree. The previous layers are not remembered, so going back
// means naming a layer again, as HideToolsIntro does with UI.
void SetLayerUnder(engine::Transform& root, int layer) {
    root.gameObject().layer = layer;
    for (int i = 0; i < root.childCount(); ++i)
        if (engine::Transform* c = root.GetChild(i)) SetLayerUnder(*c, layer);
}
} // namespace

void UIHeadManager::ShowToolsIntros(M_Tool_Type toolType) {
    isToolsIntroShown = true;
    LevelManager* lm = LevelManager::Instance.get();
    const int qipan = engine::LayerMask::NameToLayer("Qipan");
    // A negative index means that no layer has this name, and the tree is then left as it is.
    if (lm && qipan >= 0) SetLayerUnder(lm->transform(), qipan);
    if (engine::RectTransform* intro = m_ToolsIntro.get()) {
        const float safeH = engine::Screen::safeArea().height;
        // The panel stops lower by the difference between screen and safe area: heights of 2400
        // and 2300 put it at -100.
        engine::Tweens::AnchorPosY(*intro, -(static_cast<float>(engine::Screen::height()) - safeH),
                                   0.3f);
    }
    if (engine::GameObject* mask = m_ToolZheZhao.get()) mask->SetActive(true);
    std::string title;
    std::string des;
    int shown = 0; // 1 image 1, 2 image 2, 0 leave both
    switch (toolType) {
    case M_Tool_Type::Hammer:
        title = LanguageManager::GetGameText(LanguageText::Tool_Lollipop);
        des = LanguageManager::GetGameText(LanguageText::BuyTool_Text_Lollipop);
        shown = 1;
        break;
    case M_Tool_Type::FlyBroom:
        title = LanguageManager::GetGameText(LanguageText::Tool_FireWork);
        des = LanguageManager::GetGameText(LanguageText::BuyTool_FireWork);
        shown = 2;
        break;
    case M_Tool_Type::MagicCap:
        title = LanguageManager::GetGameText(LanguageText::Tool_Saucer);
        des = LanguageManager::GetGameText(LanguageText::BuyTool_Saucer);
        shown = 2;
        break;
    // A tool without an explanation leaves title and text empty and does not touch the images.
    default:
        break;
    }
    if (engine::Text* t = m_ToolIntroTitle.get()) t->text = title;
    if (engine::Text* t = m_ToolIntrodes.get()) t->text = des;
    if (shown != 0) {
        if (engine::GameObject* a = m_ToolImage1.get()) a->SetActive(shown == 1);
        if (engine::GameObject* b = m_ToolImage2.get()) b->SetActive(shown == 2);
    }
}

void UIHeadManager::HideToolsIntro() {
    isToolsIntroShown = false;
    LevelManager* lm = LevelManager::Instance.get();
    const int ui = engine::LayerMask::NameToLayer("UI");
    if (lm && ui >= 0) SetLayerUnder(lm->transform(), ui);
    // A y of 1000 is the panel's resting place out of view; ShowToolsIntros slides it back from
    // there.
    if (engine::RectTransform* intro = m_ToolsIntro.get())
        engine::Tweens::AnchorPosY(*intro, 1000.0f, 0.3f);
    if (engine::GameObject* mask = m_ToolZheZhao.get()) mask->SetActive(false);
    // Set only while a booster is singled out; without one there are no buttons to bring back and
    // no sorting orders to lower.
    if (engine::Transform* cur = CurShowToolsTrans.get()) {
        // The booster buttons that slid out come back.
        if (engine::Transform* row = cur->parent())
            for (ToolManager* tm : row->gameObject().GetComponentsInChildren<ToolManager>())
                tm->HideOrShow(false);
        // A mesh at 300 or below is not lowered, while the canvas below loses 200 without such a
        // test.
        if (auto* mesh = cur->gameObject().GetComponent<engine::MeshRenderer>())
            if (mesh->sortingOrder > 300) mesh->sortingOrder -= 200;
        if (engine::Transform* d = cur->Find("suiliang_diban"))
            if (auto* canvas = d->gameObject().GetComponent<engine::Canvas>())
                canvas->sortingOrder -= 200;
    }
    // Clearing the Ref keeps a second call from lowering the sorting orders by another 200.
    CurShowToolsTrans.reset();
}

void UIHeadManager::OnBgClick() {
    engine::Debug::LogError("click on bg");
}
