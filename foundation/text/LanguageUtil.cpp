#include "foundation/text/LanguageUtil.h"

#include <memory>

#include "engine/App.h"
#include "engine/Debug.h"
#include "engine/Json.h"
#include "engine/Resources.h"
#include "foundation/enums/EnumInfo.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/text/LanguageConfig.h"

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

// Reads the rows of the text table as the parser meets them, keeping only each row's key and
// the current language's text. Every row is still checked as a whole, as before: a row that
// is no object, has no key, holds a column that is no text or repeats a key stops the
// reading there (the rows before it stay), and a table that is no JSON array loads nothing.
class TableReader final : public nlohmann::json::json_sax_t {
public:
    using json = nlohmann::json;

    TableReader(LanguageType language, std::map<LanguageText, std::string>& gameText,
                std::unordered_map<std::string, std::string>& langMap)
        : _language(language), _gameText(gameText), _langMap(langMap) {}

    bool notArray = false;
    std::string syntaxError;
    std::string fault; // the first bad row, "row N: why"; empty when there is none

    bool null() override { return Value(Cell::Other); }
    bool boolean(bool) override { return Value(Cell::Other); }
    bool number_integer(json::number_integer_t) override { return Value(Cell::Other); }
    bool number_unsigned(json::number_unsigned_t) override { return Value(Cell::Other); }
    bool number_float(json::number_float_t, const json::string_t&) override {
        return Value(Cell::Other);
    }
    bool binary(json::binary_t&) override { return Value(Cell::Other); }
    bool string(json::string_t& text) override {
        if (_depth == 2 && _member == kKey) _key = std::move(text);
        if (_depth == 2 && _member == static_cast<int>(_language)) _text = std::move(text);
        return Value(Cell::Text);
    }
    bool start_object(std::size_t) override { return Open(/*object=*/true); }
    bool start_array(std::size_t) override { return Open(/*object=*/false); }
    bool key(json::string_t& name) override {
        if (_depth == 2) _member = MemberOf(name);
        return true;
    }
    bool end_object() override {
        if (--_depth == 1 && !notArray) EndRow();
        return true;
    }
    bool end_array() override {
        --_depth;
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        syntaxError = "not valid JSON";
        return false;
    }

private:
    enum class Cell : unsigned char { Missing, Text, Other };
    // A row's members: a language's column by its LanguageType number, then the key.
    static constexpr int kKey = std::size(kLanguages);
    static constexpr int kOther = -1;

    static int MemberOf(std::string_view name) {
        if (name == "Key") return kKey;
        for (const LanguageNames& n : kLanguages)
            if (name == n.column) return static_cast<int>(n.type);
        return kOther;
    }
    // A value outside a container: the top that is no array, a row that is no object, or a
    // row's member (the last of a repeated member counts).
    bool Value(Cell kind) {
        if (_depth == 0)
            notArray = true;
        else if (_depth == 1)
            NotARow();
        else if (_depth == 2 && _member != kOther)
            _cells[_member] = kind;
        return true;
    }
    bool Open(bool object) {
        if (_depth == 1 && object && !notArray)
            StartRow();
        else if (_depth != 0 || object)
            Value(Cell::Other);
        ++_depth; // what lies deeper than a row's members is read past
        return true;
    }
    void NotARow() {
        if (notArray) return;
        ++_row;
        Stop("not an object");
    }
    void StartRow() {
        ++_row;
        for (Cell& c : _cells)
            c = Cell::Missing;
        _member = kOther;
        _key.clear();
        _text.clear();
    }
    void EndRow() {
        if (!fault.empty()) return;
        if (_cells[kKey] != Cell::Text) return Stop("no Key");
        for (const LanguageNames& n : kLanguages)
            if (_cells[static_cast<int>(n.type)] == Cell::Other)
                return Stop(std::string(n.column) + " of " + _key + " is not a text");
        const auto member = EnumParse<LanguageText>(_key);
        if (_langMap.contains(_key) || (member && _gameText.contains(*member)))
            return Stop("the key " + _key + " is there twice");
        // A missing column gives no text.
        if (_cells[static_cast<int>(_language)] != Cell::Text) _text.clear();
        if (member) _gameText.emplace(*member, _text);
        _langMap.emplace(std::move(_key), std::move(_text));
    }
    void Stop(const std::string& why) {
        if (fault.empty()) fault = "row " + std::to_string(_row) + ": " + why;
    }

    LanguageType _language;
    std::map<LanguageText, std::string>& _gameText;
    std::unordered_map<std::string, std::string>& _langMap;
    int _depth = 0; // 1 in the table, 2 in a row
    std::size_t _row = 0;
    int _member = kOther;
    Cell _cells[kKey + 1] = {};
    std::string _key, _text;
};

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
    ++s_textsVersion;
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
}

void LanguageUtil::SetLanguageType(LanguageType languageType) {
    if (languageType == _currentType) return;
    _currentType = languageType;
    M_GameData::LanguageSelectType(static_cast<int>(languageType));
    _loaded = false;
    ++s_textsVersion;
    _gameText.clear();
    _langMap.clear();
    if (onLanguageChange.listenerCount() > 0) onLanguageChange.Invoke();
}

void LanguageUtil::Load() const {
    if (_loaded) return;
    _loaded = true;
    ++s_textsVersion;
    _gameText.clear();
    _langMap.clear();
    LoadFiles();
    LoadOtherFiles();
}

std::map<LanguageText, std::string>& LanguageUtil::GameText() const {
    Load();
    return _gameText;
}

std::unordered_map<std::string, std::string>& LanguageUtil::langMap() const {
    Load();
    return _langMap;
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

// The text table, the current language's column only. Reading stops at the first bad row (a
// duplicate key, a row without a key): the rows before it stay loaded.
void LanguageUtil::LoadFiles() const {
    if (!engine::Resources::Exists(kTablePath)) return;
    const auto asset = engine::Resources::LoadText(kTablePath);
    if (!asset) return;
    TableReader reader(_currentType, _gameText, _langMap);
    nlohmann::json::sax_parse(asset->text, &reader);
    if (reader.notArray || !reader.syntaxError.empty()) {
        _gameText.clear();
        _langMap.clear();
        engine::Debug::LogError("text table " + std::string(kTablePath) + " is not a JSON array" +
                                (reader.syntaxError.empty() ? "" : ": " + reader.syntaxError));
        return;
    }
    if (!reader.fault.empty())
        engine::Debug::LogError("text table " + std::string(kTablePath) + " " + reader.fault +
                                "; the rows after it are not read");
}

// The key=value files of the language's folder; the table and earlier lines win.
void LanguageUtil::LoadOtherFiles() const {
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
            _langMap.try_emplace(std::move(key), UnescapeNewlines(line.substr(eq + 1)));
        }
    }
}

void LanguageUtil::LogMissing(std::string_view key) {
    ++s_missingTextLines;
    if (engine::Debug::enabled()) engine::Debug::Log("没有这个文本" + std::string(key));
}

namespace {
const std::string kNoText;
} // namespace

const std::string& LanguageUtil::GetGameText(LanguageText key) const {
    const auto it = GameText().find(key);
    if (it != _gameText.end()) return it->second;
    LogMissing(EnumName(key));
    return kNoText;
}

const std::string& LanguageUtil::GetGameText(std::string_view key) const {
    // The member whose name is the key read with "." as "_" (the screens ask by name in play,
    // so the name is matched in place).
    const auto sameName = [key](std::string_view member) {
        if (member.size() != key.size()) return false;
        for (std::size_t i = 0; i < key.size(); ++i)
            if ((key[i] == '.' ? '_' : key[i]) != member[i]) return false;
        return true;
    };
    for (const auto& [member, name] : EnumInfo<LanguageText>::members)
        if (sameName(name)) return GetGameText(member);
    return kNoText;
}

std::string LanguageUtil::DirectGetByKey(const std::string& key) const {
    const auto it = langMap().find(key);
    if (it != _langMap.end()) return it->second;
    LogMissing(key);
    return key;
}

std::string LanguageUtil::GetTask(std::string_view key) const {
    const auto it = langMap().find(std::string(key));
    if (it != _langMap.end()) return it->second;
    LogMissing(key);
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
