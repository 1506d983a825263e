#include "engine/InstallCipher.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "engine/Application.h"

using engine::InstallCipher;
namespace fs = std::filesystem;

namespace {

class InstallCipherTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "install_cipher_XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        engine::Application::SetPersistentDataPath(dir_.string());
        InstallCipher::ResetForTests();
    }
    void TearDown() override {
        InstallCipher::ResetForTests();
        engine::Application::ResetForTests();
        std::error_code ec;
        fs::remove_all(dir_, ec);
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
    EXPECT_TRUE(fs::exists(dir_ / InstallCipher::kKeyFile));

    // A damaged key file is replaced rather than used.
    std::ofstream(dir_ / InstallCipher::kKeyFile) << "not a key";
    InstallCipher::ResetForTests();
    EXPECT_TRUE(InstallCipher::EnsureKey());
    std::ifstream in(dir_ / InstallCipher::kKeyFile);
    std::string key((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(key.size(), 64u);
}
