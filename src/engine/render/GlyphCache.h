#pragma once
// Glyph pictures from SDL2_ttf for the UI text, cached per font, pixel size and code point. The fonts are
// the system's DejaVu Sans Mono (its advance matches the UI's fixed glyph metric), DejaVu Sans for glyphs
// it lacks, and a CJK font where one is installed.
#include <cstdint>
#include <memory>
#include <mutex>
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
    GlyphCache();
    ~GlyphCache();
    GlyphCache(const GlyphCache&) = delete;
    GlyphCache& operator=(const GlyphCache&) = delete;

    // False when no font file could be opened (texts are then drawn as blocks).
    bool available() const { return available_; }
    // The glyph for a cell `cellHeight` pixels high; null for a glyph no font draws. Kept until the cache
    // is destroyed or trimmed. Any thread may call it.
    const GlyphImage* Get(char32_t codePoint, int cellHeight, bool bold, bool italic);
    size_t size() const { return glyphs_.size(); }

private:
    struct FontSet;
    void* Font(int face, int pixelSize, bool italic);

    bool available_ = false;
    std::unique_ptr<FontSet> fonts_;
    std::mutex mutex_;  // Get is called from the band threads
    std::unordered_map<uint64_t, std::unique_ptr<GlyphImage>> glyphs_;
};

}  // namespace engine::render
