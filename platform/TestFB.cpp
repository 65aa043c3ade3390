/*
 * Downloads a picture in a coroutine, reads its size from the PNG header and publishes a sprite of
 * that size; a failed request or an answer that is not a PNG is logged and leaves the texture
 * unset.
 */
#include "platform/TestFB.h"

#include "engine/App.h"
#include "engine/Debug.h"
#include "engine/WebRequest.h"
#include "platform/PngSize.h"

void TestFB::Start() {
    StartCoroutine(Download(engine::Settings::GetString("test_picture_url", kDefaultUrl)));
}

engine::Routine TestFB::Download(std::string url) {
    request_ = engine::WebRequest::Get(url);
    request_->SetTimeout(30);
    request_->Send();
    // The wait below holds this bare pointer, so request_ must keep the request alive until the
    // last use of r.
    engine::WebRequest* r = request_.get();
    co_await engine::WaitUntil{[r] { return r->isDone(); }};
    if (!r->succeeded()) {
        engine::Debug::LogError("TestFB: the picture did not come: " + r->error());
        co_return;
    }
    const engine::Vector2 size = PngSize::Of(r->text(), 16384);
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
