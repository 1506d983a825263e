#pragma once
// Saves that land together or not at all: what one grant changes (balances in the preferences, the owned
// items, the progress, the record files) is written as one commit, whenever the process dies.
//
// While a SaveCommit is open on a thread, every save that thread asks for (SaveFile::Write and
// SaveFile::WriteInBackground, hence every PlayerPrefs change) is held by the commit instead of written;
// the newest content of each file wins. Commit() then
//   1. writes a journal, "grant.journal" in the data folder: the commit's labels and the final content of
//      every held file, with a checksum, written crash-safely in one rename;
//   2. replaces each file by its content (each a save: the replaced content becomes its last good copy);
//   3. removes the journal.
// A kill before 1 leaves every file as it was; a kill after 1 leaves a journal, which the next read or
// write of a save in the data folder applies again first (Recover), so the commit completes. Applying a
// journal twice does no harm: it holds final contents, not changes.
//
// A commit opened while another is open on the same thread joins the outer one, which writes it all.
// A commit that leaves scope without Commit() commits then: the game's memory already holds the change.
//
//   {
//       engine::SaveCommit commit("chest 7");
//       user->SetCash(user->GetCash() - 40, true);   // held
//       data->AddItem(10201, 3, true);
//       data->UpdateItemTable();                     // held
//       commit.Commit();                             // all on disk, or (killed) none or all after a start
//   }
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class SaveCommit {
public:
    explicit SaveCommit(std::string label);
    ~SaveCommit();
    SaveCommit(const SaveCommit&) = delete;
    SaveCommit& operator=(const SaveCommit&) = delete;

    // Writes what is held (the outermost commit only; a joined one answers true). False (logged) when the
    // journal could not be written: nothing changed on disk then. Later calls do nothing.
    bool Commit();
    // The same carried out by the background writer, in order with the queued writes, so the frame does not
    // wait for the disk (the held contents are made there too). A kill before it runs leaves none of it.
    void CommitInBackground();
    // Holds `text` as the content of `path`, as a save of it inside the commit would.
    void Put(const std::string& path, std::string text);
    // The content held for `path`, or null.
    const std::string* Held(const std::string& path) const;

    // True while a commit is open on this thread.
    static bool Open();
    // The content this thread's open commit holds for `path`, or null (reads inside a grant see it).
    static const std::string* HeldInOpen(const std::string& path);
    // Called by the save writers: holds the write in this thread's open commit (true), or false when none
    // is open.
    static bool Hold(const std::string& path, const std::function<std::string()>& makeText);
    // The same for a writer whose content keeps changing while the commit is open (the preferences): the
    // text is made once, from what the writer holds when the commit is written, instead of on every change.
    // `makeText` runs on the committing thread, never on the background writer (a background commit makes
    // it before handing over), so it may take the writer's own lock; the writer must not hold that lock
    // while a commit is written. Before its state stops being the file's (another folder, a reset) the
    // writer hands its text to the commit with Hold.
    static bool HoldLive(const std::string& path, const std::function<std::string()>& makeText);
    // True when this thread's open commit holds `path` through HoldLive (not since replaced by Hold).
    static bool HoldsLiveInOpen(const std::string& path);
    // Applies a journal left in `folder` by a commit that was cut short, then removes it. A damaged journal
    // (which a crash-safe write never leaves) is kept aside and not applied. True when one was applied.
    static bool Recover(const std::string& folder);
    static std::string JournalPath(const std::string& folder);

    // Called between the steps of a commit ("journal", "file" after each file, "done"); tests stop a
    // process there as a kill would.
    using StepHook = void (*)(const char* step);
    static void SetStepHookForTests(StepHook hook);

private:
    struct Held_ {
        std::string path;
        std::function<std::string()> make;  // owns what it uses; made once, when first needed
        mutable std::optional<std::string> text;
        bool live = false;  // made from the writer's state when the commit is written (HoldLive)
        const std::string& Text() const;
    };
    void PutMaker(const std::string& path, std::function<std::string()> make, bool live = false);
    Held_* Find(const std::string& path);
    // The held files of the data folder (the others are written at once); false when one of those failed.
    bool TakeFiles(std::vector<Held_>& out);
    SaveCommit* outer_ = nullptr;
    std::string label_;
    std::vector<std::string> labels_;  // of this commit and those that joined it
    std::vector<Held_> files_;
    bool done_ = false;
};

}  // namespace engine
