/*
 * Checks that a sealed text opens again only unaltered and with the key it was sealed with. The
 * key lives in a file under the persistent data path, so the fixture gives each test a temporary
 * directory, and resetting the cipher makes it turn to that file afresh.
 */
#include "engine/InstallCipher.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "engine/Application.h"
#include "support/TempDir.h"

using engine::InstallCipher;
namespace fs = std::filesystem;

namespace {

class InstallCipherTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = test_support::MakeTempDir("install_cipher");
        // Ends the set-up here on failure, so an empty path is not handed to the application.
        ASSERT_FALSE(dir_.empty());
        engine::Application::SetPersistentDataPath(dir_.string());
        InstallCipher::ResetForTests();
    }
    void TearDown() override {
        InstallCipher::ResetForTests();
        engine::Application::ResetForTests();
        // Comes last, once neither the cipher nor the application refers to the directory.
        test_support::RemoveTempDir(dir_);
    }
    fs::path dir_;
};

}  // namespace

TEST_F(InstallCipherTest, SealedTextsOpenOnlyWithThisInstallsKeyAndOnlyUnchanged) {
    const std::string big(100000, 'x');
    for (const std::string& plain : {std::string(), std::string("{\"access_token\":\"t\"}"), big}) {
        std::string sealed = InstallCipher::Seal(plain);
        ASSERT_TRUE(InstallCipher::IsSealed(sealed));
        EXPECT_EQ(InstallCipher::Open(sealed), plain);
        EXPECT_NE(InstallCipher::Seal(plain), sealed) << "a fresh nonce each time";
        std::string changed = sealed;
        // Picks a letter that differs from the one in place, so the text really changes.
        changed[changed.size() / 2] = changed[changed.size() / 2] == 'A' ? 'B' : 'A';
        EXPECT_FALSE(InstallCipher::Open(changed).has_value());
    }
    EXPECT_FALSE(InstallCipher::Open("s1:").has_value());
    EXPECT_FALSE(InstallCipher::Open("plain text").has_value());

    // Another install: another key, made at its first use.
    std::string sealed = InstallCipher::Seal("secret");
    fs::remove(dir_ / InstallCipher::kKeyFile);
    InstallCipher::ResetForTests();
    EXPECT_FALSE(InstallCipher::Open(sealed).has_value());
    // Nothing but Open has run since the removal, so opening is enough to create a key.
    EXPECT_TRUE(fs::exists(dir_ / InstallCipher::kKeyFile));

    // A damaged key file is replaced rather than used.
    std::ofstream(dir_ / InstallCipher::kKeyFile) << "not a key";
    InstallCipher::ResetForTests();
    EXPECT_TRUE(InstallCipher::EnsureKey());
    std::ifstream in(dir_ / InstallCipher::kKeyFile);
    std::string key((std::istreambuf_iterator<char>(in)), {});
    // The damaged text has 9 characters, so 64 shows that the file was rewritten.
    EXPECT_EQ(key.size(), 64u);
}
