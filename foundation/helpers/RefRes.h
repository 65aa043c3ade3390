#pragma once

// References to built-in resources by path, loaded at once or over frames (one load serves
// every waiting caller), and their keyed pairs, as tuning records hold them.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Audio.h"
#include "engine/Object.h"
#include "engine/Resources.h"
#include "engine/Routine.h"

namespace CommonCode {

// How each kind of asset is loaded: Handle is what readers get (empty when missing).
template <class T> struct RefResTraits;

template <> struct RefResTraits<engine::Template> {
    using Handle = const engine::Template*;
    static Handle Load(const std::string& path) { return engine::Resources::FindTemplate(path); }
    static Handle FromRequest(const engine::ResourceRequest& req, const std::string&) {
        return req.asset();
    }
};

template <> struct RefResTraits<engine::TextAsset> {
    using Handle = std::optional<engine::TextAsset>;
    static Handle Load(const std::string& path) {
        if (!engine::Resources::Exists(path)) return std::nullopt;
        return engine::Resources::LoadText(path);
    }
    static Handle FromRequest(const engine::ResourceRequest& req, const std::string&) {
        if (const engine::TextAsset* t = req.text()) return *t;
        return std::nullopt;
    }
};

template <> struct RefResTraits<engine::AudioClip> {
    using Handle = std::shared_ptr<const engine::AudioClip>;
    static Handle Load(const std::string& path) { return engine::AudioClip::Load(path); }
    // Clips are found by path when the request completes.
    static Handle FromRequest(const engine::ResourceRequest&, const std::string& path) {
        return engine::AudioClip::Load(path);
    }
};

class IRefRes {
public:
    virtual ~IRefRes() = default;
    virtual void loadInEditor() = 0;
    virtual void unloadToPath() = 0;
};

// The one object that runs loading routines; persistent.
class RefResLoader : public engine::Component {
public:
    static RefResLoader& Loader();
    static void load(engine::Routine co) { Loader().StartCoroutine(std::move(co)); }
};

template <class T> class RefRes : public IRefRes {
public:
    using Handle = typename RefResTraits<T>::Handle;
    using Callback = std::function<void(Handle)>;

    RefRes() = default;
    explicit RefRes(std::string path) : _assetPath(std::move(path)) {}
    // Copies share no running load.
    RefRes(const RefRes& o) : _assetPath(o._assetPath) {}
    RefRes& operator=(const RefRes& o) {
        _assetPath = o._assetPath;
        return *this;
    }

    // The asset, loaded now (every read loads again); empty for an empty path or a missing one.
    Handle loaded() const {
        if (_assetPath.empty()) return Handle{};
        return RefResTraits<T>::Load(_assetPath);
    }
    // Asks for the asset over frames; the callback gets it once the load is done.
    void asyncLoad(Callback callback) {
        if (_assetPath.empty()) return;
        _state->listeners.push_back(std::move(callback));
        if (!_state->loading) {
            _state->loading = true;
            RefResLoader::load(coLoading());
        }
    }
    engine::ResourceRequest asyncLoadReq() const {
        return engine::Resources::LoadAsync(_assetPath);
    }
    void AddOnAsyncLoaded(Callback callback) { _state->listeners.push_back(std::move(callback)); }
    bool isLoading() const { return _state->loading; }

    engine::Routine coLoading() {
        // The state outlives this reference if it is dropped while loading.
        std::shared_ptr<State> state = _state;
        const std::string path = _assetPath;
        engine::ResourceRequest req = engine::Resources::LoadAsync(path);
        co_await req;
        Handle asset = RefResTraits<T>::FromRequest(req, path);
        std::vector<Callback> listeners = std::move(state->listeners);
        state->listeners.clear();
        state->loading = false;
        for (Callback& cb : listeners)
            if (cb) cb(asset);
    }

    const std::string& getPath() const { return _assetPath; }
    void loadInEditor() override {}
    void unloadToPath() override {}

private:
    struct State {
        std::vector<Callback> listeners;
        bool loading = false;
    };
    std::string _assetPath;
    std::shared_ptr<State> _state = std::make_shared<State>();
};

using RefObject = RefRes<engine::TextAsset>;
using RefSceneObject = RefRes<engine::Template>;
using RefAudioClip = RefRes<engine::AudioClip>;

template <class T> struct KeyRef {
    std::string _key;
    T _val;
};
using KeyRefObj = KeyRef<RefObject>;
using KeyRefAudio = KeyRef<RefAudioClip>;

} // namespace CommonCode
