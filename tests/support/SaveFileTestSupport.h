#pragma once
// What the save layer leaves in a folder: damaged files kept aside ("<name>.damaged-<time>") and the last
// good copy ("<name>.bak").
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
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

// Five ways a save file is found damaged: emptied, cut in half, random bytes, JSON of another shape, and
// 50 MB (a sparse file: the size is what counts).
struct SaveDamage {
    const char* name;
    std::function<void(const std::filesystem::path&)> apply;
};

inline std::vector<SaveDamage> SaveDamages() {
    auto overwrite = [](const std::filesystem::path& p, const std::string& text) {
        std::ofstream(p, std::ios::binary | std::ios::trunc) << text;
    };
    return {
        {"empty", [overwrite](const std::filesystem::path& p) { overwrite(p, ""); }},
        {"half",
         [overwrite](const std::filesystem::path& p) {
             std::ifstream in(p, std::ios::binary);
             std::string text(std::istreambuf_iterator<char>(in), {});
             in.close();
             overwrite(p, text.substr(0, text.size() / 2));
         }},
        {"random bytes",
         [overwrite](const std::filesystem::path& p) {
             std::mt19937 gen(1234);
             std::string bytes(300, '\0');
             for (char& c : bytes) c = static_cast<char>(gen());
             overwrite(p, bytes);
         }},
        {"wrong-shape JSON",
         [overwrite](const std::filesystem::path& p) {
             overwrite(p, R"({"unexpected":{"shape":[1,2,3]}})");
         }},
        {"50 MB", [](const std::filesystem::path& p) { std::filesystem::resize_file(p, 50u << 20); }},
    };
}
