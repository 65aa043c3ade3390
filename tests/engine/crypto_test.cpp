/*
 * Pins Base64, DES-CBC, SHA-256, HMAC and sealed boxes to known outputs or round trips. Functions
 * that can fail return an optional, so the tests check that bad sizes, text, keys or tags give an
 * empty result. Encrypted bytes are compared as Base64 or hex text.
 */
#include "engine/Crypto.h"

#include <gtest/gtest.h>

using namespace engine::crypto;

namespace {

Bytes B(std::string_view s) {
    return Bytes(s.begin(), s.end());
}

} // namespace

TEST(Crypto, Base64RoundTripsAndRefusesBadText) {
    EXPECT_EQ(Base64Encode(""), "");
    EXPECT_EQ(Base64Encode("hello"), "aGVsbG8=");
    EXPECT_EQ(Base64Encode("5867mpqr"), "NTg2N21wcXI=");
    EXPECT_EQ(Base64Decode("NTg2N21wcXI="), B("5867mpqr"));
    EXPECT_EQ(Base64Decode(""), Bytes{});
    // The cases cover lengths that are not a multiple of four, a character outside the alphabet,
    // padding without data, and text after the padding.
    for (const char* bad : {"a", "a!==", "aGVsbG8", "====", "aGVsbG8=x"})
        EXPECT_FALSE(Base64Decode(bad).has_value()) << bad;
}

TEST(Crypto, DesCbcPkcs7MatchesKnownVectors) {
    struct Case {
        const char* plain;
        const char* key;
        const char* base64;
    };
    // Reference values from an independent DES implementation.
    const Case cases[] = {
        {"userId=guest", "5867mpqr", "5IfcT7m1D4S6TEZ+k8FTFA=="},
        {"", "5867mpqr", "vlfz1Mj4GLA="},
        {"12345678", "quoxbalT", "/v84cCRbWjZnyg6G4KvVcA=="}, // full block: a whole pad block
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plain);
        auto key = AsBytes(c.key);
        // The 8-byte key serves as the IV too, as both are one DES block long. Padding adds 1 to 8
        // bytes, so 12 bytes become 16, none become 8, and 8 become 16.
        auto enc = DesCbcEncrypt(AsBytes(c.plain), key, key);
        ASSERT_TRUE(enc);
        EXPECT_EQ(Base64Encode(*enc), c.base64);
        auto dec = DesCbcDecrypt(*Base64Decode(c.base64), key, key);
        ASSERT_TRUE(dec);
        EXPECT_EQ(ToString(*dec), c.plain);
    }

    // Single-block check against the classic DES example (zero IV: CBC's first block is ECB).
    const Bytes key = {0x13, 0x34, 0x57, 0x79, 0x9B, 0xBC, 0xDF, 0xF1};
    const Bytes zero(8, 0);
    const Bytes block = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF};
    auto enc = DesCbcEncrypt(block, key, zero);
    ASSERT_TRUE(enc);
    // Only the first block is compared; the input fills its block, so a second one holding just
    // padding follows.
    EXPECT_EQ(Hex(std::span(enc->data(), 8)), "85e813540f0ab405");

    // Wrong sizes, wrong padding, wrong key: refused, never a crash.
    const auto k = AsBytes("5867mpqr");
    EXPECT_FALSE(DesCbcEncrypt(AsBytes("x"), AsBytes("short"), k));
    EXPECT_FALSE(DesCbcDecrypt(AsBytes("1234567"), k, k));
    // Even empty text encrypts to one block, so empty ciphertext cannot be valid.
    EXPECT_FALSE(DesCbcDecrypt(Bytes{}, k, k));
    auto good = *DesCbcEncrypt(AsBytes("level data"), k, k);
    auto other = AsBytes("87654321");
    auto wrong = DesCbcDecrypt(good, other, other);
    // CBC has no integrity check, and a wrong key can by chance yield valid padding. Either a
    // refusal or different text is therefore accepted.
    EXPECT_TRUE(!wrong || ToString(*wrong) != "level data");
}

TEST(Crypto, HashesAndSealedBoxes) {
    EXPECT_EQ(Hex(Sha256(AsBytes("abc"))),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // RFC 4231, test case 2.
    EXPECT_EQ(Hex(HmacSha256(AsBytes("Jefe"), AsBytes("what do ya want for nothing?"))),
              "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");

    const Bytes key(32, 7);
    const Bytes sealed = AeadSeal(key, AsBytes("1250"), AsBytes("name"));
    // The box holds a 12-byte nonce, 4 bytes of ciphertext for the text and a 16-byte tag. The
    // name is not stored in it, yet opening must supply the same one.
    EXPECT_EQ(sealed.size(), 12u + 4u + 16u);
    EXPECT_NE(AeadSeal(key, AsBytes("1250"), AsBytes("name")), sealed); // fresh nonce each time
    EXPECT_EQ(AeadOpen(key, sealed, AsBytes("name")), B("1250"));
    EXPECT_FALSE(AeadOpen(key, sealed, AsBytes("other name")));
    EXPECT_FALSE(AeadOpen(Bytes(32, 8), sealed, AsBytes("name")));
    Bytes tampered = sealed;
    tampered[13] ^= 1;
    EXPECT_FALSE(AeadOpen(key, tampered, AsBytes("name")));
    // Ten bytes cannot hold even the nonce and tag, which need 28.
    EXPECT_FALSE(AeadOpen(key, Bytes(10, 0), AsBytes("name")));
}
