#include "foundation/text/LanguageManager.h"

#include "engine/Debug.h"
#include "foundation/enums/EnumInfo.h"
#include "foundation/text/LanguageConfig.h"
#include "foundation/text/LanguageUtil.h"

LanguageManager& LanguageManager::GetInstance() {
    if (instance) return *instance;
    engine::GameObject& go = engine::GameObject::Create("Go_LanguageManager");
    go.SetHideFlags(engine::HideFlags::HideAndDontSave);
    engine::DontDestroyOnLoad(go);
    return go.AddComponent<LanguageManager>();
}

void LanguageManager::Awake() {
    instance = engine::Ref<LanguageManager>(*this);
}

const std::string& LanguageManager::GetGameText(LanguageText key) {
    // Looked up by the member itself, not by its name made as a text; a value no member has
    // has no text (its name would be its number, which names no member).
    static const std::string none;
    for (const auto& member : EnumInfo<LanguageText>::members)
        if (member.first == key) return LanguageUtil::instance().GetGameText(key);
    return none;
}

std::optional<std::string_view> LanguageManager::GetGameFont() {
    return LanguageConfig::instance().GetFont(LanguageUtil::instance().languageType());
}

std::string LanguageManager::GetGuideText(int Level, int index) {
    const LanguageUtil& util = LanguageUtil::instance();
    const std::string level = std::to_string(Level);
    std::string text = util.GetUI("Guide_Level_" + level + "_" + std::to_string(index));
    if (!text.empty()) return text;
    text = util.GetUI("Guide_Level_" + level);
    if (!text.empty()) return text;
    engine::Debug::LogError("没有找到新手引导文字：Level_" + level + "_" + std::to_string(index));
    return {};
}
