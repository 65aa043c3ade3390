/*
 * Holds sprites by language and shows one at start, on enabling after a change, and on a change
 * while enabled.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Render.h"
#include "foundation/text/LanguageListener.h"
#include "foundation/text/LanguageType.h"

namespace engine {
class Image;
}

// A sprite per language.
class LanguageUIImg : public engine::Component {
public:
    struct ImgSprite {
        LanguageType type = LanguageType::English;
        engine::SpriteRef sprite;
    };
    // The first entry of a language counts; without one the image keeps its sprite and size.
    std::vector<ImgSprite> sprites;
    bool useNativeSize = true;

    void Refresh();
    void Awake() override;
    void Start() override { Refresh(); }
    void OnEnable() override;
    void OnDisable() override { listener_.Unsubscribe(); }

private:
    engine::Ref<engine::Image> _img;
    LanguageType _currentLgType = LanguageType::English;
    LanguageListener listener_;
};
