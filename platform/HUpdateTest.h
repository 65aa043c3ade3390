#pragma once
// The hot update's test screen: buttons that run an update, read stored files (at once or
// over frames), empty the reader's cache and read the device's and the shipped lists, each
// telling what it did in the message text.

#include <memory>
#include <string>

#include "engine/Object.h"
#include "engine/Ui.h"
#include "platform/HUpdater.h"

namespace HUpdate {

class Test : public engine::Component {
public:
    void Update() override;

    void BeginUpdate();
    void ClearAllAsynLoad();
    void AsyReadAll();
    void ASynRead();
    void SynRead();
    void ReadStreamingFile();
    void ReadPersistentDataPathFile();
    // The build-output copy of the file against the stored one, character by character.
    void Compare();

    engine::Ref<engine::Text> message;
    engine::Ref<engine::Text> dataText; // the test record's JSON form
    std::string fileName = "1.txt";
    bool debugUpdate = false;
    bool debug = false;
    struct Record {
        std::string info;
        int value = 0;
    } record;

private:
    void Show(const std::string& text);
    engine::Routine Watch(std::shared_ptr<HUpdateTrackData> track);
};

} // namespace HUpdate
