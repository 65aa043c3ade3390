#pragma once
// The game's pictures: SVG files in the sprite folder of the resources ("LevelRes/Sprites/"),
// one per picture name, read and rasterised on first use (SDL2_image), once per size step,
// into textures of the renderer. Nothing is read before a picture is first asked for: the
// folder is listed on the first look-up, a file read on its first draw.
//
// A name with no file is a missing picture: it is logged once ("no picture: NAME") and the
// renderer draws its name label instead.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

namespace frontend {

class ArtSet {
public:
    // `renderer` stays owned by the caller and must outlive this object. An empty folder
    // means the resources' own ("Sprites" under engine::Resources::root()).
    explicit ArtSet(SDL_Renderer* renderer, std::filesystem::path folder = {});
    ~ArtSet();
    ArtSet(const ArtSet&) = delete;
    ArtSet& operator=(const ArtSet&) = delete;

    // Whether a picture of that name exists (the folder is listed on the first call).
    bool Has(const std::string& name);
    // The picture rasterised for a box of about `pixels` on its longer side (rounded up to a
    // size step), or null when it has none or its file cannot be read (logged once).
    SDL_Texture* Texture(const std::string& name, float pixels);

    // A stretchable picture's edge (the units of each side kept at their own size, its root's
    // "data-slice") and its own size in units; false for a picture that is not stretchable.
    bool Slice(const std::string& name, float& edge, float& width, float& height);

    // Names asked for that have no picture, in the order first asked (the window walk's
    // check); Forget clears the list.
    void NoteMissing(std::string_view name);
    const std::vector<std::string>& missing() const { return missing_; }
    void ForgetMissing();

    // Size steps a picture is rasterised at (pixels of its longer side).
    static int StepFor(float pixels);

private:
    struct Entry {
        bool read = false, broken = false;
        std::string svg;                                // the file's text, once read
        double w = 0, h = 0, slice = 0;                 // its root's size and slice
        std::unordered_map<int, SDL_Texture*> textures; // by size step
    };
    void List();
    Entry* Read(const std::string& name); // null when missing or unreadable

    SDL_Renderer* r_;
    std::filesystem::path folder_;
    bool listed_ = false;
    std::unordered_map<std::string, Entry> entries_; // every picture of the folder
    std::unordered_set<std::string> missingSet_;
    std::vector<std::string> missing_;
};

} // namespace frontend
