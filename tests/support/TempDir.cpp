/*
 * Makes uniquely named folders and deletes them, with an empty path standing for failure.
 */
#include "support/TempDir.h"

#include <stdlib.h>

#include <system_error>

namespace test_support {

std::filesystem::path MakeTempDir(const std::string& prefix) {
    std::error_code ec;
    const std::filesystem::path root = std::filesystem::temp_directory_path(ec);
    if (ec) return {};
    std::string pattern = (root / (prefix + "_XXXXXX")).string();
    // mkdtemp overwrites the X's in place, so pattern then holds the real name.
    if (!mkdtemp(pattern.data())) return {};
    return pattern;
}

void RemoveTempDir(const std::filesystem::path& dir) {
    if (dir.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

}  // namespace test_support
