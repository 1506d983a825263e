#pragma once
// Texts that only this install can read back (the social-login tokens): AES-256-GCM under a key of this
// install, drawn from the system's random source the first time it is needed and kept in
// persistentDataPath()/"install.key" (64 hexadecimal digits, mode 0600). No key ships with the game, so a
// sealed file copied to another device, or read with the game's own files in hand, gives nothing away.
//
// A sealed text is "s1:" followed by Base64 of nonce (12 bytes), ciphertext and tag (16 bytes); Open
// refuses anything else, or anything changed since it was sealed. The key is never logged.
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class InstallCipher {
public:
    static constexpr const char* kKeyFile = "install.key";

    // Makes the key now if this install has none yet; false (logged) when it cannot be kept.
    static bool EnsureKey();
    static std::string Seal(std::string_view plain);
    static std::optional<std::string> Open(std::string_view sealed);
    // The text has the sealed form (whatever key sealed it).
    static bool IsSealed(std::string_view text);

    // Forgets the key read into memory (the next use reads the file of the persistent folder again).
    static void ResetForTests();
};

}  // namespace engine
