// libFuzzer target: server replies and stored files reach Base64 and DES decoding; any bytes
// are decoded or refused, and what decodes encodes back to the same bytes.
#include "engine/Crypto.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

using namespace engine::crypto;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (auto bytes = Base64Decode(text)) {
        auto again = Base64Decode(Base64Encode(*bytes));
        if (!again || *again != *bytes) __builtin_trap();
    }
    const auto key = AsBytes("5867mpqr");
    if (auto plain = DesCbcDecrypt(std::span(data, size), key, key)) {
        auto cipher = DesCbcEncrypt(*plain, key, key);
        if (!cipher || *cipher != Bytes(data, data + size)) __builtin_trap();
    }
    const Bytes aeadKey(32, 1);
    if (AeadOpen(aeadKey, std::span(data, size), AsBytes("name"))) __builtin_trap(); // forged
    return 0;
}
