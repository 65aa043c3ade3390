#include "platform/TestFB.h"

#include <cstdint>

#include "engine/App.h"
#include "engine/Debug.h"
#include "engine/WebRequest.h"

namespace {

// Width and height of a PNG, (0, 0) when the bytes are not one.
engine::Vector2 PngSize(std::string_view bytes) {
    static constexpr unsigned char kSig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (bytes.size() < 24 || bytes.substr(12, 4) != "IHDR") return {0, 0};
    for (std::size_t i = 0; i < 8; ++i)
        if (static_cast<unsigned char>(bytes[i]) != kSig[i]) return {0, 0};
    auto be32 = [&](std::size_t at) {
        std::uint32_t v = 0;
        for (std::size_t i = 0; i < 4; ++i)
            v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
        return v;
    };
    const std::uint32_t w = be32(16), h = be32(20);
    if (w == 0 || h == 0 || w > 16384 || h > 16384) return {0, 0};
    return {static_cast<float>(w), static_cast<float>(h)};
}

} // namespace

void TestFB::Start() {
    StartCoroutine(Download(engine::Settings::GetString("test_picture_url", kDefaultUrl)));
}

engine::Routine TestFB::Download(std::string url) {
    request_ = engine::WebRequest::Get(url);
    request_->SetTimeout(30);
    request_->Send();
    engine::WebRequest* r = request_.get();
    co_await engine::WaitUntil{[r] { return r->isDone(); }};
    if (!r->succeeded()) {
        engine::Debug::LogError("TestFB: the picture did not come: " + r->error());
        co_return;
    }
    const engine::Vector2 size = PngSize(r->text());
    if (size.x <= 0) {
        engine::Debug::LogError("TestFB: the answer is not a picture");
        co_return;
    }
    texture = engine::Sprite::Create("TestFB", size);
    // This engine's materials carry no textures: the picture names the renderer's material.
    if (auto* mesh = gameObject().GetComponent<engine::MeshRenderer>())
        mesh->material().name = texture->name;
    request_.reset();
}
