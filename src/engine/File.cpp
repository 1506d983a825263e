#include "engine/File.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <exception>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

#include "engine/Application.h"
#include "engine/Log.h"

namespace fs = std::filesystem;

namespace engine {

namespace {

std::atomic<unsigned> g_temp_counter{0};

std::string ErrnoText(int err) {
    return std::strerror(err);
}

void Fail(const std::string& what, const std::string& path, const std::string& reason) {
    Debug::LogError("File." + what + ": " + path + ": " + reason);
}

// Reads the whole file; on failure sets reason and returns false.
bool ReadFile(const std::string& path, std::string& out, std::string& reason) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        reason = ErrnoText(errno);
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        reason = "is a directory";
        return false;
    }
    std::string data;
    if (st.st_size > 0) data.reserve(static_cast<size_t>(st.st_size));
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            reason = ErrnoText(errno);
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        data.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    out = std::move(data);
    return true;
}

bool WriteAll(int fd, const char* data, size_t size, std::string& reason) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            reason = ErrnoText(errno);
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// A path with no empty, "." or ".." part (and no part starting with a dot, to stay simple) is its own
// normal form: most paths are, and normalising one made a path object per file check.
bool PlainlyNormal(const std::string& path) {
    if (!path.empty() && path[0] == '.') return false;
    return path.find("//") == std::string::npos && path.find("/.") == std::string::npos;
}

std::string KeyOf(const std::string& path) {
    if (PlainlyNormal(path)) return path;
    return fs::path(path).lexically_normal().string();
}

std::string TempNameFor(const std::string& path) {
    return path + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(g_temp_counter++);
}

// What names one content of a file: a changed file (written over, truncated) no longer matches.
struct Identity {
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    int64_t mtimeNs = 0;
    bool operator==(const Identity&) const = default;
};

Identity IdentityOf(const struct stat& st) {
    return Identity{st.st_dev, st.st_ino, st.st_size,
                    static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

std::optional<Identity> IdentityOf(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return IdentityOf(st);
}

// Contents known good, by path: what may become a last good copy.
std::mutex g_good_mutex;
std::map<std::string, Identity>& KnownGood() {
    static auto* known = new std::map<std::string, Identity>();  // used by the writer until exit
    return *known;
}

void RememberGood(const std::string& path, const std::optional<Identity>& id) {
    std::lock_guard lock(g_good_mutex);
    if (id)
        KnownGood()[KeyOf(path)] = *id;
    else
        KnownGood().erase(KeyOf(path));
}

void RememberGood(const std::string& path) {
    RememberGood(path, IdentityOf(path));
}

bool IsKnownGood(const std::string& path, const Identity& id) {
    std::lock_guard lock(g_good_mutex);
    auto it = KnownGood().find(KeyOf(path));
    return it != KnownGood().end() && it->second == id;
}

// Makes `target`'s current content the last good copy: a second name for it where the file system allows,
// else a copy. The copy's name is taken in one rename, so it always holds one whole version.
bool KeepAsLastGood(const std::string& target, std::string& reason) {
    const std::string backup = File::LastGoodPath(target);
    // A write cut short between its two renames left the copy as a second name of the file: it holds the
    // content already, and a rename between two names of one file would do nothing and leave its temporary
    // name behind.
    struct stat t {}, b {};
    if (::stat(target.c_str(), &t) == 0 && ::lstat(backup.c_str(), &b) == 0 && t.st_dev == b.st_dev &&
        t.st_ino == b.st_ino)
        return true;
    const std::string temp = TempNameFor(backup);
    if (::link(target.c_str(), temp.c_str()) != 0) {
        std::string data;
        if (!ReadFile(target, data, reason)) return false;
        int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            reason = ErrnoText(errno);
            return false;
        }
        bool ok = WriteAll(fd, data.data(), data.size(), reason) && ::fsync(fd) == 0;
        if (::close(fd) != 0) ok = false;
        if (!ok) {
            if (reason.empty()) reason = ErrnoText(errno);
            ::unlink(temp.c_str());
            return false;
        }
    }
    if (::rename(temp.c_str(), backup.c_str()) != 0) {
        reason = ErrnoText(errno);
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

// Temporary file beside the target, flushed, then renamed over it.
// `written` gets what the new content is known by (null when it could not be told).
bool WriteAtomicallyNow(const std::string& what, const std::string& path, const char* data, size_t size,
                        File::Replace how, bool durable, std::optional<Identity>& written) {
    if (path.empty()) {
        Fail(what, path, "empty path");
        return false;
    }
    fs::path target(path);
    std::string temp = TempNameFor(path);
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        Fail(what, path, ErrnoText(errno));
        return false;
    }
    std::string reason;
    bool ok = WriteAll(fd, data, size, reason);
    if (ok && durable && ::fsync(fd) != 0) {
        reason = ErrnoText(errno);
        ok = false;
    }
    // What the new content will be known by; a rename keeps it.
    written.reset();
    struct stat st {};
    if (ok && ::fstat(fd, &st) == 0) written = IdentityOf(st);
    if (::close(fd) != 0 && ok) {
        reason = ErrnoText(errno);
        ok = false;
    }
    if (ok && how == File::Replace::KeepLastGood) {
        // Content that is not known good (changed behind our back, or never checked) does not replace a
        // last good copy; with no copy yet, it is better than none.
        if (std::optional<Identity> current = IdentityOf(path)) {
            struct stat backup {};
            bool keep =
                IsKnownGood(path, *current) || ::lstat(File::LastGoodPath(path).c_str(), &backup) != 0;
            std::string keepReason;
            if (keep && !KeepAsLastGood(path, keepReason))
                Debug::LogWarning("File.KeepLastGood: " + path + ": " + keepReason +
                                  "; the last good copy is older");
        }
    }
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
        reason = ErrnoText(errno);
        ok = false;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        Fail(what, path, reason);
        return false;
    }
    // Make the renames themselves durable; not every file system allows syncing a directory.
    std::string dir = target.has_parent_path() ? target.parent_path().string() : ".";
    int dfd = durable ? ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1;
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    if (how == File::Replace::KeepLastGood) RememberGood(path, written);
    return true;
}

// What this process last wrote to a file, so that writing the same content again can be skipped: many saves
// run on every change of a screen whether or not their content moved, and each costs two disk syncs. A
// write is skipped only when the file is still the one written (same identity) with the same content, as
// durable as asked, and, for a file that keeps a last good copy, when that copy holds the same content too
// (so a skipped write leaves on disk exactly what the write would have left).
struct LastWrite {
    std::string content;
    Identity id;
    bool durable = false;
    std::optional<Identity> lastGoodId;  // set when the last good copy holds `content`
};
// Larger files (the databases copied at start) are not remembered.
constexpr size_t kRememberedWriteLimit = 256 * 1024;
std::mutex g_written_mutex;
std::map<std::string, LastWrite>& LastWrites() {
    static auto* written = new std::map<std::string, LastWrite>();  // used by the writer until exit
    return *written;
}

bool WriteAtomically(const std::string& what, const std::string& path, const char* data, size_t size,
                     File::Replace how = File::Replace::Drop, bool durable = true) {
    const std::string key = KeyOf(path);
    const std::string_view content(data, size);
    bool repeat = false;
    std::optional<Identity> before;
    {
        std::lock_guard lock(g_written_mutex);
        auto it = LastWrites().find(key);
        if (it != LastWrites().end()) {
            const LastWrite& last = it->second;
            before = IdentityOf(path);
            repeat = before && *before == last.id && last.content == content;
            if (repeat && (last.durable || !durable)) {
                const bool lastGoodSame =
                    how == File::Replace::Drop ||
                    (last.lastGoodId && IdentityOf(File::LastGoodPath(path)) == last.lastGoodId);
                if (lastGoodSame) return true;
            }
            LastWrites().erase(it);
        }
    }
    std::optional<Identity> id;
    if (!WriteAtomicallyNow(what, path, data, size, how, durable, id)) return false;
    if (size > kRememberedWriteLimit || !id) return true;
    LastWrite record{std::string(content), *id, durable, std::nullopt};
    // A repeated write over the file it wrote made that file (a second name of it) the last good copy: both
    // hold this content.
    if (repeat && how == File::Replace::KeepLastGood) {
        std::optional<Identity> lastGood = IdentityOf(File::LastGoodPath(path));
        if (lastGood && lastGood == before) record.lastGoodId = lastGood;
    }
    std::lock_guard lock(g_written_mutex);
    LastWrites()[key] = std::move(record);
    return true;
}

// One worker thread, started on the first queued write. A write runs under `write_mutex_` whoever carries
// it out (the worker, or a thread that flushes), which keeps the queue's order on disk.
class BackgroundWriter {
public:
    static BackgroundWriter& Get() {
        static std::once_flag once;
        std::call_once(once, [] {
            g_writer = new BackgroundWriter();  // never freed: the detached worker may outlive main
            // The log's own statics are made before the exit flush is registered, so they outlive it.
            Debug::RemoveSink(0);
            ::pthread_atfork(&BeforeFork, &AfterForkInParent, &AfterForkInChild);
            std::atexit([] { Get().Drain(); });
        });
        return *g_writer;
    }

    void Enqueue(const std::string& path, std::function<std::string()> makeText, std::string failureLog,
                 File::Replace how) {
        std::string key = KeyOf(path);
        {
            std::lock_guard lock(mutex_);
            // The write behind it has not started: only the newest content of the path needs to land.
            if (!queue_.empty() && !queue_.back().run && queue_.back().keys.size() == 1 &&
                queue_.back().keys[0] == key) {
                queue_.back().makeText = std::move(makeText);
                queue_.back().failureLog = std::move(failureLog);
                queue_.back().how = how;
                return;
            }
        }
        Push(Job{path, {key}, std::move(makeText), nullptr, std::move(failureLog), how});
    }

    void EnqueueRun(const std::vector<std::string>& paths, std::function<bool()> run, std::string failureLog) {
        Job job;
        for (const auto& path : paths) job.keys.push_back(KeyOf(path));
        job.run = std::move(run);
        job.failureLog = std::move(failureLog);
        Push(std::move(job));
    }

    void Drain() {
        while (RunOne()) {
        }
        // A write the worker took before the queue ran dry ends before this lock is free.
        std::lock_guard wait(write_mutex_);
    }

    bool Flush() {
        Drain();
        std::lock_guard lock(mutex_);
        bool ok = !failed_;
        failed_ = false;
        return ok;
    }

    void WaitFor(const std::string& path) {
        {
            std::lock_guard lock(mutex_);
            if (pending_.empty() || !pending_.count(KeyOf(path))) return;
        }
        Drain();
    }

    void SetHold(bool hold) {
        {
            std::lock_guard lock(mutex_);
            hold_ = hold;
        }
        work_.notify_one();
    }

private:
    struct Job {
        std::string path;
        std::vector<std::string> keys;  // the paths it writes
        std::function<std::string()> makeText;
        std::function<bool()> run;  // instead of a write: a job of its own
        std::string failureLog;
        File::Replace how = File::Replace::Drop;
    };

    void Push(Job job) {
        bool runHere = false;
        {
            std::lock_guard lock(mutex_);
            for (const auto& key : job.keys) ++pending_[key];
            queue_.push_back(std::move(job));
            if (!worker_started_) {
                try {
                    std::thread([this] { WorkerLoop(); }).detach();
                    worker_started_ = true;
                } catch (const std::system_error&) {
                    runHere = true;
                }
            }
        }
        if (runHere)
            Drain();
        else
            work_.notify_one();
    }

    void WorkerLoop() {
        for (;;) {
            {
                std::unique_lock lock(mutex_);
                work_.wait(lock, [this] { return !queue_.empty() && !hold_; });
            }
            RunOne();
        }
    }

    bool RunOne() {
        std::lock_guard writing(write_mutex_);
        Job job;
        {
            std::lock_guard lock(mutex_);
            if (queue_.empty()) return false;
            job = std::move(queue_.front());
            queue_.pop_front();
        }
        bool ok = false;
        try {
            if (job.run) {
                ok = job.run();
            } else {
                std::string text = job.makeText();
                ok = WriteAtomically("WriteAllText", job.path, text.data(), text.size(), job.how);
            }
        } catch (const std::exception& e) {
            Fail("WriteAllText", job.path, e.what());
        }
        if (!ok && !job.failureLog.empty()) Debug::LogError(job.failureLog);
        std::lock_guard lock(mutex_);
        if (!ok) failed_ = true;
        for (const auto& key : job.keys) {
            auto it = pending_.find(key);
            if (it != pending_.end() && --it->second <= 0) pending_.erase(it);
        }
        return true;
    }

    // A forked child has no worker and must not write its parent's queue (the parent does): it starts
    // over with a fresh writer, its own locks free.
    static void BeforeFork() {
        g_writer->write_mutex_.lock();
        g_writer->mutex_.lock();
    }
    static void AfterForkInParent() {
        g_writer->mutex_.unlock();
        g_writer->write_mutex_.unlock();
    }
    static void AfterForkInChild() { g_writer = new BackgroundWriter(); }

    static inline BackgroundWriter* g_writer = nullptr;

    std::mutex write_mutex_;
    std::mutex mutex_;  // guards everything below
    std::condition_variable work_;
    std::deque<Job> queue_;
    std::map<std::string, int> pending_;  // queued or running writes by path
    bool failed_ = false;
    bool hold_ = false;
    bool worker_started_ = false;
};

void WaitForQueuedWrites(const std::string& path) {
    BackgroundWriter::Get().WaitFor(path);
}

File::WriteRequestHook& RequestHook() {
    static File::WriteRequestHook hook;
    return hook;
}

void NoteRequest(const std::string& path, const std::function<std::string()>& text) {
    if (RequestHook()) RequestHook()(path, text);
}

}  // namespace

bool File::Exists(const std::string& path) {
    WaitForQueuedWrites(path);
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

void File::WriteAllTextInBackground(const std::string& path, std::string text, std::string failureLog,
                                    Replace how) {
    auto shared = std::make_shared<const std::string>(std::move(text));
    NoteRequest(path, [shared] { return *shared; });
    BackgroundWriter::Get().Enqueue(
        path, [shared] { return *shared; }, std::move(failureLog), how);
}

void File::WriteAllTextInBackground(const std::string& path, std::function<std::string()> makeText,
                                    std::string failureLog, Replace how) {
    NoteRequest(path, makeText);
    BackgroundWriter::Get().Enqueue(path, std::move(makeText), std::move(failureLog), how);
}

void File::RunInBackground(const std::vector<std::string>& paths, std::function<bool()> job,
                           std::string failureLog) {
    BackgroundWriter::Get().EnqueueRun(paths, std::move(job), std::move(failureLog));
}

void File::SetWriteRequestHookForTests(WriteRequestHook hook) {
    RequestHook() = std::move(hook);
}

std::string File::LastGoodPath(const std::string& path) {
    return path + ".bak";
}

void File::NoteGoodContent(const std::string& path) {
    WaitForQueuedWrites(path);
    RememberGood(path);
}

bool File::IsLeftoverTemporaryFile(const std::string& name) {
    // "<name>.tmp.<pid>.<n>"
    size_t tmp = name.rfind(".tmp.");
    if (tmp == std::string::npos || tmp == 0) return false;
    std::string rest = name.substr(tmp + 5);
    size_t dot = rest.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == rest.size()) return false;
    for (size_t i = 0; i < rest.size(); ++i)
        if (i != dot && !std::isdigit(static_cast<unsigned char>(rest[i]))) return false;
    if (dot > 9) return false;
    pid_t pid = static_cast<pid_t>(std::stol(rest.substr(0, dot)));
    if (pid <= 0 || pid == ::getpid()) return false;
    // A live process may still be writing it.
    return ::kill(pid, 0) != 0 && errno == ESRCH;
}

void File::FlushBackgroundWritesOf(const std::string& path) {
    WaitForQueuedWrites(path);
}

bool File::FlushBackgroundWrites() {
    return BackgroundWriter::Get().Flush();
}

void File::HoldBackgroundWritesForTests(bool hold) {
    BackgroundWriter::Get().SetHold(hold);
}

bool File::ReadAllText(const std::string& path, std::string& out) {
    WaitForQueuedWrites(path);
    std::string reason;
    if (!ReadFile(path, out, reason)) {
        Fail("ReadAllText", path, reason);
        return false;
    }
    return true;
}

bool File::ReadAllBytes(const std::string& path, std::vector<uint8_t>& out) {
    WaitForQueuedWrites(path);
    std::string data, reason;
    if (!ReadFile(path, data, reason)) {
        Fail("ReadAllBytes", path, reason);
        return false;
    }
    out.assign(data.begin(), data.end());
    return true;
}

bool File::WriteAllText(const std::string& path, const std::string& text, Replace how) {
    NoteRequest(path, [&text] { return text; });
    WaitForQueuedWrites(path);
    return WriteAtomically("WriteAllText", path, text.data(), text.size(), how);
}

bool File::WriteAllTextInJob(const std::string& path, const std::string& text, Replace how, bool durable) {
    NoteRequest(path, [&text] { return text; });
    return WriteAtomically("WriteAllText", path, text.data(), text.size(), how, durable);
}

bool File::WriteAllBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    WaitForQueuedWrites(path);
    return WriteAtomically("WriteAllBytes", path, reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

bool File::Copy(const std::string& src, const std::string& dst, bool overwrite, bool durable) {
    WaitForQueuedWrites(src);
    WaitForQueuedWrites(dst);
    std::string data, reason;
    if (!ReadFile(src, data, reason)) {
        Fail("Copy", src, reason);
        return false;
    }
    std::error_code ec;
    if (!overwrite && fs::exists(fs::symlink_status(dst, ec))) {
        Fail("Copy", dst, "destination exists");
        return false;
    }
    return WriteAtomically("Copy", dst, data.data(), data.size(), Replace::Drop, durable);
}

bool File::Delete(const std::string& path) {
    WaitForQueuedWrites(path);
    std::error_code ec;
    auto st = fs::symlink_status(path, ec);
    if (!fs::exists(st)) return true;
    if (fs::is_directory(st)) {
        Fail("Delete", path, "is a directory");
        return false;
    }
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
        Fail("Delete", path, ErrnoText(errno));
        return false;
    }
    return true;
}

bool File::DirectoryExists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_directory(path, ec);
}

bool File::CreateDirectory(const std::string& path) {
    if (path.empty()) {
        Fail("CreateDirectory", path, "empty path");
        return false;
    }
    std::error_code ec;
    if (fs::is_directory(path, ec)) return true;
    // Each missing folder, outermost first, user-only.
    fs::path full = fs::path(path).lexically_normal();
    fs::path at;
    std::string reason;
    for (const fs::path& part : full) {
        at /= part;
        if (part.empty() || fs::is_directory(at, ec)) continue;
        if (::mkdir(at.c_str(), 0700) != 0 && errno != EEXIST) {
            reason = ErrnoText(errno);
            break;
        }
    }
    if (fs::is_directory(path, ec)) return true;
    Fail("CreateDirectory", path, reason.empty() ? "not a directory" : reason);
    return false;
}

bool StreamingAssets::Read(const std::string& relativeOrUrl, std::vector<uint8_t>& out, std::string& error) {
    std::string path = relativeOrUrl;
    if (path.rfind("file://", 0) == 0) path = path.substr(7);
    fs::path root = fs::absolute(fs::path(Application::streamingAssetsPath())).lexically_normal();
    fs::path p(path);
    fs::path full = (p.is_absolute() ? p : root / p).lexically_normal();
    // Keep reads inside the streaming folder.
    auto rel = full.lexically_relative(root);
    if (path.empty() || rel.empty() || *rel.begin() == "..") {
        error = "not a streaming asset: " + relativeOrUrl;
        return false;
    }
    std::string data, reason;
    if (!ReadFile(full.string(), data, reason)) {
        error = "cannot read " + full.string() + ": " + reason;
        return false;
    }
    out.assign(data.begin(), data.end());
    error.clear();
    return true;
}

}  // namespace engine
