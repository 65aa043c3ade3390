#pragma once

// A picture download check: when its scene starts it downloads one fixed picture (the
// "test_picture_url" setting) and makes it the first texture of its mesh renderer.

#include <memory>
#include <string>

#include "engine/Object.h"
#include "engine/Render.h"
#include "engine/Routine.h"

namespace engine {
class WebRequest;
} // namespace engine

class TestFB : public engine::Component {
public:
    static constexpr const char* kDefaultUrl = "http://127.0.0.1/test_picture.png";

    // The downloaded picture, once it came; also the name of the renderer's material.
    engine::SpriteRef texture;

    void Start() override;

private:
    engine::Routine Download(std::string url);
    std::unique_ptr<engine::WebRequest> request_;
};
