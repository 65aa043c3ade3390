// The clip player: wrap modes, cross-fades, queues, frame events, clip data.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core_fixture.h"
#include "engine/Animation.h"
#include "engine/Debug.h"

using namespace engine;

namespace {

class ClipTest : public enginetest::EngineTest {
protected:
    Animation& Make() {
        GameObject& go = GameObject::Create("Item");
        auto& a = go.AddComponent<Animation>();
        a.playAutomatically = false;
        a.AddClip(AnimationClip::Create("ItemIdle", 1.0f, WrapMode::Loop), "ItemIdle");
        a.AddClip(AnimationClip::Create("Punch1", 0.5f, WrapMode::Once,
                                        {{0.25f, "OnPunch", "hit", 0, 0}}),
                  "Punch1");
        a.AddClip(AnimationClip::Create("ItemDrop 1", 0.5f), "ItemDrop 1");
        return a;
    }
};

TEST_F(ClipTest, WrapModesOnceLoopAndClampForever) {
    Animation& a = Make();
    a.Play("Punch1");
    Frames(29);
    EXPECT_TRUE(a.IsPlaying("Punch1"));
    Frames(1);
    EXPECT_FALSE(a.isPlaying()); // once: stops and rewinds
    EXPECT_FLOAT_EQ(a["Punch1"]->time, 0);

    AnimationState* drop = a["ItemDrop 1"];
    drop->wrapMode = WrapMode::ClampForever;
    drop->layer = 10;
    drop->SetNormalizedTime(-1); // rewound before its start
    a.Play("ItemDrop 1");
    Frames(60);
    EXPECT_TRUE(a.IsPlaying("ItemDrop 1"));
    EXPECT_NEAR(drop->normalizedTime(), 1, 1e-4); // reached 1 and holds playing

    a.Play("ItemIdle");
    a["ItemIdle"]->SetNormalizedSpeed(5); // five passes a second
    Frames(30);
    EXPECT_NEAR(a["ItemIdle"]->normalizedTime(), 2.5f, 1e-3);
    EXPECT_TRUE(a.IsPlaying("ItemDrop 1")); // another layer
}

TEST_F(ClipTest, CrossFadeAndQueuedCrossFade) {
    Animation& a = Make();
    a.Play("ItemIdle");
    a.CrossFade("Punch1", 0.1f);
    Frames(3);
    EXPECT_NEAR(a["Punch1"]->weight, 0.5f, 1e-3);
    Frames(3);
    EXPECT_FALSE(a.IsPlaying("ItemIdle"));
    a.CrossFadeQueued("ItemIdle", 0.1f);
    EXPECT_FALSE(a.IsPlaying("ItemIdle"));
    Frames(30); // the punch ends, the idle comes back
    EXPECT_TRUE(a.IsPlaying("ItemIdle"));
    EXPECT_FALSE(a.IsPlaying("Punch1"));
    a.Stop();
    EXPECT_FALSE(a.isPlaying());
    EXPECT_FALSE(a.Play("Missing"));
}

TEST_F(ClipTest, FrameEventsCallNamedMessages) {
    Animation& a = Make();
    struct Listener : Component {
        std::vector<std::string> got;
        void Awake() override {
            RegisterMessage("OnPunch",
                            [this](const MessageArg& m) { got.push_back(m.AsString()); });
        }
    };
    auto& l = a.gameObject().AddComponent<Listener>();
    a.Play("Punch1");
    Frames(14);
    EXPECT_TRUE(l.got.empty());
    Frames(1);
    EXPECT_EQ(l.got, (std::vector<std::string>{"hit"}));
}

// The player steps only its playing clips; what a frame event or an in-place state change
// starts must still play from the right frame.
TEST_F(ClipTest, ClipsStartedByEventsAndStateChangesPlayOn) {
    Animation& a = Make();
    a.AddClip(AnimationClip::Create("Spin", 1.0f, WrapMode::Once), "Spin");
    struct Chain : Component {
        Animation* anim = nullptr;
        void Awake() override {
            RegisterMessage("OnPunch", [this](const MessageArg&) {
                anim->Play("Spin", PlayMode::StopAll); // ends the punch from inside its event
                anim->CrossFadeQueued("ItemIdle", 0.0f);
            });
        }
    };
    a.gameObject().AddComponent<Chain>().anim = &a;
    a.Play("Punch1");
    Frames(15); // the event fires on this frame; the spin was after the punch: it steps too
    EXPECT_FALSE(a.IsPlaying("Punch1"));
    ASSERT_TRUE(a.IsPlaying("Spin"));
    EXPECT_NEAR(a["Spin"]->time, 1.0f / 60, 1e-5);
    Frames(60);
    EXPECT_FALSE(a.IsPlaying("Spin"));
    Frames(1);
    EXPECT_TRUE(a.IsPlaying("ItemIdle")); // the queued clone takes over on the next frame
    EXPECT_EQ(a.states().size(), 5u);
    a.Stop();
    EXPECT_EQ(a.states().size(), 4u);
    Frames(2); // resting
    AnimationState* drop = a.GetState("ItemDrop 1");
    drop->enabled = true; // changed in place: the lookup woke the player
    Frames(6);
    EXPECT_NEAR(a["ItemDrop 1"]->time, 0.1f, 1e-4);
    Frames(24);
    EXPECT_FALSE(a.isPlaying());
}

// Clips without frame events step the quick way; a clip with events among them hands the rest
// of the step to the general one. Each state steps once a frame either way, and what an event
// stops, before or after its own clip, is stopped from there on; an event that destroys the
// player ends the step.
TEST_F(ClipTest, ClipsWithAndWithoutEventsPlayTogether) {
    Animation& a = Make(); // ItemIdle, Punch1 (an event at 0.25 s), ItemDrop 1, in that order
    struct Stopper : Component {
        Animation* anim = nullptr;
        bool destroy = false;
        void Awake() override {
            RegisterMessage("OnPunch", [this](const MessageArg&) {
                if (destroy) {
                    DestroyImmediate(anim->gameObject());
                    return;
                }
                anim->Stop("ItemIdle");   // stepped before the punch this frame
                anim->Stop("ItemDrop 1"); // would step after it
            });
        }
    };
    Stopper& stopper = a.gameObject().AddComponent<Stopper>();
    stopper.anim = &a;
    a["Punch1"]->layer = 1;
    a["ItemDrop 1"]->layer = 2;
    a["ItemDrop 1"]->wrapMode = WrapMode::ClampForever;
    a.Play("ItemIdle");
    a.Play("Punch1");
    a.Play("ItemDrop 1");
    Frames(14);
    EXPECT_NEAR(a["ItemIdle"]->time, 14.0f / 60, 1e-5);
    EXPECT_NEAR(a["Punch1"]->time, 14.0f / 60, 1e-5);
    EXPECT_NEAR(a["ItemDrop 1"]->time, 14.0f / 60, 1e-5);
    Frames(1); // the event
    EXPECT_FALSE(a.IsPlaying("ItemIdle"));
    EXPECT_FALSE(a.IsPlaying("ItemDrop 1"));
    EXPECT_FLOAT_EQ(a["ItemDrop 1"]->time, 0);
    EXPECT_NEAR(a["Punch1"]->time, 15.0f / 60, 1e-5);
    a.Play("ItemIdle");
    Frames(15); // the punch ends; the idle plays on
    EXPECT_FALSE(a.IsPlaying("Punch1"));
    EXPECT_NEAR(a["ItemIdle"]->time, 15.0f / 60, 1e-5);

    stopper.destroy = true;
    a.Play("Punch1");
    a.Play("ItemDrop 1");
    const Ref<Animation> player(a);
    Frames(15);
    EXPECT_FALSE(player);
    Frames(2);
}

// A copy of a playing item steps its own states, also once the original is gone.
TEST_F(ClipTest, CopiesOfAPlayerStepTheirOwnClips) {
    Animation& a = Make();
    a.Play("ItemIdle");
    Frames(6);
    GameObject& copy = Instantiate(a.gameObject());
    Animation* b = copy.GetComponent<Animation>();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->GetClipCount(), 3);
    EXPECT_TRUE(b->IsPlaying("ItemIdle"));
    DestroyImmediate(a.gameObject());
    Frames(6);
    EXPECT_NEAR((*b)["ItemIdle"]->time, 0.2f, 1e-4);
    b->Play("Punch1");
    Frames(30);
    EXPECT_FALSE(b->isPlaying());
}

// A resting player is left out of the frame loop; one started by a component that updates
// before it still steps in that same frame.
TEST_F(ClipTest, ARestingPlayerStartedEarlierInTheFrameStepsThatFrame) {
    struct Starter : Component {
        Animation* anim = nullptr;
        int frame = 0;
        void Update() override {
            if (++frame == 5) anim->Play("Punch1");
        }
    };
    GameObject& go = GameObject::Create("Item");
    Starter& starter = go.AddComponent<Starter>(); // updates before the player
    auto& a = go.AddComponent<Animation>();
    a.playAutomatically = false;
    a.AddClip(AnimationClip::Create("Punch1", 0.5f, WrapMode::Once), "Punch1");
    starter.anim = &a;
    Frames(4); // the player has rested since its first frame
    EXPECT_FALSE(a.isPlaying());
    Frames(1);
    ASSERT_TRUE(a.IsPlaying("Punch1"));
    EXPECT_NEAR(a["Punch1"]->time, 1.0f / 60, 1e-5);
}

// A shared set adds its clips as AddClip would: a repeated name keeps the first one's place
// with the later clip, on an empty player and on one that has clips already.
TEST_F(ClipTest, ClipSetAddsLikeAddClip) {
    const AnimationClipSet set({AnimationClip::Create("Drop1", 0.5f),
                                AnimationClip::Create("Punch1", 0.4f),
                                AnimationClip::Create("Drop1", 0.25f)});
    ASSERT_EQ(set.clips().size(), 2u);
    auto& fresh = GameObject::Create("Fresh").AddComponent<Animation>();
    fresh.AddClips(set);
    Animation& used = Make(); // has its own Punch1 of 0.5 s
    used.AddClips(set);
    for (Animation* a : {&fresh, &used}) {
        ASSERT_NE(a->GetState("Drop1"), nullptr);
        EXPECT_FLOAT_EQ(a->GetState("Drop1")->length(), 0.25f);
        EXPECT_FLOAT_EQ(a->GetState("Punch1")->length(), 0.4f);
    }
    EXPECT_EQ(fresh.states()[0].name, "Drop1");
    EXPECT_EQ(fresh.GetClipCount(), 2);
    EXPECT_EQ(used.GetClipCount(), 4);
    fresh.Play("Punch1");
    Frames(24);
    EXPECT_FALSE(fresh.isPlaying());
}

// A player built with a set makes a clip's state when the clip is first used, yet steps its
// states in the set's order, as if all had been made at once: frame events of clips played in
// the opposite order arrive in the set's order. Copies and removals see every clip of the set.
TEST_F(ClipTest, ClipSetStatesAreMadeOnFirstUseAndStepInTheSetsOrder) {
    const AnimationClipSet set({
        AnimationClip::Create("Idle", 1.0f, WrapMode::Loop),
        AnimationClip::Create("Wave", 0.5f, WrapMode::Once, {{0.09f, "Log", "wave", 0, 0}}),
        AnimationClip::Create("Drop", 0.5f, WrapMode::Once, {{0.09f, "Log", "drop", 0, 0}}),
    });
    GameObject& go = GameObject::Create("Item");
    struct Listener : Component {
        std::vector<std::string> got;
        void Awake() override {
            RegisterMessage("Log", [this](const MessageArg& m) { got.push_back(m.AsString()); });
        }
    };
    auto& log = go.AddComponent<Listener>();
    auto& a = go.AddComponent<Animation>();
    a.wrapMode = WrapMode::ClampForever; // the wrap mode the set's states start with
    a.AddClips(set);
    a.wrapMode = WrapMode::Default;
    EXPECT_EQ(a.GetClipCount(), 3);
    EXPECT_TRUE(a.states().empty());
    EXPECT_FALSE(a.isPlaying());
    EXPECT_FALSE(a.IsPlaying("Drop"));
    EXPECT_EQ(a.states().size(), 0u); // asking whether a clip plays makes no state

    ASSERT_NE(a.GetState("Drop"), nullptr);
    a.GetState("Drop")->layer = 1;
    a.GetState("Drop")->wrapMode = WrapMode::Once;
    a.Play("Drop");
    a.GetState("Wave")->wrapMode = WrapMode::Once;
    a.Play("Wave");
    EXPECT_EQ(a.states().size(), 2u);
    EXPECT_EQ(a.GetClipCount(), 3);
    Frames(6); // both events fall on the sixth frame
    EXPECT_EQ(log.got, (std::vector<std::string>{"wave", "drop"}));
    EXPECT_EQ(a.GetState("Idle")->wrapMode, WrapMode::ClampForever);

    GameObject& copy = Instantiate(go);
    Animation* b = copy.GetComponent<Animation>();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->GetClipCount(), 3);
    EXPECT_TRUE(b->IsPlaying("Wave"));
    EXPECT_TRUE(b->Play("Idle"));

    a.CrossFadeQueued("Idle", 0.0f); // a queued clone after the set's clips
    a.RemoveClip("Wave");
    EXPECT_EQ(a.GetClipCount(), 2);
    EXPECT_EQ(a.GetState("Wave"), nullptr);
    ASSERT_NE(a.GetState("Idle"), nullptr);
    EXPECT_EQ(a.states().size(), 3u); // Idle and Drop, then the clone
    EXPECT_EQ(a.states()[0].name, "Idle");
    EXPECT_EQ(a.states()[2].name, "Idle");
    Frames(2); // nothing else plays on the idle's layer now: the clone takes over
    EXPECT_TRUE(a.IsPlaying("Idle"));
}

// A player whose clips only move their clock rests, and its clocks are moved after the Update
// pass; whoever asks sees them as if the player had stepped at its own place in the pass: a
// component before it a frame behind one after it, to the bit, and a clip played once ends on
// the same frame. Calls made mid-frame neither skip nor repeat a step; a deactivated player's
// clock stands still.
TEST_F(ClipTest, ClocksReadAsIfSteppedAtThePlayersPlace) {
    struct Reader : Component {
        Animation* anim = nullptr;
        bool byLookup = false;
        int frame = 0, readAt = -1;
        bool playing = false;
        float time = -1;
        void Update() override {
            if (++frame != readAt) return;
            if (byLookup) {
                AnimationState* st = anim->GetState("Clip");
                playing = st->enabled;
                time = st->time;
            } else {
                playing = anim->IsPlaying("Clip");
                time = anim->states()[0].time;
            }
        }
    };
    const float speed = 2.5f * 0.5f; // as a candy's drop plays
    const auto clockAfter = [&](int frames) {
        float t = 0;
        for (int i = 0; i < frames; ++i)
            t += enginetest::kStep * speed;
        return t;
    };
    int lastFrame = 1; // of the clip played once
    while (clockAfter(lastFrame) < 0.5f)
        ++lastFrame;
    struct Case {
        WrapMode wrap;
        bool readerFirst, byLookup;
        int readAt;
        bool playing;
        float time;
    };
    const Case cases[] = {
        {WrapMode::Loop, false, false, 20, true, clockAfter(20)},
        {WrapMode::Loop, false, false, 2500, true, clockAfter(2500)}, // past the step log
        {WrapMode::Loop, true, false, 20, true, clockAfter(19)},
        {WrapMode::Loop, false, true, 20, true, clockAfter(20)},
        {WrapMode::Loop, true, true, 20, true, clockAfter(19)},
        {WrapMode::Once, false, false, lastFrame, false, 0},
        {WrapMode::Once, true, false, lastFrame, true, clockAfter(lastFrame - 1)},
        {WrapMode::Once, false, true, lastFrame, false, 0},
        {WrapMode::Once, true, true, lastFrame, true, clockAfter(lastFrame - 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "wrap " << static_cast<int>(c.wrap) << " reader "
                     << (c.readerFirst ? "first" : "last") << " lookup " << c.byLookup);
        Engine::Reset();
        Reader* first = &GameObject::Create("First").AddComponent<Reader>();
        auto& a = GameObject::Create("Item").AddComponent<Animation>();
        Reader* last = &GameObject::Create("Last").AddComponent<Reader>();
        Reader& reader = c.readerFirst ? *first : *last;
        a.playAutomatically = false;
        a.AddClip(AnimationClip::Create("Clip", 0.5f, c.wrap), "Clip");
        a.GetState("Clip")->SetNormalizedSpeed(2.5f);
        a.Play("Clip");
        reader.anim = &a;
        reader.byLookup = c.byLookup;
        reader.readAt = c.readAt;
        Frames(c.readAt + 3);
        EXPECT_EQ(reader.playing, c.playing);
        EXPECT_EQ(reader.time, c.time);
        EXPECT_EQ(a.IsPlaying("Clip"), c.wrap == WrapMode::Loop);
        EXPECT_EQ(a["Clip"]->time, c.wrap == WrapMode::Loop ? clockAfter(c.readAt + 3) : 0.0f);
    }

    Engine::Reset();
    auto& a = GameObject::Create("Item").AddComponent<Animation>();
    a.playAutomatically = false;
    a.AddClip(AnimationClip::Create("Clip", 0.5f, WrapMode::Loop), "Clip");
    a.GetState("Clip")->SetNormalizedSpeed(2.5f);
    a.Play("Clip");
    Frames(10);
    a.gameObject().SetActive(false);
    Frames(7);
    a.gameObject().SetActive(true);
    Frames(5);
    EXPECT_EQ(a.states()[0].time, clockAfter(15));
}

TEST_F(ClipTest, ClipDataIsCheckedWhenRead) {
    Debug::Capture capture;
    AnimationClip::Register("LevelRes/Animations/UI_MoveIn",
                            AnimationClip::Create("UI_MoveIn", 0.4f));
    auto clip = AnimationClip::Load("LevelRes/Animations/UI_MoveIn");
    ASSERT_TRUE(clip);
    EXPECT_FLOAT_EQ(clip->length, 0.4f);
    EXPECT_EQ(AnimationClip::Load("LevelRes/Animations/NoSuchClip"), nullptr);
    EXPECT_GT(capture.Count(Debug::Level::Error), 0);
}

} // namespace
