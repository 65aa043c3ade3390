/*
 * Encodes, hashes, encrypts and authenticates byte spans through nettle, keeping no state between
 * calls: contexts live on the stack and results are new buffers. The two DES functions mirror each
 * other, one adding the padding that the other checks and strips. AeadSeal takes its nonce from
 * RandomBytes and lays out its result so that AeadOpen can find each part from the sizes alone.
 * Input that cannot be decoded or decrypted gives nullopt, while sealing with a key of the wrong
 * size, or a failing random source, throws.
 */
#include "engine/Crypto.h"

#include <nettle/aes.h>
#include <nettle/base64.h>
#include <nettle/cbc.h>
#include <nettle/des.h>
#include <nettle/gcm.h>
#include <nettle/hmac.h>
#include <nettle/memops.h>
#include <nettle/sha2.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>
#include <sys/random.h>

namespace engine::crypto {

// The span borrows the string's characters, so it must not outlive them.
std::span<const std::uint8_t> AsBytes(std::string_view s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

std::string ToString(std::span<const std::uint8_t> b) {
    return std::string(reinterpret_cast<const char*>(b.data()), b.size());
}

std::string Base64Encode(std::span<const std::uint8_t> data) {
    // Each started group of three bytes takes four characters, padding included: 4 bytes give 8
    // characters.
    std::string out(BASE64_ENCODE_RAW_LENGTH(data.size()), '\0');
    if (!data.empty()) base64_encode_raw(out.data(), data.size(), data.data());
    return out;
}

std::optional<Bytes> Base64Decode(std::string_view text) {
    base64_decode_ctx ctx;
    base64_decode_init(&ctx);
    // An upper bound for the decoded size; the extra byte keeps the buffer non-empty even for
    // empty text.
    Bytes out(BASE64_DECODE_LENGTH(text.size()) + 1);
    std::size_t len = out.size();
    if (!base64_decode_update(&ctx, &len, out.data(), text.size(), text.data()))
        return std::nullopt;
    // The update accepts text that stops in the middle of a group; this call refuses it, as with
    // "abc" lacking its final "=".
    if (!base64_decode_final(&ctx)) return std::nullopt;
    out.resize(len);
    return out;
}

namespace {

bool SetDesKey(des_ctx& ctx, std::span<const std::uint8_t> key) {
    // A weak key is refused, as the common DES implementations do.
    return des_set_key(&ctx, key.data()) == 1;
}

} // namespace

std::optional<Bytes> DesCbcEncrypt(std::span<const std::uint8_t> plain,
                                   std::span<const std::uint8_t> key,
                                   std::span<const std::uint8_t> iv) {
    if (key.size() != DES_KEY_SIZE || iv.size() != DES_BLOCK_SIZE) return std::nullopt;
    des_ctx ctx;
    if (!SetDesKey(ctx, key)) return std::nullopt;
    // Text that already fills its blocks gets a whole block more, so the last byte is a pad count
    // in every case: 13 bytes get 3, 8 bytes get 8.
    const std::size_t pad = DES_BLOCK_SIZE - plain.size() % DES_BLOCK_SIZE;
    Bytes buf(plain.begin(), plain.end());
    buf.insert(buf.end(), pad, static_cast<std::uint8_t>(pad));
    std::uint8_t ivb[DES_BLOCK_SIZE];
    // nettle overwrites the iv it is given while chaining, so it works on a copy.
    std::copy(iv.begin(), iv.end(), ivb);
    cbc_encrypt(&ctx, reinterpret_cast<nettle_cipher_func*>(des_encrypt), DES_BLOCK_SIZE, ivb,
                buf.size(), buf.data(), buf.data());
    return buf;
}

std::optional<Bytes> DesCbcDecrypt(std::span<const std::uint8_t> cipher,
                                   std::span<const std::uint8_t> key,
                                   std::span<const std::uint8_t> iv) {
    if (key.size() != DES_KEY_SIZE || iv.size() != DES_BLOCK_SIZE) return std::nullopt;
    // CBC works on whole blocks, and reading the last byte below needs at least one.
    if (cipher.empty() || cipher.size() % DES_BLOCK_SIZE != 0) return std::nullopt;
    des_ctx ctx;
    if (!SetDesKey(ctx, key)) return std::nullopt;
    Bytes buf(cipher.size());
    std::uint8_t ivb[DES_BLOCK_SIZE];
    std::copy(iv.begin(), iv.end(), ivb);
    cbc_decrypt(&ctx, reinterpret_cast<nettle_cipher_func*>(des_decrypt), DES_BLOCK_SIZE, ivb,
                buf.size(), buf.data(), cipher.data());
    const std::uint8_t pad = buf.back();
    // The count must be 1 to 8; as buf holds at least 8 bytes, the loop's start then cannot wrap
    // below zero.
    if (pad == 0 || pad > DES_BLOCK_SIZE) return std::nullopt;
    for (std::size_t i = buf.size() - pad; i < buf.size(); ++i)
        if (buf[i] != pad) return std::nullopt;
    buf.resize(buf.size() - pad);
    return buf;
}

Digest Sha256(std::span<const std::uint8_t> data) {
    sha256_ctx ctx;
    sha256_init(&ctx);
    sha256_update(&ctx, data.size(), data.data());
    Digest d;
    sha256_digest(&ctx, d.size(), d.data());
    return d;
}

Digest HmacSha256(std::span<const std::uint8_t> key, std::span<const std::uint8_t> data) {
    hmac_sha256_ctx ctx;
    hmac_sha256_set_key(&ctx, key.size(), key.data());
    hmac_sha256_update(&ctx, data.size(), data.data());
    Digest d;
    hmac_sha256_digest(&ctx, d.size(), d.data());
    return d;
}

std::string Hex(std::span<const std::uint8_t> data) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    out.reserve(data.size() * 2);
    for (std::uint8_t b : data) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

Bytes RandomBytes(std::size_t n) {
    Bytes out(n);
    std::size_t got = 0;
    // getrandom may deliver fewer bytes than asked or be interrupted by a signal, so the loop asks
    // for the rest until n have come.
    while (got < n) {
        ssize_t r = getrandom(out.data() + got, n - got, 0);
        if (r < 0) {
            if (errno == EINTR) continue;
            throw std::runtime_error("getrandom failed");
        }
        got += static_cast<std::size_t>(r);
    }
    return out;
}

namespace {
constexpr std::size_t kNonce = 12;
constexpr std::size_t kTag = GCM_DIGEST_SIZE;
} // namespace

Bytes AeadSeal(std::span<const std::uint8_t> key, std::span<const std::uint8_t> plain,
               std::span<const std::uint8_t> aad) {
    if (key.size() != AES256_KEY_SIZE) throw std::invalid_argument("AeadSeal: key size");
    gcm_aes256_ctx ctx;
    gcm_aes256_set_key(&ctx, key.data());
    // The nonce becomes the front of the result, and the later resize keeps it. It must be new for
    // each message, since GCM breaks down when a nonce repeats under one key.
    Bytes out = RandomBytes(kNonce);
    gcm_aes256_set_iv(&ctx, kNonce, out.data());
    // GCM takes the additional data before any of the message; AeadOpen keeps the same order.
    gcm_aes256_update(&ctx, aad.size(), aad.data());
    out.resize(kNonce + plain.size() + kTag);
    gcm_aes256_encrypt(&ctx, plain.size(), out.data() + kNonce, plain.data());
    // The tag covers the additional data and the ciphertext, so it is taken last. A 5-byte text
    // gives 12 + 5 + 16 = 33 bytes.
    gcm_aes256_digest(&ctx, kTag, out.data() + kNonce + plain.size());
    return out;
}

std::optional<Bytes> AeadOpen(std::span<const std::uint8_t> key,
                              std::span<const std::uint8_t> sealed,
                              std::span<const std::uint8_t> aad) {
    // The length check keeps n below from wrapping; exactly 28 bytes is a sealed empty text.
    if (key.size() != AES256_KEY_SIZE || sealed.size() < kNonce + kTag) return std::nullopt;
    gcm_aes256_ctx ctx;
    gcm_aes256_set_key(&ctx, key.data());
    gcm_aes256_set_iv(&ctx, kNonce, sealed.data());
    gcm_aes256_update(&ctx, aad.size(), aad.data());
    const std::size_t n = sealed.size() - kNonce - kTag;
    Bytes plain(n);
    gcm_aes256_decrypt(&ctx, n, plain.data(), sealed.data() + kNonce);
    std::uint8_t tag[kTag];
    gcm_aes256_digest(&ctx, kTag, tag);
    // The text is already decrypted here but leaves the function only if the tag matches.
    // memeql_sec takes the same time wherever the tags differ.
    if (!memeql_sec(tag, sealed.data() + kNonce + n, kTag)) return std::nullopt;
    return plain;
}

} // namespace engine::crypto
