#pragma once
// Built-in resources: templates and text assets by path.
//
// Paths are like "LevelRes/Maps/12": a leading "LevelRes/" names the resource root itself,
// so that path is the file <root>/Maps/12 with the first of the extensions .txt, .json, .xml,
// .bytes that exists. Paths with "..", backslashes or a leading '/' are refused.
// The root is, in order: SetRoot (the command line's --res), the FIZZLEPOP_RES environment
// variable, the installed share/fizzlepop/LevelRes next to the executable, the source tree's
// LevelRes/.
//
// A template is a named builder that fills a fresh object: Instantiate(template) builds a live
// copy named after the template's last path segment + "(Clone)"; Template::GetComponent reads
// the template's own object (built once, outside every scene, never awoken) without
// instantiating it.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/AsyncOperation.h"
#include "engine/Object.h"

namespace engine {

struct TextAsset {
    std::string name; ///< file name without extension ("12")
    std::string path; ///< the resource path it was loaded by
    std::string text; ///< the file's bytes (UTF-8 for text)
};

class Template {
public:
    using Builder = std::function<void(GameObject& root)>;
    Template(std::string path, Builder builder);

    const std::string& path() const { return path_; }
    /// The last path segment: "LevelRes/Effects/Boom" -> "Boom".
    const std::string& name() const { return name_; }
    /// The template's own object: built on first use, inactive and outside every scene.
    GameObject& asset() const;
    template <class T> T* GetComponent() const { return asset().GetComponentInChildren<T>(true); }

private:
    friend GameObject& Instantiate(const Template&, Transform*);
    friend GameObject& Instantiate(const Template&, const Vector3&, const Vector3&, Transform*);
    friend class Resources;
    std::string path_;
    std::string name_;
    Builder builder_;
    mutable Ref<GameObject> asset_;
};

/// A live copy of a template under `parent` (local placement as built) or at the root of the
/// active scene.
GameObject& Instantiate(const Template& t, Transform* parent = nullptr);
/// A live copy placed at a world position and rotation.
GameObject& Instantiate(const Template& t, const Vector3& position, const Vector3& eulerAngles,
                        Transform* parent = nullptr);

class ResourceRequest : public AsyncOperation {
public:
    ResourceRequest() = default;
    /// Once done: the template at the path, or nullptr.
    const Template* asset() const;
    /// Once done: the text asset at the path, or nullptr.
    const TextAsset* text() const;

private:
    friend class Resources;
    struct State;
    explicit ResourceRequest(std::shared_ptr<detail::AsyncState> s)
        : AsyncOperation(std::move(s)) {}
};

class Resources {
public:
    /// Registers (or replaces) the template at a path.
    static void RegisterTemplate(std::string path, Template::Builder builder);
    /// nullptr (with an error) when no template is registered at the path.
    static const Template* LoadTemplate(std::string_view path);
    /// Like LoadTemplate but silent when missing.
    static const Template* FindTemplate(std::string_view path);

    /// nullopt (with an error) when there is no such text asset.
    static std::optional<TextAsset> LoadText(std::string_view path);
    static bool Exists(std::string_view path);
    /// Every text asset in the folder and its subfolders, ordered by relative path (bytewise).
    static std::vector<TextAsset> LoadAllText(std::string_view folder);
    /// Completes at the end of the frame it was requested in (template or text asset).
    static ResourceRequest LoadAsync(std::string_view path);

    /// An empty path goes back to the default resolution.
    static void SetRoot(std::filesystem::path root);
    static const std::filesystem::path& root();
    /// The file a text path maps to, if it exists.
    static std::optional<std::filesystem::path> Locate(std::string_view path);
};

namespace detail {
void ProcessResourceRequests();
void ResetResources();
} // namespace detail

} // namespace engine
