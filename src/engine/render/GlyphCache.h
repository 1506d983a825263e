#pragma once
// Glyph pictures drawn by FreeType for the UI text, cached per font, pixel size and code point. The fonts
// are the system's DejaVu Sans Mono (its advance matches the UI's fixed glyph metric), DejaVu Sans for
// glyphs it lacks, and a CJK font where one is installed. FreeType is loaded when the first cache is made.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine::render {

struct GlyphImage {
    int width = 0, height = 0;
    // Offset of the picture's top left from the centre of the glyph's cell, in pixels.
    int left = 0, top = 0;
    std::vector<uint8_t> alpha;  // coverage, top row first
};

class GlyphCache {
public:
    // `fontDir` holds the DejaVu faces (the system's folder unless a test points elsewhere).
    explicit GlyphCache(const std::string& fontDir = "/usr/share/fonts/truetype/dejavu/");
    ~GlyphCache();
    GlyphCache(const GlyphCache&) = delete;
    GlyphCache& operator=(const GlyphCache&) = delete;

    // False when FreeType did not start or no font file was found (texts are then drawn as blocks).
    bool available() const { return available_; }
    // The glyph for a cell `cellHeight` pixels high; null for a glyph no font draws. Kept until the cache
    // is destroyed or trimmed. Any thread may call it.
    const GlyphImage* Get(char32_t codePoint, int cellHeight, bool bold, bool italic);
    size_t size() const { return glyphs_.size(); }

private:
    struct FontSet;
    void* Font(int face, int pixelSize);  // a FontSet::Font, null when the face cannot be opened

    bool available_ = false;
    std::unique_ptr<FontSet> fonts_;
    std::mutex mutex_;  // Get is called from the band threads
    std::unordered_map<uint64_t, std::unique_ptr<GlyphImage>> glyphs_;
};

}  // namespace engine::render
