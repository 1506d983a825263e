/*
 * Collects the saves one thread asks for while a commit is open and turns them into a single
 * all-or-nothing change on disk. The outermost commit on a thread owns the list of held files, and
 * inner ones forward to it. Committing closes it to further saves, encodes the held contents into
 * a journal, writes that, then replaces the files and removes the journal. At a later start the
 * journal, if one is left, is decoded, checked and applied through the same replacing step. A
 * process-wide count of running commits keeps recovery away from a journal that is still in use.
 */
#include "engine/SaveCommit.h"

#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <filesystem>

#include "engine/Application.h"
#include "engine/File.h"
#include "engine/Log.h"
#include "engine/SaveFile.h"

namespace fs = std::filesystem;

namespace engine {

// Journal form: the magic line, then little-endian fields:
//   u32 label count, each label (u32 size, bytes); u32 file count, each file (u32 name size, name,
//   u64 content size, content); u32 CRC-32 of everything before it.

namespace {

constexpr char kMagic[] = "archery-commit 1\n";
// Drops the terminating zero of the literal: the array has 18 bytes, the magic on disk 17.
constexpr size_t kMagicSize = sizeof kMagic - 1;

// Points at an outermost commit only, so joining is one level deep: the commit found here never
// has an outer one itself.
thread_local SaveCommit* t_open = nullptr;
// A count rather than a flag, because commits on different threads, or one here and one on the
// background writer, may overlap.
std::atomic<int> g_committing{0};
std::atomic<SaveCommit::StepHook> g_step_hook{nullptr};

void Step(const char* step) {
    if (auto hook = g_step_hook.load()) hook(step);
}

// Lowest byte first whatever the machine's byte order: 258 is written as 02 01 00 00.
void PutU32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

void PutU64(std::string& out, uint64_t v) {
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

// Walks the text by position and keeps a reference to it, so the text must outlive the reader. A
// read that would pass the end returns false and leaves the position where it was.
class Reader {
public:
    explicit Reader(const std::string& text) : text_(text) {}
    bool U32(uint32_t& v) {
        if (text_.size() - at_ < 4) return false;
        v = 0;
        for (int i = 0; i < 4; ++i)
            v |= static_cast<uint32_t>(static_cast<unsigned char>(text_[at_ + i])) << (8 * i);
        at_ += 4;
        return true;
    }
    bool U64(uint64_t& v) {
        if (text_.size() - at_ < 8) return false;
        v = 0;
        for (int i = 0; i < 8; ++i)
            v |= static_cast<uint64_t>(static_cast<unsigned char>(text_[at_ + i])) << (8 * i);
        at_ += 8;
        return true;
    }
    // The size is compared with what remains instead of being added to the position, so a huge
    // 64-bit size from a broken journal cannot wrap round and pass.
    bool Bytes(uint64_t size, std::string& out) {
        if (text_.size() - at_ < size) return false;
        out.assign(text_, at_, size);
        at_ += size;
        return true;
    }
    // Unchecked: the caller must know that this many bytes are there, or the subtractions in the
    // reads would wrap.
    void Skip(size_t n) { at_ += n; }
    size_t At() const { return at_; }

private:
    const std::string& text_;
    size_t at_ = 0;
};

uint32_t Crc(const std::string& text, size_t size) {
    return static_cast<uint32_t>(
        crc32(0L, reinterpret_cast<const Bytef*>(text.data()), static_cast<uInt>(size)));
}

// A journal names files of its own folder only: one plain name, no way out of it.
bool IsPlainName(const std::string& name) {
    // A zero byte is refused as well, since the system calls take C strings and would see only the
    // part of the name before it.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

std::string FolderOf(const std::string& path) {
    fs::path p(path);
    // A bare file name has no parent and counts as lying in the current folder, "."; "a/../save/x"
    // gives "save".
    return p.has_parent_path() ? p.parent_path().lexically_normal().string() : ".";
}

struct Journal {
    std::vector<std::string> labels;
    std::vector<std::pair<std::string, std::string>> files;  // name, content
};

// Sizes precede the bytes, so labels, names and contents may hold any byte. One label "a" and one
// file "p" with content "xy" take 17 + 4 + 5 + 4 + 15 + 4 = 49 bytes.
std::string Encode(const Journal& j) {
    std::string out(kMagic, kMagicSize);
    PutU32(out, static_cast<uint32_t>(j.labels.size()));
    for (const auto& label : j.labels) {
        PutU32(out, static_cast<uint32_t>(label.size()));
        out += label;
    }
    PutU32(out, static_cast<uint32_t>(j.files.size()));
    for (const auto& [name, text] : j.files) {
        PutU32(out, static_cast<uint32_t>(name.size()));
        out += name;
        PutU64(out, text.size());
        out += text;
    }
    // The checksum is computed before its own four bytes are appended, so it covers exactly what
    // Decode checks it against.
    PutU32(out, Crc(out, out.size()));
    return out;
}

// Fills the journal as it goes, so after a false return it may hold a part of the entries and must
// be thrown away.
bool Decode(const std::string& text, Journal& j, std::string& problem) {
    // The minimum of 21 bytes also makes the two skips below and the subtraction of 4 valid.
    if (text.size() < kMagicSize + 4 || text.compare(0, kMagicSize, kMagic) != 0) {
        problem = "not a journal";
        return false;
    }
    Reader crcReader(text);
    crcReader.Skip(text.size() - 4);
    uint32_t crc = 0;
    if (!crcReader.U32(crc) || crc != Crc(text, text.size() - 4)) {
        problem = "its checksum does not match";
        return false;
    }
    // The fields are read from a copy without the checksum, so that no size field can reach into
    // those last four bytes.
    const std::string body = text.substr(0, text.size() - 4);
    Reader r(body);
    r.Skip(kMagicSize);
    uint32_t count = 0;
    if (!r.U32(count)) return problem = "cut short", false;
    // Nothing is reserved from the count: one that is too large just ends at the first read past
    // the end.
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t size = 0;
        std::string label;
        if (!r.U32(size) || !r.Bytes(size, label)) return problem = "cut short", false;
        j.labels.push_back(std::move(label));
    }
    if (!r.U32(count)) return problem = "cut short", false;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t nameSize = 0;
        uint64_t size = 0;
        std::string name, content;
        if (!r.U32(nameSize) || !r.Bytes(nameSize, name) || !r.U64(size) || !r.Bytes(size, content))
            return problem = "cut short", false;
        if (!IsPlainName(name)) return problem = "it names a file outside its folder", false;
        j.files.emplace_back(std::move(name), std::move(content));
    }
    if (r.At() != body.size()) return problem = "trailing bytes", false;
    return true;
}

void SyncFolder(const std::string& folder) {
    int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0) return;
    ::fsync(dfd);
    ::close(dfd);
}

// Replaces every file by its content and removes the journal; false when a file could not be written
// (the journal then stays for the next start). The caller has waited for the queued writes of the files.
bool Apply(const std::string& folder, const Journal& j) {
    // A failed file does not stop the loop; the others are still replaced, and the journal stays
    // to repeat them all.
    bool ok = true;
    // The journal is on disk: the files are synced together at the end rather than each with its folder.
    for (const auto& [name, text] : j.files) {
        if (!File::WriteAllTextInJob(folder + "/" + name, text, File::Replace::KeepLastGood, false)) ok = false;
        Step("file");
    }
    if (!ok) return false;
    // Each file must be on disk before the journal goes, because after that nothing could restore
    // a content lost in a power cut.
    for (const auto& [name, text] : j.files) {
        int fd = ::open((folder + "/" + name).c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return false;
        const bool synced = ::fsync(fd) == 0;
        ::close(fd);
        if (!synced) return false;
    }
    SyncFolder(folder);
    // The removal becomes durable with the folder's next sync; a journal that outlives a power cut only
    // writes the same contents again.
    const std::string journal = SaveCommit::JournalPath(folder);
    // A journal that is already gone counts as removed.
    if (::unlink(journal.c_str()) != 0 && errno != ENOENT) return false;
    Step("done");
    return true;
}

// Writes the journal, then the files; false (logged) when the journal could not be written.
bool Run(const std::string& folder, const std::string& label, const Journal& journal) {
    ++g_committing;
    // Lowers the count on every way out, the early returns included.
    struct Done {
        ~Done() { --g_committing; }
    } done;
    if (!File::WriteAllTextInJob(SaveCommit::JournalPath(folder), Encode(journal))) {
        Debug::LogError("SaveCommit: " + label + ": the journal could not be written; nothing saved");
        return false;
    }
    Step("journal");
    if (!Apply(folder, journal)) {
        Debug::LogError("SaveCommit: " + label +
                        ": a file could not be replaced; the next start finishes it");
        return false;
    }
    return true;
}

}  // namespace

// A joining commit only adds its label and keeps a plain pointer, so the outer commit must outlive
// it.
SaveCommit::SaveCommit(std::string label) : label_(std::move(label)) {
    if (t_open) {
        outer_ = t_open;
        outer_->labels_.push_back(label_);
        return;
    }
    labels_.push_back(label_);
    t_open = this;
}

SaveCommit::~SaveCommit() {
    // A joined commit writes nothing when it ends; its saves wait for the outer one.
    if (!outer_ && !done_) Commit();
    if (t_open == this) t_open = nullptr;
}

bool SaveCommit::Open() {
    return t_open != nullptr;
}

// The made text is cached, so repeated reads and the final write see the same content until a
// newer save resets it.
const std::string& SaveCommit::Held_::Text() const {
    if (!text) text = make ? make() : std::string();
    return *text;
}

void SaveCommit::Put(const std::string& path, std::string text) {
    // Copies of the maker share this one string instead of each carrying the whole text.
    auto shared = std::make_shared<const std::string>(std::move(text));
    PutMaker(path, [shared] { return *shared; });
}

SaveCommit::Held_* SaveCommit::Find(const std::string& path) {
    if (outer_) return outer_->Find(path);
    for (auto& held : files_)
        if (held.path == path) return &held;
    return nullptr;
}

void SaveCommit::PutMaker(const std::string& path, std::function<std::string()> make, bool live) {
    if (outer_) {
        outer_->PutMaker(path, std::move(make), live);
        return;
    }
    // The newest save wins and keeps the entry's place; without the reset, a text already made by
    // a read would be written instead of the new one.
    if (Held_* held = Find(path)) {
        held->make = std::move(make);
        held->text.reset();
        held->live = live;
        return;
    }
    files_.push_back({path, std::move(make), std::nullopt, live});
}

// The pointer leads into the held list, so it is good only until the next save is held or the
// commit is written.
const std::string* SaveCommit::Held(const std::string& path) const {
    if (outer_) return outer_->Held(path);
    for (const auto& held : files_)
        if (held.path == path) return &held.Text();
    return nullptr;
}

const std::string* SaveCommit::HeldInOpen(const std::string& path) {
    return t_open && !t_open->done_ ? t_open->Held(path) : nullptr;
}

bool SaveCommit::Hold(const std::string& path, const std::function<std::string()>& makeText) {
    if (!t_open || t_open->done_) return false;
    t_open->PutMaker(path, makeText);
    return true;
}

bool SaveCommit::HoldLive(const std::string& path, const std::function<std::string()>& makeText) {
    if (!t_open || t_open->done_) return false;
    // The writer's state is read when the commit is written: holding it again only drops a text made
    // from an older state (a read inside the commit).
    if (Held_* held = t_open->Find(path); held && held->live) {
        held->text.reset();
        return true;
    }
    t_open->PutMaker(path, makeText, true);
    return true;
}

bool SaveCommit::HoldsLiveInOpen(const std::string& path) {
    if (!t_open || t_open->done_) return false;
    const Held_* held = t_open->Find(path);
    return held && held->live;
}

std::string SaveCommit::JournalPath(const std::string& folder) {
    return folder + "/grant.journal";
}

void SaveCommit::SetStepHookForTests(StepHook hook) {
    g_step_hook = hook;
}

bool SaveCommit::TakeFiles(std::vector<Held_>& out) {
    // Closed before any text is made or written, so that saves asked for from here on are no
    // longer held by this commit.
    done_ = true;
    if (t_open == this) t_open = nullptr;
    const std::string dataFolder = fs::path(Application::persistentDataPath()).lexically_normal().string();
    bool ok = true;
    for (auto& held : files_) {
        if (FolderOf(held.path) != dataFolder || !IsPlainName(fs::path(held.path).filename().string())) {
            // Only the data folder's saves are grants; anything else is written on its own.
            Debug::LogWarning("SaveCommit: " + held.path + " is outside the data folder; written alone");
            // The write stands before "&& ok" so that it still runs after an earlier file has
            // failed.
            ok = File::WriteAllText(held.path, held.Text(), File::Replace::KeepLastGood) && ok;
            continue;
        }
        out.push_back(std::move(held));
    }
    files_.clear();
    return ok;
}

bool SaveCommit::Commit() {
    if (outer_ || done_) return true;
    std::vector<Held_> files;
    bool ok = TakeFiles(files);
    if (files.empty()) return ok;
    const std::string folder = Application::persistentDataPath();
    File::CreateDirectory(folder);
    Journal journal;
    journal.labels = labels_;
    for (const auto& held : files) {
        // Queued writes of these files land first, so that none lands over the commit.
        File::FlushBackgroundWritesOf(held.path);
        journal.files.emplace_back(fs::path(held.path).filename().string(), held.Text());
    }
    File::FlushBackgroundWritesOf(JournalPath(folder));
    // Run comes first, so a failed file outside the folder does not keep the journalled ones from
    // being written.
    return Run(folder, label_, journal) && ok;
}

void SaveCommit::CommitInBackground() {
    if (outer_ || done_) return;
    std::vector<Held_> files;
    TakeFiles(files);
    if (files.empty()) return;
    // What a live writer holds now is the commit's; later changes belong to later saves.
    for (auto& held : files)
        if (held.live) {
            // The text must be made before the maker is dropped, or it would come out empty.
            held.Text();
            held.make = nullptr;
            held.live = false;
        }
    const std::string folder = Application::persistentDataPath();
    File::CreateDirectory(folder);
    std::vector<std::string> paths{JournalPath(folder)};
    for (const auto& held : files) paths.push_back(held.path);
    auto shared = std::make_shared<std::vector<Held_>>(std::move(files));
    // The job captures copies and the shared list, not this object, which may be gone when it
    // runs. Texts not made yet are made there.
    File::RunInBackground(
        paths,
        [folder, label = label_, labels = labels_, shared] {
            Journal journal;
            journal.labels = labels;
            for (const auto& held : *shared)
                journal.files.emplace_back(fs::path(held.path).filename().string(), held.Text());
            return Run(folder, label, journal);
        },
        "SaveCommit: " + label_ + " was not saved");
}

bool SaveCommit::Recover(const std::string& folder) {
    // A journal seen now may belong to a commit still running in this process, which removes it
    // itself.
    if (g_committing.load() > 0) return false;
    const std::string path = JournalPath(folder);
    std::error_code ec;
    if (!fs::exists(path, ec)) return false;
    std::string text, problem;
    Journal journal;
    if (!File::ReadAllText(path, text) || !Decode(text, journal, problem)) {
        std::string aside = SaveFile::DamagedPath(path);
        ::rename(path.c_str(), aside.c_str());
        Debug::LogError("SaveCommit: the journal " + path + " is damaged (" + problem + "); kept as " +
                        fs::path(aside).filename().string() + ", not applied");
        return false;
    }
    // Older queued writes of these files land first, or they could overwrite the recovered
    // contents.
    for (const auto& [name, text] : journal.files) File::FlushBackgroundWritesOf(folder + "/" + name);
    // Counted like a commit, so a Recover reached meanwhile returns at once instead of applying
    // the same journal.
    ++g_committing;
    bool applied = Apply(folder, journal);
    --g_committing;
    std::string labels;
    for (const auto& label : journal.labels) labels += (labels.empty() ? "" : ", ") + label;
    if (applied)
        Debug::Log("SaveCommit: finished the commit cut short at the last run (" + labels + ")");
    else
        Debug::LogError("SaveCommit: the commit cut short at the last run (" + labels +
                        ") could not be finished");
    return applied;
}

}  // namespace engine
