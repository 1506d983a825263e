/*
 * Translates terms through tables read from CSV, one column per language, and tells listeners when
 * the texts change. All tables, the current language and a version counter live in one shared
 * State. The first use that needs the tables loads the game's CSV file; later imports merge into
 * the first table or replace it. A lookup goes through the tables in order until one has a text
 * for the current language. LocalizeEvent keeps its listeners by id and lets them be suspended and
 * resumed, even while an Invoke is running. DecodeText turns the bytes of other encodings into the
 * UTF-8 that the importer expects.
 */
#include "engine/Localization.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/File.h"
#include "engine/Log.h"

namespace engine {

namespace {

// One table. A language's position in the list is also the position of its cell in each term's
// vector, so languages may be appended but not reordered.
struct Source {
    std::vector<std::string> languages;
    // term -> one cell per language (shorter when the row had fewer columns)
    std::unordered_map<std::string, std::vector<std::string>> terms;
};

struct State {
    std::vector<Source> sources;
    // Spelled as in a table. It survives clearing the sources, so a later import can match it
    // again; empty until some table has named a language.
    std::string current;
    bool loaded = false;
    // Moves with every change of what a term translates to: the language, the tables.
    uint64_t version = 1;
    // Terms shown as themselves for want of a text (bounded by the terms the game asks for).
    std::unordered_set<std::string> untranslated;
};

// A static inside the function is built on first use, so it is ready even for code that runs
// during static initialization.
State& L() {
    static State state;
    return state;
}

// Only the initializer matters: it registers the reset hook during static initialization.
[[maybe_unused]] const bool g_hook_registered = [] {
    Engine::AddResetHook([] { LocalizationManager::ResetForTests(); });
    return true;
}();

// Touches ASCII letters alone, so the result does not depend on the locale and the bytes of UTF-8
// sequences stay whole.
char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsIgnoreCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

std::string Trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return "";
    size_t e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

// "English (Canada)" -> "English"
std::string WithoutRegion(const std::string& name) {
    std::string s = Trim(name);
    if (!s.empty() && s.back() == ')') {
        // Only a bracket at the very end counts as a region. A name that is nothing but a bracket,
        // such as "(Canada)", becomes empty.
        size_t open = s.rfind('(');
        if (open != std::string::npos) s = Trim(s.substr(0, open));
    }
    return s;
}

// The tables' spelling of `name`, or "" when no table has it.
std::string Resolve(const std::string& name, bool allowRegion) {
    const std::string wanted = Trim(name);
    // Full names are compared over all tables before regions are dropped, so an exact "English
    // (Canada)" in a later table wins over "English" in an earlier one.
    for (auto& src : L().sources)
        for (auto& lang : src.languages)
            if (EqualsIgnoreCase(lang, wanted)) return lang;
    if (!allowRegion) return "";
    const std::string base = WithoutRegion(wanted);
    if (base.empty()) return "";
    // The region is dropped on both sides, so "English (UK)" finds "English (US)" when that is the
    // first English entry.
    for (auto& src : L().sources)
        for (auto& lang : src.languages)
            if (EqualsIgnoreCase(WithoutRegion(lang), base)) return lang;
    return "";
}

// Splits the code point into groups of six bits behind a lead byte. U+20AC takes the three-byte
// branch: 0xE0|0x02, 0x80|0x02, 0x80|0x2C, giving E2 82 AC.
void AppendUtf8(std::string& out, uint32_t cp) {
    // Surrogates and values past the Unicode range have no valid UTF-8 form and are written as
    // U+FFFD.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// The cast is needed where char is signed: a byte 0xEF would otherwise be negative and never equal
// the prefix.
bool StartsWith(const std::string& s, std::initializer_list<uint8_t> prefix) {
    if (s.size() < prefix.size()) return false;
    size_t i = 0;
    for (uint8_t b : prefix)
        if (static_cast<uint8_t>(s[i++]) != b) return false;
    return true;
}

using Rows = std::vector<std::vector<std::string>>;

// Runs of plain characters and quoted stretches are copied whole (the table is read before the first frame
// of every start, so a copy per character showed).
std::string ParseCsv(std::string_view text, char sep, Rows& rows) {
    std::vector<std::string> row;
    std::string field;
    bool inQuotes = false;
    bool quoted = false;  // the current field began with a quote
    int line = 1;
    int quoteLine = 0;
    auto endField = [&] {
        row.push_back(std::move(field));
        field.clear();
        quoted = false;
    };
    auto endRow = [&] {
        endField();
        // An empty line yields one empty field and is dropped. A line holding just a separator
        // yields two and is kept.
        if (!(row.size() == 1 && row[0].empty())) {
            // Taken before the row is moved away; the next row probably has as many columns, so
            // its space is reserved at once.
            const size_t width = row.size();
            rows.push_back(std::move(row));
            row.clear();
            row.reserve(width);
        } else {
            row.clear();
        }
    };
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        if (inQuotes) {
            // Separators and line ends before the next quote belong to the field. Without a
            // closing quote the loop ends with inQuotes still set, which is what produces the
            // error below.
            const size_t q = text.find('"', i);
            if (q == std::string_view::npos) break;
            // Line ends inside quotes must be counted too, or the line named in a later error
            // would be too low.
            line += static_cast<int>(std::count(text.begin() + i, text.begin() + q, '\n'));
            field.append(text.substr(i, q - i));
            // A doubled quote stands for one: from "a""b" the field collects a, then a quote, then
            // b.
            if (q + 1 < n && text[q + 1] == '"') {
                field += '"';
                i = q + 2;
            } else {
                inQuotes = false;
                i = q + 1;
            }
            continue;
        }
        const char c = text[i];
        if (c == '"' && field.empty() && !quoted) {
            inQuotes = true;
            quoted = true;
            quoteLine = line;
            ++i;
        } else if (c == sep) {
            endField();
            ++i;
        } else if (c == '\r' || c == '\n') {
            // CR LF counts as one line end; a lone CR or LF ends the row as well.
            if (c == '\r' && i + 1 < n && text[i + 1] == '\n') ++i;
            ++i;
            ++line;
            endRow();
        } else {
            // Up to the next separator or line end; a quote inside a field is an ordinary character.
            size_t j = i + 1;
            while (j < n && text[j] != sep && text[j] != '\n' && text[j] != '\r') ++j;
            field.append(text.substr(i, j - i));
            i = j;
        }
    }
    if (inQuotes) return "CSV: unterminated quoted field starting on line " + std::to_string(quoteLine);
    // Finishes a last row that has no line end. After "a," the row already holds one cell, so the
    // empty second one is still added; after a final line end nothing is left to add.
    if (!field.empty() || !row.empty() || quoted) endRow();
    return "";
}

// Run after the tables change. Keeps the current language if it still resolves, perhaps with
// another region, and otherwise takes the first language of the first table that has one. With no
// languages at all the old name stays.
void FixCurrentLanguage() {
    auto& s = L();
    std::string resolved = s.current.empty() ? "" : Resolve(s.current, true);
    if (resolved.empty()) {
        for (auto& src : s.sources)
            if (!src.languages.empty()) {
                resolved = src.languages.front();
                break;
            }
    }
    if (!resolved.empty()) s.current = resolved;
}

// Answers an empty string on success, otherwise the error. Every check comes before the first
// change to the state, so a refused text leaves the tables as they were.
std::string Import(const std::string& input, char separator, bool replace) {
    std::string_view text(input);
    // A byte order mark left in place would become part of the first header cell, which would then
    // not equal "Key".
    if (text.size() >= 3 && StartsWith(input, {0xEF, 0xBB, 0xBF})) text.remove_prefix(3);
    Rows rows;
    std::string error = ParseCsv(text, separator, rows);
    if (!error.empty()) return error;
    if (rows.empty()) return "CSV: the text is empty";
    const auto& header = rows[0];
    if (header.size() < 3 || !EqualsIgnoreCase(Trim(header[0]), "Key") ||
        !EqualsIgnoreCase(Trim(header[1]), "Type") || !EqualsIgnoreCase(Trim(header[2]), "Desc"))
        return "CSV: the first row must be \"Key,Type,Desc,<languages>\"";

    auto& s = L();
    // Both modes work on the first source, so one has to exist.
    if (s.sources.empty()) s.sources.emplace_back();
    Source fresh;
    // A replacement is built aside and moved in at the end; a merge writes directly into the
    // existing table. Further sources are not touched by either.
    Source& dst = replace ? fresh : s.sources.front();

    // column -> language index in dst, -1 for a column without a name (or a repeated one)
    std::vector<int> columns;
    for (size_t c = 3; c < header.size(); ++c) {
        std::string name = Trim(header[c]);
        int index = -1;
        if (!name.empty()) {
            auto it = std::find_if(dst.languages.begin(), dst.languages.end(),
                                   [&](const std::string& l) { return EqualsIgnoreCase(l, name); });
            if (it == dst.languages.end()) {
                // New languages go to the end, so cells already stored keep their positions.
                // Merging a header with French and German into a table of English and French gives
                // the columns 1 and 2.
                dst.languages.push_back(name);
                index = static_cast<int>(dst.languages.size()) - 1;
            } else if (!replace) {
                // In a merge a known name leads to its existing column. In a replacement a name
                // already found is a repeat within this header; it keeps -1, so the first such
                // column wins.
                index = static_cast<int>(it - dst.languages.begin());
            }
        }
        columns.push_back(index);
    }
    dst.terms.reserve(dst.terms.size() + rows.size());
    for (size_t r = 1; r < rows.size(); ++r) {
        auto& row = rows[r];
        // Rows without a key are skipped. Unlike the header cells, keys are not trimmed, so blanks
        // around one are part of the term.
        if (row.empty() || row[0].empty()) continue;
        // In a merge an existing term keeps its cells for languages this text does not mention.
        // Where a key is repeated, the later row overwrites the earlier one.
        auto& cells = dst.terms[std::move(row[0])];
        for (size_t c = 0; c < columns.size(); ++c) {
            if (columns[c] < 0) continue;
            size_t lang = static_cast<size_t>(columns[c]);
            if (cells.size() <= lang) cells.resize(lang + 1);
            // A row that ends early clears the cell, so merging a short row also removes the older
            // text.
            if (3 + c < row.size())
                cells[lang] = std::move(row[3 + c]);
            else
                cells[lang].clear();
        }
    }
    // The new table must be in place before the language is fixed, because Resolve searches the
    // shared sources.
    if (replace) s.sources.front() = std::move(fresh);
    FixCurrentLanguage();
    ++s.version;
    return "";
}

void EnsureLoaded() {
    auto& s = L();
    if (s.loaded) return;
    // Set before the attempt, so a missing or malformed file is not read again on every lookup.
    s.loaded = true;
    const std::string path = Application::assetsPath() + "/Resources/Localization.csv";
    // A missing file is no error: the tables stay empty and terms are shown as themselves.
    if (!File::Exists(path)) return;
    std::string text;
    if (!File::ReadAllText(path, text)) return;
    // Calls Import rather than ImportCSV, so the first load does not run the listeners in the
    // middle of a lookup.
    std::string error = Import(text, ',', true);
    if (!error.empty()) Debug::LogError("Localization: " + path + ": " + error);
}

}  // namespace

// ---------------------------------------------------------------- LocalizeEvent

// Entries stay in id order (ids only grow), so one is found by a binary search. A removed entry is only
// marked (an erase moves all the entries behind it); the marked ones are swept out once they are half of the
// list. Ids are distinct and rising, so an id lies no further from either end of the list than from the
// ends' ids: the search runs over that stretch alone, one entry long until a sweep leaves gaps.
LocalizeEvent::Entry* LocalizeEvent::Find(int id) {
    if (listeners_.empty()) return nullptr;
    const int first = listeners_.front().id, last = listeners_.back().id;
    if (id < first || id > last) return nullptr;
    const size_t end = listeners_.size() - 1;
    // With the ids 3, 4, 7, 9 and 7 wanted, hi is min(3, 4) = 3 and lo is 3 - min(3, 2) = 1, so
    // only the last three entries are searched.
    const size_t hi = std::min(end, static_cast<size_t>(id - first));
    const size_t lo = end - std::min(end, static_cast<size_t>(last - id));
    if (lo > hi) return nullptr;
    auto it = std::lower_bound(listeners_.begin() + static_cast<std::ptrdiff_t>(lo),
                               listeners_.begin() + static_cast<std::ptrdiff_t>(hi) + 1, id,
                               [](const Entry& e, int wanted) { return e.id < wanted; });
    return it != listeners_.end() && it->id == id && !it->removed ? &*it : nullptr;
}

// The id counter is never set back, not even by RemoveAllListeners, so an old id cannot hit a
// newer listener.
int LocalizeEvent::AddListener(std::function<void()> listener) {
    int id = next_id_++;
    listeners_.push_back({id, std::move(listener), next_turn_++});
    return id;
}

void LocalizeEvent::RemoveListener(int id) {
    Entry* e = Find(id);
    if (!e) return;
    // A suspended entry must leave that count here, since Find no longer returns it once it is
    // marked as removed.
    if (e->suspended) --suspended_;
    e->removed = true;
    e->suspended = false;
    // Releases what the listener captured now rather than at the next sweep.
    e->fn = nullptr;
    ++removed_;
    // With four entries the second removal sweeps both out. The sweep moves entries, so pointers
    // from Find do not outlive it.
    if (removed_ * 2 >= listeners_.size()) {
        std::erase_if(listeners_, [](const Entry& x) { return x.removed; });
        removed_ = 0;
    }
}

// The entry keeps its place and id, which makes suspending and resuming cheaper than removing and
// adding again.
void LocalizeEvent::Suspend(int id) {
    Entry* e = Find(id);
    if (!e || e->suspended) return;
    e->suspended = true;
    ++suspended_;
}

// A resumed listener takes a new turn and so runs after those already there, as if just added.
// False means the id is gone and there is nothing to resume.
bool LocalizeEvent::Resume(int id) {
    Entry* e = Find(id);
    if (!e) return false;
    if (e->suspended) --suspended_;
    e->suspended = false;
    e->turn = next_turn_++;
    // From now on list order may differ from turn order, so Invoke has to sort.
    resumed_ = true;
    return true;
}

void LocalizeEvent::RemoveAllListeners() {
    listeners_.clear();
    removed_ = 0;
    suspended_ = 0;
    resumed_ = false;
}

void LocalizeEvent::Invoke() {
    struct Call {
        uint64_t turn;
        int id;
    };
    // Turns and ids are copied instead of pointers, because listeners may add or remove others
    // while they run. One added during the call is not in this list and waits for the next Invoke.
    std::vector<Call> calls;
    calls.reserve(listeners_.size());
    for (auto& e : listeners_)
        if (!e.removed && !e.suspended) calls.push_back({e.turn, e.id});
    // If the first of listeners 1, 2, 3 was suspended and resumed, it holds the highest turn and
    // the order becomes 2, 3, 1.
    if (resumed_)
        std::sort(calls.begin(), calls.end(), [](const Call& a, const Call& b) { return a.turn < b.turn; });
    for (const Call& c : calls) {
        // One set aside, or set aside and resumed, since the call began waits for the next Invoke.
        Entry* e = Find(c.id);
        if (!e || e->suspended || e->turn != c.turn) continue;
        // Removal clears the stored function and may move the entries, so the call runs on a copy.
        auto fn = e->fn;  // the listener may remove itself
        Engine::Guard("OnLocalizeEvent", fn);
    }
}

// ---------------------------------------------------------------- LocalizationManager

bool LocalizationManager::TryGetTranslation(const std::string& term, std::string& translation) {
    EnsureLoaded();
    auto& s = L();
    if (s.current.empty()) return false;
    // The first table with a non-empty text wins; one lacking the language, the term or the text
    // passes the search on. Languages must match by full name here, without dropping the region,
    // and `translation` is left alone when nothing is found.
    for (auto& src : s.sources) {
        auto lang = std::find_if(src.languages.begin(), src.languages.end(),
                                 [&](const std::string& l) { return EqualsIgnoreCase(l, s.current); });
        if (lang == src.languages.end()) continue;
        auto it = src.terms.find(term);
        if (it == src.terms.end()) continue;
        size_t index = static_cast<size_t>(lang - src.languages.begin());
        // The vector may be shorter than the language list, for instance when a merge added a
        // language that this term has no row for.
        if (index < it->second.size() && !it->second[index].empty()) {
            translation = it->second[index];
            return true;
        }
    }
    return false;
}

std::string LocalizationManager::GetTranslation(const std::string& term) {
    std::string out;
    if (TryGetTranslation(term, out)) return out;
    // Recorded only while a language is set; without one every term would count as untranslated.
    if (!term.empty() && !L().current.empty()) L().untranslated.insert(term);
    return term;
}

bool LocalizationManager::WasUntranslated(const std::string& text) {
    // An entry stays until the reset, even if a later import supplies the text.
    return L().untranslated.count(text) > 0;
}

std::string LocalizationManager::CurrentLanguage() {
    EnsureLoaded();
    return L().current;
}

void LocalizationManager::SetCurrentLanguage(const std::string& name) {
    EnsureLoaded();
    std::string resolved = Resolve(name, true);
    if (resolved.empty()) {
        Debug::LogWarning("Localization: unknown language \"" + name + "\" ignored");
        return;
    }
    // Choosing the current language again changes no text, so neither the version nor the
    // listeners are stirred.
    if (resolved == L().current) return;
    L().current = resolved;
    // Language and version both change before the listeners run, so those that fetch texts or
    // compare versions see the new state.
    ++L().version;
    OnLocalizeEvent.Invoke();
}

std::vector<std::string> LocalizationManager::GetAllLanguages() {
    EnsureLoaded();
    std::vector<std::string> out;
    for (auto& src : L().sources)
        for (auto& lang : src.languages)
            if (std::none_of(out.begin(), out.end(),
                             [&](const std::string& l) { return EqualsIgnoreCase(l, lang); }))
                out.push_back(lang);
    return out;
}

bool LocalizationManager::HasLanguage(const std::string& name, bool allowRegion) {
    EnsureLoaded();
    return !Resolve(name, allowRegion).empty();
}

void LocalizationManager::ClearSources() {
    // Loading first marks the file as read; otherwise the next lookup would load it and bring back
    // what was just cleared.
    EnsureLoaded();
    L().sources.clear();
    ++L().version;
}

void LocalizationManager::ClearFirstSource() {
    EnsureLoaded();
    auto& s = L();
    // The emptied source keeps its slot, so a later import fills it and still comes before the
    // other tables.
    if (!s.sources.empty()) s.sources.front() = Source{};
    ++s.version;
}

std::string LocalizationManager::ImportCSV(const std::string& text, char separator, bool replace) {
    // The file must be loaded before the import, or its later loading would replace the first
    // source and lose the imported texts.
    EnsureLoaded();
    std::string error = Import(text, separator, replace);
    // Listeners run even if the language stayed the same, since its texts may have changed.
    if (error.empty()) OnLocalizeEvent.Invoke();
    return error;
}

std::string LocalizationManager::ReadCSVFile(const std::string& path, Encoding encoding) {
    std::vector<uint8_t> bytes;
    // An unreadable file gives the same empty text as an empty one; ImportCSV answers an error for
    // it.
    if (!File::ReadAllBytes(path, bytes)) return "";
    return DecodeText(std::string(bytes.begin(), bytes.end()), encoding);
}

std::string LocalizationManager::DecodeText(const std::string& bytes, Encoding encoding) {
    size_t start = 0;
    // A byte order mark overrides the encoding passed in. The UTF-32 marks are tested before the
    // UTF-16 ones because FF FE 00 00 also begins with the UTF-16 mark FF FE.
    if (StartsWith(bytes, {0xEF, 0xBB, 0xBF})) {
        encoding = Encoding::UTF8, start = 3;
    } else if (StartsWith(bytes, {0xFF, 0xFE, 0x00, 0x00})) {
        encoding = Encoding::UTF32LE, start = 4;
    } else if (StartsWith(bytes, {0x00, 0x00, 0xFE, 0xFF})) {
        encoding = Encoding::UTF32BE, start = 4;
    } else if (StartsWith(bytes, {0xFF, 0xFE})) {
        encoding = Encoding::UTF16LE, start = 2;
    } else if (StartsWith(bytes, {0xFE, 0xFF})) {
        encoding = Encoding::UTF16BE, start = 2;
    }
    // Goes through uint8_t so that a byte such as 0xE9 is not sign-extended and does not flood the
    // upper bits when bytes are joined.
    auto byte = [&](size_t i) { return static_cast<uint32_t>(static_cast<uint8_t>(bytes[i])); };
    std::string out;
    switch (encoding) {
        case Encoding::UTF8:
            return bytes.substr(start);
        case Encoding::UTF32LE:
        case Encoding::UTF32BE: {
            const bool le = encoding == Encoding::UTF32LE;
            size_t i = start;
            for (; i + 4 <= bytes.size(); i += 4) {
                uint32_t cp = le ? byte(i) | byte(i + 1) << 8 | byte(i + 2) << 16 | byte(i + 3) << 24
                                 : byte(i) << 24 | byte(i + 1) << 16 | byte(i + 2) << 8 | byte(i + 3);
                AppendUtf8(out, cp);
            }
            // One to three bytes left at the end cannot form a unit and become a single U+FFFD.
            if (i < bytes.size()) AppendUtf8(out, 0xFFFD);
            return out;
        }
        case Encoding::UTF16LE:
        case Encoding::UTF16BE: {
            const bool le = encoding == Encoding::UTF16LE;
            auto unit = [&](size_t i) {
                return le ? byte(i) | byte(i + 1) << 8 : byte(i) << 8 | byte(i + 1);
            };
            size_t i = start;
            while (i + 2 <= bytes.size()) {
                uint32_t u = unit(i);
                i += 2;
                if (u >= 0xD800 && u <= 0xDBFF && i + 2 <= bytes.size()) {
                    // Only looked at, not yet consumed: if it is no low surrogate, the loop reads
                    // it again as a unit of its own.
                    uint32_t low = unit(i);
                    if (low >= 0xDC00 && low <= 0xDFFF) {
                        i += 2;
                        // Each half carries ten bits: D83D DE00 gives 0x10000 + (0x3D << 10) +
                        // 0x200 = 0x1F600.
                        AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
                        continue;
                    }
                }
                AppendUtf8(out, u);  // a lone surrogate becomes U+FFFD
            }
            if (i < bytes.size()) AppendUtf8(out, 0xFFFD);
            return out;
        }
    }
    return out;
}

// Callers that keep translated texts can compare this number to learn whether to fetch them again.
// Loading first makes sure the load's own step is already counted.
uint64_t LocalizationManager::TermsVersion() {
    EnsureLoaded();
    return L().version;
}

void LocalizationManager::Load() {
    EnsureLoaded();
}

void LocalizationManager::ResetForTests() {
    auto& s = L();
    s.sources.clear();
    s.current.clear();
    s.loaded = false;
    // Raised rather than set back to 1, so a number remembered from before the reset does not
    // match by accident.
    ++s.version;
    s.untranslated.clear();
    OnLocalizeEvent.RemoveAllListeners();
}

}  // namespace engine
