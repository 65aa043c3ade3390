#pragma once

// The game's free helpers, called from almost every component.
//
// Sections: delayed calls · tap guards and stopwatches · collections and enumerations ·
// vectors and colours · scene objects, texts and fonts · user data · data readers · debug.
//
// Delayed calls: the seconds form runs on a tween timer that is not tied to the owner, so a
// global tween kill (scene change) drops it; the owner is checked when it fires. The frames
// form is a routine of the owner and ends with it.

#include <algorithm>
#include <any>
#include <charconv>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/Callback.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Random.h"
#include "engine/Routine.h"
#include "foundation/enums/EnumInfo.h"

namespace engine {
class Text;
class Graphic;
class SkeletonState;
} // namespace engine

class GuiEvt;
class XMLNode;

class Common_Expand {
public:
    Common_Expand() = delete;
    // Keeps small captures in place (no allocation), as the tween calls it is handed to.
    using Action = engine::Callback;

    // --- Delayed calls ---
    // Runs the action after delayTime seconds if the owner still exists; exactly 0 runs it
    // before returning. Nothing happens for an empty action or a gone owner.
    static void delayCall(engine::Component* owner, Action action, float delayTime);
    static void delayCall(engine::Component* owner, Action action, double delayTime) {
        delayCall(owner, std::move(action), static_cast<float>(delayTime));
    }
    // Runs the action after frameNum frames (at least one) on a routine of the owner.
    static void delayCall(engine::Component* owner, Action action, int frameNum);
    static engine::Routine coDelayCall(Action action, float delayTime);
    static engine::Routine coDelayCallFrame(Action action, int frameNum);

    // --- Tap guards and stopwatches (real time since start-up) ---
    // True (refused) when an action under the key was accepted less than lockTime ago;
    // otherwise records now and answers false. An unknown key counts as recorded at -3600.
    static bool isTimeLock(std::string_view key, float lockTime);
    // Restarts the window of a key recorded before; never creates a key.
    static void ResetTimeLock(std::string_view key);
    static void timeStart(std::string_view key);
    static float timeEnd(std::string_view key);

    // --- Collections and enumerations ---
    template <class T, class V> static void init(T& array, const V& value) {
        std::fill(std::begin(array), std::end(array), value);
    }
    template <class T, class V> static bool contains(const T& array, const V& value) {
        return std::find(std::begin(array), std::end(array), value) != std::end(array);
    }
    // A uniformly chosen element (shared generator); the default value when empty.
    template <class C> static auto randGet(const C& list) {
        using T = std::decay_t<decltype(*std::begin(list))>;
        const auto count = static_cast<int>(std::size(list));
        if (count == 0) return T{};
        return *(std::begin(list) + engine::Random::Range(0, count));
    }
    template <class K, class T, class Cmp, class Alloc>
    static T getVal(const std::map<K, T, Cmp, Alloc>& dict, const K& key, const T& def) {
        auto it = dict.find(key);
        return it == dict.end() ? def : it->second;
    }
    template <class T>
    static T getVal(const std::unordered_map<std::string, T>& dict, const std::string& key,
                    const T& def) {
        auto it = dict.find(key);
        return it == dict.end() ? def : it->second;
    }
    // The element at index converted to T; the default when out of range or not convertible
    // (texts such as the split fields of a level file line).
    template <class T>
    static T getVal(const std::vector<std::string>& array, int index, const T& def) {
        const std::string* element = ElementAt(array, index);
        return element == nullptr ? def : Convert<T>(*element).value_or(def);
    }
    template <class T>
    static T getVal(const std::vector<std::any>& array, int index, const T& def) {
        if (index < 0 || index >= static_cast<int>(array.size())) return def;
        return ConvertAny<T>(array[static_cast<std::size_t>(index)]).value_or(def);
    }
    // XML node values (the task tables): the text at the path, or none; the number at the
    // path, or the default when there is none or it does not parse.
    static std::optional<std::string> getVal(const XMLNode& node, std::string_view path);
    static float getVal(const XMLNode& node, std::string_view path, float def);
    static int getVal(const XMLNode& node, std::string_view path, int def);
    // A random permutation (its own clock-seeded generator, not the shared one).
    static std::vector<int> randomList_Int(const std::vector<int>& a);

    // Distinct values of the enumeration, ascending as unsigned, mapped to their position.
    template <HasEnumInfo E> static const std::map<std::uint64_t, int>& getEnumInfo() {
        static const std::map<std::uint64_t, int> info = [] {
            std::map<std::uint64_t, int> m;
            for (const auto& member : EnumInfo<E>::members)
                m.emplace(AsUnsigned(member.first), 0);
            int i = 0;
            for (auto& [value, pos] : m)
                pos = i++;
            return m;
        }();
        return info;
    }
    template <HasEnumInfo E> static int enumCount(E) {
        return static_cast<int>(getEnumInfo<E>().size());
    }
    template <HasEnumInfo E> static int enumIndex(E value) {
        const auto& info = getEnumInfo<E>();
        auto it = info.find(AsUnsigned(value));
        return it == info.end() ? -1 : it->second;
    }

    // --- Vectors and colours ---
    static engine::Vector2 rotate(engine::Vector2 v, float angle);
    static engine::Vector3 rotateZ(engine::Vector3 v, float angle);
    static void setAlpha(engine::Graphic* graphic, float alpha);
    static void parseWithoutA(const engine::Color& newColor, engine::Color& target);
    // Colour of the floating score text of a cleared candy; entry 0 without a board item.
    static engine::Color getScoreColor(engine::GameObject* item);
    static engine::Color getScoreColor(int colorCode);

    // --- Scene objects, texts and fonts ---
    static void destroy(engine::GameObject* obj);
    static void setLabel(engine::GameObject* obj, std::string_view childPath,
                         const std::string& text);
    static void setChildrenActive(engine::GameObject* obj, bool active);
    static GuiEvt& onGui(engine::GameObject& obj);
    // The current language's game font; SimpleChinese lifts the text by a tenth of its font
    // size, once: further calls do not move it again, another language puts it back.
    static void SetFont(engine::Text* text);
    static void SetFont(engine::Component* component);

    // --- User data per scene object ---
    static std::any getUserdata(engine::GameObject* obj, std::any def = {});
    template <class T> static T getUserdata(engine::GameObject* obj, const T& def) {
        return ConvertAny<T>(getUserdata(obj, std::any{})).value_or(def);
    }
    static void setUserdata(engine::GameObject* obj, std::any value);
    // Drops the entries of destroyed objects.
    static void gc();

    // --- Data readers ---
    static const nlohmann::json* GetJsonData(const nlohmann::json& data, std::string_view key);
    // Writes name and the value's text into the JSON object; on failure logs
    // "同步数据出错:" + name + "=>" + value and answers false.
    static bool TryWriteProperty(nlohmann::json& writer, const std::string& name,
                                 const std::string& value);
    // Duration of a named animation of the skeleton; throws std::invalid_argument
    // ("Animation not found: " + name) for an unknown name.
    static float getDuration(const engine::SkeletonState& state, const std::string& name);
    // The level file's "HARD" line is 1; cached once a file answered.
    static bool isHardLevel(int level);

    // --- Debug ---
    static void logConsole(const std::string& value, engine::Color color = engine::Color::white(),
                           bool clear = false);

    // Text conversion used by getVal<T>: whole text (blanks around allowed), else none.
    template <class T> static std::optional<T> Convert(std::string_view text);
    template <class T> static std::optional<T> ConvertAny(const std::any& value);

private:
    // The element at index, or none when out of range.
    static const std::string* ElementAt(const std::vector<std::string>& array, int index);
    template <class E> static std::uint64_t AsUnsigned(E value) {
        using U = std::make_unsigned_t<std::underlying_type_t<E>>;
        return static_cast<std::uint64_t>(static_cast<U>(value));
    }
};

// ---- conversions -------------------------------------------------------------------------

template <class T> std::optional<T> Common_Expand::Convert(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\r' ||
                             text.front() == '\n'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' ||
                             text.back() == '\n'))
        text.remove_suffix(1);
    if constexpr (std::is_same_v<T, std::string>) {
        return std::string(text);
    } else if constexpr (std::is_same_v<T, bool>) {
        if (text == "True" || text == "true" || text == "TRUE") return true;
        if (text == "False" || text == "false" || text == "FALSE") return false;
        return std::nullopt;
    } else if constexpr (std::is_arithmetic_v<T>) {
        if (!text.empty() && text.front() == '+') text.remove_prefix(1);
        if (text.empty()) return std::nullopt;
        T v{};
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
        if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
        return v;
    } else if constexpr (std::is_enum_v<T>) {
        auto n = Convert<std::underlying_type_t<T>>(text);
        if (!n) return std::nullopt;
        return static_cast<T>(*n);
    } else {
        return std::nullopt;
    }
}

template <class T> std::optional<T> Common_Expand::ConvertAny(const std::any& value) {
    if (!value.has_value()) return std::nullopt;
    if (const T* v = std::any_cast<T>(&value)) return *v;
    if (const std::string* s = std::any_cast<std::string>(&value)) return Convert<T>(*s);
    if constexpr (std::is_arithmetic_v<T>) {
        if (const int* i = std::any_cast<int>(&value)) return static_cast<T>(*i);
        if (const long long* l = std::any_cast<long long>(&value)) return static_cast<T>(*l);
        if (const float* f = std::any_cast<float>(&value)) return static_cast<T>(*f);
        if (const double* d = std::any_cast<double>(&value)) return static_cast<T>(*d);
        if (const bool* b = std::any_cast<bool>(&value)) return static_cast<T>(*b);
    }
    if constexpr (std::is_same_v<T, std::string>) {
        if (const int* i = std::any_cast<int>(&value)) return std::to_string(*i);
        if (const float* f = std::any_cast<float>(&value)) return std::to_string(*f);
    }
    return std::nullopt;
}
