/*
 * Checks the message codec, which turns text into gzip, applies the XOR step, then writes Base64
 * with three substitute characters, and reads it back in reverse. Round trips show that the two
 * directions agree with each other, while a fixture file with bytes from a reference encoder ties
 * them to a fixed format. Other tests feed damaged input and an unusable key setting. The key
 * comes from a process-wide setting, so the fixture resets the settings before and after each
 * test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "engine/Codec.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "net/NetMsgHelper.h"
#include "net/VTForm.h"
#include "net/WebRequest.h"
#include "support/EngineFixture.h"

using VT::Net::NetMsgHelper;

namespace {

// Reads from the source tree through a path set at build time. A parse error is recorded as a test
// failure here, but the function still returns.
engine::JsonValue Fixture() {
    std::ifstream in(std::filesystem::path(ARCHERY_TEST_SOURCE_DIR) / "net" / "data" / "codec_fixture.json");
    std::stringstream ss;
    ss << in.rdbuf();
    engine::JsonValue j;
    EXPECT_TRUE(engine::TryParseJson(ss.str(), j));
    return j;
}

// Takes two digits per byte, so "0aff" gives 0x0A and 0xFF. An odd last digit is dropped.
std::vector<uint8_t> FromHex(const std::string& hex) {
    std::vector<uint8_t> out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
}

// An answer encoded like the server's, but with one bit of the gzip member's CRC flipped.
std::string WithDamagedCrc(const std::string& text) {
    std::vector<uint8_t> bytes = NetMsgHelper::Compress(engine::Codec::Bytes(text));
    // A gzip member ends with four bytes of CRC and four of length, so the eighth byte from the
    // end is the first of the CRC. Flipping it before the cipher leaves the outer layers
    // decodable, and the check sum alone is wrong.
    bytes[bytes.size() - 8] ^= 0x01;
    NetMsgHelper::Encrypt(bytes);
    std::string body = engine::Codec::Base64Encode(bytes);
    for (char& c : body) {
        if (c == '+') c = NetMsgHelper::kPlus;
        if (c == '/') c = NetMsgHelper::kSlash;
        if (c == '=') c = NetMsgHelper::kPad;
    }
    return body;
}

// Letters, digits and the three substitutes pass; the standard '+', '/' and '=' do not, so a
// forgotten substitution is noticed.
bool OnlyCodecAlphabet(const std::string& s) {
    for (char c : s)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '(' && c != ')') return false;
    return true;
}

// Random valid UTF-8: ASCII, two-, three- and four-byte sequences.
std::string RandomUtf8(std::mt19937& rng, size_t codepoints) {
    // The ranges avoid the surrogates 0xD800 to 0xDFFF, which are not valid in UTF-8. Zero is
    // possible, so the texts may contain null bytes in the middle.
    std::string s;
    std::uniform_int_distribution<int> kind(0, 3);
    for (size_t i = 0; i < codepoints; ++i) {
        uint32_t cp;
        switch (kind(rng)) {
            case 0:
                cp = std::uniform_int_distribution<uint32_t>(0, 0x7F)(rng);
                break;
            case 1:
                cp = std::uniform_int_distribution<uint32_t>(0x80, 0x7FF)(rng);
                break;
            case 2:
                cp = std::uniform_int_distribution<uint32_t>(0x4E00, 0x9FFF)(rng);
                break;
            default:
                cp = std::uniform_int_distribution<uint32_t>(0x1F300, 0x1FAFF)(rng);
                break;
        }
        if (cp < 0x80) {
            s += static_cast<char>(cp);
        } else if (cp < 0x800) {
            s += static_cast<char>(0xC0 | (cp >> 6));
            s += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            s += static_cast<char>(0xE0 | (cp >> 12));
            s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            s += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            // The lead byte takes the top three bits and each further byte six. For example,
            // 0x1F3F9 becomes F0 9F 8F B9.
            s += static_cast<char>(0xF0 | (cp >> 18));
            s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            s += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return s;
}

class CodecTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Settings::ResetForTests();
    }
    void TearDown() override {
        engine::Settings::ResetForTests();
        EngineTest::TearDown();
    }
};

}  // namespace

TEST_F(CodecTest, RoundTripsArbitraryUtf8InTheCodecAlphabet) {
    // A fixed seed makes a failure repeatable.
    std::mt19937 rng(7);
    std::vector<std::string> texts = {"", "{}", R"({"name":"弓箭手 🏹 射手"})",
                                      "\x01\x02\x7F tab\t nl\n", "🎯🎯🎯"};
    // The numbers are code points, so the byte length can be up to four times as large.
    for (size_t n : {1u, 2u, 3u, 50u, 51u, 1000u, 20000u}) texts.push_back(RandomUtf8(rng, n));
    for (const auto& text : texts) {
        for (bool encrypt : {true, false}) {
            std::string encoded = NetMsgHelper::Encode(text, encrypt);
            EXPECT_TRUE(OnlyCodecAlphabet(encoded)) << encoded;
            auto decoded = NetMsgHelper::Decode(encoded, encrypt);
            ASSERT_TRUE(decoded.has_value());
            EXPECT_EQ(*decoded, text);
        }
    }
}

TEST_F(CodecTest, DecodesLineBrokenAndStandardAlphabetText) {
    std::string text = R"({"code":"200","data":{"name":"弓箭手 🏹"}})";
    std::string encoded = NetMsgHelper::Encode(text);
    std::string broken;
    // Adds a line break after each sixteenth character, as wrapped Base64 would have.
    for (size_t i = 0; i < encoded.size(); ++i)
        broken += (i % 16 == 15 ? std::string(1, encoded[i]) + "\r\n" : std::string(1, encoded[i]));
    std::string standard = encoded;
    // Undoes the three substitutions, giving ordinary Base64 that Decode has to accept as well.
    for (char& c : standard) c = c == '.' ? '+' : c == '(' ? '/' : c == ')' ? '=' : c;
    for (const auto& body : {broken, standard}) {
        auto decoded = NetMsgHelper::Decode(body);
        ASSERT_TRUE(decoded.has_value()) << body;
        EXPECT_EQ(*decoded, text);
    }
}

TEST_F(CodecTest, XorStepMatchesTheReferenceBytesAndIsItsOwnInverse) {
    auto fx = Fixture();
    std::string key = fx["key"];
    auto bytes = FromHex(fx["xor"]["input_hex"]);
    // Works in place with the key passed in, so the setting plays no part here.
    NetMsgHelper::Encrypt(bytes, key);
    EXPECT_EQ(bytes, FromHex(fx["xor"]["output_hex"]));
    // Byte 50 meets key character 0 again.
    EXPECT_EQ(bytes[50] ^ 50, static_cast<uint8_t>(key[0]));
    // The check takes input byte 51 to have the value 51; XOR with 51 then leaves the bare key
    // character. Position 51 uses character 1, so the key repeats after 50 characters, however
    // long it is.
    EXPECT_EQ(bytes[51] ^ 51, static_cast<uint8_t>(key[1]));
    NetMsgHelper::Decrypt(bytes, key);
    EXPECT_EQ(bytes, FromHex(fx["xor"]["input_hex"]));
    // An empty buffer must not reach for a first byte.
    std::vector<uint8_t> empty;
    EXPECT_TRUE(NetMsgHelper::Encrypt(empty, key).empty());
}

TEST_F(CodecTest, DecodesTextMadeByTheReferenceEncoderWithTheKeySetting) {
    auto fx = Fixture();
    // Goes through the setting and not an argument, which is the way Decode obtains its key when
    // none is given.
    engine::Settings::Set("codec_key", fx["key"].get<std::string>());
    for (const auto& c : fx["cases"]) {
        auto decoded = NetMsgHelper::Decode(c["encoded"].get<std::string>());
        ASSERT_TRUE(decoded.has_value()) << c["plain"];
        EXPECT_EQ(*decoded, c["plain"].get<std::string>());
    }
    // Another key does not read them.
    engine::Settings::Set("codec_key", std::string(93, 'k'));
    // The replacement has 93 characters, so it is long enough to be used. Decoding then fails
    // because the bytes it yields are no valid gzip stream.
    EXPECT_FALSE(NetMsgHelper::Decode(fx["cases"][0]["encoded"].get<std::string>()).has_value());
}

TEST_F(CodecTest, UndecodableAnswersGiveTheFailureText) {
    VTForm form;
    form.AddField("user_id", "42");
    // The request is not sent; it is needed for GetData, which decodes a given text.
    auto req = VT::Net::WebRequest::Post("http://127.0.0.1:9/Vantoril/x", form, true);
    std::string good = NetMsgHelper::Encode(R"({"code":"200"})");
    // Each body fails at a different layer, from the alphabet through the gzip header to the final
    // check sum, yet the caller gets the same text.
    const std::vector<std::string> bodies = {
        "",                                   // nothing
        "not base64 at all!",                 // outside the alphabet
        "AAAA",                               // Base64, not gzip
        good.substr(0, good.size() - 8),      // truncated stream
        NetMsgHelper::Encode("{}", false),    // sent without the cipher
        "data=" + good,                       // a form body, not an answer
        WithDamagedCrc(R"({"code":"200"})"),  // the content does not match its check sum
    };
    engine::LogCapture cap;
    for (const auto& body : bodies) EXPECT_EQ(req->GetData(body), "can not deCompress") << body;
    EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, "Decompress_Error:   user_id: "));
    // The same request decodes a good body after the failures, so they leave no state behind.
    EXPECT_EQ(req->GetData(good), R"({"code":"200"})");
}

TEST_F(CodecTest, ShortKeySettingFallsBackToTheDefaultAndNoKeyIsLogged) {
    std::string defaultKey = NetMsgHelper::key();
    EXPECT_EQ(defaultKey.size(), 93u);
    // Capturing starts before the key is asked for, because the warning is expected from that
    // call.
    engine::LogCapture cap;
    engine::Settings::Set("codec_key", "tiny");
    EXPECT_EQ(NetMsgHelper::key(), defaultKey);
    EXPECT_TRUE(cap.Contains(engine::LogLevel::Warning, "codec_key"));
    // Looks for the first 50 characters of the default, the stretch the XOR step uses, and for the
    // rejected value, so the warning may name the setting but not its content.
    for (const auto& line : cap.Lines()) {
        EXPECT_EQ(line.text.find(defaultKey.substr(0, 50)), std::string::npos);
        EXPECT_EQ(line.text.find("tiny"), std::string::npos) << line.text;
    }
}
