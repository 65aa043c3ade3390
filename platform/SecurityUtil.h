#pragma once
// The data server's envelope cipher: DES-CBC with PKCS#7 padding, key = IV = the 8 UTF-8 bytes
// of the key text, carried as Base64. A key that is not 8 bytes encrypts nothing (empty text).

#include <optional>
#include <string>
#include <string_view>

namespace DataNet {

class SecurityUtil {
public:
    SecurityUtil() = delete;
    // Base64 of the DES encryption of the text; empty when the key is not 8 bytes.
    static std::string Encrypt(std::string_view str, std::string_view sKey);
    // The text back; none for bad Base64, a wrong key or damaged padding.
    static std::optional<std::string> Decrypt(std::string_view pToDecrypt, std::string_view sKey);
    static std::string ToBase64(std::string_view str);
    static std::optional<std::string> ParseBase64(std::string_view str);
};

} // namespace DataNet
