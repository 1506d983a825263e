#include "data/StringEncrypt.h"

#include <cstdint>
#include <vector>

#include "engine/Codec.h"
#include "engine/Log.h"
#include "engine/Settings.h"

using engine::Codec;

namespace {

// 93 printable characters; only the first 50 take part.
constexpr const char* kBuiltInKey =
    "q7Lz!Vm2@Xc9#Rt4$Hb6%Nw1^Kp8&Fd3*Gs5(Jy0)Ue_+Ao-=Zi[{Ql]}Mx;:Tv,<Br.>Cn/?Ye|~Dk`Wf'Sh\"Pg\\OjEr";

// The key whose first 50 characters are used: the argument, or the built-in one. A key that is too short
// would be read past its end, so it falls back to the built-in key.
const std::string& EffectiveKey(const std::string& key, std::string& storage) {
    if (!key.empty()) {
        if (key.size() >= StringEncrypt::kKeyLength) return key;
        engine::Debug::LogError(
            "StringEncrypt: the given key is shorter than 50 characters; using the built-in key");
    }
    storage = engine::Settings::GetString("local_file_key", kBuiltInKey);
    if (storage.size() < StringEncrypt::kKeyLength) {
        engine::Debug::LogError(
            "StringEncrypt: the setting local_file_key is shorter than 50 characters; using the "
            "default key");
        storage = kBuiltInKey;
    }
    return storage;
}

void Xor(std::vector<uint8_t>& bytes, const std::string& key) {
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] ^= static_cast<uint8_t>(key[i % StringEncrypt::kKeyLength]);
}

}  // namespace

std::string StringEncrypt::GetEncryptString(const std::string& text, const std::string& key) {
    std::string storage;
    const std::string& k = EffectiveKey(key, storage);
    std::vector<uint8_t> bytes = Codec::Gzip(Codec::Bytes(text));
    Xor(bytes, k);
    return Codec::Base64Encode(bytes);
}

std::optional<std::string> StringEncrypt::GetDecryptString(const std::string& text, const std::string& key) {
    std::string storage;
    const std::string& k = EffectiveKey(key, storage);
    std::vector<uint8_t> bytes;
    if (!Codec::Base64Decode(text, bytes)) {
        engine::Debug::LogError("StringEncrypt: the text is not Base64");
        return std::nullopt;
    }
    Xor(bytes, k);
    // Local texts are small; a stream that claims more is damage.
    constexpr size_t kMaxPlain = 8 * 1024 * 1024;
    std::vector<uint8_t> plain;
    if (!Codec::Gunzip(bytes, plain, kMaxPlain)) {
        engine::Debug::LogError("StringEncrypt: the data is not a gzip stream");
        return std::nullopt;
    }
    return std::string(plain.begin(), plain.end());
}
