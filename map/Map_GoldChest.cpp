/*
 * Puts a gold chest on a level button, runs its countdown text and removes it either when the time
 * runs out or once its gift has been opened. InitGoldChest and ShowGoldChest are the two ways in:
 * both place the chest and lead to startCountDown, the first by way of an entrance animation.
 * CountDown polls M_GameData and hands over to GoldChestMoveOut when nothing is left, while
 * OpenGift is a routine for the caller to run. The completion listeners hold a Ref to the chest,
 * because it can be destroyed before they fire.
 */
#include "map/Map_GoldChest.h"

#include "engine/Debug.h"
#include "engine/Resources.h"
#include "engine/Skeleton.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "engine/Ui.h"
#include "foundation/saved/M_GameData.h"
#include "map/Map_Sources.h"
#include "map/MapsManager.h"
#include "foundation/widgets/WidgetKit.h"

namespace {

// An exception from SetAnimation is logged and goes no further, so a bad animation name does not
// break off the caller.
void Play(engine::SkeletonGraphic* a, const char* name, bool loop) {
    if (!a || !a->valid()) return;
    try {
        a->state().SetAnimation(0, name, loop);
    } catch (const std::exception& e) {
        engine::Debug::LogError(e.what());
    }
}

// Without a Map_Sources instance the answer is false, which StandLevels takes as a free level.
bool HasIcon(int level) {
    const Map_Sources* s = Map_Sources::_Inst();
    return s && s->GetLevelIcon(level);
}

} // namespace

void Map_GoldChest::RegisterTemplate() {
    engine::Resources::RegisterTemplate(TemplatePath, [](engine::GameObject& root) {
        auto& rt = root.AddComponent<engine::RectTransform>();
        rt.sizeDelta = {120, 100};
        auto& chest = root.AddComponent<Map_GoldChest>();
        auto& sk = root.AddComponent<engine::SkeletonGraphic>();
        sk.skeletonData = engine::SkeletonData::Load(SkeletonPath);
        sk.skeleton().color = engine::Color{0.95f, 0.75f, 0.15f, 1};
        sk.raycastTarget = false;
        chest.chestAnim = &sk;
        engine::GameObject& label = engine::GameObject::Create("Timer", &root.transform());
        label.AddComponent<engine::RectTransform>();
        // The label carries its own canvas so that place can set the timer's sorting order through
        // the text's parent.
        label.AddComponent<engine::Canvas>().overrideSorting = true;
        chest.timer = &WidgetKit::MakeText(label.transform(), "Text", "", {0, -70}, {220, 50}, 34);
        label.SetActive(false);
    });
}

// Between two chests the walk goes in steps of two, after one single step if the level right
// behind the chest has no icon. For 3, 8 and 12 without icons the result is 3, 4, 6, 8, 9, 11, 12;
// an icon on 4 makes the first stretch 3, 5, 7, 8.
std::vector<int> Map_GoldChest::StandLevels(int c1, int c2, int c3) {
    std::vector<int> out{c1};
    int a = c1;
    for (int next : {c2, c3}) {
        if (a + 1 < next && !HasIcon(a + 1)) {
            out.push_back(a + 1);
            a += 1;
        }
        // Stops short of next, which is pushed once below, so a chest level is not listed twice.
        for (int l = a + 2; l < next; l += 2)
            out.push_back(l);
        out.push_back(next);
        a = next;
    }
    return out;
}

void Map_GoldChest::place(engine::Transform& button, int sortingOrder, int Id) {
    index = Id;
    // Parenting comes first because the position and scale that follow are relative to the button.
    transform().SetParent(&button, false);
    transform().localPosition = engine::Vector3{0, 30, 0};
    transform().localScale = engine::Vector3{1, 1, 1};
    if (engine::Text* t = timer.get())
        if (auto* c = t->transform().parent()->gameObject().GetComponent<engine::Canvas>())
            c->sortingOrder = sortingOrder;
    if (engine::SkeletonGraphic* a = chestAnim.get(); a && a->valid()) {
        try {
            // Id picks the look, so 2 asks for the skin liwu_2; if that throws, the chest keeps
            // its place and the error is logged.
            a->skeleton().SetSkin("liwu_" + std::to_string(Id));
        } catch (const std::exception& e) {
            engine::Debug::LogError(e.what());
        }
    }
}

void Map_GoldChest::InitGoldChest(engine::Transform& button, int sortingOrder, int Id) {
    place(button, sortingOrder, Id);
    engine::SkeletonGraphic* a = chestAnim.get();
    if (!a || !a->valid()) {
        // No skeleton means no entrance to wait for, so the timer starts at once.
        startCountDown(0.1f);
        return;
    }
    Play(a, "libao_RC", false);
    engine::Ref<Map_GoldChest> self(this);
    // The listener goes on the entry that Play has just put on track 0, so Play has to run before
    // this.
    if (engine::TrackEntry* e = a->state().GetCurrent(0))
        e->Complete.AddListener([self](engine::TrackEntry&) {
            Map_GoldChest* c = self.get();
            if (!c) return;
            engine::Debug::Log("宝箱循环！");
            Play(c->chestAnim.get(), "libao_XH", true);
            c->startCountDown(0.1f);
        });
}

void Map_GoldChest::ShowGoldChest(engine::Transform& button, int sortingOrder, int Id) {
    place(button, sortingOrder, Id);
    Play(chestAnim.get(), "libao_XH", true);
    startCountDown(0.3f);
}

void Map_GoldChest::startCountDown(float fade) {
    if (engine::Text* t = timer.get()) {
        t->transform().parent()->gameObject().SetActive(true);
        // From reverses the fade: the text starts at alpha 0 and rises to the alpha it has now.
        engine::Tweens::Fade(*t, 0.0f, fade).From();
    }
    // Stays true until the time is up, which tells OnEnable to start the loop again after the
    // chest was disabled.
    isCountDown = true;
    // Two loops running side by side would each call GoldChestMoveOut at the end.
    if (countDown_) StopCoroutine(countDown_);
    countDown_ = StartCoroutine(CountDown());
}

void Map_GoldChest::OnEnable() {
    if (isCountDown) {
        if (countDown_) StopCoroutine(countDown_);
        countDown_ = StartCoroutine(CountDown());
    }
}

// Refreshes the text twice a second. An empty string from M_GameData is the end signal: the text
// is blanked, the chest leaves and the loop ends.
engine::Routine Map_GoldChest::CountDown() {
    for (;;) {
        const std::string left = M_GameData::GetGoldChestTimerInfo();
        if (engine::Text* t = timer.get()) t->text = left;
        if (left.empty()) {
            GoldChestMoveOut();
            isCountDown = false;
            co_return;
        }
        co_await engine::WaitForSeconds{0.5f};
    }
}

// Destroys the chest after its exit animation, or immediately if it has no skeleton to play it on.
void Map_GoldChest::GoldChestMoveOut() {
    engine::SkeletonGraphic* a = chestAnim.get();
    if (!a || !a->valid()) {
        engine::Destroy(gameObject());
        return;
    }
    Play(a, "libao_TC2", false);
    engine::Ref<Map_GoldChest> self(this);
    if (engine::TrackEntry* e = a->state().GetCurrent(0))
        e->Complete.AddListener([self](engine::TrackEntry&) {
            if (Map_GoldChest* c = self.get()) engine::Destroy(c->gameObject());
        });
}

engine::Routine Map_GoldChest::OpenGift() {
    engine::Ref<Map_GoldChest> self(this);
    if (engine::Text* t = timer.get()) engine::Tweens::Fade(*t, 0.0f, 0.2f);
    engine::SkeletonGraphic* a = chestAnim.get();
    if (a && a->valid()) {
        Play(a, "libao_TC1", false);
        if (engine::TrackEntry* e = a->state().GetCurrent(0))
            e->Complete.AddListener([self](engine::TrackEntry&) {
                if (Map_GoldChest* c = self.get()) c->isGiftOpen = true;
            });
    } else {
        // Sets the flag the listener would have set, so the wait below ends without a frame
        // passing.
        isGiftOpen = true;
    }
    // self is tested before isGiftOpen because the flag is a member and must not be read once the
    // chest is gone.
    while (self && !isGiftOpen)
        co_await engine::NextFrame{};
    if (!self) co_return;
    // The gift box in this chest's look, then the pack of its gold.
    if (MapsManager* m = MapsManager::_inst.get()) co_await m->OpenGoldChest(index);
    if (!self) co_return;
    engine::Destroy(gameObject());
}
