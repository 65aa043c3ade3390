#include "platform/AnalyticsSink.h"

#include "engine/Engine.h"

namespace AnalyticsSink {

namespace {

// The events sent, and the emptied ones whose texts keep their room: a level sends much the
// same events as the last one, so filling them in again allocates nothing.
struct Events {
    std::vector<SdkEvent> sent;
    std::vector<SdkEvent> spare; // the next one to fill last

    void Clear() {
        spare.reserve(spare.size() + sent.size());
        for (auto it = sent.rbegin(); it != sent.rend(); ++it)
            spare.push_back(std::move(*it));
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
    SdkEvent e;
    if (!store.spare.empty()) {
        e = std::move(store.spare.back());
        store.spare.pop_back();
    }
    e.kind.assign(kind);
    e.fields.resize(fields.size());
    std::size_t i = 0;
    for (std::string_view f : fields)
        e.fields[i++].assign(f);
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
