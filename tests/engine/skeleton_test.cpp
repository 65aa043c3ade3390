// Skeletons: data files, tracks, queues, callbacks, skins, bones, slots and the keys that pose
// them.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core_fixture.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Skeleton.h"
#include "engine/Time.h"

using namespace engine;

namespace {

constexpr const char* kBox = R"({
  "name": "Box",
  "animations": {
    "RC": {"duration": 0.5, "events": [{"name": "launch", "time": 0.25}]},
    "XH": {"duration": 1.0, "events": [{"name": "shuzi", "time": 0.5, "int": 3}]},
    "TC": 0.2
  },
  "skins": ["ZW", "YW"],
  "bones": [{"name": "root", "x": 10}, {"name": "tou", "parent": "root", "y": 80}]
})";

class SkeletonTest : public enginetest::EngineTest {
protected:
    std::vector<std::string> log;
    SkeletonAnimation& Make() {
        SkeletonData::Register("LevelRes/Skeletons/Box", SkeletonData::Parse(kBox, "Box"));
        GameObject& go = GameObject::Create("Box");
        auto& s = go.AddComponent<SkeletonAnimation>();
        s.skeletonData = SkeletonData::Load("LevelRes/Skeletons/Box");
        s.Initialize(true);
        SkeletonState& st = s.state();
        st.Start.AddListener(
            [this](TrackEntry& e) { log.push_back("start " + e.animationName()); });
        st.End.AddListener([this](TrackEntry& e) { log.push_back("end " + e.animationName()); });
        st.Complete.AddListener(
            [this](TrackEntry& e) { log.push_back("complete " + e.animationName()); });
        st.Event.AddListener([this](TrackEntry&, const SkeletonEvent& ev) {
            log.push_back("event " + ev.name + (ev.intValue ? std::to_string(ev.intValue) : ""));
        });
        return s;
    }
};

TEST_F(SkeletonTest, EventsAndCompletesFollowTheDataTimes) {
    SkeletonAnimation& s = Make();
    s.state().SetAnimation(0, "RC", false);
    s.state().AddAnimation(0, "XH", true, 0);
    Frames(15); // 0.25 s
    EXPECT_EQ(log, (std::vector<std::string>{"start RC", "event launch"}));
    Frames(15); // 0.5 s: RC completes, XH takes over
    EXPECT_EQ(log.back(), "start XH");
    EXPECT_EQ(s.state().GetCurrent(0)->animationName(), "XH");
    log.clear();
    Frames(120); // two passes of XH
    EXPECT_EQ(log, (std::vector<std::string>{"event shuzi3", "complete XH", "event shuzi3",
                                             "complete XH"}));
    EXPECT_FLOAT_EQ(s.state().data()->Duration("XH"), 1.0f);
}

TEST_F(SkeletonTest, CompleteHandlerMaySetTheNextAnimation) {
    SkeletonAnimation& s = Make();
    TrackEntry& rc = s.state().SetAnimation(0, "RC", false);
    rc.Complete.AddListener([&](TrackEntry&) { s.state().SetAnimation(0, "TC", false); });
    Frames(30);
    Frames(13);
    EXPECT_EQ(log, (std::vector<std::string>{"start RC", "event launch", "complete RC", "end RC",
                                             "start TC", "complete TC"}));
}

TEST_F(SkeletonTest, QueuedAfterALoopStartsWhenItsPassEnds) {
    SkeletonAnimation& s = Make();
    s.state().SetAnimation(1, "XH", true);
    Frames(30);
    s.state().AddAnimation(1, "TC", false, 0); // after the current pass, at 1 s
    Frames(29);
    EXPECT_EQ(s.state().GetCurrent(1)->animationName(), "XH");
    Frames(1);
    EXPECT_EQ(s.state().GetCurrent(1)->animationName(), "TC");
    // a positive delay counts from the start of the entry before it
    s.state().SetAnimation(0, "XH", true);
    s.state().AddAnimation(0, "RC", false, 0.25f);
    Frames(15);
    EXPECT_EQ(s.state().GetCurrent(0)->animationName(), "RC");
}

TEST_F(SkeletonTest, UnknownNamesAreErrorsAndClearEndsTracks) {
    SkeletonAnimation& s = Make();
    try {
        s.state().SetAnimation(0, "nope", false);
        FAIL() << "no error";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Animation not found: nope");
    }
    EXPECT_THROW(s.state().data()->Duration("nope"), std::invalid_argument);
    EXPECT_THROW(s.skeleton().SetSkin("pf"), std::invalid_argument);
    s.skeleton().SetSkin("ZW");
    EXPECT_EQ(s.skeleton().skinName(), "ZW");
    s.state().SetAnimation(0, "XH", true);
    Frames(1);
    s.state().ClearTracks();
    EXPECT_EQ(log.back(), "end XH");
    EXPECT_EQ(s.state().GetCurrent(0), nullptr);
    s.state().timeScale = 0; // frozen
    s.state().SetAnimation(0, "RC", false);
    Frames(60);
    EXPECT_FLOAT_EQ(s.state().GetCurrent(0)->trackTime, 0);
}

// An idle skeleton rests; an entry made by a component that updates before it steps it in that
// frame, one made after it waits for the next frame, as if it had been awake. A skeleton left
// idle by its own listener rests again and wakes again.
TEST_F(SkeletonTest, AnIdleSkeletonWakesWhenAnEntryIsMade) {
    struct Caller : Component {
        std::function<void(int)> onFrame;
        int frame = 0;
        void Update() override { onFrame(++frame); }
    };
    auto& before = GameObject::Create("Before").AddComponent<Caller>();
    SkeletonAnimation& s = Make();
    auto& after = GameObject::Create("After").AddComponent<Caller>();
    before.onFrame = [&](int f) {
        if (f == 5) s.state().SetAnimation(0, "TC", false);
    };
    after.onFrame = [&](int f) {
        if (f == 30) s.state().SetAnimation(1, "RC", false);
    };
    s.state().Complete.AddListener([&](TrackEntry& e) {
        if (e.animationName() == "TC") s.state().ClearTrack(0);
    });
    Frames(4);
    EXPECT_TRUE(log.empty());
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"start TC"}));
    EXPECT_FLOAT_EQ(s.state().GetCurrent(0)->trackTime, 1.0f / 60);
    Frames(11); // 0.2 s: TC completes and its listener clears the track
    EXPECT_EQ(log.back(), "end TC");
    EXPECT_EQ(s.state().GetCurrent(0), nullptr);
    log.clear();
    Frames(14); // idle again; frame 30 queues RC after the skeleton's update
    EXPECT_FLOAT_EQ(s.state().GetCurrent(1)->trackTime, 0);
    EXPECT_TRUE(log.empty());
    Frames(15);
    EXPECT_EQ(log, (std::vector<std::string>{"start RC", "event launch"}));
}

// A player whose tracks only move their clocks rests out of the frame loop between notices.
// Against a state stepped by hand every frame beside it, on steps of changing length: the
// same events and completes on the same frames, and a component before or after it reads the
// same clock to the bit, also past the step log, after a change of speed and across frames
// spent deactivated.
TEST_F(SkeletonTest, AParkedPlayerKeepsEveryFramesNoticesAndSums) {
    struct Twin : Component { // the same data, stepped every frame
        SkeletonState state;
        float speed = 1;
        void Update() override { state.Update(Time::deltaTime() * speed); }
    };
    struct Reader : Component {
        std::function<void(int)> onFrame;
        int frame = 0;
        void Update() override { onFrame(++frame); }
    };
    struct Case {
        const char* animation;
        bool loop, readerFirst;
        float speed, entrySpeed;
        int frames, readAt;
        float newSpeed; // set by the reader at readAt (0: none)
        int hiddenFrom, hiddenTo;
    };
    const Case cases[] = {
        {"XH", true, false, 1.3f, 0.7f, 400, 200, 0, 0, 0},
        {"XH", true, true, 1.3f, 0.7f, 400, 200, 0, 0, 0},
        {"XH", true, false, 1, 1, 2600, 2500, 0, 0, 0}, // past the step log
        {"RC", false, true, 0.9f, 1, 1500, 1400, 0, 0, 0},
        {"XH", true, true, 1, 1, 300, 100, 2.5f, 0, 0},
        {"XH", true, false, 1, 1, 300, 100, 0.25f, 150, 190},
    };
    const float steps[] = {1.0f / 60, 1.0f / 24, 1.0f / 144, 1.0f / 60};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.animation << " reader at " << c.readAt);
        Engine::Reset();
        log.clear();
        Reader& first = GameObject::Create("First").AddComponent<Reader>();
        SkeletonAnimation& s = Make();
        Twin& twin = s.gameObject().AddComponent<Twin>();
        Reader& last = GameObject::Create("Last").AddComponent<Reader>();
        std::vector<std::string> twinLog;
        twin.state.SetData(s.skeletonData);
        twin.state.Complete.AddListener(
            [&](TrackEntry& e) { twinLog.push_back("complete " + e.animationName()); });
        twin.state.Event.AddListener([&](TrackEntry&, const SkeletonEvent& ev) {
            twinLog.push_back("event " + ev.name +
                              (ev.intValue ? std::to_string(ev.intValue) : ""));
        });
        const auto onFrame = [](std::vector<std::string>& l) {
            l.back() = std::to_string(Time::frameCount()) + " " + l.back();
        };
        s.state().Complete.AddListener([&](TrackEntry&) { onFrame(log); });
        s.state().Event.AddListener([&](TrackEntry&, const SkeletonEvent&) { onFrame(log); });
        twin.state.Complete.AddListener([&](TrackEntry&) { onFrame(twinLog); });
        twin.state.Event.AddListener([&](TrackEntry&, const SkeletonEvent&) { onFrame(twinLog); });
        s.timeScale = c.speed;
        twin.speed = c.speed;
        s.state().SetAnimation(0, c.animation, c.loop).timeScale = c.entrySpeed;
        twin.state.SetAnimation(0, c.animation, c.loop).timeScale = c.entrySpeed;
        float read = -1, twinRead = -2;
        (c.readerFirst ? first : last).onFrame = [&](int f) {
            if (f != c.readAt) return;
            twinRead = twin.state.GetCurrent(0)->trackTime;
            if (c.newSpeed != 0) {
                s.timeScale = c.newSpeed;
                twin.speed = c.newSpeed;
            } else {
                read = s.state().GetCurrent(0)->trackTime;
            }
        };
        (c.readerFirst ? last : first).onFrame = [](int) {};
        for (int f = 1; f <= c.frames; ++f) {
            if (f == c.hiddenFrom) s.gameObject().SetActive(false);
            if (f == c.hiddenTo) s.gameObject().SetActive(true);
            Engine::Tick(steps[f % 4]);
        }
        if (c.newSpeed == 0) {
            EXPECT_EQ(read, twinRead);
        }
        std::erase_if(log, [](const std::string& l) { return l.rfind("start", 0) == 0; });
        EXPECT_EQ(log, twinLog);
        EXPECT_GE(log.size(), 2u);
        EXPECT_EQ(s.state().GetCurrent(0)->trackTime, twin.state.GetCurrent(0)->trackTime);
    }
}

TEST_F(SkeletonTest, BonesAndBadData) {
    SkeletonAnimation& s = Make();
    s.transform().localPosition = {100, 0, 0};
    Bone* tou = s.skeleton().FindBone("tou");
    ASSERT_NE(tou, nullptr);
    EXPECT_EQ(tou->GetWorldPosition(s.transform()), Vector3(110, 80, 0));
    s.skeleton().scaleX = -1; // mirrored
    EXPECT_EQ(s.skeleton().FindBone("tou")->GetWorldPosition(s.transform()), Vector3(90, 80, 0));
    EXPECT_EQ(s.skeleton().FindBone("none"), nullptr);

    Debug::Capture capture;
    EXPECT_EQ(SkeletonData::Parse("{\"animations\": {\"RC\": {}}}", "Bad"), nullptr);
    EXPECT_EQ(SkeletonData::Parse("not json", "Bad"), nullptr);
    EXPECT_EQ(SkeletonData::Parse(R"({"animations": {"RC": -1}})", "Bad"), nullptr);
    EXPECT_TRUE(capture.ContainsError("skeleton data Bad"));
}

// Keys lay translation, rotation and scale over the set-up pose, straight between keys and
// held past the last; a child bone follows its parent; attachment keys swap a slot's picture.
TEST_F(SkeletonTest, AnimationKeysPoseBonesAndSlots) {
    constexpr const char* kArm = R"({
      "animations": {
        "reach": {"duration": 1, "bones": {
            "root": {"rotate": [[0, 0], [1, 90]]},
            "arm": {"translate": [[0, 0, 0], [0.5, 100, 0]], "scale": [[0, 1, 1], [1, 2, 1]]}}},
        "swap": {"duration": 1, "slots": {"hand": {"attachment": [[0.5, "Fist"], [0.8, null]]}}}
      },
      "bones": [{"name": "root"}, {"name": "arm", "parent": "root", "x": 50}],
      "slots": [{"name": "hand", "bone": "arm", "attachment": "Open"}]
    })";
    auto data = SkeletonData::Parse(kArm, "Arm");
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->moves);
    GameObject& go = GameObject::Create("Arm");
    auto& s = go.AddComponent<SkeletonAnimation>();
    s.skeletonData = data;
    s.Initialize(true);
    s.state().SetAnimation(0, "reach", false);
    struct Case {
        int frames; // since the last row
        float x, y; // the arm bone in the skeleton's space
    };
    // 0.5 s: root turned 45 degrees, the arm at 50 + 100 along it; 1 s and later: 90 degrees.
    const float h = 150 * 0.70710678f;
    for (Case c : {Case{30, h, h}, Case{30, 0, 150}, Case{30, 0, 150}}) {
        Frames(c.frames);
        const Bone* arm = s.skeleton().FindBone("arm");
        ASSERT_NE(arm, nullptr);
        EXPECT_NEAR(arm->worldX, c.x, 3.0f) << c.frames;
        EXPECT_NEAR(arm->worldY, c.y, 3.0f) << c.frames;
    }
    EXPECT_NEAR(s.skeleton().FindBone("arm")->worldScaleX, 2.0f, 0.01f);
    EXPECT_EQ(s.skeleton().attachment(0), "Open");
    s.state().SetAnimation(0, "swap", false);
    Frames(36); // 0.6 s
    EXPECT_EQ(s.skeleton().attachment(0), "Fist");
    EXPECT_NEAR(s.skeleton().FindBone("arm")->worldX, 50.0f, 0.01f); // back to set-up
    Frames(18);
    EXPECT_EQ(s.skeleton().attachment(0), "");

    // Keys must name the skeleton's bones and slots and be numbers.
    Debug::Capture capture;
    for (const char* bad :
         {R"({"animations": {"A": {"duration": 1, "bones": {"no": {"rotate": [[0, 1]]}}}}})",
          R"({"bones": [{"name": "root"}],
              "animations": {"A": {"duration": 1, "bones": {"root": {"rotate": [[0]]}}}}})",
          R"({"bones": [{"name": "root"}],
              "animations": {"A": {"duration": 1, "bones": {"root": {"scale": [["a", 1, 1]]}}}}})",
          R"({"animations": {"A": {"duration": 1, "slots": {"no": {"attachment": []}}}}})",
          R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "nobody"}]})"})
        EXPECT_EQ(SkeletonData::Parse(bad, "Bad"), nullptr) << bad;
    EXPECT_TRUE(capture.ContainsError("skeleton data Bad"));
}

} // namespace
