#include "platform/AnalyticsSink.h"

#include "engine/Engine.h"
#include "engine/SpareTexts.h"

namespace AnalyticsSink {

namespace {

// The events sent, and the emptied ones and texts that keep their room. Every record is made
// with room for the longest event a level sends (five fields of under 40 characters), and the
// store starts with enough of them for the busiest level, so a level's events in play fill in
// room made before it, whatever the last level sent.
struct Events {
    static constexpr std::size_t kEvents = 32;
    static constexpr std::size_t kFields = 6;
    static constexpr std::size_t kRoom = 63;
    static constexpr std::size_t kTexts = kEvents * kFields;

    std::vector<SdkEvent> sent;
    std::vector<SdkEvent> spare;                     // emptied events, their field lists' room kept
    engine::SpareTexts texts{kTexts, kTexts, kRoom}; // emptied field texts

    Events() {
        sent.reserve(kEvents);
        spare.reserve(kEvents);
        for (std::size_t i = 0; i < kEvents; ++i) {
            SdkEvent& e = spare.emplace_back();
            e.kind.reserve(kRoom);
            e.fields.reserve(kFields);
        }
    }

    SdkEvent Event() {
        SdkEvent e;
        if (spare.empty()) {
            e.kind.reserve(kRoom);
            e.fields.reserve(kFields);
        } else {
            e = std::move(spare.back());
            spare.pop_back();
        }
        return e;
    }

    void Clear() {
        spare.reserve(spare.size() + sent.size());
        for (SdkEvent& e : sent) {
            for (std::string& f : e.fields)
                texts.Give(std::move(f));
            e.fields.clear();
            spare.push_back(std::move(e));
        }
        sent.clear();
    }
};

Events& Store() {
    static Events events;
    static const bool hooked = [] {
        engine::Engine::OnReset("analytics_sink", [] { events.Clear(); });
        return true;
    }();
    (void)hooked;
    return events;
}

} // namespace

void Send(std::string_view kind, std::initializer_list<std::string_view> fields) {
    Events& store = Store();
    SdkEvent e = store.Event();
    e.kind.assign(kind);
    for (std::string_view f : fields)
        e.fields.emplace_back(store.texts.Take()).assign(f);
    store.sent.push_back(std::move(e));
}

const std::vector<SdkEvent>& events() {
    return Store().sent;
}

void Clear() {
    Store().Clear();
}

int Count(std::string_view kind, std::string_view field0) {
    int n = 0;
    for (const SdkEvent& e : Store().sent)
        if (e.kind == kind && (field0.empty() || (!e.fields.empty() && e.fields[0] == field0))) ++n;
    return n;
}

std::vector<SdkEvent> Of(std::string_view kind) {
    std::vector<SdkEvent> out;
    for (const SdkEvent& e : Store().sent)
        if (e.kind == kind) out.push_back(e);
    return out;
}

int Design(std::string_view id) {
    return Count("design", id);
}

} // namespace AnalyticsSink
