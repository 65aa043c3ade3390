/*
 * Wraps the engine's byte-level crypto for text. Encrypt runs the cipher and then Base64, Decrypt
 * undoes them in the opposite order, and the other pair is Base64 alone.
 */
#include "platform/SecurityUtil.h"

#include "engine/Crypto.h"

namespace DataNet {

namespace crypto = engine::crypto;

std::string SecurityUtil::Encrypt(std::string_view str, std::string_view sKey) {
    const auto key = crypto::AsBytes(sKey);
    auto out = crypto::DesCbcEncrypt(crypto::AsBytes(str), key, key);
    return out ? crypto::Base64Encode(*out) : std::string();
}

std::optional<std::string> SecurityUtil::Decrypt(std::string_view pToDecrypt,
                                                 std::string_view sKey) {
    auto raw = crypto::Base64Decode(pToDecrypt);
    // Text that is not Base64 stops before the cipher; the caller gets the same empty optional as
    // for a failed decryption.
    if (!raw) return std::nullopt;
    const auto key = crypto::AsBytes(sKey);
    auto plain = crypto::DesCbcDecrypt(*raw, key, key);
    if (!plain) return std::nullopt;
    return crypto::ToString(*plain);
}

std::string SecurityUtil::ToBase64(std::string_view str) {
    return crypto::Base64Encode(str);
}

std::optional<std::string> SecurityUtil::ParseBase64(std::string_view str) {
    auto raw = crypto::Base64Decode(str);
    if (!raw) return std::nullopt;
    return crypto::ToString(*raw);
}

} // namespace DataNet
