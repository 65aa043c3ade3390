/*
 * Reads the language settings from a JSON resource into one shared object, loaded on the first
 * call of instance(). Loading is tolerant: a missing resource leaves the members as constructed,
 * and a bad value is logged while the other settings still apply. GetFont then searches the loaded
 * font sets.
 */
#include "foundation/text/LanguageConfig.h"

#include <memory>

#include "engine/Debug.h"
#include "engine/Json.h"
#include "engine/Resources.h"
#include "foundation/enums/EnumInfo.h"

namespace {

constexpr std::string_view kConfigPath = "Language/LanguageConfig";

// A function-local static is built on first use, so it is ready even for calls made during static
// initialisation.
std::unique_ptr<LanguageConfig>& Slot() {
    static std::unique_ptr<LanguageConfig> slot;
    return slot;
}

// A LanguageType given by number or by name.
std::optional<LanguageType> TypeOf(const nlohmann::json& v) {
    if (v.is_number_integer()) {
        const auto n = v.get<long long>();
        // Checked before the cast, so 7 is accepted while 8 or -1 gives no language.
        if (n >= 0 && n <= 7) return static_cast<LanguageType>(n);
        return std::nullopt;
    }
    if (v.is_string()) return EnumParse<LanguageType>(v.get<std::string>());
    return std::nullopt;
}

} // namespace

LanguageConfig& LanguageConfig::instance() {
    std::unique_ptr<LanguageConfig>& slot = Slot();
    if (!slot) {
        slot.reset(new LanguageConfig());
        slot->Load();
    }
    return *slot;
}

// Destroys the object, so references from instance() and views from GetFont end here; the next
// instance() loads again.
void LanguageConfig::ResetInstance() {
    Slot().reset();
}

std::optional<std::string_view> LanguageConfig::GetFont(LanguageType type) const {
    // The first match wins, so a later duplicate for the same language has no effect.
    for (const LanguageFontSet& set : fontSets)
        if (set.type == type) return set.font;
    return std::nullopt;
}

void LanguageConfig::Load() {
    if (!engine::Resources::Exists(kConfigPath)) return;
    const auto asset = engine::Resources::LoadText(kConfigPath);
    if (!asset) return;
    const auto bad = [](const std::string& why) {
        engine::Debug::LogError("language configuration " + std::string(kConfigPath) + ": " + why);
    };
    std::string why;
    const nlohmann::json j = engine::ParseJson(asset->text, &why);
    if (j.is_discarded() || !j.is_object())
        return bad("not a JSON object" + (why.empty() ? std::string() : ": " + why));
    if (const auto it = j.find("useSystemLanguage"); it != j.end()) {
        if (it->is_boolean())
            useSystemLanguage = it->get<bool>();
        else
            bad("useSystemLanguage is not true or false");
    }
    if (const auto it = j.find("defaultType"); it != j.end()) {
        if (const auto t = TypeOf(*it))
            defaultType = *t;
        else
            bad("defaultType names no language");
    }
    if (const auto it = j.find("fontSets"); it != j.end()) {
        // Leaves only the fonts unset; the two settings above are already applied.
        if (!it->is_array()) return bad("fontSets is not a list");
        for (const nlohmann::json& e : *it) {
            const auto type =
                e.is_object() && e.contains("type") ? TypeOf(e["type"]) : std::nullopt;
            const auto font = e.is_object() ? e.find("font") : e.end();
            // The type test comes first, and a non-object entry has no type, so its font iterator
            // is never dereferenced.
            if (!type || font == e.end() || !font->is_string()) {
                bad("a fontSets entry without a language and a font is skipped");
                continue;
            }
            fontSets.push_back({*type, font->get<std::string>()});
        }
    }
}
