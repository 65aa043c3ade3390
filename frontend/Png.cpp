/*
 * Reads a renderer's output back as RGBA bytes and saves such bytes as a PNG; both sides use rows
 * of width * 4 bytes without padding, so the buffer and sizes from ReadPixels can go straight to
 * WritePng.
 */
#include "frontend/Png.h"

#include <SDL.h>
#include <SDL_image.h>

namespace frontend {

bool WritePng(const std::string& path, const std::vector<std::uint8_t>& rgba, int width, int height,
              std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    // A 1080 x 1920 picture needs exactly 8294400 bytes. The check keeps the surface below from
    // reading past the vector.
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
        return fail("the picture's size does not match its pixels");
    // The surface only borrows the pixels.
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgba.data()), width, height,
                                           32, width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) return fail(SDL_GetError());
    const int rc = IMG_SavePNG(s, path.c_str());
    // Frees the surface alone, on success and failure alike; the pixels stay with the caller.
    SDL_FreeSurface(s);
    if (rc != 0) return fail("cannot write " + path + ": " + IMG_GetError());
    return true;
}

bool ReadPixels(SDL_Renderer* renderer, std::vector<std::uint8_t>& rgba, int& width, int& height) {
    if (!renderer || SDL_GetRendererOutputSize(renderer, &width, &height) != 0 || width <= 0 ||
        height <= 0)
        return false;
    rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    // Read the whole output: without a viewport the logical letterbox does not crop it.
    int lw = 0, lh = 0;
    // The logical size is kept here and put back after the read, whether or not it worked; zero
    // means none was set.
    SDL_RenderGetLogicalSize(renderer, &lw, &lh);
    SDL_RenderSetLogicalSize(renderer, 0, 0);
    SDL_RenderSetViewport(renderer, nullptr);
    const int rc =
        SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), width * 4);
    if (lw > 0 && lh > 0) SDL_RenderSetLogicalSize(renderer, lw, lh);
    return rc == 0;
}

} // namespace frontend
