#pragma once
// Screenshots: the read-back of a renderer's pixels, and PNG files written with SDL2_image.
#include <cstdint>
#include <string>
#include <vector>

struct SDL_Renderer;

namespace frontend {

// Writes `rgba` (width * height * 4 bytes, rows top first) to `path`. False with `error` set
// when the file cannot be written or the size is wrong.
bool WritePng(const std::string& path, const std::vector<std::uint8_t>& rgba, int width, int height,
              std::string* error = nullptr);

// The renderer's current output as RGBA bytes, rows top first. False when it cannot be read.
bool ReadPixels(SDL_Renderer* renderer, std::vector<std::uint8_t>& rgba, int& width, int& height);

} // namespace frontend
