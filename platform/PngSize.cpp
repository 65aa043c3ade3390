/*
 * Checks the PNG signature and the IHDR tag, then takes width and height from their fixed header
 * places.
 */
#include "platform/PngSize.h"

engine::Vector2 PngSize::Of(std::string_view bytes, std::uint32_t maxSide) {
    static constexpr unsigned char kSig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // 24 bytes are signature 8, length 4, tag 4, width 4 and height 4, so no read below passes the
    // end.
    if (bytes.size() < 24 || bytes.substr(12, 4) != "IHDR") return {0, 0};
    for (std::size_t i = 0; i < 8; ++i)
        if (static_cast<unsigned char>(bytes[i]) != kSig[i]) return {0, 0};
    // Big-endian: 00 00 01 2C gives 1 * 256 + 44 = 300.
    auto be32 = [&](std::size_t at) {
        std::uint32_t v = 0;
        for (std::size_t i = 0; i < 4; ++i)
            v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
        return v;
    };
    const std::uint32_t w = be32(16), h = be32(20);
    if (w == 0 || h == 0 || w > maxSide || h > maxSide) return {0, 0};
    return {static_cast<float>(w), static_cast<float>(h)};
}
