#include "platform/AnalyticsSink.h"

#include "engine/Engine.h"

namespace AnalyticsSink {

namespace {
std::vector<SdkEvent>& Store() {
    static std::vector<SdkEvent> store;
    static const bool hooked = [] {
        engine::Engine::OnReset("analytics_sink", [] { store.clear(); });
        return true;
    }();
    (void)hooked;
    return store;
}
} // namespace

void Send(std::string kind, std::vector<std::string> fields) {
    Store().push_back({std::move(kind), std::move(fields)});
}

const std::vector<SdkEvent>& events() {
    return Store();
}

void Clear() {
    Store().clear();
}

int Count(std::string_view kind, std::string_view field0) {
    int n = 0;
    for (const SdkEvent& e : Store())
        if (e.kind == kind && (field0.empty() || (!e.fields.empty() && e.fields[0] == field0))) ++n;
    return n;
}

std::vector<SdkEvent> Of(std::string_view kind) {
    std::vector<SdkEvent> out;
    for (const SdkEvent& e : Store())
        if (e.kind == kind) out.push_back(e);
    return out;
}

int Design(std::string_view id) {
    return Count("design", id);
}

} // namespace AnalyticsSink
