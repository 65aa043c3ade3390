// The DeliciousCandy pop-up and its template.
//
// Sections: opening and closing | the progress and the lollipops | claiming | the stage change |
// buttons | template.
#include "activities/ActivityDeliciousCandy.h"

#include <string>

#include "activities/ActivityManage.h"
#include "activities/ActivityPopups.h"
#include "activities/Activity_Config.h"
#include "activities/CollectEventParts.h"
#include "engine/Animation.h"
#include "engine/Debug.h"
#include "engine/Resources.h"
#include "engine/Skeleton.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "engine/Ui.h"
#include "foundation/helpers/Common_Expand.h"
#include "foundation/helpers/GameHooks.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/text/LanguageManager.h"
#include "foundation/tuning/M_Functions.h"
#include "foundation/widgets/WidgetKit.h"

namespace Parts = CollectEventParts;
using engine::GameObject;

namespace {

// A null graphic is skipped, so callers can pass the result of a Ref's get() straight in. The
// tween is linked to the graphic it fades.
void Fade(engine::Graphic* g, float to, float duration) {
    if (g) engine::Tweens::Fade(*g, to, duration).SetLink(*g);
}

// Integer division gives two stages in a row the same box: stages 0 and 1 give liwu_1, 2 and 3
// give liwu_2, 4 and 5 give liwu_3. RewardRoutine picks its gift with the same stage / 2 + 1, so
// the two must change together.
std::string Skin(int stage) {
    return "liwu_" + std::to_string(stage / 2 + 1);
}

// Writes local values, so the result depends on the parent the lollipop has at that moment. Member
// functions must call it as ::Place, because the class has a Place of its own that hides this one.
void Place(engine::Transform& t, const ActiveLollipopTrans& at) {
    t.localPosition = {at.Position.x, at.Position.y, 0};
    t.localEulerAngles = {0, 0, at.Rot_Z};
}

} // namespace

// ---- opening and closing --------------------------------------------------------------------

void ActivityDeliciousCandy::InitPopupBase() {
    ActivityPopupBase::InitPopupBase();
    Parts::SetText(TitleText.get(),
                   LanguageManager::GetGameText(LanguageText::Month_DeliciousCandy));
    // Hiding the button is a matter of display; AddCount tests the mode again before it changes
    // the saved count.
    if (GameObject* add = textAddCount.get()) add->SetActive(M_Functions::IsTestMod());
    // DrawProgress has to come before PlaceLollipops: it loads candyLevel and targetList from the
    // saved state, and PlaceLollipops reads both to sort the lollipops and find their sprites.
    DrawProgress();
    PlaceLollipops();
    StartTimer(&M_GameData::GetDeliciousCandyTimeLeftInSeconds);
}

void ActivityDeliciousCandy::ClosePopupBase() {
    // A false result ends the call here, so the fade and the chain step below do not run for it.
    if (!SlideOutOnce()) return;
    Fade(_giftAnim.get(), 0, 0.5f);
    ActivityManage::ContinueChain(ActivityChainStep::DeliciousCandy);
    for (const auto& l : Lollipops)
        if (Lollipop* p = l.get()) p->HideEffect();
}

// ---- the progress and the lollipops -------------------------------------------------------

int ActivityDeliciousCandy::Need(int stage) const {
    // The template's needs come first. A stage outside that list, such as 6 once the last gift is
    // paid, is asked of the saved state instead.
    if (stage >= 0 && stage < static_cast<int>(config.Target_Counts.size()))
        return config.Target_Counts[static_cast<std::size_t>(stage)];
    return M_GameData::GetDeliciousCandyNeedCountByLevel(stage);
}

// Two lookups: the stage gives a colour through targetList, and the colour gives the sprites
// through config.lollipopPairs. Either index out of range returns null, which callers must test.
// The pointer leads into config, so it must not be kept across a change to that vector.
const LollipopSprite* ActivityDeliciousCandy::SpritesOf(int stage) const {
    if (stage < 0 || stage >= static_cast<int>(targetList.size())) return nullptr;
    const int colour = targetList[static_cast<std::size_t>(stage)];
    if (colour < 0 || colour >= static_cast<int>(config.lollipopPairs.size())) return nullptr;
    return &config.lollipopPairs[static_cast<std::size_t>(colour)].Lollipop;
}

// Returns null for an index outside the list, so a short configuration leaves a lollipop where it
// is instead of reading past the end.
const ActiveLollipopTrans*
ActivityDeliciousCandy::Place(const std::vector<ActiveLollipopTranInfos>& list, int i) const {
    if (i < 0 || i >= static_cast<int>(list.size())) return nullptr;
    return &list[static_cast<std::size_t>(i)].Info;
}

// Null covers both an index outside the list and a reference whose lollipop is gone.
Lollipop* ActivityDeliciousCandy::LollipopAt(int i) const {
    if (i < 0 || i >= static_cast<int>(Lollipops.size())) return nullptr;
    return Lollipops[static_cast<std::size_t>(i)].get();
}

// Reads everything from the saved state again, so it can be called after any change to the level
// or the count. It also moves the pop-up to the ready look once the need is met.
void ActivityDeliciousCandy::DrawProgress() {
    targetList = M_GameData::GetDeliciousCandyTargetList();
    candyLevel = M_GameData::DeliciousCandyLevel();
    candyCollectCount = M_GameData::DeliciousCandyCollectCount();
    const int need = Need(candyLevel);
    if (engine::Image* img = Img_target.get()) {
        // With no sprites for the level, the image keeps the sprite it had.
        if (const LollipopSprite* s = SpritesOf(candyLevel)) img->sprite = s->Target;
        if (img->sprite) img->SetNativeSize();
    }
    // The bar's width runs in a straight line from minScore at no candies to maxScore at the full
    // need: 15 of 30 lands halfway between them. A need of zero or less is divided as 1, which
    // avoids a division by zero.
    currentScore = minScore + (maxScore - minScore) * static_cast<float>(candyCollectCount) /
                                  static_cast<float>(need > 0 ? need : 1);
    // A count above the need would push the bar past its frame, so the width is capped here. The
    // text below is not capped and can read 35/30.
    if (currentScore >= maxScore) {
        currentScore = maxScore;
        isFull = true;
        if (engine::Text* t = Text_Play.get())
            t->text = LanguageManager::GetGameText(LanguageText::GetBonus);
        Parts::Play(_giftAnim.get(), "libaonotag_XH", true);
    } else if (engine::Text* t = Text_Play.get()) {
        t->text = LanguageManager::GetGameText(LanguageText::activity_btt_play);
    }
    // Progress goes into the width alone; 112 is the bar's height in the template.
    if (engine::RectTransform* bar = Rect_Bar.get()) bar->sizeDelta = {currentScore, 112};
    if (engine::Text* t = Text_target.get())
        t->text = std::to_string(candyCollectCount) + "/" + std::to_string(need);
    Parts::Skin(_giftAnim.get(), Skin(candyLevel));
}

// Sorts the lollipops by comparing their index with the current stage: lower ones are complete,
// the equal one is active, higher ones are locked. At level 6 every index is lower, so none is
// active.
void ActivityDeliciousCandy::PlaceLollipops() {
    const int s = candyLevel;
    for (int i = 0; i < kStages; ++i) {
        Lollipop* l = LollipopAt(i);
        const LollipopSprite* sprites = SpritesOf(i);
        if (!l || !sprites) continue;
        engine::Transform& t = l->transform();
        if (i < s) {
            l->InitLollipop(*sprites, LollipopState::Complete);
            // Passing false keeps the local position, rotation and scale instead of the place on
            // screen; the placement that follows then sets position and rotation under the new
            // parent.
            if (engine::Transform* row = Tran_Completes.get()) t.SetParent(row, false);
            if (const ActiveLollipopTrans* at = Place(config.otherLollipopTranInfos, i))
                ::Place(t, *at);
            t.localScale = {0.9f, 0.9f, 0.9f};
        } else if (i == s) {
            l->InitLollipop(*sprites, LollipopState::Active);
            if (engine::Transform* slot = Tran_Active.get()) t.SetParent(slot, false);
            if (const ActiveLollipopTrans* at = Place(config.activeLollipopTranInfos, i))
                ::Place(t, *at);
        } else {
            l->InitLollipop(*sprites, LollipopState::Lock);
            // The active lollipop has left the row, so the locked ones close up by one place. At
            // stage 2 the finished ones hold places 0 and 1, and lollipops 3, 4 and 5 hold places
            // 2, 3 and 4. The index cannot go below 0, since i is greater than s here.
            if (const ActiveLollipopTrans* at = Place(config.otherLollipopTranInfos, i - 1))
                ::Place(t, *at);
        }
    }
}

// ---- claiming -------------------------------------------------------------------------------

void ActivityDeliciousCandy::PlayButtonClick() {
    if (!StartClaim()) return;
    // The stage is copied now because the pack raises the saved level while the animations run;
    // the routine and the delayed call must go on working with the stage that was claimed.
    const int s = candyLevel;
    Parts::Play(_giftAnim.get(), "libaonotag_TC1", false);
    Fade(Text_target.get(), 0, 0.2f);
    // The icon shrinks to nothing here, and the texts and bar back fade with it. RedrawNewStage
    // brings them back for the next stage, and ChangeStage does so when nothing was paid.
    if (engine::Image* img = Img_target.get())
        engine::Tweens::Scale(img->transform(), 0.0f, 0.25f)
            .SetEase(engine::Ease::InBack)
            .SetLink(*img);
    Fade(Img_Bar_Bg.get(), 0, 0.2f);
    StartCoroutine(RewardRoutine(s));

    // The delayed call holds a Ref rather than the raw pointer and tests it, because the pop-up
    // can be gone half a second later.
    engine::Ref<ActivityDeliciousCandy> self(this);
    engine::Tweens::DelayedCall(0.5f, [self, s] {
        ActivityDeliciousCandy* p = self.get();
        if (!p) return;
        // By now the 0.2 second fades are over. The bar itself is not faded but switched off, so
        // whoever restores the view must switch it on again.
        if (engine::RectTransform* bar = p->Rect_Bar.get()) bar->gameObject().SetActive(false);
        // Stages 0 to 4 have a successor, which moves to the ready parent ahead of its jump. Stage
        // 5 has none, so the Play button is taken away instead.
        if (s + 1 < kStages) {
            if (Lollipop* next = p->LollipopAt(s + 1))
                if (engine::Transform* ready = p->Tran_Ready.get())
                    next->transform().SetParent(ready, false);
            p->ResetPlayLabel();
        } else if (engine::Text* play = p->Text_Play.get()) {
            // Text_Play is the label inside the button, so its parent is the object to shrink.
            if (engine::Transform* button = play->transform().parent()) {
                engine::Ref<GameObject> go(&button->gameObject());
                engine::Tweens::Scale(*button, 0.0f, 0.5f)
                    .SetEase(engine::Ease::InBack)
                    .SetLink(button->gameObject())
                    .OnComplete([go] {
                        // The button is switched off after the shrink has finished; doing it
                        // earlier would cut the animation short.
                        if (GameObject* g = go.get()) g->SetActive(false);
                    });
            }
        }
    }).SetLink(*this);
}

// Waits for the gift to be paid and then reads the saved level to learn what happened. Stage 3,
// for example, opens gift 3 / 2 + 1 = 2.
engine::Routine ActivityDeliciousCandy::RewardRoutine(int stage) {
    // The map's gift box of the stage's size; its pack pays the stage and raises it.
    engine::Routine pay = PayGift(ActivityName::DeliciousCandy, stage / 2 + 1);
    co_await pay;
    // Both tests matter: the claimed stage was the last one, and the pack really raised the level
    // to 6. If stage 5 was not paid the level is still 5, and ChangeStage restores the view.
    if (stage + 1 == kStages && M_GameData::DeliciousCandyLevel() == kStages) {
        ClosePopupBase();
        // The event is marked complete before the refresh, so the refresh runs against the
        // finished state.
        M_GameData::IsDeliciousCandyComplete(true);
        ActivityManage::RefreshAllActivityNew();
        co_return;
    }
    ChangeStage();
}

// ---- the stage change -----------------------------------------------------------------------

void ActivityDeliciousCandy::ChangeStage() {
    // candyLevel still holds the stage on show, because nothing has redrawn since the claim. With
    // stage 2 claimed and paid, the saved level is 3 and k is 2, which matches. Unpaid, the level
    // stays 2, k is 1, and the mismatch reveals it.
    const int k = M_GameData::DeliciousCandyLevel() - 1; // the stage just paid
    if (k < 0 || k + 1 >= kStages || k != candyLevel) {
        engine::Debug::LogError("活动等级错误");
        // Nothing was paid (the pack did not raise the stage): the stage shows again as it
        // stands, so its gift can still be claimed.
        if (k < 0 || k != candyLevel) {
            // Undoes what PlayButtonClick did to the target row: the icon's shrink, the two fades
            // and the hidden bar.
            if (engine::Image* img = Img_target.get())
                img->transform().localScale = engine::Vector3::one();
            Fade(Text_target.get(), 1, 0.25f);
            Fade(Img_Bar_Bg.get(), 1, 0.25f);
            if (engine::RectTransform* bar = Rect_Bar.get()) bar->gameObject().SetActive(true);
            PlaceLollipops();
            DrawProgress();
            // Reset last, when the stage is drawn again as the saved state has it.
            isEnd = false;
        }
        return;
    }
    engine::Ref<ActivityDeliciousCandy> self(this);
    // The finished lollipop's ChangeState returns a direction that is handed on to the next one,
    // so the two moves are matched. That is why the finished one goes first. The value stays 1 if
    // there is no finished lollipop or no place for it.
    int forward = 1;
    if (Lollipop* done = LollipopAt(k)) {
        if (const ActiveLollipopTrans* at = Place(config.otherLollipopTranInfos, k)) {
            engine::Ref<Lollipop> ref(done);
            forward = done->ChangeState(
                LollipopState::Complete, *at, 1.0f,
                [self, ref] {
                    // Pop-up and lollipop are tested separately, since either can be gone when the
                    // move ends. The parents share an origin, so keeping the local values leaves
                    // the lollipop where it landed.
                    ActivityDeliciousCandy* p = self.get();
                    Lollipop* l = ref.get();
                    if (p && l)
                        if (engine::Transform* row = p->Tran_Completes.get())
                            l->transform().SetParent(row, false);
                },
                forward);
        }
    }
    if (Lollipop* next = LollipopAt(k + 1)) {
        // The sixth lollipop gets an extra offset of -20, 60. A blendable move adds to other moves
        // on the same transform, so it can run together with the one ChangeState starts below.
        if (k + 1 == kStages - 1)
            engine::Tweens::BlendableLocalMoveBy(next->transform(), {-20, 60, 0}, 0.5f)
                .SetLink(*next);
        if (const ActiveLollipopTrans* at = Place(config.activeLollipopTranInfos, k + 1))
            next->ChangeState(LollipopState::Active, *at, 1.0f, nullptr, forward);
    }
    // The pause lets both lollipops play their change before the next one is put under the active
    // parent and the target row is filled in again.
    engine::Tweens::DelayedCall(1.75f, [self, k] {
        ActivityDeliciousCandy* p = self.get();
        if (!p) return;
        if (Lollipop* next = p->LollipopAt(k + 1))
            if (engine::Transform* slot = p->Tran_Active.get())
                next->transform().SetParent(slot, false);
        p->RedrawNewStage();
        // The new stage starts with an empty bar, so the hub is handed 0 where AddCount hands it
        // the collect rate.
        if (ActivityManage* hub = ActivityManage::instance()) hub->AddDeliciousCandyProgress(0);
    }).SetLink(*this);
}

// Takes the new stage from the saved state at once, but changes the target row a quarter of a
// second later. The bar restarts at minScore whatever the count, while the text shows the saved
// count.
void ActivityDeliciousCandy::RedrawNewStage() {
    candyLevel = M_GameData::DeliciousCandyLevel();
    candyCollectCount = M_GameData::DeliciousCandyCollectCount();
    targetList = M_GameData::GetDeliciousCandyTargetList();
    currentScore = minScore;
    // The box changes its look when the level becomes even: going from 1 to 2 moves from liwu_1 to
    // liwu_2, while 2 to 3 keeps liwu_2.
    Parts::Skin(_giftAnim.get(), Skin(candyLevel));
    Parts::Play(_giftAnim.get(), "libaonotag_RC", false);
    engine::Ref<ActivityDeliciousCandy> self(this);
    engine::Tweens::DelayedCall(0.25f, [self] {
        ActivityDeliciousCandy* p = self.get();
        if (!p) return;
        // The flag is released for the new stage unless the pop-up was closed during the
        // animations; then it stays set.
        p->isEnd = p->closed_;
        if (engine::Image* img = p->Img_target.get()) {
            // The sprite is swapped while the icon is still scaled to nothing, so the change of
            // colour is not seen.
            if (const LollipopSprite* s = p->SpritesOf(p->candyLevel)) img->sprite = s->Target;
            if (img->sprite) img->SetNativeSize();
            engine::Tweens::Scale(img->transform(), 1.0f, 0.25f)
                .SetEase(engine::Ease::OutBack)
                .SetLink(*img);
        }
        Fade(p->Text_target.get(), 1, 0.25f);
        Fade(p->Img_Bar_Bg.get(), 1, 0.25f);
        if (engine::Text* t = p->Text_target.get())
            t->text =
                std::to_string(p->candyCollectCount) + "/" + std::to_string(p->Need(p->candyLevel));
        if (engine::RectTransform* bar = p->Rect_Bar.get()) {
            bar->gameObject().SetActive(true);
            bar->sizeDelta = {p->currentScore, 112};
        }
    }).SetLink(*this);
}

// ---- buttons --------------------------------------------------------------------------------

void ActivityDeliciousCandy::ShowPirzeUI() {
    // The level comes from the saved state rather than candyLevel, so after a payment the tips are
    // already those of the next stage, even before the redraw.
    ShowPrizeTips(Activity_Config::Inst().GetRewards(ActivityName::DeliciousCandy,
                                                     M_GameData::DeliciousCandyLevel()));
}

void ActivityDeliciousCandy::AddCount() {
    if (!M_Functions::IsTestMod()) return;
    // Writes straight to the saved count with no upper limit, then redraws, so enough presses
    // bring up the ready look.
    M_GameData::DeliciousCandyCollectCount(M_GameData::DeliciousCandyCollectCount() + 20);
    DrawProgress();
    if (ActivityManage* hub = ActivityManage::instance())
        hub->AddDeliciousCandyProgress(M_GameData::DeliciousCandyCollectRate());
}

// ---- template -------------------------------------------------------------------------------

namespace {

const char* const kColourNames[6] = {"Green", "Yellow", "Blue", "Red", "Purple", "Orange"};
const engine::Color kColours[6] = {{0.25f, 0.78f, 0.22f, 1}, {1, 0.86f, 0.1f, 1},
                                   {0.18f, 0.45f, 1, 1},     {0.92f, 0.12f, 0.14f, 1},
                                   {0.62f, 0.28f, 0.92f, 1}, {1, 0.52f, 0.08f, 1}};

std::vector<engine::AnimationClipRef> LollipopClips() {
    // A function-local static is built on the first call, so later pop-ups share the same four
    // clips. The names come from Lollipop's own constants, which keeps the two sides in step.
    static const std::vector<engine::AnimationClipRef> clips = {
        engine::AnimationClip::Create(Lollipop::kCompleteLeft, 1.0f),
        engine::AnimationClip::Create(Lollipop::kCompleteRight, 1.0f),
        engine::AnimationClip::Create(Lollipop::kActiveLeft, 1.0f),
        engine::AnimationClip::Create(Lollipop::kActiveRight, 1.0f)};
    return clips;
}

} // namespace

void ActivityPopups::RegisterDeliciousCandy() {
    // Makes a second registration harmless: the existing template stays.
    if (engine::Resources::FindTemplate(kDeliciousCandy)) return;
    engine::Resources::RegisterTemplate(kDeliciousCandy, [](GameObject& root) {
        auto& p = root.AddComponent<ActivityDeliciousCandy>();
        GameObject& panel =
            Parts::MakeShell(root, p, {920, 1240}, engine::Color{0.98f, 0.8f, 0.85f, 1});
        engine::Transform& t = panel.transform();
        p.TitleText = &WidgetKit::MakeText(t, "Title", "", {0, 540}, {820, 100}, 60);
        p.Text_timer = &WidgetKit::MakeText(t, "Timer", "", {0, 460}, {600, 60}, 40);

        // The needs are the saved state's, so the bar and the ready flag agree.
        for (int s = 0; s < ActivityDeliciousCandy::kStages; ++s)
            p.config.Target_Counts.push_back(M_GameData::GetDeliciousCandyNeedCountByLevel(s));
        // The position in lollipopPairs is the colour number that SpritesOf looks up, so the order
        // of this loop must match the numbers in the saved target list.
        for (int c = 0; c < 6; ++c) {
            LollipopSprites pair;
            pair.Lollipop.Target = engine::Sprite::Create(kColourNames[c], {110, 110});
            // Order matters here: the locked wrapper comes first, the open one second.
            pair.Lollipop.Warppers = {
                engine::Sprite::Create("Lollipop Locked " + std::to_string(c), {120, 120}),
                engine::Sprite::Create("Lollipop " + std::to_string(c), {120, 120})};
            p.config.lollipopPairs.push_back(pair);
        }
        // The slot in the middle; the finished row along the top, left to right.
        for (int i = 0; i < ActivityDeliciousCandy::kStages; ++i) {
            // The active place is the same for all stages; the tilt alternates between 8 and -8
            // degrees.
            p.config.activeLollipopTranInfos.push_back({{{0, 60}, i % 2 ? -8.0f : 8.0f}});
            // Places are 130 apart and centred: the first is at -325, the last at -325 + 650 =
            // 325. The tilt alternates between 10 and 350 degrees, which is 10 the other way.
            p.config.otherLollipopTranInfos.push_back(
                {{{-325.0f + 130.0f * static_cast<float>(i), 330}, i % 2 ? 350.0f : 10.0f}});
        }

        // All four parents share one origin, so a lollipop keeps its place when it changes
        // parent half way through a move.
        auto parent = [&t](const char* name) {
            return &WidgetKit::MakeNode(t, name, {0, 0}, {10, 10}).transform();
        };
        engine::Transform* locked = parent("Tran_Locked");
        p.Tran_Completes = parent("Tran_Completes");
        p.Tran_Ready = parent("Tran_Ready");
        p.Tran_Active = parent("Tran_Active");
        const engine::AnimationClipSet clips(LollipopClips());
        for (int i = 0; i < ActivityDeliciousCandy::kStages; ++i) {
            // All lollipops start under the locked parent at its origin; PlaceLollipops sorts them
            // when the pop-up opens.
            GameObject& go =
                WidgetKit::MakeNode(*locked, "Lollipop" + std::to_string(i), {0, 0}, {120, 460});
            auto& l = go.AddComponent<Lollipop>();
            engine::Image& stick = WidgetKit::MakeImage(go.transform(), "Stick", {0, -100},
                                                        {50, 320}, engine::Color{1, 1, 1, 1});
            l.rect_Bar = dynamic_cast<engine::RectTransform*>(&stick.transform());
            l.Img_warppe = &WidgetKit::MakeImage(go.transform(), "Wrapper", {0, 80}, {120, 120},
                                                 kColours[i % 6]);
            auto& anim = go.AddComponent<engine::Animation>();
            anim.AddClips(clips);
            l.anim = &anim;
            p.Lollipops.emplace_back(&l);
        }

        p._giftAnim = &Parts::MakeSkeleton(t, "Gift", Parts::kGiftBoxSkeleton, {300, -160},
                                           {220, 220}, engine::Color{0.9f, 0.3f, 0.45f, 1});
        // The prize anchor sits at the gift box's own position; if the box moves, this must move
        // with it.
        p.m_PrizeTrans = &WidgetKit::MakeNode(t, "PrizePos", {300, -160}, {10, 10}).transform();
        Parts::Bind(t, "Prize", "?", {390, -80}, {80, 80}, engine::Color{0.95f, 0.85f, 0.3f, 1}, p,
                    &ActivityDeliciousCandy::ShowPirzeUI);
        p.Img_target =
            &WidgetKit::MakeImage(t, "Target", {-330, -330}, {110, 110}, engine::Color{1, 1, 1, 1});
        p.Img_Bar_Bg = &WidgetKit::MakeImage(t, "BarBg", {0, -330}, {600, 120},
                                             engine::Color{0.35f, 0.2f, 0.15f, 1});
        GameObject& barRoot = WidgetKit::MakeNode(t, "BarRoot", {-270, -330}, {10, 112});
        engine::Image& bar = WidgetKit::MakeImage(barRoot.transform(), "Bar", {0, 0}, {40, 112},
                                                  engine::Color{0.95f, 0.4f, 0.6f, 1});
        auto* barRect = dynamic_cast<engine::RectTransform*>(&bar.transform());
        // With the pivot on the left edge, a wider sizeDelta grows the bar to the right from
        // BarRoot. A centred pivot would spread it both ways.
        if (barRect) barRect->pivot = {0, 0.5f};
        p.Rect_Bar = barRect;
        p.Text_target = &WidgetKit::MakeText(t, "TargetCount", "", {30, -330}, {500, 90}, 48);

        engine::Button& play =
            Parts::Bind(t, "Play", "", {0, -500}, {380, 130}, engine::Color{0.3f, 0.75f, 0.35f, 1},
                        p, &ActivityDeliciousCandy::PlayButtonClick);
        // PlayButtonClick relies on this label being a direct child of the button, since it
        // shrinks the label's parent after the last stage.
        p.Text_Play = play.gameObject().GetComponentInChildren<engine::Text>(true);
        Parts::Bind(t, "Close", "X", {400, 570}, {90, 90}, engine::Color{0.85f, 0.3f, 0.3f, 1}, p,
                    &ActivityDeliciousCandy::CloseButtonClick);
        p.textAddCount =
            &Parts::Bind(t, "AddCount", "+20", {330, -500}, {140, 90},
                         engine::Color{0.5f, 0.5f, 0.9f, 1}, p, &ActivityDeliciousCandy::AddCount)
                 .gameObject();
    });
}
