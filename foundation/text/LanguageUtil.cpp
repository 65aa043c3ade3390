#include "foundation/text/LanguageUtil.h"

#include <memory>

#include "engine/App.h"
#include "engine/Debug.h"
#include "engine/Json.h"
#include "engine/Resources.h"
#include "foundation/enums/EnumInfo.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/text/LanguageConfig.h"
#include "foundation/text/LanguageObject.h"

namespace {

constexpr std::string_view kTablePath = "LevelRes/Languages/Fizzlepop";
constexpr std::string_view kFilesRoot = "Language/";

// Each language's column in the text table and its folder of language files.
struct LanguageNames {
    LanguageType type;
    std::string_view column, folder;
};
constexpr LanguageNames kLanguages[] = {
    {LanguageType::English, "English", "en"},
    {LanguageType::SimpleChinese, "SimpleChinese", "zh-cn"},
    {LanguageType::ComplexChinese, "ComplexChinese", "zh-tw"},
    {LanguageType::German, "German", "German"},
    {LanguageType::French, "French", "French"},
    {LanguageType::Spanish, "Spanish", "Spanish"},
    {LanguageType::Russian, "Russian", "Russian"},
    {LanguageType::Italian, "Italian", "Italian"},
};

const LanguageNames* NamesOf(LanguageType type) {
    for (const LanguageNames& n : kLanguages)
        if (n.type == type) return &n;
    return nullptr;
}

std::unique_ptr<LanguageUtil>& Slot() {
    static std::unique_ptr<LanguageUtil> slot;
    return slot;
}

std::string_view TrimSpace(std::string_view s) {
    constexpr std::string_view ws = " \t\v\f\r\n";
    const std::size_t b = s.find_first_not_of(ws);
    if (b == std::string_view::npos) return {};
    const std::size_t e = s.find_last_not_of(ws);
    return s.substr(b, e - b + 1);
}

// Each two-character sequence backslash + "n" becomes a line feed.
std::string UnescapeNewlines(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size() && s[i + 1] == 'n') {
            out.push_back('\n');
            ++i;
        } else {
            out.push_back(s[i]);
        }
    }
    return out;
}

} // namespace

LanguageUtil& LanguageUtil::instance() {
    std::unique_ptr<LanguageUtil>& slot = Slot();
    if (!slot) slot.reset(new LanguageUtil());
    return *slot;
}

void LanguageUtil::ResetInstance() {
    Slot().reset();
}

LanguageUtil* LanguageUtil::existing() {
    return Slot().get();
}

LanguageUtil::LanguageUtil() {
    int saved = M_GameData::LanguageSelectType();
    if (saved > static_cast<int>(LanguageType::Italian)) {
        // A damaged choice would show no text at all: the device's language is used instead.
        engine::Debug::LogError("saved language " + std::to_string(saved) +
                                " names no language; the device's is used");
        saved = -1;
    }
    if (saved < 0) {
        const LanguageConfig& config = LanguageConfig::instance();
        _currentType = config.useSystemLanguage ? GetSystemLanguageType() : config.defaultType;
    } else {
        _currentType = static_cast<LanguageType>(saved);
    }
    LoadFiles();
    LoadOtherFiles();
}

void LanguageUtil::SetLanguageType(LanguageType languageType) {
    if (languageType == _currentType) return;
    _currentType = languageType;
    M_GameData::LanguageSelectType(static_cast<int>(languageType));
    LoadFiles();
    LoadOtherFiles();
    if (onLanguageChange.listenerCount() > 0) onLanguageChange.Invoke();
}

std::string_view LanguageUtil::ColumnOf(LanguageType type) {
    const LanguageNames* n = NamesOf(type);
    return n ? n->column : std::string_view{};
}

std::string_view LanguageUtil::FolderOf(LanguageType type) {
    const LanguageNames* n = NamesOf(type);
    return n ? n->folder : "en";
}

LanguageType LanguageUtil::GetSystemLanguageType() {
    switch (engine::Application::systemLanguage()) {
    case engine::SystemLanguage::Chinese:
    case engine::SystemLanguage::ChineseSimplified:
    case engine::SystemLanguage::ChineseTraditional:
        return LanguageType::SimpleChinese;
    case engine::SystemLanguage::French:
        return LanguageType::French;
    case engine::SystemLanguage::German:
        return LanguageType::German;
    default:
        return LanguageType::English;
    }
}

// The text table. Reading stops at the first bad row (a duplicate key, a row without a key):
// the rows before it stay loaded.
void LanguageUtil::LoadFiles() {
    GameText.clear();
    langMap.clear();
    if (!engine::Resources::Exists(kTablePath)) return;
    const auto asset = engine::Resources::LoadText(kTablePath);
    if (!asset) return;
    std::string why;
    const nlohmann::json rows = engine::ParseJson(asset->text, &why);
    if (rows.is_discarded() || !rows.is_array()) {
        engine::Debug::LogError("text table " + std::string(kTablePath) + " is not a JSON array" +
                                (why.empty() ? "" : ": " + why));
        return;
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const nlohmann::json& row = rows[i];
        const auto stop = [&](const std::string& fault) {
            engine::Debug::LogError("text table " + std::string(kTablePath) + " row " +
                                    std::to_string(i + 1) + ": " + fault +
                                    "; the rows after it are not read");
        };
        if (!row.is_object()) return stop("not an object");
        const auto key = row.find("Key");
        if (key == row.end() || !key->is_string()) return stop("no Key");
        LanguageObject obj;
        obj.Key = key->get<std::string>();
        // A missing member gives no text.
        const std::pair<const char*, std::string*> columns[] = {
            {"English", &obj.English},
            {"SimpleChinese", &obj.SimpleChinese},
            {"ComplexChinese", &obj.ComplexChinese},
            {"German", &obj.German},
            {"French", &obj.French},
            {"Spanish", &obj.Spanish},
            {"Russian", &obj.Russian},
            {"Italian", &obj.Italian},
        };
        for (const auto& [name, field] : columns) {
            const auto cell = row.find(name);
            if (cell == row.end()) continue;
            if (!cell->is_string())
                return stop(std::string(name) + " of " + obj.Key + " is not a text");
            *field = cell->get<std::string>();
        }
        const auto member = EnumParse<LanguageText>(obj.Key);
        if (langMap.contains(obj.Key) || (member && GameText.contains(*member)))
            return stop("the key " + obj.Key + " is there twice");
        std::string text = obj.GetValue(_currentType);
        if (member) GameText.emplace(*member, text);
        langMap.emplace(obj.Key, std::move(text));
    }
}

// The key=value files of the language's folder; the table and earlier lines win.
void LanguageUtil::LoadOtherFiles() {
    const std::string folder = std::string(kFilesRoot) + std::string(FolderOf(_currentType));
    for (const engine::TextAsset& file : engine::Resources::LoadAllText(folder)) {
        const std::string prefix = file.name == "default" ? std::string() : file.name + "_";
        const std::string& t = file.text;
        // Every line feed and every carriage return ends a line.
        for (std::size_t pos = 0; pos <= t.size();) {
            std::size_t end = t.find_first_of("\r\n", pos);
            if (end == std::string::npos) end = t.size();
            const std::string_view line(t.data() + pos, end - pos);
            pos = end + 1;
            if (line.starts_with(IGNOR_LINE)) continue;
            const std::size_t eq = line.find(SPLIT_CHAR);
            if (eq == std::string_view::npos || eq == 0) continue;
            std::string key = prefix + std::string(TrimSpace(line.substr(0, eq)));
            langMap.try_emplace(std::move(key), UnescapeNewlines(line.substr(eq + 1)));
        }
    }
}

std::string LanguageUtil::GetGameText(LanguageText key) const {
    const auto it = GameText.find(key);
    if (it != GameText.end()) return it->second;
    engine::Debug::Log("没有这个文本" + EnumName(key));
    return {};
}

std::string LanguageUtil::GetGameText(std::string_view key) const {
    std::string name(key);
    for (char& c : name)
        if (c == '.') c = '_';
    const auto member = EnumParse<LanguageText>(name);
    return member ? GetGameText(*member) : std::string();
}

std::string LanguageUtil::DirectGetByKey(const std::string& key) const {
    const auto it = langMap.find(key);
    if (it != langMap.end()) return it->second;
    engine::Debug::Log("没有这个文本" + key);
    return key;
}

std::string LanguageUtil::GetTask(std::string_view key) const {
    const auto it = langMap.find(std::string(key));
    if (it != langMap.end()) return it->second;
    engine::Debug::Log("没有这个文本" + std::string(key));
    return {};
}

std::string LanguageUtil::ReplaceParam(std::string str, std::string_view param,
                                       std::string_view newStr) {
    const std::string placeholder = "${" + std::string(param) + "}";
    std::size_t at = 0;
    while ((at = str.find(placeholder, at)) != std::string::npos) {
        str.replace(at, placeholder.size(), newStr);
        at += newStr.size();
    }
    return str;
}
