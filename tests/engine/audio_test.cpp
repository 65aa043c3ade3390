/*
 * Checks sound by what the audio layer records and not by listening: events known to the bank
 * leave parameter and start records, and an unknown one leaves a not-found record and an invalid
 * instance. The fixture resets the layer and gives it a small bank, so the counts in each test
 * start from nothing. Music is judged by the number of starts, and clips by whether their file is
 * found under the resource root.
 */
#include "engine/Audio.h"
#include "engine/Debug.h"
#include "engine/Resources.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace engine;

namespace {

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        Audio::Reset();
        Audio::SetBank({"event:/UI/UI_PushButton", "event:/UI/Explosion", "event:/Music/BGM"});
    }
    void TearDown() override { Audio::Reset(); }
};

} // namespace

TEST_F(AudioTest, KnownEventsPlayWithParametersAndUnknownOnesAreReported) {
    Debug::Capture log;
    // The parameter given with the call is set before the event starts, which is why its record
    // comes ahead of the Start record below.
    EventInstance e = Audio::PlayEvent("event:/UI/Explosion", true, "explosion", 3);
    ASSERT_TRUE(e.isValid());
    EXPECT_TRUE(e.isPlaying());
    EXPECT_EQ(e.getParameterByName("explosion"), 3.0f);
    e.setParameterByName("bigbomb", 1); // a kept instance takes later parameter sets
    EXPECT_EQ(e.getParameterByName("bigbomb"), 1.0f);

    EventInstance none = Audio::PlayEvent("event:/UI/Nope");
    EXPECT_FALSE(none.isValid());
    EXPECT_TRUE(log.ContainsError("event: event:/UI/Nope not Found"));
    none.start(); // harmless on an invalid instance
    none.setParameterByName("x", 1);

    const auto& r = Audio::records();
    // The four are the explosion parameter, the start, the bigbomb parameter and the unknown
    // event. The two calls on the invalid instance add nothing.
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(r[0].kind, AudioRecord::Kind::Parameter);
    EXPECT_EQ(r[0].parameter, "explosion");
    EXPECT_EQ(r[1].kind, AudioRecord::Kind::Start);
    EXPECT_EQ(r[1].path, "event:/UI/Explosion");
    EXPECT_EQ(r[2].parameter, "bigbomb");
    EXPECT_EQ(r[3].kind, AudioRecord::Kind::NotFound);
    EXPECT_EQ(Audio::startedEvents(), std::vector<std::string>{"event:/UI/Explosion"});
    EXPECT_FALSE(Audio::EventExists("event:/ui/explosion")); // paths match exactly
}

TEST_F(AudioTest, MusicEmitterSwitchesPieceWithoutRestarting) {
    MusicEmitter music;
    // Setting a parameter does not start the music, and it may be done before the first Play.
    music.SetParameter("switch", 0);
    EXPECT_FALSE(music.IsPlaying());
    music.Play();
    EXPECT_TRUE(music.IsPlaying());
    music.SetParameter("switch", 1);
    music.Play(); // already playing: no second start
    EXPECT_EQ(music.GetParameter("switch"), 1.0f);
    EXPECT_EQ(Audio::startedEvents().size(), 1u);
    music.Stop();
    EXPECT_FALSE(music.IsPlaying());
    // After a Stop, Play does start again, so the count goes from 1 to 2.
    music.Play();
    EXPECT_EQ(Audio::startedEvents().size(), 2u);
}

TEST_F(AudioTest, BankFileAndClipsComeFromResources) {
    char tmpl[] = "/tmp/fizzlepop-audio-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const std::filesystem::path root = tmpl;
    std::filesystem::create_directories(root / "Sounds" / "Audios");
    // The text has a comment, a Windows line end, an empty line and a line with leading blanks.
    // The loader has to strip all of these to find the two bare paths.
    std::ofstream(root / "Sounds" / "EventBank.txt")
        << "# events\nevent:/UI/Fail\r\n\n  event:/UI/PopShow\n";
    // These four bytes are no complete sound. The clip checks below need only a file of that name.
    std::ofstream(root / "Sounds" / "Audios" / "ColorBomb.wav") << "RIFF";
    // Kept to be set back at the end, since the root is shared by the whole process.
    const std::filesystem::path before = Resources::root();
    Resources::SetRoot(root);
    Audio::Reset(); // the bank loads again from the new root

    EXPECT_TRUE(Audio::EventExists("event:/UI/Fail"));
    EXPECT_TRUE(Audio::EventExists("event:/UI/PopShow"));
    EXPECT_FALSE(Audio::EventExists("# events"));

    AudioSource loop;
    // The name carries no extension, and its LevelRes part is no folder under this root: the file
    // found is Sounds/Audios/ColorBomb.wav.
    loop.clip = AudioClip::Load("LevelRes/Sounds/Audios/ColorBomb");
    ASSERT_NE(loop.clip, nullptr);
    EXPECT_EQ(loop.clip->name(), "ColorBomb");
    loop.loop = true;
    loop.Play();
    EXPECT_TRUE(loop.isPlaying());
    loop.Stop();
    EXPECT_FALSE(loop.isPlaying());

    // A missing clip gives a silent source that still behaves.
    AudioSource silent;
    silent.clip = AudioClip::Load("LevelRes/Sounds/Audios/Missing");
    EXPECT_EQ(silent.clip, nullptr);
    silent.Play();
    EXPECT_FALSE(silent.isPlaying());
    // A name that climbs upwards with .. gives null, just as a missing clip does.
    EXPECT_EQ(AudioClip::Load("LevelRes/../../etc/passwd"), nullptr);

    // The root is set back before the folder goes, so it does not point at a removed place.
    Resources::SetRoot(before);
    std::filesystem::remove_all(root);
}
