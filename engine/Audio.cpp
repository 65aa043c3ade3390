/*
 * Models event sounds, music and clip sources as state plus a list of records, with no sound
 * output in this code. Playing an event checks its path against a bank read on first need, makes
 * an instance and appends records of what was asked; music emitters and sources append to the same
 * list. Bank, clips and records share one static state, while path texts live in a separate set
 * that is never emptied, so the views held by instances and records outlast a reset.
 */
#include "engine/Audio.h"

#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/Resources.h"

#include <cstdlib>
#include <fstream>
#include <set>

namespace engine {

namespace {

// The records of a level's plays and stops, emptied at each reset. The busiest shipped levels
// record between 500 and 1,000; room for 2,048 is made with the audio, so a level past the
// last one's count does not grow the list in play.
std::vector<AudioRecord> RecordRoom() {
    std::vector<AudioRecord> records;
    records.reserve(2048);
    return records;
}

// A default-built state has an unread bank and a record list with its room already reserved, which
// Reset relies on.
struct AudioState {
    bool bankLoaded = false;
    std::set<std::string, std::less<>> bank;
    std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> clips;
    std::vector<AudioRecord> records = RecordRoom();
};

AudioState& audio() {
    // The lambda runs once, on first use, so the reset hook is registered a single time. The hook
    // calls back into audio(), so it must not run while this static is still being built.
    static AudioState s = [] {
        Engine::OnReset("audio", [] { Audio::ClearRecords(); });
        return AudioState{};
    }();
    return s;
}

// Every event and clip path played, each kept once for the program's life: instances and
// records refer to these instead of copying a path on every play. There are no more of them
// than the event bank and clips hold; their nodes and texts come from the engine's block pools,
// as a path's first play falls in a level.
std::string_view KeptPath(std::string_view path) {
    // Set nodes stay where they are as the set grows and nothing is erased, so a returned view
    // stays good.
    static std::set<detail::PoolString, std::less<>, detail::PoolAllocator<detail::PoolString>>
        paths;
    auto it = paths.find(path);
    if (it == paths.end()) it = paths.emplace(path).first;
    return *it;
}

std::filesystem::path ResourceRoot() {
    return Resources::root();
}

void EnsureBank() {
    AudioState& s = audio();
    if (s.bankLoaded) return;
    // Set before the file is looked for, so a missing bank is warned about once and not on every
    // event. SetBank sets it as well, so a bank given by hand is not overwritten from disk.
    s.bankLoaded = true;
    const auto file = ResourceRoot() / "Sounds" / "EventBank.txt";
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        Debug::LogWarning("audio: no event bank at " + file.string() + "; no event will play");
        return;
    }
    Audio::LoadBank(file);
}

} // namespace

// --- instances --------------------------------------------------------------------------

std::string_view EventInstance::path() const {
    return state_ ? state_->path : std::string_view();
}

void EventInstance::setParameterByName(std::string_view name, float value) {
    if (!state_) return;
    // The value is kept on the instance and also recorded, so setting the same value twice gives
    // two records.
    state_->parameters.insert_or_assign(std::string(name), value);
    Audio::Record({AudioRecord::Kind::Parameter, path(), std::string(name), value});
}

std::optional<float> EventInstance::getParameterByName(std::string_view name) const {
    if (!state_) return std::nullopt;
    auto it = state_->parameters.find(name);
    if (it == state_->parameters.end()) return std::nullopt;
    return it->second;
}

void EventInstance::start() {
    if (!state_) return;
    // Starting an instance that is already playing adds another Start record, whereas stop records
    // nothing unless it is playing.
    state_->playing = true;
    Audio::Record({AudioRecord::Kind::Start, path(), {}, 0});
}

void EventInstance::stop() {
    if (!state_ || !state_->playing) return;
    state_->playing = false;
    Audio::Record({AudioRecord::Kind::Stop, path(), {}, 0});
}

bool EventInstance::isPlaying() const {
    return state_ && state_->playing;
}

// --- the bank ---------------------------------------------------------------------------

void Audio::SetBank(std::vector<std::string> eventPaths) {
    AudioState& s = audio();
    s.bankLoaded = true;
    // The new list replaces the old one, and duplicate paths fall together in the set. Instances
    // already made keep playing, as they hold their own state.
    s.bank.clear();
    for (auto& p : eventPaths)
        s.bank.insert(std::move(p));
}

// Reads one event path per line, skipping blank lines and those whose first non-space character is
// '#'. If the file cannot be opened, the bank in use is left as it was.
bool Audio::LoadBank(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) {
        Debug::LogError("audio: cannot read the event bank " + file.string());
        return false;
    }
    std::vector<std::string> paths;
    std::string line;
    while (std::getline(in, line)) {
        // getline leaves the '\r' of a CRLF file on the line, and with it the path would match no
        // event. Leading spaces go later through substr(b), so "  event:/a \r" becomes "event:/a".
        while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
            line.pop_back();
        std::size_t b = line.find_first_not_of(' ');
        if (b == std::string::npos || line[b] == '#') continue;
        paths.push_back(line.substr(b));
    }
    SetBank(std::move(paths));
    return true;
}

bool Audio::EventExists(std::string_view path) {
    EnsureBank();
    return audio().bank.count(path) > 0;
}

EventInstance Audio::CreateInstance(std::string_view path) {
    EventInstance e;
    // An unknown path gives an empty instance without log or record; PlayEvent and
    // MusicEmitter::Play report it themselves. Calls on the empty instance do nothing.
    if (!EventExists(path)) return e;
    // From the engine's pools: a sound's instance is made and dropped on every play.
    e.state_ =
        std::allocate_shared<EventInstance::State>(detail::PoolAllocator<EventInstance::State>{});
    e.state_->path = KeptPath(path);
    return e;
}

EventInstance Audio::PlayEvent(std::string_view path, bool hasParameter, std::string_view parameter,
                               float value) {
    if (!EventExists(path)) {
        Debug::LogError("event: " + std::string(path) + " not Found");
        Record({AudioRecord::Kind::NotFound, KeptPath(path), {}, 0});
        return {};
    }
    EventInstance e = CreateInstance(path);
    // Set before the start, so the Parameter record comes ahead of the Start record.
    if (hasParameter) e.setParameterByName(parameter, value);
    e.start();
    return e;
}

const std::vector<AudioRecord>& Audio::records() {
    return audio().records;
}

std::vector<std::string> Audio::startedEvents() {
    std::vector<std::string> out;
    for (const AudioRecord& r : audio().records)
        if (r.kind == AudioRecord::Kind::Start) out.emplace_back(r.path);
    return out;
}

void Audio::ClearRecords() {
    // clear() keeps the vector's capacity, so the room reserved at creation serves the next level
    // too.
    audio().records.clear();
}

void Audio::Reset() {
    // Forgets bank, clips and records; the next event check reads the bank file again. The reset
    // hook stays registered, since the static's initializer does not run a second time.
    audio() = AudioState{};
}

void Audio::Record(AudioRecord r) {
    audio().records.push_back(std::move(r));
}

// --- music ------------------------------------------------------------------------------

void MusicEmitter::SetParameter(std::string_view name, float value) {
    // Kept in the emitter even with no instance, because each Play makes a new one and must hand
    // it the values set so far.
    parameters_.insert_or_assign(std::string(name), value);
    if (instance_.isValid()) instance_.setParameterByName(name, value);
}

std::optional<float> MusicEmitter::GetParameter(std::string_view name) const {
    auto it = parameters_.find(name);
    if (it == parameters_.end()) return std::nullopt;
    return it->second;
}

void MusicEmitter::Play() {
    // Playing music is left to run on rather than restarted; after a Stop, Play makes a fresh
    // instance.
    if (IsPlaying()) return;
    instance_ = Audio::CreateInstance(eventPath);
    if (!instance_.isValid()) {
        Debug::LogError("event: " + eventPath + " not Found");
        Audio::Record({AudioRecord::Kind::NotFound, KeptPath(eventPath), {}, 0});
        return;
    }
    // Sent before the start, as in PlayEvent, so the music begins with its parameters in place.
    for (const auto& [name, value] : parameters_)
        instance_.setParameterByName(name, value);
    instance_.start();
}

void MusicEmitter::Stop() {
    if (instance_.isValid()) instance_.stop();
}

// --- clips and sources ------------------------------------------------------------------

AudioClip::AudioClip(std::string path, float length) : path_(std::move(path)), length_(length) {
    // Works on path_, because the argument has been moved from by now. "Music/theme" gives the
    // name "theme"; a path without a slash is its own name.
    const std::size_t slash = path_.find_last_of('/');
    name_ = slash == std::string::npos ? path_ : path_.substr(slash + 1);
}

void AudioClip::Register(std::string_view path, float length) {
    // Replaces a clip registered or loaded under the same path; holders of the old shared pointer
    // keep the old clip. Load finds a registered clip before it looks at the disk.
    audio().clips.insert_or_assign(std::string(path),
                                   std::make_shared<AudioClip>(std::string(path), length));
}

// Looks in the clip table by the full path, then for a file under the resource root. A file found
// is entered in the table, a miss is not, so a file added later can still be found.
std::shared_ptr<const AudioClip> AudioClip::Load(std::string_view path) {
    AudioState& s = audio();
    if (auto it = s.clips.find(path); it != s.clips.end()) return it->second;
    std::string_view rel = path;
    // 9 is the length of "LevelRes/". The prefix goes before the check below, so "LevelRes//a" is
    // seen as the absolute path "/a" and refused; joined with '/', an absolute path would replace
    // the root.
    if (rel.starts_with("LevelRes/")) rel.remove_prefix(9);
    // Resource paths never leave the resource root.
    if (rel.find("..") != std::string_view::npos || rel.starts_with("/")) return nullptr;
    std::error_code ec;
    for (const char* ext : {".wav", ".ogg", ".mp3"}) {
        auto file = ResourceRoot() / std::string(rel);
        // += appends to the file name as it stands: "pop.1" is tried as "pop.1.wav", where
        // replace_extension would cut the ".1".
        file += ext;
        if (std::filesystem::exists(file, ec)) {
            // The file is not opened: every clip found on disk gets a length of 1.0, and only
            // Register can give another.
            auto clip = std::make_shared<AudioClip>(std::string(path), 1.0f);
            s.clips.emplace(std::string(path), clip);
            return clip;
        }
    }
    return nullptr;
}

void AudioSource::Play() {
    // Without a clip the call is still recorded, with an empty path, but the source does not count
    // as playing, so a following Stop records nothing. The record's value is 1 for a looping
    // source and 0 otherwise.
    playing_ = clip != nullptr;
    Audio::Record({AudioRecord::Kind::SourcePlay,
                   clip ? KeptPath(clip->path()) : std::string_view(),
                   {},
                   loop ? 1.0f : 0.0f});
}

void AudioSource::Stop() {
    if (!playing_) return;
    playing_ = false;
    // Names the clip held now, which need not be the one Play recorded if it was changed in
    // between.
    Audio::Record(
        {AudioRecord::Kind::SourceStop, clip ? KeptPath(clip->path()) : std::string_view(), {}, 0});
}

} // namespace engine
