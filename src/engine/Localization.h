#pragma once
// Translated texts by term. Sources hold a table of languages and terms imported from CSV text; the game's
// default table is read at first use from assetsPath()/"Resources/Localization.csv" (UTF-8).
//
// Table layout: a header row "Key,Type,Desc,<Language1>,<Language2>,..." and then one row per term: the term,
// its type and description (both unused here) and one translation per language column. Fields may be quoted
// with '"'; a quoted field may hold the separator, line breaks and "" for a quote.
//
// Language names compare without regard to letter case, and a name with a region part ("English (Canada)")
// also matches the language without it ("English"). The current language is always kept under the table's
// own spelling. Main thread only.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

// Listeners by id; each listener runs once per Invoke, in order of adding. A listener removed while the
// event runs is not called afterwards; one added while it runs waits for the next Invoke.
class LocalizeEvent {
public:
    int AddListener(std::function<void()> listener);
    void RemoveListener(int id);
    // A listener set aside keeps its id and function but is neither called nor counted. Resumed, it takes its
    // turn after every listener added or resumed before, exactly as if it had been removed and added again
    // (without making its function again). Resume is false for an id that is not there (removed meanwhile).
    void Suspend(int id);
    bool Resume(int id);
    void RemoveAllListeners();
    size_t ListenerCount() const { return listeners_.size() - removed_ - suspended_; }
    // Runs every listener; a throwing listener is logged and the others still run.
    void Invoke();

private:
    struct Entry {
        int id;
        std::function<void()> fn;
        // The listener's turn: a count that grows with every add and resume.
        uint64_t turn = 0;
        bool removed = false;
        bool suspended = false;
    };
    Entry* Find(int id);
    std::vector<Entry> listeners_;  // in id order, removed ones among them until swept
    size_t removed_ = 0;
    size_t suspended_ = 0;
    int next_id_ = 1;
    uint64_t next_turn_ = 1;
    // Set once a listener was resumed: from then the turns, not the ids, give the order of the calls.
    bool resumed_ = false;
};

class LocalizationManager {
public:
    enum class Encoding { UTF8, UTF16LE, UTF16BE, UTF32LE, UTF32BE };

    // The translation of `term` in the current language; the term itself when there is none (unknown term,
    // empty cell, no current language).
    static std::string GetTranslation(const std::string& term);
    static bool TryGetTranslation(const std::string& term, std::string& translation);
    // True when `text` was asked for by GetTranslation while a language was current and no table had a
    // text for it, so the term itself went on screen (a check of what the player sees looks for these).
    static bool WasUntranslated(const std::string& text);

    // The current language as the table spells it ("English"); empty while no table has any language.
    static std::string CurrentLanguage();
    // Selects a language of the tables (see HasLanguage for the matching). An unknown name is ignored with
    // a warning. Listeners of OnLocalizeEvent run when the language really changes.
    static void SetCurrentLanguage(const std::string& name);

    // Every language of every source, first spelling kept, in table order.
    static std::vector<std::string> GetAllLanguages();
    // True when a table holds `name`, ignoring letter case. With allowRegion a match between the names
    // with their region parts ("(...)" at the end) removed also counts.
    static bool HasLanguage(const std::string& name, bool allowRegion = true);

    // Reads the default table now if it has not been read (start-up does, so no play frame pays for it).
    static void Load();
    // Drops every source; the default table is not read again.
    static void ClearSources();
    // Empties the first source (its terms and languages); the current language name is kept.
    static void ClearFirstSource();
    // Imports a table into the first source (made when there is none). With `replace` the source's old
    // terms and languages go; otherwise the table's languages are added and its rows overwrite the cells of
    // those languages. Returns an error text, empty on success; on an error nothing changes. A successful
    // import keeps the current language when the tables still have it, else selects the first language,
    // and runs the listeners of OnLocalizeEvent.
    static std::string ImportCSV(const std::string& text, char separator = ',', bool replace = true);

    // Reads a whole file as `encoding`, unless it starts with a byte-order mark (UTF-8, UTF-16 LE/BE,
    // UTF-32 LE/BE), which selects its own encoding. Returns the text as UTF-8 without the mark; invalid
    // code units become U+FFFD. A file that cannot be read gives "" (and an error line in the log).
    static std::string ReadCSVFile(const std::string& path, Encoding encoding);
    // The decoding step of ReadCSVFile.
    static std::string DecodeText(const std::string& bytes, Encoding encoding);

    // Runs when the current language changes or a table is imported.
    static inline LocalizeEvent OnLocalizeEvent;

    // Back to the state before first use: no sources, no current language, no listeners; the default table
    // is read again at the next use. Registered as an engine reset hook at first use.
    static void ResetForTests();
    // Moves whenever what a term translates to may have changed (the language, a table imported or
    // cleared); a text kept with the version it was translated at is still right while it stays.
    static uint64_t TermsVersion();
};

}  // namespace engine
