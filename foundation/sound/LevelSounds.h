#pragma once

// The sound facade that gameplay and interface code call with a sound name. It honours the
// saved sound switch and turns a short name into the event "event:/UI/" + name. Tagged loops
// play an audio clip on their own object until StopTagAudio removes them.

#include <string>
#include <string_view>
#include <vector>

#include "engine/Object.h"

class LevelSounds : public engine::Component {
public:
    struct TagAudio {
        std::string tag;
        engine::Ref<engine::GameObject> player;
    };

    // The component on the hidden "GameData" object, made on first use.
    static LevelSounds* Instance();

    void PlayAudio(std::string_view Name, bool hasParameter = false, std::string_view paraName = {},
                   float parameter = 0.0f);
    // A looping clip under a tag; several loops may share one tag.
    void PlayAudio(const std::string& Name, const std::string& tag);
    void PlayAudio(const std::string& Name, const char* tag) { PlayAudio(Name, std::string(tag)); }
    // Stops the first loop under the tag only.
    void StopTagAudio(const std::string& tag);

    const std::vector<TagAudio>& m_tagAudios() const { return tagAudios_; }

    void OnDestroy() override;

private:
    inline static engine::Ref<LevelSounds> instance;
    std::vector<TagAudio> tagAudios_;
};
