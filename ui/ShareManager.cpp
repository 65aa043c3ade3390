/*
 * Maps a level's goal kinds to pictures and names, and reads the goals of the current level from
 * its map text. A single manager object, created on first use and kept across scenes, holds the
 * sprites. GetTaskTarget finds the text, and TaskTargetOf turns its goal lines into at most three
 * pairs of sprite and count. Both lookups go through kSpriteOfKind, whose indices point into
 * kNeedNames and the equally ordered m_Needs, so these tables must change together.
 */
#include "ui/ShareManager.h"

#include <sstream>
#include <utility>

#include "activities/Activity_Config.h"
#include "rules/Collections.h"
#include "engine/Debug.h"
#include "engine/Resources.h"
#include "foundation/helpers/Common_Expand.h"
#include "foundation/saved/M_GameData.h"
#include "platform/HotUpdateInfo.h"

namespace {

// Goal kind (its number) -> index of its picture in m_Needs.
constexpr std::pair<int, int> kSpriteOfKind[] = {
    {1, 3},   {2, 7},   {3, 2},   {4, 5},   {5, 6},    {6, 4},    {7, 12},  {8, 0},   {9, 0},
    {10, 9},  {11, 10}, {13, 11}, {14, 13}, {68, 13},  {15, 14},  {16, 15}, {34, 24}, {36, 16},
    {37, 17}, {38, 20}, {39, 18}, {44, 19}, {48, 35},  {54, 21},  {61, 22}, {67, 23}, {69, 25},
    {70, 27}, {71, 26}, {73, 28}, {74, 28}, {75, 28},  {76, 29},  {79, 30}, {80, 31}, {84, 33},
    {88, 32}, {91, 34}, {98, 36}, {99, 37}, {100, 38}, {101, 39},
};

// Names of the pictures, by index (what the window labels them with).
constexpr const char* kNeedNames[40] = {
    "Key",          "Goal",       "Blue",        "Green",     "Orange",     "Red",
    "Purple",       "Yellow",     "Goal",        "Special P", "Special B",  "Book",
    "Bless",        "Dragon",     "Cookie",      "Donut",     "CookieDog",  "PearlShell",
    "CookieClown",  "IceCream",   "Macaroon",    "Book G",    "Stone",      "Bottle",
    "ColorBomb",    "Doughnut",   "CookieMaker", "Jelly",     "IceBear",    "GemBox",
    "TataGum",      "Pudding",    "Cream",       "Lamp",      "BoneCookie", "FlowerString",
    "YellowFlower", "CocoFlower", "GopherCandy", "Jam",
};

// Strips the carriage return as well, since splitting at '\n' leaves it on lines with Windows
// endings. A string of nothing but blanks becomes empty.
std::string Trim(std::string s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    const auto last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

} // namespace

void ShareManager::RegisterTemplate() {
    if (engine::Resources::FindTemplate(TemplatePath)) return;
    engine::Resources::RegisterTemplate(TemplatePath, [](engine::GameObject& root) {
        auto& m = root.AddComponent<ShareManager>();
        for (const char* name : kNeedNames)
            m.m_Needs.push_back(engine::Sprite::Create(name, engine::Vector2{150, 150}));
    });
}

// Returns the live manager or clones one from the template; Awake then records the clone in
// instance, so later calls find it.
ShareManager& ShareManager::Instance() {
    if (ShareManager* live = instance.get()) return *live;
    RegisterTemplate();
    engine::GameObject& go = engine::Instantiate(*engine::Resources::FindTemplate(TemplatePath));
    go.name = "ShareManager";
    return *go.GetComponent<ShareManager>();
}

void ShareManager::Awake() {
    // A second manager removes itself and leaves the first one in charge.
    if (instance && instance.get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    instance = this;
    engine::DontDestroyOnLoad(gameObject());
}

void ShareManager::OnDestroy() {
    // Only the registered manager clears the pointer; a duplicate on its way out must not
    // unregister the live one.
    if (instance.get() == this) instance.reset();
}

// Kind 1 maps to index 3 and so to "Green". A kind missing from the table gives nullptr, which
// callers must check for.
const char* ShareManager::NeedName(Collections kind) {
    const int k = static_cast<int>(kind);
    for (const auto& [value, index] : kSpriteOfKind)
        if (value == k) return kNeedNames[index];
    return nullptr;
}

// Unlike the fixed name table, m_Needs is filled at run time, so the index is checked against its
// size. An unmapped kind and a missing picture both give nullptr.
engine::SpriteRef ShareManager::GetSprite(Collections kind) const {
    const int k = static_cast<int>(kind);
    for (const auto& [value, index] : kSpriteOfKind)
        if (value == k)
            return index < static_cast<int>(m_Needs.size())
                       ? m_Needs[static_cast<std::size_t>(index)]
                       : nullptr;
    return nullptr;
}

ShareManager::TaskTargetData ShareManager::GetTaskTarget() const {
    // Only the last five digits name the map: level 100123 reads map 123.
    const int n = M_GameData::getMapLevel(false) % 100000;
    std::string text = HotUpdateInfo::Instance().SynRead(std::to_string(n) + ".txt");
    // The answer "0" stands for no text from the update side, and the map is then read from the
    // resources. An activity level looks in its activity's folder; with an index out of range the
    // folder stays empty and the ordinary map of that number is used.
    if (text == "0") {
        std::string folder;
        if (M_GameData::GetIsInActivity()) {
            const auto& solo = Activity_Config::Inst().GetActivityGroup(ActivityGroupType::Solo);
            const int a = M_GameData::GetActivityIndex();
            if (a >= 0 && a < static_cast<int>(solo.size()))
                folder = solo[static_cast<std::size_t>(a)].activityInfo.mapFloderName + "/";
        }
        auto asset = engine::Resources::LoadText("LevelRes/Maps/" + folder + std::to_string(n));
        text = asset ? asset->text : std::string{};
    }
    return TaskTargetOf(text);
}

// Goals fill the result in the order of their lines, whatever number the prefix carries. "CIN1
// 7/20" is cut to "7/20" and split into kind 7 and count 20. Places without a goal keep their
// default values.
ShareManager::TaskTargetData ShareManager::TaskTargetOf(const std::string& text) const {
    TaskTargetData data;
    int taken = 0;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line, '\n')) {
        if (line.size() < 4) continue;
        std::string prefix;
        for (const char* p : {"CIN1", "CIN2", "CIN3"})
            if (line.rfind(p, 0) == 0) {
                prefix = p;
                break;
            }
        if (prefix.empty()) continue;
        std::string body = line;
        // Removes every occurrence of the prefix, not just the leading one.
        for (std::size_t at; (at = body.find(prefix)) != std::string::npos;)
            body.erase(at, prefix.size());
        body = Trim(body);
        std::vector<std::string> parts;
        std::istringstream ps(body);
        for (std::string part; std::getline(ps, part, '/');)
            if (!part.empty()) parts.push_back(Trim(part));
        const auto kind = parts.size() > 0 ? Common_Expand::Convert<int>(parts[0]) : std::nullopt;
        const auto count = parts.size() > 1 ? Common_Expand::Convert<int>(parts[1]) : std::nullopt;
        // A line the level reader would refuse is left out, as its level never starts.
        if (!kind || !count || *count < 0) {
            engine::Debug::LogWarning("level goals: skipped the malformed goal line '" + line +
                                      "'");
            continue;
        }
        // Tested after the validity check, so a malformed line is still logged once three goals
        // are taken, while further good ones are passed over silently.
        if (taken >= 3) continue;
        // Kind 7 is shown with the picture of kind 4, so it gets "Red" (index 5) and not its own
        // table entry, index 12.
        const int k = *kind == 7 ? 4 : *kind;
        data.sprites[static_cast<std::size_t>(taken)] = GetSprite(static_cast<Collections>(k));
        data.counts[static_cast<std::size_t>(taken)] = *count;
        ++taken;
    }
    return data;
}
