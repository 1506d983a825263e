#pragma once
// Whole-file reads and crash-safe whole-file writes. A write goes to a temporary file next to the target,
// is flushed to disk and then renamed over the target, so a reader sees either the old or the new content.
// Failures return false and log one error line; nothing throws.
//
// A write can also be handed to the background writer, which carries the writes out one at a time in the
// order they were queued, so a frame never waits for the disk. Every other call here on a path with queued
// writes waits for them first, so this process always sees its newest content.
//
// Files and folders are made readable by the user only (0600 and 0700): they hold the player's data.
//
// A save (Replace::KeepLastGood, see SaveFile) keeps the content it replaces as the file's last good copy,
// "<file>.bak", when that content is known good: written by this process, or read and checked by SaveFile,
// and not changed since. The copy is a second name for the old content (no bytes are copied), made before
// the new content takes the file's name.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class File {
public:
    // What a write does with the content it replaces.
    enum class Replace { Drop, KeepLastGood };

    // True for an existing regular file (or a link to one).
    static bool Exists(const std::string& path);
    static bool ReadAllText(const std::string& path, std::string& out);
    static bool ReadAllBytes(const std::string& path, std::vector<uint8_t>& out);
    // The parent folder must exist.
    static bool WriteAllText(const std::string& path, const std::string& text, Replace how = Replace::Drop);
    static bool WriteAllBytes(const std::string& path, const std::vector<uint8_t>& bytes);
    // Queues a crash-safe write and returns at once. A newer write of the same path queued right behind
    // replaces it. A failed write logs its error line, then `failureLog` when not empty, as it happens.
    static void WriteAllTextInBackground(const std::string& path, std::string text,
                                         std::string failureLog = "", Replace how = Replace::Drop);
    // The same with the content made by the writer just before the write (costly encodings stay off the
    // frame); `makeText` runs on another thread, so it must own what it uses.
    static void WriteAllTextInBackground(const std::string& path, std::function<std::string()> makeText,
                                         std::string failureLog = "", Replace how = Replace::Drop);
    // Queues `job` behind the queued writes (it runs on the writer, in queue order); every other call here
    // on one of `paths` waits for it as for a queued write of that path. False from the job counts as a
    // failed write for FlushBackgroundWrites and logs `failureLog`.
    static void RunInBackground(const std::vector<std::string>& paths, std::function<bool()> job,
                                std::string failureLog = "");
    // WriteAllText without waiting for queued writes: for a RunInBackground job, whose own paths are queued.
    // Not `durable`: neither the file nor its folder is synced (the caller syncs several files at once).
    static bool WriteAllTextInJob(const std::string& path, const std::string& text, Replace how = Replace::Drop,
                                  bool durable = true);
    // "<path>.bak".
    static std::string LastGoodPath(const std::string& path);
    // The file's content as it is now was checked and found good (SaveFile's reads).
    static void NoteGoodContent(const std::string& path);
    // True for the name of a temporary file of an interrupted write made by another process than this one
    // ("<name>.tmp.<pid>.<n>", whose process has ended).
    static bool IsLeftoverTemporaryFile(const std::string& name);
    // Waits until every queued write is done; false when one failed since the previous flush. Also run
    // at exit and by Engine::SendApplicationPause(true) and SendApplicationQuit.
    static bool FlushBackgroundWrites();
    // Waits until the queued writes of `path` are done (when there are any).
    static void FlushBackgroundWritesOf(const std::string& path);
    // While held, queued writes wait for a flush or a call on their path (tests see when data lands).
    static void HoldBackgroundWritesForTests(bool hold);
    // Called with the path and the content of every text write asked for (at once or queued), before it is
    // carried out or queued; an empty function removes it. Tests stop a process there, as a kill would.
    using WriteRequestHook =
        std::function<void(const std::string& path, const std::function<std::string()>& text)>;
    static void SetWriteRequestHookForTests(WriteRequestHook hook);
    // Fails when dst exists and overwrite is false. Not `durable`: neither the copy nor its folder is
    // synced (still whole or absent to a reader), for a copy that is made again before every use.
    static bool Copy(const std::string& src, const std::string& dst, bool overwrite, bool durable = true);
    // True when no file is left at path (also when there was none).
    static bool Delete(const std::string& path);
    static bool DirectoryExists(const std::string& path);
    // Creates missing parents too; true when the folder exists afterwards.
    static bool CreateDirectory(const std::string& path);
};

class StreamingAssets {
public:
    // Reads a file under Application::streamingAssetsPath(). Accepts a path relative to that folder, an
    // absolute path inside it, or either form behind a "file://" prefix. On failure returns false with a
    // readable error.
    static bool Read(const std::string& relativeOrUrl, std::vector<uint8_t>& out, std::string& error);
};

}  // namespace engine
