/*
 * Checks how sounds are started, silenced and stopped, using the engine's audio records in place
 * of real output. One-shot sounds go from LevelSounds to the shared SndMgr, while tagged loops get
 * a player object each, listed in LevelSounds until a stop by tag removes it. Music runs on an
 * emitter of SndMgr that is steered by a parameter. The sound switch is read from prefs, so each
 * test needs fresh prefs, and the event bank and the loop clip have to be registered before
 * anything is played.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Audio.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Prefs.h"
#include "foundation/helpers/Glb.h"
#include "foundation/sound/LevelSounds.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/sound/SndMgr.h"

namespace {

class SoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Reset();
        engine::Prefs::OpenInMemory();
        M_GameData::ResetRuntimeValues();
        engine::Audio::Reset();
        // An event missing from this list counts as unknown, which the test for the logged error
        // relies on.
        engine::Audio::SetBank(
            {"event:/UI/Fail", "event:/UI/UI_PushButton", "event:/Music/BGM", "event:/Level/Boom"});
        // Registered under its full resource path, while the tests ask for the loop by its last
        // part alone.
        engine::AudioClip::Register("LevelRes/Sounds/Audios/ColorBombLoop");
    }
    void TearDown() override {
        engine::Engine::Reset();
        engine::Audio::Reset();
    }
    // Starts minus stops in the audio records, which gives the loops that were started and not yet
    // stopped.
    static int LoopsPlaying() {
        int n = 0;
        for (const auto& r : engine::Audio::records()) {
            n += r.kind == engine::AudioRecord::Kind::SourcePlay ? 1 : 0;
            n -= r.kind == engine::AudioRecord::Kind::SourceStop ? 1 : 0;
        }
        return n;
    }
};

TEST_F(SoundTest, ShortNamesPlayUiEventsAndFullPathsStayAsTheyAre) {
    LevelSounds* sounds = LevelSounds::Instance();
    ASSERT_NE(sounds, nullptr);
    sounds->PlayAudio("Fail");
    sounds->PlayAudio("event:/Level/Boom");
    EXPECT_EQ(engine::Audio::startedEvents(),
              (std::vector<std::string>{"event:/UI/Fail", "event:/Level/Boom"}));
    EXPECT_TRUE(Glb<CommonCode::SndMgr>::Inst().GetEventInstance().isValid());
}

TEST_F(SoundTest, UnknownEventIsLoggedAndNothingPlays) {
    // Has to be in place before the call, since it collects the log written while it exists.
    engine::Debug::Capture capture;
    LevelSounds::Instance()->PlayAudio("Nope");
    EXPECT_TRUE(capture.ContainsError("event: event:/UI/Nope not Found"));
    EXPECT_TRUE(engine::Audio::startedEvents().empty());
}

TEST_F(SoundTest, SoundSwitchOffSilencesBothFormsButStopsStillWork) {
    LevelSounds* sounds = LevelSounds::Instance();
    // Started while sound is still on, so that there is a loop left to stop after the switch goes
    // off.
    sounds->PlayAudio("ColorBombLoop", "ColorBomb");
    M_GameData::SetFlag("Dazev3_IsAudioOpen", false);
    sounds->PlayAudio("Fail");
    sounds->PlayAudio("ColorBombLoop", "ColorBomb");
    EXPECT_TRUE(engine::Audio::startedEvents().empty());
    // Still the first loop alone: the second request added no entry.
    EXPECT_EQ(sounds->m_tagAudios().size(), 1u);
    sounds->StopTagAudio("ColorBomb");
    EXPECT_TRUE(sounds->m_tagAudios().empty());
    EXPECT_EQ(LoopsPlaying(), 0);
}

TEST_F(SoundTest, TwoLoopsUnderOneTagNeedTwoStops) {
    LevelSounds* sounds = LevelSounds::Instance();
    sounds->PlayAudio("ColorBombLoop", "ColorBomb");
    sounds->PlayAudio("ColorBombLoop", "ColorBomb");
    EXPECT_EQ(LoopsPlaying(), 2);
    // One call removes one entry under the tag, not all of them.
    sounds->StopTagAudio("ColorBomb");
    EXPECT_EQ(LoopsPlaying(), 1);
    EXPECT_EQ(sounds->m_tagAudios().size(), 1u);
    sounds->StopTagAudio("Unknown");
    EXPECT_EQ(sounds->m_tagAudios().size(), 1u);
    sounds->StopTagAudio("ColorBomb");
    EXPECT_EQ(LoopsPlaying(), 0);
    // A frame runs first, so the check does not demand that the player objects vanish the moment
    // StopTagAudio returns.
    engine::Engine::Tick(1.0f / 60.0f);
    EXPECT_EQ(sounds->transform().childCount(), 0);
}

TEST_F(SoundTest, LoopWithoutAClipIsSilentButStillRemoved) {
    LevelSounds* sounds = LevelSounds::Instance();
    sounds->PlayAudio("NoSuchClip", "Tag");
    // The entry is made even though the clip is missing, so the later stop by tag has something to
    // remove.
    ASSERT_EQ(sounds->m_tagAudios().size(), 1u);
    auto* source = sounds->m_tagAudios()[0].player->GetComponent<engine::AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_FALSE(source->isPlaying());
    sounds->StopTagAudio("Tag");
    EXPECT_TRUE(sounds->m_tagAudios().empty());
}

TEST_F(SoundTest, MusicSwitchParameterStartsTheMusicOnlyWhenStopped) {
    CommonCode::SndMgr& snd = Glb<CommonCode::SndMgr>::Inst();
    snd.changeBgmFmod(0);
    EXPECT_TRUE(snd.bgmEmitter.IsPlaying());
    // Taken after the first start, so any further start would raise the count.
    const auto startsBefore = engine::Audio::startedEvents().size();
    snd.changeBgmFmod(1);
    EXPECT_EQ(engine::Audio::startedEvents().size(), startsBefore);
    EXPECT_EQ(snd.bgmEmitter.GetParameter("switch"), 1.0f);
    snd.CheckMusicState(false);
    EXPECT_FALSE(snd.bgmEmitter.IsPlaying());
    // Same parameter value as before, yet the music starts again because the emitter was stopped
    // in between.
    snd.changeBgmFmod(1);
    EXPECT_TRUE(snd.bgmEmitter.IsPlaying());
    snd.stopBgm(true);
    EXPECT_FALSE(snd.bgmEmitter.IsPlaying());
}

} // namespace
