#include "engine/SaveFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <set>
#include <system_error>

#include "engine/Application.h"
#include "engine/Clock.h"
#include "engine/File.h"
#include "engine/Log.h"
#include "engine/SaveCommit.h"

namespace fs = std::filesystem;

namespace engine {

namespace {

std::string NameOf(const std::string& path) {
    return fs::path(path).filename().string();
}

std::string FolderOf(const std::string& path) {
    fs::path p(path);
    return p.has_parent_path() ? p.parent_path().lexically_normal().string() : ".";
}

// A folder of this user's own (not a shared one such as /tmp) loses group and other access.
void MakeUserOnly(const std::string& folder) {
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return;
    if (st.st_uid != ::geteuid() || (st.st_mode & S_ISVTX) || (st.st_mode & 077) == 0) return;
    ::chmod(folder.c_str(), (st.st_mode & 07777 & ~077) | 0700);
}

// Only the game's own data folder is tidied, never a folder a save merely lies in.
bool IsDataFolder(const std::string& folder) {
    std::error_code ec;
    fs::path data = fs::weakly_canonical(fs::absolute(Application::persistentDataPath(), ec), ec);
    fs::path here = fs::weakly_canonical(fs::absolute(folder, ec), ec);
    return !ec && !data.empty() && data == here && data != data.root_path();
}

void TidyOnce(const std::string& folder) {
    static std::mutex mutex;
    static auto* tidied = new std::set<std::string>();
    // Asked on every save: a folder tidied already is not resolved again (two canonical paths, a link
    // read per part of each).
    {
        std::lock_guard lock(mutex);
        if (tidied->count(folder)) return;
    }
    if (!IsDataFolder(folder)) return;
    {
        std::lock_guard lock(mutex);
        if (!tidied->insert(folder).second) return;
    }
    MakeUserOnly(folder);
    // A commit cut short by the end of the last run is finished before anything reads its files.
    SaveCommit::Recover(folder);
    size_t removed = SaveFile::RemoveLeftoverTemporaryFiles(folder);
    if (removed > 0)
        Debug::Log("SaveFile: removed " + std::to_string(removed) +
                   " temporary files of interrupted writes in " + folder);
}

// Reads a file that exists and checks it; false with the reason otherwise.
bool ReadChecked(const std::string& path, const SaveFile::Test& isGood, std::string& out,
                 std::string& problem) {
    std::error_code ec;
    uintmax_t size = fs::file_size(path, ec);
    if (ec) {
        problem = ec.message();
        return false;
    }
    if (size > SaveFile::kMaxBytes) {
        problem = "larger than " + std::to_string(SaveFile::kMaxBytes) + " bytes";
        return false;
    }
    std::string text;
    if (!File::ReadAllText(path, text)) {
        problem = "it cannot be read";
        return false;
    }
    if (isGood && !isGood(text)) {
        problem = "its content does not read";
        return false;
    }
    out = std::move(text);
    return true;
}

// Moves a damaged file out of the way under a name of its own; the name, or "" when it stayed.
std::string MoveAside(const std::string& path) {
    std::string aside = SaveFile::DamagedPath(path);
    std::error_code ec;
    for (int n = 2; fs::exists(fs::symlink_status(aside, ec)); ++n)
        aside = SaveFile::DamagedPath(path) + "-" + std::to_string(n);
    if (::rename(path.c_str(), aside.c_str()) != 0) return "";
    return aside;
}

}  // namespace

std::string SaveFile::DamagedPath(const std::string& path) {
    DateTime now = DateTime::Now();
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", now.Year(), now.Month(), now.Day(),
                  now.Hour(), now.Minute(), now.Second());
    return path + ".damaged-" + stamp;
}

SaveFile::Source SaveFile::Read(const std::string& path, const Test& isGood, std::string& out,
                                const std::string& what) {
    // Inside a grant, its own unwritten content is the file's newest.
    if (const std::string* held = SaveCommit::HeldInOpen(path); held && (!isGood || isGood(*held))) {
        out = *held;
        return Source::File;
    }
    TidyOnce(FolderOf(path));
    std::string text, problem;
    // One error line tells what was found and what was done.
    std::string finding;
    const bool present = File::Exists(path);
    if (present) {
        if (ReadChecked(path, isGood, text, problem)) {
            File::NoteGoodContent(path);
            out = std::move(text);
            return Source::File;
        }
        std::string aside = MoveAside(path);
        finding = what + ": " + path + " is damaged (" + problem + "); " +
                  (aside.empty() ? "it could not be moved aside" : "kept as " + NameOf(aside));
    } else {
        finding = what + ": " + path + " is missing";
    }
    const std::string backup = File::LastGoodPath(path);
    if (!File::Exists(backup)) {
        if (!present) return Source::Missing;
        Debug::LogError(finding + "; no last good copy");
        return Source::Damaged;
    }
    if (ReadChecked(backup, isGood, text, problem)) {
        Debug::LogError(finding + "; using its last good copy");
        out = std::move(text);
        return Source::LastGood;
    }
    std::string aside = MoveAside(backup);
    Debug::LogError(finding + "; its last good copy is damaged too (" + problem + ")" +
                    (aside.empty() ? "" : ", kept as " + NameOf(aside)));
    return Source::Damaged;
}

bool SaveFile::Write(const std::string& path, const std::string& text) {
    if (SaveCommit::Open() && SaveCommit::Hold(path, [text] { return text; })) return true;
    TidyOnce(FolderOf(path));
    return File::WriteAllText(path, text, File::Replace::KeepLastGood);
}

void SaveFile::WriteInBackground(const std::string& path, std::string text, std::string failureLog) {
    if (SaveCommit::Open()) {
        auto shared = std::make_shared<const std::string>(std::move(text));
        SaveCommit::Hold(path, [shared] { return *shared; });
        return;
    }
    TidyOnce(FolderOf(path));
    File::WriteAllTextInBackground(path, std::move(text), std::move(failureLog), File::Replace::KeepLastGood);
}

void SaveFile::WriteInBackground(const std::string& path, std::function<std::string()> makeText,
                                 std::string failureLog) {
    if (SaveCommit::Hold(path, makeText)) return;
    TidyOnce(FolderOf(path));
    File::WriteAllTextInBackground(path, std::move(makeText), std::move(failureLog),
                                   File::Replace::KeepLastGood);
}

size_t SaveFile::RemoveLeftoverTemporaryFiles(const std::string& folder) {
    size_t removed = 0;
    std::error_code ec;
    // The data folder and the folders under it (downloaded pictures); links are not followed.
    constexpr int kDepth = 2;
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        if (it.depth() >= kDepth) it.disable_recursion_pending();
        if (!it->is_regular_file(ec) || it->is_symlink(ec)) continue;
        if (!File::IsLeftoverTemporaryFile(it->path().filename().string())) continue;
        if (::unlink(it->path().c_str()) == 0) ++removed;
    }
    return removed;
}

}  // namespace engine
