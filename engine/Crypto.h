#pragma once
// Small crypto helpers over nettle.
//   Base64            standard alphabet with padding.
//   DesCbcEncrypt     DES-CBC with PKCS#7 padding, the envelope old servers and stored level
//                     files use. DES gives no secrecy; it is kept only for compatibility.
//   Sha256, HmacSha256
//   AeadSeal/Open     AES-256-GCM with a random 12-byte nonce: nonce | ciphertext | tag.
//   RandomBytes       from the operating system.
// Decoders and decrypters return std::nullopt on bad input; they never throw.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine::crypto {

using Bytes = std::vector<std::uint8_t>;

std::span<const std::uint8_t> AsBytes(std::string_view s);
std::string ToString(std::span<const std::uint8_t> b);

std::string Base64Encode(std::span<const std::uint8_t> data);
inline std::string Base64Encode(std::string_view text) {
    return Base64Encode(AsBytes(text));
}
std::optional<Bytes> Base64Decode(std::string_view text);

// key and iv must be 8 bytes each; otherwise nullopt.
std::optional<Bytes> DesCbcEncrypt(std::span<const std::uint8_t> plain,
                                   std::span<const std::uint8_t> key,
                                   std::span<const std::uint8_t> iv);
// nullopt when the length is not a multiple of 8 or the padding is wrong.
std::optional<Bytes> DesCbcDecrypt(std::span<const std::uint8_t> cipher,
                                   std::span<const std::uint8_t> key,
                                   std::span<const std::uint8_t> iv);

using Digest = std::array<std::uint8_t, 32>;
Digest Sha256(std::span<const std::uint8_t> data);
Digest HmacSha256(std::span<const std::uint8_t> key, std::span<const std::uint8_t> data);
std::string Hex(std::span<const std::uint8_t> data);

Bytes RandomBytes(std::size_t n);

// key is 32 bytes; aad is bound to the result but not stored.
Bytes AeadSeal(std::span<const std::uint8_t> key, std::span<const std::uint8_t> plain,
               std::span<const std::uint8_t> aad);
std::optional<Bytes> AeadOpen(std::span<const std::uint8_t> key,
                              std::span<const std::uint8_t> sealed,
                              std::span<const std::uint8_t> aad);

} // namespace engine::crypto
