#pragma once

// The lazy persistent singleton of a component type: the Android facade, the sound manager,
// the automatic-play manager. The first read adopts an active object of the type, else copies
// the template "LevelRes/" + the type's short name, else makes a bare object; the instance
// survives scene changes and is made again only after it was destroyed.

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>

#include "engine/Object.h"
#include "engine/Resources.h"

namespace glb_detail {
// The type's name with its namespaces joined by "." ("CommonCode.SndMgr").
inline std::string FullTypeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    const std::string_view raw = status == 0 && demangled ? demangled.get() : type.name();
    std::string name;
    name.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == ':' && i + 1 < raw.size() && raw[i + 1] == ':') {
            name += '.';
            ++i;
        } else {
            name += raw[i];
        }
    }
    return name;
}
} // namespace glb_detail

template <class T> class Glb {
public:
    static T& Inst() {
        if (T* live = _glbInst.get()) return *live;
        T* inst = engine::GameObject::FindObjectOfType<T>();
        const std::string fullName = glb_detail::FullTypeName(typeid(T));
        if (inst == nullptr) {
            const std::string shortName = fullName.substr(fullName.rfind('.') + 1);
            if (const engine::Template* tpl =
                    engine::Resources::FindTemplate(std::string("LevelRes/").append(shortName))) {
                engine::GameObject& copy = engine::Instantiate(*tpl);
                inst = copy.GetComponentInChildren<T>(true);
                if (inst == nullptr) engine::DestroyImmediate(copy);
            }
        }
        if (inst == nullptr) inst = &engine::GameObject::Create(fullName).AddComponent<T>();
        engine::DontDestroyOnLoad(inst->gameObject());
        _glbInst = inst;
        return *inst;
    }

private:
    static inline engine::Ref<T> _glbInst;
};
