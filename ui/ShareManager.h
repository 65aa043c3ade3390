#pragma once
// The coming level's goals as the loading curtain shows them (up to three counts and their
// pictures), read from the level's file; and the goal pictures by goal kind. One persistent
// instance, made from its template on first use.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Render.h"

enum class Collections : std::int32_t;

class ShareManager : public engine::Component {
public:
    static constexpr const char* TemplatePath = "LevelRes/ShareManager";
    static void RegisterTemplate();

    struct TaskTargetData {
        std::array<int, 3> counts{};
        std::array<engine::SpriteRef, 3> sprites{};

        int spritesCount() const {
            int n = 0;
            for (const auto& s : sprites)
                n += s ? 1 : 0;
            return n;
        }
        bool IsNull() const { return spritesCount() == 0; }
    };

    static inline engine::Ref<ShareManager> instance;
    static ShareManager& Instance();

    // Goal pictures, indexed as GetSprite's table says.
    std::vector<engine::SpriteRef> m_Needs;

    void Awake() override;
    void OnDestroy() override;

    engine::SpriteRef GetSprite(Collections kind) const;
    // The name of a goal kind's picture (what the curtain shows it as), or null for a kind
    // without one.
    static const char* NeedName(Collections kind);
    TaskTargetData GetTaskTarget() const;
    // The goals of a level file's text (the lines GetTaskTarget reads).
    TaskTargetData TaskTargetOf(const std::string& text) const;
};
