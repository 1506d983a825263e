/*
 * Seals and opens short texts with AES-256-GCM under a key that LoadKey reads from the install's
 * folder or creates there. Seal, Open and EnsureKey all get the key through LoadKey, which caches
 * it in one mutex-guarded KeyState and returns a copy, so the cipher work runs outside the lock.
 * Seal packs nonce, ciphertext and tag into one buffer and encodes it; Open splits the same layout
 * and releases the text only once the tag has matched.
 */
#include "engine/InstallCipher.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <cctype>
#include <cstdint>
#include <mutex>
#include <vector>

#include "engine/Application.h"
#include "engine/Codec.h"
#include "engine/File.h"
#include "engine/Log.h"

namespace engine {

namespace {

constexpr std::string_view kPrefix = "s1:";
constexpr size_t kKeyBytes = 32;
constexpr size_t kNonceBytes = 12;
constexpr size_t kTagBytes = 16;

using Key = std::array<uint8_t, kKeyBytes>;

// The mutex covers both other fields. They change together, because a cached key is valid only for
// the folder it was read from.
struct KeyState {
    std::mutex mutex;
    std::string folder;  // the persistent folder the key belongs to
    std::optional<Key> key;
};

KeyState& State() {
    static KeyState state;
    return state;
}

// High digit first: the byte 63 becomes "3f", and FromHex rebuilds it as 3 * 16 + 15.
std::string ToHex(const Key& key) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (uint8_t b : key) {
        out.push_back(kHex[b >> 4]);
        out.push_back(kHex[b & 15]);
    }
    return out;
}

// Accepts exactly 64 lower-case digits, the form ToHex writes, after dropping trailing white space
// such as a final newline. Upper-case digits count as damage, which makes LoadKey replace the key.
std::optional<Key> FromHex(std::string text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
    if (text.size() != 2 * kKeyBytes) return std::nullopt;
    Key key{};
    for (size_t i = 0; i < kKeyBytes; ++i) {
        int v = 0;
        for (int k = 0; k < 2; ++k) {
            char c = text[2 * i + k];
            int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
            if (d < 0) return std::nullopt;
            v = v * 16 + d;
        }
        key[i] = static_cast<uint8_t>(v);
    }
    return key;
}

// The install's key, read or made; nullopt (logged) when there is none and none can be kept.
std::optional<Key> LoadKey() {
    KeyState& s = State();
    // Held through reading, creating and writing, so two threads on first use cannot each make a
    // key and overwrite the other's.
    std::lock_guard lock(s.mutex);
    const std::string folder = Application::persistentDataPath();
    if (s.key && s.folder == folder) return s.key;
    s.key.reset();
    s.folder = folder;
    const std::string path = folder + "/" + InstallCipher::kKeyFile;
    std::string text;
    if (File::Exists(path)) {
        // A file that exists but cannot be read must not be replaced, since its key may still be
        // good. The cache stays empty, so the next call tries again.
        if (!File::ReadAllText(path, text)) return std::nullopt;  // logged; kept for a later try
        if ((s.key = FromHex(text))) return s.key;
        // What it sealed is lost; a new key lets the game go on (a fresh social login).
        Debug::LogError("InstallCipher: the install key is damaged; a new one is made");
    }
    Key key{};
    if (RAND_bytes(key.data(), static_cast<int>(key.size())) != 1) {
        Debug::LogError("InstallCipher: no random source for the install key");
        return std::nullopt;
    }
    // Files are written user-only (0600).
    if (!File::CreateDirectory(folder) || !File::WriteAllText(path, ToHex(key))) {
        Debug::LogError("InstallCipher: the install key could not be kept");
        return std::nullopt;
    }
    // Cached only after the file was written; otherwise texts could be sealed under a key that is
    // lost when the process ends.
    s.key = key;
    return s.key;
}

}  // namespace

// Shares LoadKey with the other calls, so a later Seal finds the key already in memory.
bool InstallCipher::EnsureKey() {
    return LoadKey().has_value();
}

// Looks at the prefix only. A shorter text is handled too, because substr stops at its end and the
// comparison then fails.
bool InstallCipher::IsSealed(std::string_view text) {
    return text.substr(0, kPrefix.size()) == kPrefix;
}

std::string InstallCipher::Seal(std::string_view plain) {
    std::optional<Key> key = LoadKey();
    if (!key) return "";
    // GCM ciphertext is as long as the plain text, so 5 bytes of text need 12 + 5 + 16 = 33 bytes
    // before encoding.
    std::vector<uint8_t> out(kNonceBytes + plain.size() + kTagBytes);
    // A new random nonce for each call: GCM loses its protection when a nonce repeats under one
    // key. It also makes two seals of the same text differ.
    if (RAND_bytes(out.data(), static_cast<int>(kNonceBytes)) != 1) return "";
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    int n = 0;
    // The chain stops at the first failure, a null context included. No nonce length is set
    // because 12 bytes is the GCM default, and the tag can be fetched only after the final step.
    bool ok = ctx && EVP_EncryptInit_ex(ctx, EVP_aes_256_gcm(), nullptr, key->data(), out.data()) == 1 &&
              EVP_EncryptUpdate(ctx, out.data() + kNonceBytes, &n,
                                reinterpret_cast<const unsigned char*>(plain.data()),
                                static_cast<int>(plain.size())) == 1 &&
              EVP_EncryptFinal_ex(ctx, out.data() + kNonceBytes + n, &n) == 1 &&
              EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_GET_TAG, static_cast<int>(kTagBytes),
                                  out.data() + kNonceBytes + plain.size()) == 1;
    EVP_CIPHER_CTX_free(ctx);
    if (!ok) {
        Debug::LogError("InstallCipher: sealing failed");
        return "";
    }
    return std::string(kPrefix) + Codec::Base64Encode(out);
}

std::optional<std::string> InstallCipher::Open(std::string_view sealed) {
    if (!IsSealed(sealed)) return std::nullopt;
    std::vector<uint8_t> bytes;
    // The size check also keeps the subtraction for length below from wrapping. An input of
    // exactly 28 bytes is valid and holds an empty text.
    if (!Codec::Base64Decode(sealed.substr(kPrefix.size()), bytes) || bytes.size() < kNonceBytes + kTagBytes)
        return std::nullopt;
    // Malformed input has been turned away by now, so it never causes a key to be read or made.
    std::optional<Key> key = LoadKey();
    if (!key) return std::nullopt;
    const size_t length = bytes.size() - kNonceBytes - kTagBytes;
    std::string plain(length, '\0');
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    int n = 0;
    // The tag has to be set before the final step, which compares it. Until that succeeds the
    // bytes in plain are unverified, so a failure discards them, whether the text was changed or
    // sealed under another key.
    bool ok = ctx && EVP_DecryptInit_ex(ctx, EVP_aes_256_gcm(), nullptr, key->data(), bytes.data()) == 1 &&
              EVP_DecryptUpdate(ctx, reinterpret_cast<unsigned char*>(plain.data()), &n,
                                bytes.data() + kNonceBytes, static_cast<int>(length)) == 1 &&
              EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_TAG, static_cast<int>(kTagBytes),
                                  bytes.data() + kNonceBytes + length) == 1 &&
              EVP_DecryptFinal_ex(ctx, reinterpret_cast<unsigned char*>(plain.data()) + n, &n) == 1;
    EVP_CIPHER_CTX_free(ctx);
    if (!ok) return std::nullopt;
    return plain;
}

// The key file stays in place, so texts sealed before the reset still open after it.
void InstallCipher::ResetForTests() {
    KeyState& s = State();
    std::lock_guard lock(s.mutex);
    s.key.reset();
    s.folder.clear();
}

}  // namespace engine
