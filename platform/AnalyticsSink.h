#pragma once

// What the analytics and attribution SDKs were given. Neither SDK exists in this build: each
// event the game sends lands here, in order, as the fields the SDK would take, and tests read
// them. Kinds and fields:
//   "analytics_start"   build name
//   "attribution_start" (none)
//   "design"            id [, value]
//   "progression"       status (start, complete, fail, undefined), category, stage (empty
//                       outside "Normal"), level name, score (empty when 0)
//   "resource"          flow (source, sink), currency, amount, item type, item id
//   "business"          currency, amount, item type, item id, cart type
//   "attribution"       event token
// An engine reset empties it; the room of the events it held is kept for the next ones.

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

struct SdkEvent {
    std::string kind;
    std::vector<std::string> fields;
};

namespace AnalyticsSink {

void Send(std::string_view kind, std::initializer_list<std::string_view> fields);
const std::vector<SdkEvent>& events();
void Clear();
// Events of that kind (and, when given, that first field).
int Count(std::string_view kind, std::string_view field0 = {});
std::vector<SdkEvent> Of(std::string_view kind);
// The design events sent with this id (one or two fields).
int Design(std::string_view id);

} // namespace AnalyticsSink
