// Data readers and debug output: JSON members, the hard-level tag of level files, the
// on-screen console.

#include <exception>
#include <string>
#include <string_view>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "engine/Debug.h"
#include "engine/Resources.h"
#include "foundation/helpers/GameHooks.h"
#include "foundation/helpers/Common_Expand.h"
#include "foundation/helpers/XMLParser.h"

namespace {

// Built on the first call and kept for the whole run; it holds an entry only for levels whose HARD
// line parsed as a number.
std::unordered_map<int, bool>& HardTags() {
    static std::unordered_map<int, bool> tags;
    return tags;
}

std::string_view Trim(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    return s;
}

} // namespace

// The pointer leads into data itself, so it holds only while data lives and the member stays in
// place. A member whose value is JSON null still gives a pointer, not nullptr.
const nlohmann::json* Common_Expand::GetJsonData(const nlohmann::json& data, std::string_view key) {
    if (!data.is_object()) return nullptr;
    auto it = data.find(key);
    return it == data.end() ? nullptr : &*it;
}

bool Common_Expand::TryWriteProperty(nlohmann::json& writer, const std::string& name,
                                     const std::string& value) {
    try {
        // A null writer turns into an object here and an existing name is overwritten; an array or
        // a plain value makes operator[] throw, which ends in the catch below.
        writer[name] = value;
        return true;
    } catch (const std::exception&) {
        engine::Debug::LogError("同步数据出错:" + name + "=>" + value);
        return false;
    }
}

bool Common_Expand::isHardLevel(int level) {
    auto& tags = HardTags();
    if (auto it = tags.find(level); it != tags.end()) return it->second;
    const std::string path = "LevelRes/Maps/" + std::to_string(level);
    if (!engine::Resources::Exists(path)) return false;
    const auto asset = engine::Resources::LoadText(path);
    if (!asset) return false;
    std::string_view rest(asset->text);
    while (!rest.empty()) {
        const std::size_t nl = rest.find('\n');
        // Without a newline left, nl is npos and substr takes the whole rest, so a last line with
        // no line end is read too.
        const std::string_view line = rest.substr(0, nl);
        rest = nl == std::string_view::npos ? std::string_view() : rest.substr(nl + 1);
        if (line.empty() || line.substr(0, 4) != "HARD") continue;
        // The first line starting with HARD decides: "HARD 1\r" leaves " 1\r", trimmed to "1",
        // which makes the level hard.
        const auto number = Convert<int>(Trim(line.substr(4)));
        if (!number) {
            engine::Debug::LogError("level " + std::to_string(level) + ": bad HARD line \"" +
                                    std::string(Trim(line)) + "\"");
            return false;
        }
        // Other numbers, such as 0 or 2, are remembered as not hard.
        tags[level] = *number == 1;
        return *number == 1;
    }
    return false;
}

void Common_Expand::logConsole(const std::string& value, engine::Color color, bool clear) {
    GameHooks::Platform().ConsoleLog(value, color, clear);
}

std::optional<std::string> Common_Expand::getVal(const XMLNode& node, std::string_view path) {
    return node.GetValue(path);
}

float Common_Expand::getVal(const XMLNode& node, std::string_view path, float def) {
    const std::optional<std::string> text = node.GetValue(path);
    return text ? Convert<float>(*text).value_or(def) : def;
}

// Convert wants the whole text to be a number, so "12" gives 12 while "12abc" and "1.5" give def.
int Common_Expand::getVal(const XMLNode& node, std::string_view path, int def) {
    const std::optional<std::string> text = node.GetValue(path);
    return text ? Convert<int>(*text).value_or(def) : def;
}
