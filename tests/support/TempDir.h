#pragma once
// The tests' temporary folders: each is new and empty, named "<prefix>_XXXXXX" under the system's temporary
// folder, so tests running at the same time never share one.
#include <filesystem>
#include <string>

namespace test_support {

// Makes the folder; an empty path when it cannot be made.
std::filesystem::path MakeTempDir(const std::string& prefix);
// Removes a folder with everything in it, ignoring what cannot be removed.
void RemoveTempDir(const std::filesystem::path& dir);

// A folder made at construction and removed with the object.
class TempDir {
public:
    explicit TempDir(const std::string& prefix) : path_(MakeTempDir(prefix)) {}
    ~TempDir() { RemoveTempDir(path_); }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace test_support
