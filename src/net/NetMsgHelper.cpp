#include "net/NetMsgHelper.h"

#include <libdeflate.h>

#include <memory>

#include <stdexcept>

#include "engine/Codec.h"
#include "engine/Log.h"
#include "engine/Settings.h"

namespace VT::Net {

namespace {

constexpr const char* kDefaultKey =
    "IY&QSMGC)yZh=A@;qR%14cms]i{[P'u`xrOld(2N!wp6*^V|\"tLaD3X0>kfBF7<#bo-JK~,gT$ne?W:8Ez_9vUjH.}/+5";

}  // namespace

std::string NetMsgHelper::key() {
    std::string k = engine::Settings::GetString("codec_key", kDefaultKey);
    if (IsUsableKey(k)) return k;
    engine::Debug::LogWarning(
        "NetMsgHelper: the setting codec_key is shorter than 50 characters; using the default");
    return kDefaultKey;
}

std::vector<uint8_t> NetMsgHelper::Compress(std::span<const uint8_t> bytes) {
    return engine::Codec::Gzip(bytes);
}

size_t NetMsgHelper::ServerMaxOutput() {
    int bytes =
        engine::Settings::GetInt("server_max_inflate_bytes", static_cast<int>(kDefaultServerMaxOutput));
    return bytes > 0 ? static_cast<size_t>(bytes) : kDefaultServerMaxOutput;
}

namespace {

size_t Bound(size_t maxOutput) {
    return maxOutput == NetMsgHelper::kServerMaxOutput ? NetMsgHelper::ServerMaxOutput() : maxOutput;
}

std::string OverLimitText(size_t maxOutput) {
    return "the message inflates past " + std::to_string(maxOutput) + " bytes";
}

}  // namespace

std::vector<uint8_t> NetMsgHelper::DeCompress(std::span<const uint8_t> bytes, size_t maxOutput) {
    const size_t bound = Bound(maxOutput);
    std::vector<uint8_t> out;
    bool overLimit = false;
    if (!engine::Codec::Gunzip(bytes, out, bound, &overLimit))
        throw std::runtime_error(overLimit ? OverLimitText(bound) : "not a complete gzip stream");
    return out;
}

std::vector<uint8_t>& NetMsgHelper::Encrypt(std::vector<uint8_t>& bytes) {
    const std::string k = key();
    return Encrypt(bytes, k);
}

std::vector<uint8_t>& NetMsgHelper::Encrypt(std::vector<uint8_t>& bytes, std::string_view cipherKey) {
    if (bytes.empty()) return bytes;
    if (!IsUsableKey(cipherKey)) throw std::invalid_argument("codec key shorter than 50 characters");
    const auto* k = reinterpret_cast<const uint8_t*>(cipherKey.data());
    // The key bytes in the order the jumps visit them: one period, then the bytes in runs of a period,
    // which the compiler turns into wide XORs.
    uint8_t stream[KeyLen];
    int p = StartPosition;
    for (int i = 0; i < KeyLen; ++i) {
        stream[i] = k[p];
        p += JumpIndex;
        if (p >= KeyLen) p -= KeyLen;
    }
    uint8_t* b = bytes.data();
    const size_t n = bytes.size();
    size_t i = 0;
    for (; i + KeyLen <= n; i += KeyLen)
        for (int j = 0; j < KeyLen; ++j) b[i + j] ^= stream[j];
    for (int j = 0; i < n; ++i, ++j) b[i] ^= stream[j];
    return bytes;
}

std::string NetMsgHelper::Encode(std::string_view text, bool encrypt, std::string_view cipherKey) {
    std::vector<uint8_t> bytes = Compress(engine::Codec::Bytes(text));
    if (encrypt) {
        if (cipherKey.empty()) {
            Encrypt(bytes);
        } else {
            Encrypt(bytes, cipherKey);
        }
    }
    std::string body = engine::Codec::Base64Encode(bytes);
    for (char& c : body) {
        if (c == '+') {
            c = kPlus;
        } else if (c == '/') {
            c = kSlash;
        } else if (c == '=') {
            c = kPad;
        }
    }
    return body;
}

namespace {

// Base64 digit values of the codec alphabet (the substitutes and the standard "+" and "/"); -1 otherwise.
struct DigitTable {
    int8_t v[256];
    constexpr DigitTable() : v() {
        for (int c = 0; c < 256; ++c) v[c] = -1;
        for (int c = 0; c < 26; ++c) {
            v['A' + c] = static_cast<int8_t>(c);
            v['a' + c] = static_cast<int8_t>(26 + c);
        }
        for (int c = 0; c < 10; ++c) v['0' + c] = static_cast<int8_t>(52 + c);
        v[static_cast<unsigned char>('+')] = v[static_cast<unsigned char>(NetMsgHelper::kPlus)] = 62;
        v[static_cast<unsigned char>('/')] = v[static_cast<unsigned char>(NetMsgHelper::kSlash)] = 63;
    }
};

bool IsPad(char c) {
    return c == NetMsgHelper::kPad || c == '=';
}

// Base64 with the substitutes straight into bytes, the cipher applied on the way. False on anything but
// clean, correctly padded text (the caller then takes the general path).
bool FastBase64(std::string_view text, std::string_view cipherKey, std::vector<uint8_t>& out) {
    static constexpr DigitTable kTable;
    if (text.empty() || text.size() % 4 != 0) return false;
    size_t pad = IsPad(text.back()) ? (IsPad(text[text.size() - 2]) ? 2 : 1) : 0;
    size_t n = text.size() / 4 * 3 - pad;
    out.resize(n);
    const auto* in = reinterpret_cast<const unsigned char*>(text.data());
    const size_t groups = text.size() / 4;
    uint8_t* o = out.data();
    // Every group but the last fills three whole bytes.
    for (size_t g = 0; g + 1 < groups; ++g, in += 4, o += 3) {
        int a = kTable.v[in[0]], b = kTable.v[in[1]], c = kTable.v[in[2]], d = kTable.v[in[3]];
        if ((a | b | c | d) < 0) return false;
        uint32_t triple = (static_cast<uint32_t>(a) << 18) | (static_cast<uint32_t>(b) << 12) |
                          (static_cast<uint32_t>(c) << 6) | static_cast<uint32_t>(d);
        o[0] = static_cast<uint8_t>(triple >> 16);
        o[1] = static_cast<uint8_t>(triple >> 8);
        o[2] = static_cast<uint8_t>(triple);
    }
    {
        int a = kTable.v[in[0]], b = kTable.v[in[1]];
        int c = pad >= 2 ? 0 : kTable.v[in[2]];
        int d = pad >= 1 ? 0 : kTable.v[in[3]];
        if ((a | b | c | d) < 0) return false;
        uint32_t triple = (static_cast<uint32_t>(a) << 18) | (static_cast<uint32_t>(b) << 12) |
                          (static_cast<uint32_t>(c) << 6) | static_cast<uint32_t>(d);
        const uint8_t bytes[3] = {static_cast<uint8_t>(triple >> 16), static_cast<uint8_t>(triple >> 8),
                                  static_cast<uint8_t>(triple)};
        for (size_t k = 0; k < 3 - pad; ++k) o[k] = bytes[k];
    }
    if (!cipherKey.empty()) NetMsgHelper::Encrypt(out, cipherKey);
    return true;
}

// Deflate cannot expand its input by more than about 1032 to 1: a bound on the content that the sender
// cannot forge.
constexpr size_t kMaxDeflateRatio = 1032;

// One gzip member inflated in a single pass into a text sized by the member's length trailer. The trailer
// is the sender's word, so it is believed only up to what `packed` can really hold and `maxOutput`
// allows. False when the input is not exactly one complete member of that length with a matching check
// sum (the caller then takes the general path, which grows its output as it goes and says why). The
// whole-buffer inflater checks the member's CRC with the processor's carry-less multiply, which costs a
// fraction of the byte-table CRC of a streaming inflate.
bool InflateOneMember(const std::vector<uint8_t>& packed, size_t maxOutput, std::string& out) {
    if (packed.size() < 18) return false;
    const uint8_t* t = packed.data() + packed.size() - 4;
    size_t hint = static_cast<size_t>(t[0]) | static_cast<size_t>(t[1]) << 8 |
                  static_cast<size_t>(t[2]) << 16 | static_cast<size_t>(t[3]) << 24;
    if (hint > maxOutput || hint / kMaxDeflateRatio > packed.size()) return false;
    // One inflater per thread: its tables are reused, not allocated per message.
    thread_local std::unique_ptr<libdeflate_decompressor, void (*)(libdeflate_decompressor*)> inflater(
        libdeflate_alloc_decompressor(), libdeflate_free_decompressor);
    if (!inflater) return false;
    out.resize(hint);
    size_t usedIn = 0, written = 0;
    libdeflate_result rc = libdeflate_gzip_decompress_ex(inflater.get(), packed.data(), packed.size(),
                                                         out.data(), hint, &usedIn, &written);
    return rc == LIBDEFLATE_SUCCESS && usedIn == packed.size() && written == hint;
}

}  // namespace

std::optional<std::string> NetMsgHelper::Decode(std::string_view body, bool encrypt,
                                                std::string_view cipherKey, std::string* why,
                                                size_t maxOutput) {
    const size_t bound = Bound(maxOutput);
    std::string keyStorage;
    if (encrypt && cipherKey.empty()) {
        keyStorage = key();
        cipherKey = keyStorage;
    }
    if (!encrypt) cipherKey = {};
    std::vector<uint8_t> bytes;
    std::string plain;
    if (FastBase64(body, cipherKey, bytes) && InflateOneMember(bytes, bound, plain)) return plain;
    return DecodeGeneral(body, cipherKey, why, bound);
}

std::optional<std::string> NetMsgHelper::DecodeGeneral(std::string_view body, std::string_view cipherKey,
                                                       std::string* why, size_t maxOutput) {
    std::string b64(body);
    for (char& c : b64) {
        if (c == kPlus) {
            c = '+';
        } else if (c == kSlash) {
            c = '/';
        } else if (c == kPad) {
            c = '=';
        }
    }
    std::vector<uint8_t> bytes;
    if (!engine::Codec::Base64Decode(b64, bytes)) {
        if (why) *why = "not Base64";
        return std::nullopt;
    }
    if (!cipherKey.empty()) Decrypt(bytes, cipherKey);
    std::vector<uint8_t> plain;
    bool overLimit = false;
    if (!engine::Codec::Gunzip(bytes, plain, maxOutput, &overLimit)) {
        if (why) *why = overLimit ? OverLimitText(maxOutput) : "not a complete gzip stream";
        return std::nullopt;
    }
    return std::string(plain.begin(), plain.end());
}

}  // namespace VT::Net
