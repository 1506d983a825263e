#pragma once
// The player's saves (preferences, level progress, owned equipment, record files, pending purchases):
// crash-safe whole-file writes that keep the previous good version beside the file as its last good copy
// (File::Replace::KeepLastGood, "<file>.bak"), and reads that fall back on that copy.
//
// A read checks the file with the caller's test. A file that cannot be read, is larger than kMaxBytes or
// fails the test is moved aside, kept for support as "<file>.damaged-<YYYYMMDD-HHMMSS>" (local time), and
// the last good copy is used, with an error line saying so. Only when neither reads does the caller's fresh
// default apply. A missing file whose last good copy is there reads from the copy too.
//
// The first save read or written in the data folder (Application::persistentDataPath()) in this run tidies
// it: temporary files left by interrupted writes of earlier runs are removed (there and in its subfolders),
// and the folder is made user-only.
//
//   std::string text;
//   switch (engine::SaveFile::Read(path, IsProgressText, text, "GameData: level progress")) {
//       case engine::SaveFile::Source::File:
//       case engine::SaveFile::Source::LastGood: Parse(text); break;
//       case engine::SaveFile::Source::Missing: StartFresh(); break;
//       case engine::SaveFile::Source::Damaged: StartFresh(); return false;  // logged already
//   }
//   ...
//   engine::SaveFile::Write(path, Build());
#include <cstddef>
#include <functional>
#include <string>

namespace engine {

class SaveFile {
public:
    // Saves are small; anything past this is damage (read no further).
    static constexpr size_t kMaxBytes = 8 * 1024 * 1024;

    enum class Source {
        File,      // the file read and passed the test
        LastGood,  // the file was damaged or missing; its last good copy was used
        Missing,   // neither the file nor a copy: a first start
        Damaged,   // the file (and its copy, if any) damaged: the caller's fresh default
    };
    using Test = std::function<bool(const std::string& text)>;

    // `what` names the save in log lines. `out` is written only for File and LastGood.
    static Source Read(const std::string& path, const Test& isGood, std::string& out,
                       const std::string& what);

    static bool Write(const std::string& path, const std::string& text);
    static void WriteInBackground(const std::string& path, std::string text, std::string failureLog = "");
    static void WriteInBackground(const std::string& path, std::function<std::string()> makeText,
                                  std::string failureLog = "");

    // Removes the temporary files of interrupted writes of other, ended processes in `folder` and its
    // subfolders; the number removed.
    static size_t RemoveLeftoverTemporaryFiles(const std::string& folder);
    // The name a damaged file is kept under, at the engine clock's local time.
    static std::string DamagedPath(const std::string& path);
};

}  // namespace engine
