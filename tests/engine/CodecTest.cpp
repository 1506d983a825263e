/*
 * Packs or encodes bytes through engine::Codec, feeds the result back to the matching decoder and
 * compares. A decoder answers with a bool and must leave the output vector alone when it refuses,
 * so the failure tests seed that vector with a marker word.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Codec.h"

using engine::Codec;

namespace {

std::vector<uint8_t> V(const std::string& s) {
    return std::vector<uint8_t>(s.begin(), s.end());
}

TEST(CodecTest, GzipRoundTripsAndWritesOneStandardMember) {
    std::string big;
    // The step 7919 shares no factor with 251, so the text cycles through 251 byte values: 0, 138,
    // 25 and so on. The largest product, 2,375,692,081, still fits uint32_t.
    for (uint32_t i = 0; i < 300000; ++i) big += static_cast<char>((i * 7919u) % 251u);
    const std::string inputs[] = {"", "a", "1!1,0", std::string(100000, 'z'), big};
    for (const auto& input : inputs) {
        std::vector<uint8_t> packed = Codec::Gzip(Codec::Bytes(input));
        // A gzip member has a 10-byte header and an 8-byte trailer, even around empty input.
        ASSERT_GE(packed.size(), 18u);
        EXPECT_EQ(packed[0], 0x1f);
        EXPECT_EQ(packed[1], 0x8b);
        EXPECT_EQ(packed[2], 8);  // deflate
        std::vector<uint8_t> out;
        ASSERT_TRUE(Codec::Gunzip(packed, out)) << input.size();
        EXPECT_EQ(out, V(input));
    }
}

TEST(CodecTest, GunzipReadsConcatenatedMembers) {
    std::vector<uint8_t> two = Codec::Gzip(Codec::Bytes("first "));
    std::vector<uint8_t> second = Codec::Gzip(Codec::Bytes("second"));
    two.insert(two.end(), second.begin(), second.end());
    std::vector<uint8_t> out;
    ASSERT_TRUE(Codec::Gunzip(two, out));
    EXPECT_EQ(out, V("first second"));
}

TEST(CodecTest, GunzipRejectsDamagedInputAndLeavesTheOutputAlone) {
    std::vector<uint8_t> good = Codec::Gzip(Codec::Bytes(std::string(5000, 'q') + "tail"));
    std::vector<uint8_t> flipped = good;
    flipped[flipped.size() / 2] ^= 0xFF;
    std::vector<uint8_t> badCrc = good;
    // The trailer's last 8 bytes are the CRC, then the length, so this flips a bit in the CRC's
    // third byte. The body still inflates; comparing checksums is what catches it.
    badCrc[badCrc.size() - 6] ^= 0x01;
    std::vector<uint8_t> trailing = good;
    // Unlike a second member, a stray zero byte cannot start one, so it must fail.
    trailing.push_back(0x00);
    const std::pair<const char*, std::vector<uint8_t>> cases[] = {
        {"empty", {}},
        {"truncated", std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(good.size() / 2))},
        {"header only", std::vector<uint8_t>(good.begin(), good.begin() + 10)},
        {"corrupt body", flipped},
        {"wrong checksum", badCrc},
        {"garbage after the member", trailing},
        {"plain text", V("not compressed at all")},
    };
    for (const auto& [name, input] : cases) {
        std::vector<uint8_t> out = V("kept");
        EXPECT_FALSE(Codec::Gunzip(input, out)) << name;
        EXPECT_EQ(out, V("kept")) << name;
    }
}

TEST(CodecTest, Base64MatchesTheStandardVectors) {
    // One leftover byte gives "==", two give "=". The bytes fb ff reach the last two letters of
    // the alphabet, + and /.
    const std::pair<const char*, const char*> vectors[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {"\xfb\xff", "+/8="},
    };
    for (const auto& [plain, encoded] : vectors) {
        EXPECT_EQ(Codec::Base64Encode(Codec::Bytes(plain)), encoded);
        std::vector<uint8_t> out;
        ASSERT_TRUE(Codec::Base64Decode(encoded, out)) << encoded;
        EXPECT_EQ(out, V(plain));
    }
    std::vector<uint8_t> out;
    // Line breaks inside the text are skipped.
    ASSERT_TRUE(Codec::Base64Decode("Zm9v\r\nYmFy\n", out));
    EXPECT_EQ(out, V("foobar"));

    std::vector<uint8_t> all(256);
    for (int i = 0; i < 256; ++i) all[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
    ASSERT_TRUE(Codec::Base64Decode(Codec::Base64Encode(all), out));
    EXPECT_EQ(out, all);
}

TEST(CodecTest, Base64RejectsMalformedText) {
    // These break the length, the padding's place or amount, or the alphabet.
    for (const char* bad :
         {"Zg", "Zg=", "Zm9", "Z===", "Zg==Zg==", "Zm9v.mFy", "Zm=v", "Zm9v====", "Zm9vYmF-"}) {
        std::vector<uint8_t> out = V("kept");
        EXPECT_FALSE(Codec::Base64Decode(bad, out)) << bad;
        EXPECT_EQ(out, V("kept")) << bad;
    }
}

}  // namespace
