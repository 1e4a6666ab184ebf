/*
 * Checks the encoding, digest, cipher, signature and id helpers against published vectors and
 * against keys and signatures made with OpenSSL. Vectors are written as hex and converted by
 * fromHex and toHex. The signature tests generate their keys at run time, sign with OpenSSL and
 * hand the public key over as base64 DER or PEM, so the verifier is judged against an independent
 * signer. Malformed input is expected to come back as an empty optional or false.
 */
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <memory>
#include <regex>
#include <set>

#include "platform/crypto/Aes256.h"
#include "platform/crypto/Base64.h"
#include "platform/crypto/Guid.h"
#include "platform/crypto/Md5.h"
#include "platform/crypto/RsaSha1Verifier.h"

using namespace platform::crypto;

namespace {

// Takes two digits per byte; with an odd count the last digit is dropped, so "0a1" gives the
// single byte 0x0a. A pair that does not begin with a hex digit makes std::stoi throw.
Bytes fromHex(std::string_view hex) {
    Bytes out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back(static_cast<uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    return out;
}

std::string toHex(ByteView bytes) {
    static const char* HEX = "0123456789abcdef";
    std::string out;
    for (uint8_t b : bytes) {
        // The high half comes first, so 0x8e becomes "8e".
        out += HEX[b >> 4];
        out += HEX[b & 0xf];
    }
    return out;
}

}  // namespace

TEST(Base64Test, RfcVectorsEncodeAndDecode) {
    // Lengths one to six go twice through the three endings: one spare byte takes two padding
    // signs, two take one, and a full group of three takes none.
    const std::pair<const char*, const char*> vectors[] = {
        {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, encoded] : vectors) {
        EXPECT_EQ(Base64::encode(std::string_view(plain)), encoded);
        auto decoded = Base64::decode(encoded);
        ASSERT_TRUE(decoded.has_value()) << encoded;
        EXPECT_EQ(asText(*decoded), plain);
    }
}

TEST(Base64Test, BinaryRoundTripAndLenientForms) {
    // Covers each byte value once. 256 is 85 groups of three plus one byte, so the round trip also
    // passes through padding.
    Bytes all(256);
    for (int i = 0; i < 256; ++i) all[i] = static_cast<uint8_t>(i);
    EXPECT_EQ(Base64::decode(Base64::encode(all)), all);
    // Line breaks are skipped, and the next two checks show that missing padding is accepted.
    EXPECT_EQ(Base64::decode("Zm9v\nYmE=\r\n"), Base64::decode("Zm9vYmE="));
    EXPECT_EQ(Base64::decode("Zm9vYmE"), Base64::decode("Zm9vYmE="));
    EXPECT_EQ(Base64::decode("Zg"), Base64::decode("Zg=="));
}

TEST(Base64Test, BadInputIsAFailureNotACrash) {
    // A single symbol left over holds six bits, too few for a byte, which rules out "Z" and
    // "Zm9vY". The others have too much padding, padding before data, or symbols outside the
    // standard alphabet, such as the URL form's - and _. Padding may be left out, but when present
    // it must fit: "Zm8==" has one sign too many.
    for (const char* bad : {"Z", "Zm9vY", "Zg===", "Z===", "Zg=a", "=Zg", "Zm9v!", "Zm\x80v", "Zm9v-_", "Zm8==",
                            "===="}) {
        EXPECT_FALSE(Base64::decode(bad).has_value()) << bad;
    }
}

TEST(Md5Test, KnownDigests) {
    EXPECT_EQ(Md5::hex(std::string_view("")), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(Md5::hex(std::string_view("abc")), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(Md5::hex(std::string_view("The quick brown fox jumps over the lazy dog")),
              "9e107d9d372bb6826bd81d3542a419d6");
}

TEST(Aes256Test, Fips197AndSp80038aVectors) {
    // FIPS-197 appendix C.3.
    auto c3 = Aes256::encryptEcb(fromHex("000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f"),
                                 fromHex("00112233445566778899aabbccddeeff"));
    ASSERT_TRUE(c3.has_value());
    EXPECT_EQ(toHex(*c3), "8ea2b7ca516745bfeafc49904b496089");

    // SP 800-38A F.1.5 (ECB) and F.2.5 (CBC), first two blocks.
    const Bytes key = fromHex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
    const Bytes iv = fromHex("000102030405060708090a0b0c0d0e0f");
    // Two blocks are needed to show chaining: in CBC the second block depends on the first cipher
    // block, while a single block would exercise only the initialisation vector.
    const Bytes plain = fromHex("6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51");
    auto ecb = Aes256::encryptEcb(key, plain);
    ASSERT_TRUE(ecb.has_value());
    EXPECT_EQ(toHex(*ecb), "f3eed1bdb5d2a03c064b5a7e3db181f8591ccb10d410ed26dc5ba74a31362870");
    EXPECT_EQ(Aes256::decryptEcb(key, *ecb), plain);
    auto cbc = Aes256::encryptCbc(key, iv, plain);
    ASSERT_TRUE(cbc.has_value());
    EXPECT_EQ(toHex(*cbc), "f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d");
    EXPECT_EQ(Aes256::decryptCbc(key, iv, *cbc), plain);
}

TEST(Aes256Test, EqualBlocksGiveEqualCipherBlocksAndNoPaddingIsAdded) {
    const Bytes key(32, 7);
    const Bytes plain(32, 'a');
    auto out = Aes256::encryptEcb(key, plain);
    ASSERT_TRUE(out.has_value());
    // Two full blocks in, two out. A padding scheme such as PKCS#7 would have added a whole block
    // and given 48 bytes.
    ASSERT_EQ(out->size(), 32u);
    EXPECT_TRUE(std::equal(out->begin(), out->begin() + 16, out->begin() + 16));
    // No data under a valid key is a success with no bytes, unlike the wrong sizes tested next.
    EXPECT_EQ(Aes256::encryptEcb(key, Bytes{})->size(), 0u);
}

TEST(Aes256Test, WrongSizesGiveNothing) {
    // Each line breaks one size: the key must be 32 bytes, the data a multiple of 16 and the
    // initialisation vector 16.
    EXPECT_FALSE(Aes256::encryptEcb(Bytes(31, 0), Bytes(16, 0)).has_value());
    EXPECT_FALSE(Aes256::encryptEcb(Bytes{}, Bytes(16, 0)).has_value());
    EXPECT_FALSE(Aes256::encryptEcb(Bytes(32, 0), Bytes(15, 0)).has_value());
    EXPECT_FALSE(Aes256::decryptEcb(Bytes(32, 0), Bytes(17, 0)).has_value());
    EXPECT_FALSE(Aes256::encryptCbc(Bytes(32, 0), Bytes(8, 0), Bytes(16, 0)).has_value());
}

namespace {

using PKey = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;

// The pointer is null when generation fails, and it frees the key through EVP_PKEY_free.
PKey makeRsaKey(size_t bits) { return PKey(EVP_PKEY_Q_keygen(nullptr, nullptr, "RSA", bits), EVP_PKEY_free); }

Bytes sign(EVP_PKEY* key, std::string_view data) {
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    size_t size = 0;
    EVP_DigestSignInit(ctx, nullptr, EVP_sha1(), nullptr, key);
    // With a null output this call only reports the largest possible signature size. The second
    // call writes the signature and sets the real length, to which the buffer is then cut.
    EVP_DigestSign(ctx, nullptr, &size, asBytes(data).data(), data.size());
    Bytes sig(size);
    EVP_DigestSign(ctx, sig.data(), &size, asBytes(data).data(), data.size());
    sig.resize(size);
    EVP_MD_CTX_free(ctx);
    return sig;
}

std::string derBase64(EVP_PKEY* key) {
    unsigned char* der = nullptr;
    // Given a null pointer, i2d_PUBKEY allocates the buffer itself, and the caller must release it
    // with OPENSSL_free once the bytes are encoded.
    int n = i2d_PUBKEY(key, &der);
    std::string out = Base64::encode(ByteView(der, static_cast<size_t>(n)));
    OPENSSL_free(der);
    return out;
}

std::string pem(EVP_PKEY* key) {
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_PUBKEY(bio, key);
    char* data = nullptr;
    // The data pointer leads into the BIO's own memory, so the text is copied out before the BIO
    // is freed.
    long n = BIO_get_mem_data(bio, &data);
    std::string out(data, static_cast<size_t>(n));
    BIO_free(bio);
    return out;
}

}  // namespace

TEST(RsaSha1VerifierTest, AcceptsOnlyTheRightSignatureUnderBase64DerAndPemKeys) {
    PKey key = makeRsaKey(2048);
    ASSERT_TRUE(key);
    const std::string receipt = R"({"orderId":"GPA.1","productId":"zintaro_coinpack_01","purchaseState":0})";
    const Bytes signature = sign(key.get(), receipt);

    const std::string base64Key = derBase64(key.get());
    // The key is random, but the DER header before it is the same for 2048-bit RSA public keys, so
    // this prefix is fixed.
    EXPECT_EQ(base64Key.rfind("MIIBIjAN", 0), 0u);
    for (const std::string& text : {base64Key, pem(key.get())}) {
        RsaSha1Verifier verifier(text);
        ASSERT_TRUE(verifier.hasKey()) << verifier.keyError();
        EXPECT_TRUE(verifier.verify(receipt, signature));
        // One added space is enough to fail: the signature covers the exact bytes, so a receipt
        // must be verified as received and not after being parsed and written out again.
        EXPECT_FALSE(verifier.verify(receipt + " ", signature));
        Bytes tampered = signature;
        // Flipping one bit guarantees a changed byte whatever the random signature holds.
        tampered[10] ^= 1;
        EXPECT_FALSE(verifier.verify(receipt, tampered));
        EXPECT_FALSE(verifier.verify(receipt, Bytes{}));
    }

    // A well-formed key that did not sign the receipt must be refused as well.
    PKey other = makeRsaKey(1024);
    EXPECT_FALSE(RsaSha1Verifier(derBase64(other.get())).verify(receipt, signature));
}

TEST(RsaSha1VerifierTest, UnusableKeysAreReportedAndVerifyNothing) {
    // A valid public key of the wrong kind: it parses as a key but is not RSA, so it must be
    // refused like the malformed texts.
    PKey ec(EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256"), EVP_PKEY_free);
    for (const std::string& text : {std::string(""), std::string("not a key!"), std::string("Zm9vYmFy"),
                                    std::string("-----BEGIN PUBLIC KEY-----\nZm9v\n-----END PUBLIC KEY-----\n"),
                                    derBase64(ec.get())}) {
        RsaSha1Verifier verifier(text);
        EXPECT_FALSE(verifier.hasKey()) << text;
        EXPECT_FALSE(verifier.keyError().empty());
        // Calling verify without a usable key is allowed and answers false.
        EXPECT_FALSE(verifier.verify(std::string_view("data"), Bytes(256, 1)));
    }
}

TEST(GuidTest, LowerCaseUuidsThatDiffer) {
    // Checks only the lower-case 8-4-4-4-12 shape; the version and variant digits are not
    // constrained.
    const std::regex form("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$");
    std::set<std::string> seen;
    for (int i = 0; i < 100; ++i) {
        std::string id = Guid::generate();
        EXPECT_TRUE(std::regex_match(id, form)) << id;
        seen.insert(id);
    }
    // The set drops repeats, so 100 entries mean that no two ids were equal.
    EXPECT_EQ(seen.size(), 100u);
}
