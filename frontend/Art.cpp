/*
 * Maps picture names to SVG files and hands out textures rasterised from them at stepped sizes.
 * The folder listing fills a table of names once; Read then loads a file's text and its root's
 * measurements into the entry, and Texture adds one texture per step to that entry. A failed read
 * or rasterisation marks the entry broken, and look-ups after that treat the name as absent. The
 * set owns its textures and destroys them with itself.
 */
#include "frontend/Art.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string_view>
#include <fstream>
#include <sstream>

#include "engine/Debug.h"
#include "engine/Resources.h"

namespace frontend {
namespace {

// The number in attribute `name` of the first tag of `svg` (the root), or false.
bool RootNumber(const std::string& svg, std::string_view name, double& out) {
    const size_t open = svg.find("<svg");
    if (open == std::string::npos) return false;
    const size_t close = svg.find('>', open);
    if (close == std::string::npos) return false;
    // The leading space keeps "width" from matching the end of "stroke-width".
    const std::string key = " " + std::string(name) + "=\"";
    const size_t at = svg.find(key, open);
    if (at == std::string::npos || at > close) return false;
    char* end = nullptr;
    out = std::strtod(svg.c_str() + at + key.size(), &end);
    // The number must run up to the closing quote: "120" is accepted, "120px" and "100%" are
    // refused.
    return end && *end == '"';
}

bool SvgSize(const std::string& svg, double& w, double& h) {
    return RootNumber(svg, "width", w) && RootNumber(svg, "height", h);
}

} // namespace

ArtSet::ArtSet(SDL_Renderer* renderer, std::filesystem::path folder)
    : r_(renderer), folder_(std::move(folder)) {}

ArtSet::~ArtSet() {
    for (auto& [name, e] : entries_)
        for (auto& [step, t] : e.textures)
            if (t) SDL_DestroyTexture(t);
}

void ArtSet::List() {
    // Set before the walk, so a folder that cannot be listed is tried and logged once.
    listed_ = true;
    if (folder_.empty()) folder_ = engine::Resources::root() / "Sprites";
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder_, ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::filesystem::path& p = it->path();
        if (p.extension() != ".svg") continue;
        entries_.emplace(p.stem().string(), Entry{});
    }
    if (ec) engine::Debug::LogWarning("cannot list the pictures in " + folder_.string());
}

bool ArtSet::Has(const std::string& name) {
    if (!listed_) List();
    auto it = entries_.find(name);
    return it != entries_.end() && !it->second.broken;
}

int ArtSet::StepFor(float pixels) {
    // Steps of about 1.4 times: a picture drawn between two steps is rasterised at the
    // larger and scaled down by at most that much.
    static constexpr int kSteps[] = {16,  24,  32,  48,  64,   96,   128, 192,
                                     256, 384, 512, 768, 1024, 1536, 2048};
    // The first step that is large enough wins: 100 pixels give 128. Above 2048 the largest step
    // is used and the picture is scaled up.
    for (int s : kSteps)
        if (static_cast<float>(s) >= pixels) return s;
    return 2048;
}

ArtSet::Entry* ArtSet::Read(const std::string& name) {
    if (!listed_) List();
    auto it = entries_.find(name);
    if (it == entries_.end() || it->second.broken) return nullptr;
    Entry& e = it->second;
    if (!e.read) {
        // Marked before the file is opened: the text is loaded once, and later calls go straight
        // to the stored entry.
        e.read = true;
        std::ifstream in(folder_ / (name + ".svg"), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        e.svg = text.str();
        if (!in || e.svg.empty()) {
            e.broken = true;
            engine::Debug::LogError("cannot read the picture " + name);
            return nullptr;
        }
        // Width and height count only as a pair. Zero tells Texture that the proportions are
        // unknown, and it rules out slicing below.
        if (!SvgSize(e.svg, e.w, e.h) || e.w <= 0 || e.h <= 0) e.w = e.h = 0;
        // Two edges must fit the shorter side: a slice of 30 needs a picture of at least 60 by 60.
        if (!RootNumber(e.svg, "data-slice", e.slice) || e.slice <= 0 || e.w <= 0 ||
            e.slice * 2 > std::min(e.w, e.h))
            e.slice = 0; // no usable middle: drawn whole
    }
    return &e;
}

bool ArtSet::Slice(const std::string& name, float& edge, float& width, float& height) {
    const Entry* e = Read(name);
    if (!e || e->slice <= 0) return false;
    edge = static_cast<float>(e->slice);
    width = static_cast<float>(e->w);
    height = static_cast<float>(e->h);
    return true;
}

SDL_Texture* ArtSet::Texture(const std::string& name, float pixels) {
    Entry* found = Read(name);
    if (!found) return nullptr;
    Entry& e = *found;
    const int step = StepFor(pixels);
    if (auto t = e.textures.find(step); t != e.textures.end()) return t->second;
    // The longer side at the step, the other at the picture's own proportions (read from the
    // root's width and height; without them the width is the step).
    int w = step, h = 0;
    // A picture of 200 x 100 at step 128 is rasterised at 128 x 64; the shorter side never drops
    // below 1.
    const double pw = e.w, ph = e.h;
    if (pw > 0 && ph > 0) {
        if (ph > pw) {
            h = step;
            w = std::max(1, static_cast<int>(std::lround(pw * step / ph)));
        } else {
            h = std::max(1, static_cast<int>(std::lround(ph * step / pw)));
        }
    }
    SDL_Surface* s = nullptr;
    // The stream only borrows the text kept in the entry, and the loader leaves closing it to the
    // caller.
    if (SDL_RWops* rw = SDL_RWFromConstMem(e.svg.data(), static_cast<int>(e.svg.size()))) {
        s = IMG_LoadSizedSVG_RW(rw, w, h);
        SDL_RWclose(rw);
    }
    SDL_Texture* t = s ? SDL_CreateTextureFromSurface(r_, s) : nullptr;
    if (s) SDL_FreeSurface(s);
    if (!t) {
        // One failed step retires the whole name, since Read answers null for a broken entry; so
        // the error is logged once.
        e.broken = true;
        engine::Debug::LogError("cannot draw the picture " + name + ": " + IMG_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    e.textures.emplace(step, t);
    return t;
}

void ArtSet::NoteMissing(std::string_view name) {
    if (name.empty()) return;
    // The set tells whether the name is new, the vector keeps the order of asking.
    auto [it, fresh] = missingSet_.emplace(name);
    if (!fresh) return;
    missing_.emplace_back(name);
    engine::Debug::LogWarning("no picture: " + std::string(name));
}

void ArtSet::ForgetMissing() {
    missing_.clear();
    missingSet_.clear();
}

} // namespace frontend
