#include "foundation/sound/LevelSounds.h"

#include "engine/Audio.h"
#include "foundation/helpers/Glb.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/sound/SndMgr.h"

namespace {

const std::string kEventPrefix = "event:";
const std::string kUiEvents = "event:/UI/";
const std::string kLoopClips = "LevelRes/Sounds/Audios/";

} // namespace

LevelSounds* LevelSounds::Instance() {
    if (!instance) {
        instance = M_GameData::getInstance<LevelSounds>("LevelSounds");
    }
    return instance.get();
}

void LevelSounds::OnDestroy() {
    if (instance.get() == this) {
        instance = {};
    }
}

void LevelSounds::PlayAudio(std::string_view Name, bool hasParameter, std::string_view paraName,
                            float parameter) {
    if (!M_GameData::getIsAudioOpen()) {
        return;
    }
    if (Name.starts_with(kEventPrefix)) {
        Glb<CommonCode::SndMgr>::Inst().PlaySnd(Name, hasParameter, paraName, parameter);
        return;
    }
    // A short name is a UI event. Its full path is written into one text kept for every play
    // (they are past the short-string room), with room for the longest names at the first
    // play; only a longer path than that asks the heap again.
    static std::string path;
    if (path.capacity() < 128) path.reserve(128);
    path.assign(kUiEvents).append(Name);
    Glb<CommonCode::SndMgr>::Inst().PlaySnd(path, hasParameter, paraName, parameter);
}

void LevelSounds::PlayAudio(const std::string& Name, const std::string& tag) {
    if (!M_GameData::getIsAudioOpen()) {
        return;
    }
    engine::GameObject& go = engine::GameObject::Create(Name, &transform());
    auto& source = go.AddComponent<engine::AudioSource>();
    // A missing clip leaves a silent loop that StopTagAudio still removes.
    source.clip = engine::AudioClip::Load(kLoopClips + Name);
    source.loop = true;
    source.Play();
    tagAudios_.push_back(TagAudio{tag, engine::Ref<engine::GameObject>(go)});
}

void LevelSounds::StopTagAudio(const std::string& tag) {
    for (auto it = tagAudios_.begin(); it != tagAudios_.end(); ++it) {
        if (it->tag == tag) {
            if (it->player) {
                if (auto* source = it->player->GetComponent<engine::AudioSource>()) {
                    source->Stop();
                }
                engine::Destroy(*it->player);
            }
            tagAudios_.erase(it);
            return;
        }
    }
}
