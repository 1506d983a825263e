/*
 * Turns the JSON description of a synthesised sound into a SoundRecipe, or into a reason why it
 * cannot be read. Parse finds the kind, sets that kind's defaults, reads the given numbers over
 * them and then checks the notes. It works on a local recipe and moves it out at the end, so a
 * failed parse leaves `out` untouched.
 */
#include "engine/SoundRecipe.h"

#include <cmath>
#include <utility>

#include "engine/Json.h"

namespace engine {

namespace {

// A missing key succeeds and keeps the value already in `out`; only a present non-number fails.
bool Number(const JsonValue& o, const char* key, float& out, std::string& error) {
    auto it = o.find(key);
    if (it == o.end()) return true;
    if (!it->is_number()) {
        error = std::string(key) + " is not a number";
        return false;
    }
    out = it->get<float>();
    return true;
}

}  // namespace

bool SoundRecipe::Parse(const JsonValue& synth, SoundRecipe& out, std::string& error) {
    error.clear();
    if (!synth.is_object() || !synth.contains("kind") || !synth["kind"].is_string()) {
        error = "synth has no kind";
        return false;
    }
    static const std::pair<const char*, Kind> kKinds[] = {
        {"music", Kind::Music}, {"pluck", Kind::Pluck},   {"notes", Kind::Notes},
        {"sweep", Kind::Sweep}, {"whoosh", Kind::Whoosh}, {"thud", Kind::Thud},
    };
    const std::string kind = synth["kind"].get<std::string>();
    SoundRecipe r;
    r.kind = Kind::Default;
    for (const auto& [name, k] : kKinds)
        if (kind == name) r.kind = k;
    // Default means no name matched, so the text "default" is refused too.
    if (r.kind == Kind::Default) {
        error = "unknown synth kind " + kind;
        return false;
    }
    // Must come before the numbers are read, or it would overwrite a given decay or amp.
    if (r.kind == Kind::Notes) {
        r.decay = 3.5f;
        r.amp = 0.22f;
    }
    // These are checked for every kind: a thud with a text as its gap fails.
    float pattern = 0, note = 0;
    if (!Number(synth, "key", r.key, error) || !Number(synth, "pattern", pattern, error) ||
        !Number(synth, "hz", r.hz, error) || !Number(synth, "note", note, error) ||
        !Number(synth, "from", r.from, error) || !Number(synth, "to", r.to, error) ||
        !Number(synth, "seconds", r.seconds, error) || !Number(synth, "decay", r.decay, error) ||
        !Number(synth, "amp", r.amp, error) || !Number(synth, "gap", r.gap, error))
        return false;
    // Rounds to the nearest whole number: 1.6 becomes 2.
    r.pattern = static_cast<int>(std::lround(pattern));
    if (r.kind == Kind::Pluck) {
        if (!synth.contains("note") && !synth.contains("hz")) {
            error = "a pluck needs a note or hz";
            return false;
        }
        // With only hz given, the single note is 0.
        r.notes = {note};
    }
    if (r.kind == Kind::Notes) {
        auto it = synth.find("notes");
        if (it == synth.end() || !it->is_array() || it->empty()) {
            error = "notes is not a list of notes";
            return false;
        }
        for (const JsonValue& n : *it) {
            if (!n.is_number()) {
                error = "notes is not a list of notes";
                return false;
            }
            r.notes.push_back(n.get<float>());
        }
    }
    out = std::move(r);
    return true;
}

}  // namespace engine
