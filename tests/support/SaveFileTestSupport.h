#pragma once
// What the save layer leaves in a folder: damaged files kept aside ("<name>.damaged-<time>") and the last
// good copy ("<name>.bak").
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// The damaged copies of `name` kept in `folder`, oldest name first.
inline std::vector<std::filesystem::path> DamagedPaths(const std::filesystem::path& folder,
                                                       const std::string& name) {
    std::vector<std::filesystem::path> paths;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.path().filename().string().rfind(name + ".damaged-", 0) == 0) paths.push_back(entry.path());
    std::sort(paths.begin(), paths.end());
    return paths;
}

// Their contents.
inline std::vector<std::string> DamagedCopies(const std::filesystem::path& folder, const std::string& name) {
    std::vector<std::filesystem::path> paths = DamagedPaths(folder, name);
    std::vector<std::string> contents;
    for (const auto& p : paths) {
        std::ifstream in(p, std::ios::binary);
        contents.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return contents;
}

inline bool HasDamagedCopy(const std::filesystem::path& folder, const std::string& name,
                           const std::string& content) {
    auto copies = DamagedCopies(folder, name);
    return std::find(copies.begin(), copies.end(), content) != copies.end();
}
