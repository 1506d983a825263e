#include "net/NetMsgHelper.h"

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

std::vector<uint8_t> NetMsgHelper::DeCompress(std::span<const uint8_t> bytes) {
    std::vector<uint8_t> out;
    if (!engine::Codec::Gunzip(bytes, out)) throw std::runtime_error("not a complete gzip stream");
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
    int p = StartPosition;
    for (uint8_t& b : bytes) {
        b ^= k[p];
        p += JumpIndex;
        if (p >= KeyLen) p -= KeyLen;
    }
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

std::optional<std::string> NetMsgHelper::Decode(std::string_view body, bool encrypt,
                                                std::string_view cipherKey, std::string* why) {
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
    if (encrypt) {
        if (cipherKey.empty()) {
            Decrypt(bytes);
        } else {
            Decrypt(bytes, cipherKey);
        }
    }
    std::vector<uint8_t> plain;
    if (!engine::Codec::Gunzip(bytes, plain)) {
        if (why) *why = "not a complete gzip stream";
        return std::nullopt;
    }
    return std::string(plain.begin(), plain.end());
}

}  // namespace VT::Net
