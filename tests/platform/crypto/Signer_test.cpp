/*
 * Checks SHA-256 hex digests against two known answers, and RSA signing by a round trip through
 * the verifier and through the signer's own PEM export.
 */
#include <gtest/gtest.h>

#include "platform/crypto/Base64.h"
#include "platform/crypto/RsaSha1Signer.h"
#include "platform/crypto/RsaSha1Verifier.h"
#include "platform/crypto/Sha256.h"

using namespace platform::crypto;

TEST(Sha256Test, KnownDigests) {
    EXPECT_EQ(Sha256::hex(std::string_view("")), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(Sha256::hex(std::string_view("abc")), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(RsaSha1SignerTest, WhatItSignsTheVerifierAcceptsUnderEitherKeyForm) {
    const RsaSha1Signer signer = RsaSha1Signer::generate(1024);
    const std::string text = R"({"productId":"zintaro_coinpack_01","purchaseToken":"t"})";
    const Bytes sig = signer.sign(text);
    // The PEM and the bare Base64 form must load the same key, so one signature has to pass under
    // both.
    for (const std::string& key : {signer.publicPem(), signer.publicBase64()}) {
        RsaSha1Verifier verifier(key);
        ASSERT_TRUE(verifier.hasKey()) << verifier.keyError();
        EXPECT_TRUE(verifier.verify(text, sig));
        EXPECT_FALSE(verifier.verify(text + " ", sig)) << "another text";
    }
    auto back = RsaSha1Signer::fromPrivatePem(signer.privatePem());
    ASSERT_TRUE(back);
    // Equal public halves show that the private key survived export and import without comparing
    // PEM text.
    EXPECT_EQ(back->publicBase64(), signer.publicBase64());
    EXPECT_FALSE(RsaSha1Signer::fromPrivatePem("garbage"));
    EXPECT_FALSE(RsaSha1Signer::fromPrivatePem(signer.publicPem())) << "a public key is no private key";
}
