// Skeleton data files, the track state machine, skins and bones.
#include "engine/Skeleton.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/Debug.h"
#include "engine/Json.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/detail/Core.h"
#include "engine/detail/StepLog.h"

namespace engine {
namespace {

// A skeleton file's text as read once into its data: the parsed tree lives only while it is
// read, so its nodes come from the engine's per-size pools (a level's end loads the pop-ups'
// skeletons in play).
using SkeletonJson = nlohmann::basic_json<std::map, std::vector, std::string, bool, std::int64_t,
                                          std::uint64_t, double, detail::PoolAllocator>;

// Each file read once for the program, often first in play: the paths and nodes come from the
// engine's block pools.
struct ByPath {
    using is_transparent = void;
    // Being transparent, this comparison lets Load look up a string_view directly, without first
    // building a PoolString from it.
    bool operator()(std::string_view a, std::string_view b) const { return a < b; }
};
using SkeletonCache =
    std::map<detail::PoolString, SkeletonDataRef, ByPath,
             detail::PoolAllocator<std::pair<const detail::PoolString, SkeletonDataRef>>>;
// Built on first use, so a Register call made during another file's static initialization still
// finds a working map.
SkeletonCache& Cache() {
    static SkeletonCache cache;
    return cache;
}

bool ReadMoves(const std::string& name, const SkeletonJson& a, SkeletonAnimationInfo& out,
               std::string& why);

// Keys and events in time order, equal times as written. The files write them in order, and a
// stable sort takes a buffer of its own even for a list already sorted, so those are left be.
template <class List> void SortByTime(List& list) {
    // Compares times only, so two entries with the same time count as neither earlier, and the
    // stable sort leaves them in file order.
    const auto earlier = [](const auto& x, const auto& y) { return x.time < y.time; };
    if (!std::is_sorted(list.begin(), list.end(), earlier))
        std::stable_sort(list.begin(), list.end(), earlier);
}

// Fills out from one animation's value. On false, why holds the reason and out may be half filled;
// Parse then gives up the whole skeleton, so no partial animation gets through.
bool ReadAnimation(const std::string& name, const SkeletonJson& a, SkeletonAnimationInfo& out,
                   std::string& why) {
    out.name = name;
    if (a.is_number()) { // "RC": 1.2 is a duration without events
        out.duration = a.get<float>();
    } else if (a.is_object()) {
        if (!a.contains("duration") || !a["duration"].is_number()) {
            why = "animation " + name + " has no duration";
            return false;
        }
        out.duration = a["duration"].get<float>();
        if (!ReadMoves(name, a, out, why)) return false;
        if (a.contains("events")) {
            if (!a["events"].is_array()) {
                why = "events of " + name + " are not a list";
                return false;
            }
            out.events.reserve(a["events"].size());
            for (const auto& e : a["events"]) {
                if (!e.is_object() || !e.contains("name") || !e["name"].is_string() ||
                    !e.contains("time") || !e["time"].is_number()) {
                    why = "an event of " + name + " needs a name and a time";
                    return false;
                }
                SkeletonEvent ev;
                ev.name = e["name"].get<std::string>();
                ev.time = e["time"].get<float>();
                // The int, float and string payloads are optional. A value of another type is
                // passed over and leaves the field as it started; 3.0 counts as a float in JSON,
                // so it does not fill intValue.
                if (e.contains("int") && e["int"].is_number_integer())
                    ev.intValue = e["int"].get<int>();
                if (e.contains("float") && e["float"].is_number())
                    ev.floatValue = e["float"].get<float>();
                if (e.contains("string") && e["string"].is_string())
                    ev.stringValue = e["string"].get<std::string>();
                // A time past the animation's duration is accepted here, but Advance stops at the
                // first such event, so it is never told.
                if (!std::isfinite(ev.time) || ev.time < 0) {
                    why = "event " + ev.name + " of " + name + " has a bad time";
                    return false;
                }
                out.events.push_back(std::move(ev));
            }
            // Advance and QuietSeconds both leave their loops at the first event later than the
            // duration, which is right only while the list is in time order.
            SortByTime(out.events);
        }
    } else {
        why = "animation " + name + " is neither a duration nor an object";
        return false;
    }
    // Checks both forms, the bare number and the object. Zero is allowed, and Advance and
    // animationTime each treat it as a case of its own.
    if (!std::isfinite(out.duration) || out.duration < 0) {
        why = "animation " + name + " has a bad duration";
        return false;
    }
    return true;
}

// An animation's bone and slot keys ("bones", "slots"); names are matched to the skeleton's
// bones and slots once those are read.
bool ReadMoves(const std::string& name, const SkeletonJson& a, SkeletonAnimationInfo& out,
               std::string& why) {
    // Reads rows of a time followed by `values` numbers, where values is 1 or 2 because v has room
    // for three. A rotate key [0.5, 90] becomes {0.5, 90, 0}, and numbers beyond those needed are
    // ignored. On failure it sets why and the caller returns at once.
    auto keys = [&](const SkeletonJson& list, size_t values, std::vector<BoneTimeline::Key>& to,
                    const std::string& what) {
        if (!list.is_array()) {
            why = what + " of " + name + " is not a list of keys";
            return false;
        }
        to.reserve(list.size());
        for (const auto& k : list) {
            if (!k.is_array() || k.size() < values + 1) {
                why = "a key of " + what + " in " + name + " is short";
                return false;
            }
            float v[3] = {0, 0, 0};
            for (size_t i = 0; i <= values; ++i) {
                if (!k[i].is_number()) {
                    why = "a key of " + what + " in " + name + " is not numbers";
                    return false;
                }
                v[i] = k[i].get<float>();
                if (!std::isfinite(v[i])) {
                    why = "a key of " + what + " in " + name + " is not finite";
                    return false;
                }
            }
            to.push_back(BoneTimeline::Key{v[0], v[1], v[2]});
        }
        // Sample looks for the first key later than t, so it depends on this order.
        SortByTime(to);
        return true;
    };
    if (a.contains("bones")) {
        const auto& b = a["bones"];
        if (!b.is_object()) {
            why = "bones of " + name + " are not an object";
            return false;
        }
        out.bones.reserve(b.size());
        for (auto it = b.begin(); it != b.end(); ++it) {
            if (!it.value().is_object()) {
                why = "bone " + it.key() + " of " + name + " is not an object";
                return false;
            }
            // Only the bone's name is stored here; Parse fills boneIndex after the skeleton's
            // bones have been read. A bone entry with none of the three lists is still kept.
            BoneTimeline tl;
            tl.bone = it.key();
            const auto& v = it.value();
            if (v.contains("translate") && !keys(v["translate"], 2, tl.translate, "translate"))
                return false;
            if (v.contains("rotate") && !keys(v["rotate"], 1, tl.rotate, "rotate")) return false;
            if (v.contains("scale") && !keys(v["scale"], 2, tl.scale, "scale")) return false;
            out.bones.push_back(std::move(tl));
        }
    }
    if (a.contains("slots")) {
        const auto& sl = a["slots"];
        if (!sl.is_object()) {
            why = "slots of " + name + " are not an object";
            return false;
        }
        out.slots.reserve(sl.size());
        for (auto it = sl.begin(); it != sl.end(); ++it) {
            SlotTimeline tl;
            tl.slot = it.key();
            const auto& v = it.value();
            if (!v.is_object() || !v.contains("attachment") || !v["attachment"].is_array()) {
                why = "slot " + it.key() + " of " + name + " has no attachment keys";
                return false;
            }
            tl.attachment.reserve(v["attachment"].size());
            for (const auto& k : v["attachment"]) {
                if (!k.is_array() || k.size() < 2 || !k[0].is_number() ||
                    !(k[1].is_string() || k[1].is_null())) {
                    why = "an attachment key of " + it.key() + " in " + name + " is bad";
                    return false;
                }
                // A null attachment is stored as an empty name, so the slot shows nothing from
                // that time on.
                tl.attachment.push_back(SlotTimeline::Key{
                    k[0].get<float>(), k[1].is_string() ? k[1].get<std::string>() : ""});
            }
            SortByTime(tl.attachment);
            out.slots.push_back(std::move(tl));
        }
    }
    return true;
}

// A timeline's value at time t: straight between keys, held before the first and after the
// last. False without keys.
bool Sample(const std::vector<BoneTimeline::Key>& keys, float t, float& a, float& b) {
    if (keys.empty()) return false;
    if (t <= keys.front().time) {
        a = keys.front().a;
        b = keys.front().b;
        return true;
    }
    for (size_t i = 1; i < keys.size(); ++i) {
        const auto& k0 = keys[i - 1];
        const auto& k1 = keys[i];
        // The first key later than t closes the span, so t is at or after k0. With keys 0 at time
        // 0 and 10 at time 2, t = 0.5 gives f = 0.25 and the value 2.5. Where two later keys share
        // a time, the value jumps to the second one at that time.
        if (t < k1.time) {
            const float span = k1.time - k0.time;
            const float f = span > 0 ? (t - k0.time) / span : 1.0f;
            a = k0.a + (k1.a - k0.a) * f;
            b = k0.b + (k1.b - k0.b) * f;
            return true;
        }
    }
    a = keys.back().a;
    b = keys.back().b;
    return true;
}

constexpr float kTimeSlack = 1e-5f; // float frame sums land a hair short of whole times

} // namespace

// --- data -------------------------------------------------------------------------------------

const SkeletonAnimationInfo* SkeletonData::FindAnimation(std::string_view animation) const {
    // The first match wins when a list repeats a name. The pointer leads into the animations
    // vector, so it holds only while the data lives and that vector is left unchanged.
    for (const auto& a : animations)
        if (a.name == animation) return &a;
    return nullptr;
}

bool SkeletonData::HasSkin(std::string_view skin) const {
    return std::find(skins.begin(), skins.end(), skin) != skins.end();
}

// Throws for an unknown name, unlike FindAnimation, which returns null.
float SkeletonData::Duration(std::string_view animation) const {
    const SkeletonAnimationInfo* a = FindAnimation(animation);
    if (!a) throw std::invalid_argument("Animation not found: " + std::string(animation));
    return a->duration;
}

// Builds the data in dependency order: bones before slots, since a slot looks up its bone's index,
// and timelines matched last, when both lists are complete. Any failure is logged with `what` and
// gives null, never a partly read skeleton.
SkeletonDataRef SkeletonData::Parse(std::string_view text, std::string_view what) {
    auto fail = [&](const std::string& why) -> SkeletonDataRef {
        Debug::LogError("skeleton data " + std::string(what) + ": " + why);
        return nullptr;
    };
    std::string bad;
    const SkeletonJson j = ParseJsonAs<SkeletonJson>(text, &bad);
    if (j.is_discarded()) return fail(bad);
    if (!j.is_object()) return fail("not a JSON object");
    auto d = std::allocate_shared<SkeletonData>(detail::PoolAllocator<SkeletonData>());
    // The default name is the last part of the path, so "ui/popup.json" gives "popup.json"; a
    // "name" text in the file replaces it.
    const auto slash = what.find_last_of('/');
    d->name = std::string(slash == std::string_view::npos ? what : what.substr(slash + 1));
    if (j.contains("name") && j["name"].is_string()) d->name = j["name"].get<std::string>();
    std::string why;
    if (j.contains("animations")) {
        const auto& a = j["animations"];
        if (a.is_object() || a.is_array()) d->animations.reserve(a.size());
        if (a.is_object()) {
            // The object form takes its names from the keys, and since the tree uses std::map, the
            // animations come out in key order rather than file order.
            for (auto it = a.begin(); it != a.end(); ++it) {
                SkeletonAnimationInfo info;
                if (!ReadAnimation(it.key(), it.value(), info, why)) return fail(why);
                d->animations.push_back(std::move(info));
            }
        } else if (a.is_array()) {
            for (const auto& x : a) {
                if (!x.is_object() || !x.contains("name") || !x["name"].is_string())
                    return fail("an animation needs a name");
                SkeletonAnimationInfo info;
                if (!ReadAnimation(x["name"].get<std::string>(), x, info, why)) return fail(why);
                d->animations.push_back(std::move(info));
            }
        } else {
            return fail("animations are neither an object nor a list");
        }
    }
    if (j.contains("skins")) {
        if (!j["skins"].is_array()) return fail("skins are not a list");
        // The file's list replaces whatever the data started with, and "default" is put first if
        // the list lacks it: ["red"] becomes ["default", "red"]. A file without "skins" keeps the
        // starting list.
        d->skins.clear();
        for (const auto& s : j["skins"]) {
            if (!s.is_string()) return fail("a skin name is not text");
            d->skins.push_back(s.get<std::string>());
        }
        if (!d->HasSkin("default")) d->skins.insert(d->skins.begin(), "default");
    }
    if (j.contains("bones")) {
        if (!j["bones"].is_array()) return fail("bones are not a list");
        d->bones.reserve(j["bones"].size());
        for (const auto& b : j["bones"]) {
            if (!b.is_object() || !b.contains("name") || !b["name"].is_string())
                return fail("a bone needs a name");
            BoneData bd;
            bd.name = b["name"].get<std::string>();
            // The parent stays a name here; SetBonesToSetupPose turns it into an index when a
            // Skeleton takes the data.
            if (b.contains("parent") && b["parent"].is_string())
                bd.parent = b["parent"].get<std::string>();
            // A missing or non-numeric field keeps the value BoneData starts with, so files need
            // to write only what differs.
            auto num = [&](const char* k, float& v) {
                if (b.contains(k) && b[k].is_number()) v = b[k].get<float>();
            };
            num("x", bd.x);
            num("y", bd.y);
            num("rotation", bd.rotation);
            num("scaleX", bd.scaleX);
            num("scaleY", bd.scaleY);
            d->bones.push_back(std::move(bd));
        }
    }
    // Gives the first bone of that name, or -1. Indices found here stay valid because no bone is
    // added to the data afterwards.
    auto boneIndex = [&](const std::string& bone) {
        for (size_t i = 0; i < d->bones.size(); ++i)
            if (d->bones[i].name == bone) return static_cast<int>(i);
        return -1;
    };
    if (j.contains("slots")) {
        if (!j["slots"].is_array()) return fail("slots are not a list");
        d->slots.reserve(j["slots"].size());
        for (const auto& sl : j["slots"]) {
            if (!sl.is_object() || !sl.contains("name") || !sl["name"].is_string())
                return fail("a slot needs a name");
            SlotData sd;
            sd.name = sl["name"].get<std::string>();
            if (sl.contains("bone") && sl["bone"].is_string())
                sd.bone = sl["bone"].get<std::string>();
            // A slot that names no bone goes on bone 0. That is also its index when the skeleton
            // has no bones at all, so the index alone does not prove there is a bone to read.
            sd.boneIndex = sd.bone.empty() ? 0 : boneIndex(sd.bone);
            if (sd.boneIndex < 0 || (d->bones.empty() && !sd.bone.empty()))
                return fail("slot " + sd.name + " is on no bone of the skeleton");
            if (sl.contains("attachment") && sl["attachment"].is_string())
                sd.attachment = sl["attachment"].get<std::string>();
            auto num = [&](const char* k, float& v) {
                if (sl.contains(k) && sl[k].is_number()) v = sl[k].get<float>();
            };
            num("x", sd.x);
            num("y", sd.y);
            num("rotation", sd.rotation);
            num("width", sd.width);
            num("height", sd.height);
            d->slots.push_back(std::move(sd));
        }
    }
    // Keys name bones and slots of this skeleton.
    for (SkeletonAnimationInfo& a : d->animations) {
        for (BoneTimeline& tl : a.bones) {
            tl.boneIndex = boneIndex(tl.bone);
            if (tl.boneIndex < 0) return fail("animation " + a.name + " moves no bone " + tl.bone);
            // Set once any timeline exists. CatchUp reads it to skip posing for skeletons whose
            // animations carry only durations and events.
            d->moves = true;
        }
        for (SlotTimeline& tl : a.slots) {
            for (size_t i = 0; i < d->slots.size(); ++i)
                if (d->slots[i].name == tl.slot) tl.slotIndex = static_cast<int>(i);
            if (tl.slotIndex < 0) return fail("animation " + a.name + " keys no slot " + tl.slot);
            d->moves = true;
        }
    }
    return d;
}

// Replaces any entry already under the path, and Load then returns this data without reading a
// file. Holders of the earlier data keep what they have.
void SkeletonData::Register(std::string path, SkeletonDataRef data) {
    Cache().insert_or_assign(detail::PoolString(path), std::move(data));
}

SkeletonDataRef SkeletonData::Load(std::string_view path) {
    auto& cache = Cache();
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    auto text = Resources::LoadText(path);
    if (!text) return nullptr;
    SkeletonDataRef d = Parse(text->text, path);
    // Only a successful parse is remembered, so a missing or broken file is tried again, and its
    // error logged again, on the next Load.
    if (d) cache.emplace(detail::PoolString(path), d);
    return d;
}

// Builds data in code, outside the cache. None of Parse's checks or name matching run here, so
// timelines keep the indices they came with.
SkeletonDataRef SkeletonData::Make(std::string name,
                                   std::vector<SkeletonAnimationInfo> animations) {
    auto data = std::make_shared<SkeletonData>();
    data->name = std::move(name);
    data->animations = std::move(animations);
    return data;
}

// Drops only the cache's own references; data still held elsewhere lives on, and a later Load of
// the same path reads a separate copy.
void SkeletonData::ClearCache() {
    Cache().clear();
}

// --- tracks -----------------------------------------------------------------------------------

float TrackEntry::animationTime() const {
    // With a duration of 2 and a trackTime of 5, a looping entry is at 1 and a non-looping one is
    // held at 2. The zero case returns first because fmod by 0 gives NaN.
    const float d = duration();
    if (d <= 0) return 0;
    if (loop) return std::fmod(trackTime, d);
    return std::min(trackTime, d);
}

// Throws before anything on the tracks has changed, so a wrong animation name leaves what is
// playing untouched.
std::shared_ptr<TrackEntry> SkeletonState::Make(int track, std::string_view animation, bool loop) {
    const SkeletonAnimationInfo* info = data_ ? data_->FindAnimation(animation) : nullptr;
    if (!info) throw std::invalid_argument("Animation not found: " + std::string(animation));
    if (track < 0) throw std::invalid_argument("track index must be >= 0");
    auto e = MakePooledShared<TrackEntry>();
    // info_ points inside the skeleton data, so the entry stores data_ beside it.
    e->info_ = info;
    e->data_ = data_;
    e->track_ = track;
    e->loop = loop;
    // The cast is unchecked: whatever sets owner_ must set a SkeletonPlayer or null.
    if (owner_) static_cast<SkeletonPlayer*>(owner_)->OnEntryMade();
    return e;
}

void SkeletonState::Notify(Note::Kind kind, const std::shared_ptr<TrackEntry>& e,
                           const SkeletonEvent* ev) {
    // A call made from inside a listener only queues its notice and returns; the outermost call
    // delivers it. Code after a nested Notify therefore runs before any listener has heard of it.
    notes_.push_back({kind, e, ev});
    if (draining_) return;
    // Listeners run in the order things happened; what a listener causes (a new animation
    // ending this one) is told after the current notice has reached every listener.
    draining_ = true;
    for (size_t i = 0; i < notes_.size(); ++i) {
        // Copied, and the loop goes by index, because a listener may add notices and make notes_
        // reallocate under a reference or iterator.
        const Note n = notes_[i];
        TrackEntry& t = *n.entry;
        switch (n.kind) {
        case Note::Kind::Start:
            // For every kind of notice, the entry's own listeners hear it before the state's.
            t.Start.Invoke(t);
            Start.Invoke(t);
            break;
        case Note::Kind::Interrupt:
            t.Interrupt.Invoke(t);
            Interrupt.Invoke(t);
            break;
        case Note::Kind::End:
            t.End.Invoke(t);
            End.Invoke(t);
            break;
        case Note::Kind::Dispose:
            t.Dispose.Invoke(t);
            Dispose.Invoke(t);
            break;
        case Note::Kind::Complete:
            t.Complete.Invoke(t);
            Complete.Invoke(t);
            break;
        case Note::Kind::Event:
            t.Event.Invoke(t, *n.event);
            Event.Invoke(t, *n.event);
            break;
        }
    }
    notes_.clear();
    draining_ = false;
}

// Ends an entry at most once: disposed_ is set before the first notice, so a listener that leads
// back here finds it done. Interrupt is told only for an entry that had started, while End and
// Dispose are told either way.
void SkeletonState::EndEntry(const std::shared_ptr<TrackEntry>& e, bool interrupted) {
    if (e->disposed_) return;
    e->disposed_ = true;
    if (interrupted && e->started_) Notify(Note::Kind::Interrupt, e);
    Notify(Note::Kind::End, e);
    Notify(Note::Kind::Dispose, e);
}

void SkeletonState::SetCurrent(int track, std::shared_ptr<TrackEntry> entry, bool interrupt) {
    if (static_cast<int>(tracks_.size()) <= track) tracks_.resize(static_cast<size_t>(track) + 1);
    std::shared_ptr<TrackEntry> old = tracks_[static_cast<size_t>(track)];
    // The new entry is in place before any notice goes out, so a listener asking for the current
    // entry gets the new one, and one that sets another animation replaces the new entry, not the
    // old.
    tracks_[static_cast<size_t>(track)] = entry;
    if (old) {
        // Keeps the replaced entry alive until the start of the next outermost Update, so
        // references handed out by SetAnimation and AddAnimation do not dangle in the middle of a
        // step.
        graveyard_.push_back(old);
        // Entries queued after the old one are dropped with it (unless one is the new entry).
        for (auto q = old->next_; q && q != entry; q = q->next_) {
            graveyard_.push_back(q);
            // A queued entry never played, so it is told Dispose alone, without Interrupt or End.
            // Marking it disposed also makes a later EndEntry on it do nothing.
            q->disposed_ = true;
            Notify(Note::Kind::Dispose, q);
        }
        old->next_.reset();
        EndEntry(old, interrupt);
    }
}

// Replaces the current entry and drops everything queued behind it. The reference holds while the
// entry is on its track and, once replaced, until the next outermost Update.
TrackEntry& SkeletonState::SetAnimation(int track, std::string_view animation, bool loop) {
    std::shared_ptr<TrackEntry> e = Make(track, animation, loop);
    SetCurrent(track, e, true);
    return *e;
}

TrackEntry& SkeletonState::AddAnimation(int track, std::string_view animation, bool loop,
                                        float delay) {
    std::shared_ptr<TrackEntry> e = Make(track, animation, loop);
    TrackEntry* last = GetCurrent(track);
    while (last && last->next_)
        last = last->next_.get();
    // On an empty track the entry becomes current at once, and its delay is a countdown that
    // Update runs down before Start. On a queued entry the same field means something else: the
    // track time of the entry before it at which it takes over.
    if (!last) {
        SetCurrent(track, e, true);
        e->delay = delay > 0 ? delay : 0;
        return *e;
    }
    // A delay of zero or less is counted from the end of the last entry. Non-looping with duration
    // 2, a delay of -0.25 gives 1.75, a quarter second before the end. Looping with duration 2 and
    // trackTime 5, a delay of 0 gives 2 * (1 + 2) = 6, the end of the pass now playing.
    if (delay <= 0) {
        const float d = last->duration();
        if (d > 0) {
            if (last->loop)
                delay += d * (1 + std::floor(last->trackTime / d));
            else
                delay += std::max(d, last->trackTime);
        } else {
            // With no duration there is no end to wait for, so the new entry takes over at the
            // next Update that reaches this track.
            delay = last->trackTime;
        }
    }
    e->delay = delay;
    last->next_ = e;
    return *e;
}

TrackEntry* SkeletonState::GetCurrent(int track) const {
    if (track < 0 || track >= static_cast<int>(tracks_.size())) return nullptr;
    return tracks_[static_cast<size_t>(track)].get();
}

// Empties the track and its queue. The entry is told End and Dispose but not Interrupt, as nothing
// takes its place.
void SkeletonState::ClearTrack(int track) {
    if (track < 0 || track >= static_cast<int>(tracks_.size())) return;
    SetCurrent(track, nullptr, false);
}

bool SkeletonState::idle() const {
    for (const auto& t : tracks_) // mostly one track, playing
        if (t) return false;
    // Ended entries still waiting to be freed keep the state from being idle, so one more Update
    // runs and lets them go.
    return graveyard_.empty();
}

void SkeletonState::ClearTracks() {
    for (int i = 0; i < static_cast<int>(tracks_.size()); ++i)
        ClearTrack(i);
    tracks_.clear();
}

void SkeletonState::FireStart(const std::shared_ptr<TrackEntry>& e) {
    if (e->started_) return;
    // Set before the notice, so a listener that steps the state again cannot make Start fire
    // twice.
    e->started_ = true;
    Notify(Note::Kind::Start, e);
}

// Moves an entry on by delta (state-scaled seconds), firing its events and completes in time
// order; stops as soon as a callback takes the entry off its track.
void SkeletonState::Advance(const std::shared_ptr<TrackEntry>& e, float delta) {
    const int track = e->track_;
    // Asked after each notice inside the loops, since a listener may have replaced, cleared or
    // disposed the entry; the remaining events would then belong to an animation no longer
    // playing.
    auto current = [&] { return GetCurrent(track) == e.get() && !e->disposed_; };
    // Times are compared a hair late so that 60 steps of 1/60 s reach 1 s.
    const double from = (e->lastTime_ < 0 ? -1e-9 : e->lastTime_) + kTimeSlack;
    e->trackTime += delta * e->timeScale;
    const double to = e->trackTime + kTimeSlack;
    e->lastTime_ = e->trackTime;
    const double d = e->duration();
    const auto& events = e->info_->events;
    // Without a length there are no passes to count and d must not be divided by. A non-looping
    // entry completes on its first step, a looping one on every step, and events are not told.
    if (d <= 0) {
        if (e->lastTime_ == e->trackTime && (from <= kTimeSlack || e->loop))
            Notify(Note::Kind::Complete, e);
        return;
    }
    if (!e->loop) {
        for (const auto& ev : events) {
            if (ev.time > d) break;
            if (ev.time > from && ev.time <= to) {
                Notify(Note::Kind::Event, e, &ev);
                if (!current()) return;
            }
        }
        // True for the step that crosses the end, so later steps do not complete again. The entry
        // stays on its track, holding the last frame, until something replaces or clears it.
        if (from < d && to >= d) Notify(Note::Kind::Complete, e);
        return;
    }
    // Goes through each pass the step touches, so a long step skips nothing. With d = 2, an event
    // at 0.5 and a step from 1.5 to 4.5, the passes are 0 to 2 and the notices are Complete at 2,
    // Event at 2.5, Complete at 4 and Event at 4.5.
    const long first = static_cast<long>(std::floor(std::max(0.0, from) / d));
    const long last = static_cast<long>(std::floor(to / d));
    for (long k = first; k <= last; ++k) {
        for (const auto& ev : events) {
            if (ev.time > d) break;
            const double at = k * d + ev.time;
            if (at > from && at <= to) {
                Notify(Note::Kind::Event, e, &ev);
                if (!current()) return;
            }
        }
        const double end = (k + 1) * d;
        if (end > from && end <= to) {
            Notify(Note::Kind::Complete, e);
            if (!current()) return;
        }
    }
}

void SkeletonState::Update(float dt) {
    // Only the outermost Update frees ended entries. One called from a listener runs while the
    // outer call still works with entries that may have just ended.
    if (updating_ == 0) graveyard_.clear();
    ++updating_;
    const float delta0 = dt * timeScale;
    // Goes by index and asks for the size each time, because listeners can start animations on new
    // tracks and make tracks_ grow. The shared_ptr copy keeps the entry alive through its own
    // replacement.
    for (size_t i = 0; i < tracks_.size(); ++i) {
        std::shared_ptr<TrackEntry> cur = tracks_[i];
        if (!cur) continue;
        float delta = delta0;
        if (cur->delay > 0) {
            cur->delay -= delta;
            if (cur->delay > 0) continue;
            // Whatever the step had beyond the delay is played: a delay of 0.3 and a step of 0.5
            // start the entry 0.2 in. The countdown follows the state's timeScale, not the
            // entry's.
            delta = -cur->delay;
            cur->delay = 0;
        }
        FireStart(cur);
        // A Start listener may already have put another animation on the track; this entry must
        // not be moved on then.
        if (GetCurrent(static_cast<int>(i)) != cur.get()) continue;
        Advance(cur, delta);
        // The queued entry takes over once the current one reached its start time.
        while (GetCurrent(static_cast<int>(i)) == cur.get() && cur->next_) {
            std::shared_ptr<TrackEntry> next = cur->next_;
            float over = cur->trackTime - next->delay;
            if (over < -kTimeSlack) break;
            if (over < 0) over = 0;
            cur->next_.reset();
            // Until now delay was the hand-over time on the previous entry. Left in place, the
            // next Update would take it for a countdown and hold the entry back.
            next->delay = 0;
            SetCurrent(static_cast<int>(i), next, true);
            FireStart(next);
            if (GetCurrent(static_cast<int>(i)) != next.get()) break;
            // The overshoot is in the old entry's track time, so it is divided by that entry's
            // scale before Advance applies the new one's. An overshoot of 0.1 at timeScale 2 is
            // 0.05 s for the next entry. A scale of 0 counts as 1 to avoid dividing by zero.
            const float scale = cur->timeScale != 0 ? cur->timeScale : 1.0f;
            Advance(next, over / scale);
            // Looping on lets one long step run through several queued entries, each starting with
            // what is left over from the one before.
            cur = next;
        }
    }
    --updating_;
}

// --- skeleton ---------------------------------------------------------------------------------

Vector3 Bone::GetWorldPosition(const Transform& t) const {
    return t.TransformPoint(Vector3(worldX, worldY, 0));
}

// Rebuilds the bones and attachments, so Bone pointers from FindBone and references from
// attachment() must not be kept across this call. A pose still waiting is dropped, as it belonged
// to the previous data.
void Skeleton::SetData(SkeletonDataRef data) {
    pending_ = nullptr;
    data_ = std::move(data);
    skin_.clear();
    SetBonesToSetupPose();
    SetSlotsToSetup();
}

// attachments_ holds pointers to names inside the skeleton data rather than copies, so that data
// must outlive them.
void Skeleton::SetSlotsToSetup() {
    attachments_.clear();
    if (!data_) return;
    for (const SlotData& sd : data_->slots)
        attachments_.push_back(&sd.attachment);
}

const std::string& Skeleton::attachment(size_t slot) {
    static const std::string none;
    Settle();
    return slot < attachments_.size() ? *attachments_[slot] : none;
}

// Starts from the setup pose each time, so nothing adds up from one frame to the next. Tracks are
// then laid on in rising order: translation and rotation add, scale multiplies, and the highest
// track that keys a slot decides its attachment.
void Skeleton::Pose(const SkeletonState& state) {
    pending_ = nullptr;
    if (!data_ || bones_.size() != data_->bones.size()) return;
    for (size_t i = 0; i < bones_.size(); ++i) {
        const BoneData& bd = data_->bones[i];
        Bone& b = bones_[i];
        b.x = bd.x;
        b.y = bd.y;
        b.rotation = bd.rotation;
        b.scaleX = bd.scaleX;
        b.scaleY = bd.scaleY;
    }
    SetSlotsToSetup();
    for (int track = 0; track < state.trackCount(); ++track) {
        const TrackEntry* e = state.GetCurrent(track);
        // An entry still counting down its delay has not started and must not show in the pose.
        if (!e || e->delay > 0) continue;
        const SkeletonAnimationInfo& info = e->animation();
        const float t = e->animationTime(), w = std::clamp(e->alpha, 0.0f, 1.0f);
        for (const BoneTimeline& tl : info.bones) {
            if (tl.boneIndex < 0 || static_cast<size_t>(tl.boneIndex) >= bones_.size()) continue;
            Bone& b = bones_[static_cast<size_t>(tl.boneIndex)];
            float u = 0, v = 0;
            if (Sample(tl.translate, t, u, v)) {
                b.x += u * w;
                b.y += v * w;
            }
            if (Sample(tl.rotate, t, u, v)) b.rotation += u * w;
            if (Sample(tl.scale, t, u, v)) {
                // Weighted around 1, the scale that changes nothing: a key of 1.5 at alpha 0.5
                // multiplies by 1.25, and at alpha 0 the bone keeps its size.
                b.scaleX *= 1 + (u - 1) * w;
                b.scaleY *= 1 + (v - 1) * w;
            }
        }
        for (const SlotTimeline& tl : info.slots) {
            // Before its first key a timeline leaves the slot as setup or a lower track had it,
            // unlike Sample, which holds the first key backwards. Attachments do not blend, so
            // alpha has no part here.
            if (tl.slotIndex < 0 || static_cast<size_t>(tl.slotIndex) >= attachments_.size() ||
                tl.attachment.empty() || t < tl.attachment.front().time)
                continue;
            size_t k = 0;
            while (k + 1 < tl.attachment.size() && tl.attachment[k + 1].time <= t)
                ++k;
            attachments_[static_cast<size_t>(tl.slotIndex)] = &tl.attachment[k].attachment;
        }
    }
    UpdateWorldTransform();
}

// An empty name takes the skin off. An unknown one throws and leaves the present skin in place.
void Skeleton::SetSkin(std::string_view skin) {
    if (skin.empty()) {
        skin_.clear();
        return;
    }
    if (!data_ || !data_->HasSkin(skin))
        throw std::invalid_argument("Skin not found: " + std::string(skin));
    skin_ = std::string(skin);
}

void Skeleton::SetBonesToSetupPose() {
    bones_.clear();
    if (!data_) return;
    for (const BoneData& bd : data_->bones) {
        Bone b;
        b.name = bd.name;
        b.x = bd.x;
        b.y = bd.y;
        b.rotation = bd.rotation;
        b.scaleX = bd.scaleX;
        b.scaleY = bd.scaleY;
        // Searches only the bones already added, so a parent found here has a lower index than its
        // child. UpdateWorldTransform relies on that to place everything in a single pass.
        for (size_t i = 0; i < bones_.size(); ++i)
            if (bones_[i].name == bd.parent) b.parent = static_cast<int>(i);
        bones_.push_back(std::move(b));
    }
}

// Brings the world placement up to date before searching, so the bone returned can be read at
// once. The pointer leads into bones_ and dies when the bones are rebuilt.
Bone* Skeleton::FindBone(std::string_view name) {
    if (pending_)
        Pose(*pending_); // places the bones too
    else
        UpdateWorldTransform();
    for (Bone& b : bones_)
        if (b.name == name) return &b;
    return nullptr;
}

void Skeleton::UpdateWorldTransform() {
    // World placement in the skeleton's space: parents first (bones are listed parents first).
    for (Bone& b : bones_) {
        // A bone without a parent takes the skeleton's own offset and scale; its children get them
        // through it.
        if (b.parent < 0) {
            b.worldX = (x + b.x) * scaleX;
            b.worldY = (y + b.y) * scaleY;
            b.worldRotation = b.rotation;
            b.worldScaleX = b.scaleX * scaleX;
            b.worldScaleY = b.scaleY * scaleY;
        } else {
            // The offset is scaled, then turned by the parent. With a parent at (10, 0), turned 90
            // degrees at scale 2, a child at x = 3 has lx = 6 and lands at (10, 6).
            const Bone& p = bones_[static_cast<size_t>(b.parent)];
            const float r = p.worldRotation * Mathf::Deg2Rad;
            const float lx = b.x * p.worldScaleX, ly = b.y * p.worldScaleY;
            b.worldX = p.worldX + lx * std::cos(r) - ly * std::sin(r);
            b.worldY = p.worldY + lx * std::sin(r) + ly * std::cos(r);
            b.worldRotation = p.worldRotation + b.rotation;
            b.worldScaleX = p.worldScaleX * b.scaleX;
            b.worldScaleY = p.worldScaleY * b.scaleY;
        }
    }
}

// --- parked players ----------------------------------------------------------------------------

// A parked player, with what its catching up and waking need beside it.
struct detail::ParkedSkeleton {
    SkeletonPlayer* player;
    double wakeAt;      // on the log's clock: back to the frame loop before a step reaching it
    int stepped;        // the last frame it was stepped
    std::uint32_t next; // the first of the logged steps it has not come to
};

namespace {

using detail::ParkedSkeleton;

// Never destroyed: players alive at exit keep their entries.
std::vector<ParkedSkeleton>& Parked() {
    static auto& parked = *new std::vector<ParkedSkeleton>();
    return parked;
}

// The Update passes' steps since the log was last emptied, and the sum of all the steps logged
// (the clock the players' wake times are on). When the log is full, every parked player takes
// its steps and goes back to the frame loop, and the log starts again.
detail::StepLog skeletonLog;
double skeletonClock = 0;

} // namespace

// Removes an entry in constant time by moving the last one into its place, so the moved player
// must learn its new slot. The list's order is not kept.
void SkeletonPlayer::Unlist(std::uint32_t slot) {
    std::vector<ParkedSkeleton>& parked = Parked();
    if (slot + 1 != parked.size()) {
        parked[slot] = parked.back();
        parked[slot].player->parkSlot_ = slot;
    }
    parked.pop_back();
}

// Reckons how many seconds of frame time can pass before any notice falls due on any track,
// leaning towards too few. Zero means the player must keep stepping; infinity means every playing
// track has completed or stands still.
double SkeletonPlayer::QuietSeconds() const {
    const SkeletonState& st = state_;
    if (st.updating_ || st.draining_ || !st.graveyard_.empty() || !st.notes_.empty()) return 0;
    const double playerScale = static_cast<double>(static_cast<float>(timeScale)) * st.timeScale;
    // Written as a negated test so that NaN is refused along with negative scales.
    if (!(playerScale >= 0)) return 0;
    double quiet = std::numeric_limits<double>::infinity();
    bool any = false;
    for (const auto& t : st.tracks_) {
        if (!t) continue;
        const TrackEntry& e = *t;
        const double d = e.duration();
        // A parked player only has its times moved on, so anything needing Update's other work
        // rules parking out: a Start not yet told, a queued entry, a running delay. Unequal
        // lastTime_ and trackTime mean the next step would cover more than its own delta.
        if (!e.started_ || e.disposed_ || e.next_ || e.delay > 0 || !(e.timeScale >= 0) ||
            e.lastTime_ != e.trackTime || !std::isfinite(e.trackTime) || !(d > 0))
            return 0;
        any = true;
        // The next step's start, as Advance reckons it; a notice point at or before it is past.
        const double from = static_cast<double>(e.trackTime) + kTimeSlack;
        double at = std::numeric_limits<double>::infinity();
        const auto& events = e.info_->events;
        if (!e.loop) {
            if (from >= d) continue; // completed: holds its last frame, nothing more comes
            at = d;
            for (const auto& ev : events) {
                if (ev.time > d) break;
                if (ev.time > from) {
                    at = std::min(at, static_cast<double>(ev.time));
                    break;
                }
            }
        } else {
            // The pass `from` falls in, reckoned with a pass either side for rounding.
            const double k = std::floor(from / d);
            for (double pass = k - 1; pass <= k + 1; ++pass) {
                for (const auto& ev : events) {
                    if (ev.time > d) break;
                    // Parse refuses negative times, but data built through Make has had no such
                    // check.
                    if (ev.time < 0) return 0;
                    const double p = pass * d + ev.time;
                    // With d = 2, trackTime 5 and an event at 0.5, from lies in pass 2. Passes 1
                    // to 3 give points at 2.5, 4, 4.5, 6, 6.5 and 8, and the earliest one still
                    // ahead is the end at 6.
                    if (p > from) at = std::min(at, p);
                }
                const double end = (pass + 1) * d;
                if (end > from) at = std::min(at, end);
            }
        }
        // A notice comes when the clock reaches at - kTimeSlack. Each step rounds the sum by
        // half a unit of its last place at most (the log holds up to 1,024 steps before every
        // player catches up and parks anew) and the step's products by a few units of 2^-24.
        const double scale = playerScale * e.timeScale;
        // An entry standing still reaches no notice point, so it sets no limit.
        if (scale == 0) continue;
        const float top = static_cast<float>(at);
        const double ulp =
            static_cast<double>(std::nextafter(top, std::numeric_limits<float>::infinity())) - top;
        const double room = at - kTimeSlack - e.trackTime - 1100 * ulp - 1e-7;
        // Track time left is turned into frame time, so one second of room at scale 2 is half a
        // second. Both margins shorten it: waking early costs a few ordinary steps, while waking
        // late would put a notice on the wrong frame.
        quiet = std::min(quiet, room / (scale * (1 + 1e-6)));
    }
    // With nothing playing the answer is 0; Step has already dealt with idle states by resting the
    // player.
    return any && quiet > 0 ? quiet : 0;
}

// Once the state is idle the following steps would do nothing. What ended in a step is freed at
// the start of the next one, so a state left with empty tracks rests a step later.
void SkeletonPlayer::Step(Component& self) {
    Tick(Time::deltaTime());
    if (state_.idle()) {
        Rest(true);
        return;
    }
    // Parking is worth it when the player would stay out for more than a frame or two.
    const double quiet = QuietSeconds();
    if (quiet > 2.0 * Time::deltaTime()) Park(self, quiet);
}

void SkeletonPlayer::Park(Component& self, double quiet) {
    std::vector<ParkedSkeleton>& parked = Parked();
    if (parked.capacity() == 0) parked.reserve(256);
    parkSlot_ = static_cast<std::uint32_t>(parked.size());
    // This frame's step is taken already and is logged after the pass: the clock reaches it
    // then.
    const double base = skeletonClock + Time::deltaTime();
    // This frame's step will be logged at the place next points to, and stepped records that it
    // has been taken, so catching up does not play it twice.
    parked.push_back({this, base + quiet, Time::frameCount(), skeletonLog.size});
    parked_ = true;
    parkedAs_ = &self;
    Rest(true);
}

// Repeats the float products of Tick, Update and Advance in the same order, because folding the
// scales into one factor would round differently and let the times drift from a player that never
// parked. No notices are looked for: QuietSeconds has set the wake time before the first one.
void SkeletonPlayer::QuietStep(float dt) {
    const float delta = dt * timeScale;            // as Tick passes it
    const float delta0 = delta * state_.timeScale; // as Update scales it
    for (const auto& t : state_.tracks_) {
        if (!t) continue;
        TrackEntry& e = *t;
        e.trackTime += delta0 * e.timeScale; // as Advance moves it
        e.lastTime_ = e.trackTime;
    }
}

void SkeletonPlayer::CatchUp() {
    ParkedSkeleton& p = Parked()[parkSlot_];
    bool stepped = false;
    skeletonLog.Walk(p.next, p.stepped, [&](float dt) {
        QuietStep(dt);
        stepped = true;
        return false;
    });
    // This frame's step as well when the Update pass went past the player's place.
    const int frame = Time::frameCount();
    // Marking the frame here keeps this step from being taken again once it is in the log.
    if (p.stepped != frame && detail::CoreAccess::UpdatePassedOver(*parkedAs_)) {
        p.stepped = frame;
        QuietStep(Time::deltaTime());
        stepped = true;
    }
    // The pose is left until someone reads the skeleton, so a player nobody looks at pays only for
    // the time sums.
    if (stepped && skeletonData && skeletonData->moves) skeleton_.PoseWhenRead(state_);
}

// Catching up comes first because it needs the player's list entry; after Unlist that slot may
// belong to another player.
void SkeletonPlayer::Unpark() {
    CatchUp();
    Unlist(parkSlot_);
    parked_ = false;
    Rest(false);
}

// The list holds a plain pointer to the player, so its entry has to go before the player does.
// There is nothing left to catch up for.
SkeletonPlayer::~SkeletonPlayer() {
    if (parked_) Unlist(parkSlot_);
}

void detail::WakeParkedSkeletons() {
    std::vector<ParkedSkeleton>& parked = Parked();
    if (parked.empty()) return;
    const double reached = skeletonClock + Time::deltaTime(); // after this frame's step
    for (std::size_t i = 0; i < parked.size();) {
        // Compared with the clock as it will stand after this step, so the player is back for the
        // step in which its notice may fall: at clock 10.0 with a step of 0.016, a wakeAt of 10.01
        // wakes it now.
        if (reached >= parked[i].wakeAt)
            parked[i].player->Unpark(); // the last entry comes to i
        else
            ++i;
    }
}

void detail::LogParkedSkeletonStep() {
    std::vector<ParkedSkeleton>& parked = Parked();
    // With nobody parked, no entry holds a place in the log, so it can be emptied. The clock may
    // stand still meanwhile, since wake times are set from its value at parking.
    if (parked.empty()) {
        skeletonLog.size = 0;
        return;
    }
    const float dt = Time::deltaTime();
    skeletonLog.Add(Time::frameCount(), dt);
    skeletonClock += dt;
    if (!skeletonLog.full()) return;
    // All must leave before the log is emptied, because their next fields index into it. Going
    // from the back, Unlist has no entry to move. Players still quiet can park again after their
    // next step.
    while (!parked.empty())
        parked.back().player->Unpark();
    skeletonLog.size = 0;
}

// --- components -------------------------------------------------------------------------------

void SkeletonPlayer::Initialize(bool overwrite) {
    if (initialized_ && !overwrite) return;
    StopParking();
    // Ends the running entries before the data is swapped, so their End and Dispose listeners run
    // while the player still has the old skeleton.
    if (overwrite) state_.ClearTracks();
    // Without data the player stays uninitialized, so a later call tries again once skeletonData
    // is set.
    initialized_ = skeletonData != nullptr;
    state_.SetData(skeletonData);
    skeleton_.SetData(skeletonData);
    if (!skeletonData) return;
    // The skin is set first, so an unknown skin name also keeps the animation from starting. The
    // error is logged and the player stays initialized, in its setup pose.
    try {
        if (!initialSkinName.empty()) skeleton_.SetSkin(initialSkinName);
        if (!animationName.empty()) state_.SetAnimation(0, animationName, loop);
    } catch (const std::invalid_argument& e) {
        Debug::LogError(std::string("skeleton ") + skeletonData->name + ": " + e.what());
    }
}

void SkeletonPlayer::ClearState() {
    StopParking();
    state_.ClearTracks();
}

void SkeletonAnimation::Awake() {
    if (!GetComponent<MeshRenderer>()) gameObject().AddComponent<MeshRenderer>();
    Initialize();
}

// Changes boneName only when the bone exists; on false the follower stays on the bone it had.
bool BoneFollower::SetBone(std::string_view name) {
    if (!skeletonRenderer) return false;
    if (!skeletonRenderer->skeleton().FindBone(name)) return false;
    boneName = std::string(name);
    return true;
}

void BoneFollower::LateUpdate() {
    if (!skeletonRenderer || boneName.empty()) return;
    SkeletonAnimation& s = *skeletonRenderer;
    // Looked up by name each time, as a kept Bone pointer would dangle once the skeleton is given
    // new data.
    const Bone* b = s.skeleton().FindBone(boneName);
    if (!b) return;
    Vector3 p = b->GetWorldPosition(s.transform());
    // Unless asked to follow z as well, the follower keeps its own depth and takes only x and y
    // from the bone.
    if (!followZPosition) p.z = transform().position().z;
    transform().SetPosition(p);
}

} // namespace engine
