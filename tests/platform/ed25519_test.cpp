/*
 * Checks the Ed25519 verifier against published vectors, then against inputs that differ from them
 * in one respect at a time. Keys, signatures and messages are raw bytes held in strings, decoded
 * from hex when the program starts.
 */
#include "platform/ed25519.h"

#include <gtest/gtest.h>

#include <string>

namespace tarvelo::platform {
namespace {

// Turns each pair of hex digits into one byte; an odd last digit is dropped. Comparing i + 1 with
// the size, rather than i with size - 1, keeps an empty input from wrapping around.
std::string deHex(std::string_view h) {
  std::string out;
  for (size_t i = 0; i + 1 < h.size(); i += 2)
    out += static_cast<char>(std::stoi(std::string(h.substr(i, 2)), nullptr, 16));
  return out;
}

// RFC 8032, section 7.1, tests 1 and 2.
const std::string kPub1 = deHex("d75a980182b10ab7d54bfed3c964073a0ee172f3daa62325af021a68f707511a");
const std::string kSig1 = deHex(
    "e5564300c360ac729086e2cc806e828a84877f1eb8e5d974d873e065224901555fb8821590a33bacc61e39701cf9b4"
    "6bd25bf5f0595bbe24655141438e7a100b");
const std::string kPub2 = deHex("3d4017c3e843895a92b70aa74d1b7ebc9c982ccf2ec4968cc0cd55f12af4660c");
const std::string kSig2 = deHex(
    "92a009a9f0d4cab8720e820b5f642540a2b27b5416503f8fb3762223ebdb69da085ac1e43e15996e458f3613d0f11d"
    "8c387b2eaeb4302aeeb00d291612bb0c00");

TEST(Ed25519, RfcVectorsVerify) {
  EXPECT_TRUE(verificarEd25519(kPub1, "", kSig1));
  EXPECT_TRUE(verificarEd25519(kPub2, deHex("72"), kSig2));
}

TEST(Ed25519, RefusesWrongMessageKeySignatureAndLengths) {
  EXPECT_FALSE(verificarEd25519(kPub1, "x", kSig1));
  EXPECT_FALSE(verificarEd25519(kPub2, "", kSig1));
  EXPECT_FALSE(verificarEd25519(kPub2, deHex("73"), kSig2));
  std::string flip = kSig2;
  // A single changed bit in the first half of the signature must be enough to refuse it.
  flip[10] ^= 1;
  EXPECT_FALSE(verificarEd25519(kPub2, deHex("72"), flip));
  // A key is 32 bytes and a signature 64, so 31, 63, 65 and 0 are all refused.
  EXPECT_FALSE(verificarEd25519(kPub1.substr(0, 31), "", kSig1));
  EXPECT_FALSE(verificarEd25519(kPub1, "", kSig1.substr(0, 63)));
  EXPECT_FALSE(verificarEd25519(kPub1, "", kSig1 + "x"));
  EXPECT_FALSE(verificarEd25519("", "", ""));
}

// S + L (the group order) is the same point arithmetic but not canonical: a
// verifier that allowed it would let one signature be posted as two codes.
TEST(Ed25519, RefusesNonCanonicalS) {
  const std::string l = deHex("edd3f55c1a631258d69cf7a2def9de1400000000000000000000000000000010");
  std::string sig = kSig1;
  int carry = 0;
  for (size_t i = 0; i < 32; ++i) {
    // S is the signature's last 32 bytes, lowest byte first, so the sum runs upwards with a carry.
    // The first step is 0x5f + 0xed = 0x14c: 0x4c is stored and 1 carried.
    int v = static_cast<unsigned char>(sig[32 + i]) + static_cast<unsigned char>(l[i]) + carry;
    sig[32 + i] = static_cast<char>(v & 0xFF);
    carry = v >> 8;
  }
  // No carry out of the top byte means the sum fits in 32 bytes and really is S + L, not a
  // truncated value.
  ASSERT_EQ(carry, 0);
  EXPECT_FALSE(verificarEd25519(kPub1, "", sig));
}

}  // namespace
}  // namespace tarvelo::platform
