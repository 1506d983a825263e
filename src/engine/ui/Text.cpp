/*
 * Turns a string into coloured glyph quads. ParseRichText cuts the text into pieces of one colour,
 * Layout decodes them into glyphs and breaks these into lines, and OnPopulateMesh aligns the lines
 * in the rect and emits triangles. The preferred sizes run the same Layout, so measuring and
 * drawing agree on the line breaks. Lines are not cached: setters only mark the vertices dirty,
 * and each measurement or rebuild lays the text out again.
 */
#include "engine/ui/Text.h"

#include "engine/Utf8.h"

#include <cctype>
#include <cmath>
#include <optional>
#include <utility>

namespace engine {

namespace {

bool IsBreakSpace(char32_t cp) {
    return cp == U' ' || cp == U'\t' || cp == 0x3000;
}
// 0xA0 is invisible but is not a break space: it takes its advance and draws no quad, yet holds
// the words on both sides together.
bool IsInvisible(char32_t cp) {
    return cp < 0x20 || IsBreakSpace(cp) || cp == 0xA0;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<Color32> ParseColor(std::string v) {
    // Matching quotes are removed; the size check keeps a single quote character from counting as
    // both ends.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    if (!v.empty() && v[0] == '#') {
        std::string h = v.substr(1);
        // All digits are checked up front, so the lambdas below never meet the -1 of HexDigit.
        for (char c : h)
            if (HexDigit(c) < 0) return std::nullopt;
        auto byte = [&](size_t i) { return static_cast<uint8_t>(HexDigit(h[i]) * 16 + HexDigit(h[i + 1])); };
        // Multiplying by 17 repeats the digit: 8 becomes 136, or 0x88. So #f80 gives 255, 136, 0
        // with alpha 255.
        auto nibble = [&](size_t i) { return static_cast<uint8_t>(HexDigit(h[i]) * 17); };
        if (h.size() == 6) return Color32(byte(0), byte(2), byte(4), 255);
        if (h.size() == 8) return Color32(byte(0), byte(2), byte(4), byte(6));
        if (h.size() == 3) return Color32(nibble(0), nibble(1), nibble(2), 255);
        if (h.size() == 4) return Color32(nibble(0), nibble(1), nibble(2), nibble(3));
        return std::nullopt;
    }
    static const std::pair<const char*, uint32_t> named[] = {
        {"aqua", 0x00ffff},   {"black", 0x000000},     {"blue", 0x0000ff},    {"brown", 0xa52a2a},
        {"cyan", 0x00ffff},   {"darkblue", 0x0000a0},  {"fuchsia", 0xff00ff}, {"green", 0x008000},
        {"grey", 0x808080},   {"lightblue", 0xadd8e6}, {"lime", 0x00ff00},    {"magenta", 0xff00ff},
        {"maroon", 0x800000}, {"navy", 0x000080},      {"olive", 0x808000},   {"orange", 0xffa500},
        {"purple", 0x800080}, {"red", 0xff0000},       {"silver", 0xc0c0c0},  {"teal", 0x008080},
        {"white", 0xffffff},  {"yellow", 0xffff00},
    };
    std::string lower;
    for (char c : v) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (auto& [name, rgb] : named)
        if (lower == name)
            return Color32(static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
                           static_cast<uint8_t>(rgb), 255);
    return std::nullopt;
}

// A sign, a unit or an empty value fails, and the tag then stays in the text as written.
bool IsNumber(const std::string& v) {
    if (v.empty()) return false;
    for (char c : v)
        if (!std::isdigit(static_cast<unsigned char>(c)) && c != '.') return false;
    return true;
}

struct Piece {
    std::string text;  // plain text between tags
    bool hasColor = false;
    Color32 color;
};

// Splits off recognised tags; anything else stays literal text.
std::vector<Piece> ParseRichText(const std::string& s, bool rich) {
    // For "a<color=red>b</color>c" the result is "a" without colour, "b" in red and "c" without
    // colour.
    std::vector<Piece> out;
    if (!rich) {
        Piece whole;
        whole.text = s;
        out.push_back(whole);
        return out;
    }
    // Open colours, innermost last, so closing one brings back the colour around it.
    std::vector<Color32> colors;
    Piece cur;
    // Ends the current piece with the colour it was collected under, then starts the next one with
    // the innermost open colour. Empty pieces are dropped.
    auto flush = [&] {
        if (!cur.text.empty()) out.push_back(cur);
        cur.text.clear();
        cur.hasColor = !colors.empty();
        if (cur.hasColor) cur.color = colors.back();
    };
    size_t i = 0;
    while (i < s.size()) {
        if (s[i] == '<') {
            size_t close = s.find('>', i + 1);
            if (close != std::string::npos) {
                std::string tag = s.substr(i + 1, close - i - 1);
                bool known = false;
                if (tag == "b" || tag == "/b" || tag == "i" || tag == "/i" || tag == "/size" ||
                    tag == "/material") {
                    known = true;
                } else if (tag == "/color") {
                    known = true;
                    // Flushed before the pop, because the pending text still belongs to the colour
                    // being closed. The flush reads the old stack, so the colour is set again
                    // after the pop. A closing tag with nothing open is simply swallowed.
                    flush();
                    if (!colors.empty()) colors.pop_back();
                    cur.hasColor = !colors.empty();
                    if (cur.hasColor) cur.color = colors.back();
                } else if (tag.rfind("color=", 0) == 0) {
                    // A colour that does not parse, such as #12, leaves the whole tag as visible
                    // text.
                    if (auto c = ParseColor(tag.substr(6))) {
                        known = true;
                        flush();
                        colors.push_back(*c);
                        cur.hasColor = true;
                        cur.color = *c;
                    }
                } else if (tag.rfind("size=", 0) == 0) {
                    // The number is only checked, not kept; Layout measures all glyphs at
                    // font_size_.
                    known = IsNumber(tag.substr(5));
                } else if (tag.rfind("material=", 0) == 0) {
                    known = IsNumber(tag.substr(9));
                }
                if (known) {
                    i = close + 1;
                    continue;
                }
            }
        }
        // After an unknown tag only the '<' is taken as text and scanning goes on right behind it.
        // In "<x<b>" the first candidate is "x<b", which fails, but the inner <b> is still
        // recognised and "<x" remains.
        cur.text += s[i];
        ++i;
    }
    flush();
    return out;
}

}  // namespace

Text::Text() {
    color_ = Color(50.0f / 255.0f, 50.0f / 255.0f, 50.0f / 255.0f, 1.0f);
}

void Text::SetText(const std::string& text) {
    // An unchanged text does not trigger a mesh rebuild.
    if (text == text_) return;
    text_ = text;
    SetVerticesDirty();
}
void Text::SetFont(std::shared_ptr<Font> font) {
    font_ = std::move(font);
    SetVerticesDirty();
}
void Text::SetFontSize(int size) {
    // Negative sizes become 0, for which OnPopulateMesh draws nothing.
    font_size_ = size < 0 ? 0 : size;
    SetVerticesDirty();
}
void Text::SetFontStyle(FontStyle style) {
    font_style_ = style;
    SetVerticesDirty();
}
void Text::SetLeadingSprite(std::shared_ptr<Sprite> sprite) {
    if (sprite == leading_sprite_) return;
    leading_sprite_ = std::move(sprite);
    SetVerticesDirty();
}
void Text::SetLineSpacing(float spacing) {
    line_spacing_ = spacing;
    SetVerticesDirty();
}
void Text::SetAlignment(TextAnchor anchor) {
    alignment_ = anchor;
    SetVerticesDirty();
}
void Text::SetSupportRichText(bool on) {
    rich_text_ = on;
    SetVerticesDirty();
}
void Text::SetHorizontalOverflow(HorizontalWrapMode mode) {
    horizontal_overflow_ = mode;
    SetVerticesDirty();
}
void Text::SetVerticalOverflow(VerticalWrapMode mode) {
    vertical_overflow_ = mode;
    SetVerticesDirty();
}

bool Text::IsWideGlyph(char32_t cp) {
    return (cp >= 0x1100 && cp <= 0x115F) || (cp >= 0x2E80 && cp <= 0x303E) ||
           (cp >= 0x3041 && cp <= 0x33FF) || (cp >= 0x3400 && cp <= 0x4DBF) ||
           (cp >= 0x4E00 && cp <= 0x9FFF) || (cp >= 0xA000 && cp <= 0xA4CF) ||
           (cp >= 0xAC00 && cp <= 0xD7A3) || (cp >= 0xF900 && cp <= 0xFAFF) ||
           (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFF60) ||
           (cp >= 0xFFE0 && cp <= 0xFFE6) || (cp >= 0x1F300 && cp <= 0x1F64F) ||
           (cp >= 0x1F900 && cp <= 0x1F9FF) || (cp >= 0x20000 && cp <= 0x3FFFD);
}

float Text::GlyphAdvance(char32_t cp, int fontSize) {
    float fs = static_cast<float>(fontSize);
    // Tab is itself below 0x20, so it must be tested before the control characters. At font size
    // 14 a tab advances 28, a wide glyph 14, other control characters 0 and the rest 7.
    if (cp == U'\t') return 2.0f * fs;
    if (cp < 0x20) return 0.0f;
    if (cp == 0x3000 || IsWideGlyph(cp)) return fs;
    return 0.5f * fs;
}

std::string Text::StripRichText(const std::string& text) {
    std::string out;
    for (auto& p : ParseRichText(text, true)) out += p.text;
    return out;
}

float Text::lineHeight() const {
    return 1.15f * static_cast<float>(font_size_) * line_spacing_;
}

// Greedy line breaking, always returning at least one line. At font size 10 and width 20, "ab cde"
// has 15 used after the space; "cde" needs 15 more, so it starts the second line. A final newline
// yields an empty last line.
std::vector<Text::Line> Text::Layout(float maxWidth) const {
    std::vector<Line> lines;
    Line cur;
    float w = 0.0f;
    bool wrapped = false;
    // Slack for rounding in the summed advances, so a word that exactly fills the line stays on
    // it.
    const float eps = 1e-3f;
    auto newLine = [&](bool wrap) {
        lines.push_back(std::move(cur));
        // A moved-from vector has no specified content, so it is cleared before reuse.
        cur.clear();
        w = 0.0f;
        wrapped = wrap;
    };
    std::vector<Glyph> glyphs;
    for (auto& piece : ParseRichText(text_, rich_text_))
        for (char32_t cp : DecodeUtf8(piece.text))
            glyphs.push_back({cp, GlyphAdvance(cp, font_size_), piece.hasColor, piece.color});

    size_t i = 0, n = glyphs.size();
    while (i < n) {
        const Glyph& g = glyphs[i];
        if (g.cp == U'\n') {
            newLine(false);
            ++i;
            continue;
        }
        if (IsBreakSpace(g.cp)) {
            // Spaces hang past the edge; a wrapped line does not start with them.
            if (!(cur.empty() && wrapped)) {
                cur.push_back(g);
                w += g.advance;
            }
            ++i;
            continue;
        }
        // Glyphs i to j form one unbreakable word. A wide glyph is a word of its own, which allows
        // a break on either side of it.
        size_t j = i + 1;
        if (!IsWideGlyph(g.cp))
            while (j < n && glyphs[j].cp != U'\n' && !IsBreakSpace(glyphs[j].cp) &&
                   !IsWideGlyph(glyphs[j].cp))
                ++j;
        float tw = 0.0f;
        for (size_t k = i; k < j; ++k) tw += glyphs[k].advance;
        if (!cur.empty() && w + tw > maxWidth + eps) newLine(true);
        if (tw <= maxWidth + eps) {
            for (size_t k = i; k < j; ++k) cur.push_back(glyphs[k]);
            w += tw;
        } else {
            // A word wider than a line is broken between glyphs.
            for (size_t k = i; k < j; ++k) {
                // The empty check puts at least one glyph on each line, even at width 0. At width
                // 12 and font size 10, "abcde" becomes "ab", "cd", "e".
                if (!cur.empty() && w + glyphs[k].advance > maxWidth + eps) newLine(true);
                cur.push_back(glyphs[k]);
                w += glyphs[k].advance;
            }
        }
        i = j;
    }
    lines.push_back(std::move(cur));
    return lines;
}

float Text::preferredWidth() const {
    float best = 0.0f;
    // With infinite width only newlines split the text. Trailing spaces count here, although
    // OnPopulateMesh ignores them when aligning.
    for (auto& line : Layout(Mathf::Infinity)) {
        float w = 0.0f;
        for (auto& g : line) w += g.advance;
        best = Mathf::Max(best, w);
    }
    return best;
}

float Text::preferredHeight() const {
    // Layout returns one line even for an empty text, so that case is answered here.
    if (text_.empty()) return 0.0f;
    float maxWidth = Mathf::Infinity;
    if (horizontal_overflow_ == HorizontalWrapMode::Wrap && rectTransform())
        maxWidth = Mathf::Max(0.0f, rectTransform()->rect().width);
    return static_cast<float>(Layout(maxWidth).size()) * lineHeight();
}

void Text::OnPopulateMesh(VertexHelper& vh) {
    if (text_.empty() || font_size_ <= 0) return;
    Rect r = rectTransform() ? rectTransform()->rect() : Rect();
    float maxWidth =
        horizontal_overflow_ == HorizontalWrapMode::Wrap ? Mathf::Max(0.0f, r.width) : Mathf::Infinity;
    std::vector<Line> lines = Layout(maxWidth);
    float lh = lineHeight();
    if (vertical_overflow_ == VerticalWrapMode::Truncate) {
        // Only whole lines fit: a height of 40 with lines of 16.1 keeps 2. A line height of zero
        // or less keeps none.
        size_t fit = lh > 0.0f ? static_cast<size_t>(std::floor((r.height + 1e-3f) / lh)) : 0;
        if (lines.size() > fit) lines.resize(fit);
    }
    // Measured after truncation, so the lines that remain are the ones aligned.
    float total = static_cast<float>(lines.size()) * lh;
    int a = static_cast<int>(alignment_);
    // Relies on TextAnchor listing its rows top to bottom, three columns each: LowerCenter is 7,
    // so column 1 and row 2.
    int column = a % 3, row = a / 3;
    float top = row == 0 ? r.yMax() : row == 1 ? r.center().y + total * 0.5f : r.yMin() + total;
    float fs = static_cast<float>(font_size_);
    Color32 base(color_);
    std::vector<UIVertex> stream;
    for (size_t li = 0; li < lines.size(); ++li) {
        const Line& line = lines[li];
        // Trailing spaces are left out of the width, so they do not push centred or right-aligned
        // text to the left.
        size_t visibleEnd = line.size();
        while (visibleEnd > 0 && IsBreakSpace(line[visibleEnd - 1].cp)) --visibleEnd;
        float width = 0.0f;
        for (size_t k = 0; k < visibleEnd; ++k) width += line[k].advance;
        float x = column == 0 ? r.xMin() : column == 1 ? r.center().x - width * 0.5f : r.xMax() - width;
        // Centres the glyph box in its line: at size 14 with a line height of 16.1, 1.05 stays
        // free above and below.
        float yTop = top - static_cast<float>(li) * lh - (lh - fs) * 0.5f;
        float yBottom = yTop - fs;
        for (const Glyph& g : line) {
            if (!IsInvisible(g.cp)) {
                Color32 c = g.hasColor ? g.color : base;
                UIVertex tl{{x, yTop, 0}, c, {0, 1}}, tr{{x + g.advance, yTop, 0}, c, {1, 1}};
                UIVertex br{{x + g.advance, yBottom, 0}, c, {1, 0}}, bl{{x, yBottom, 0}, c, {0, 0}};
                stream.insert(stream.end(), {tl, tr, br, br, bl, tl});
            }
            // Invisible glyphs move the pen too.
            x += g.advance;
        }
    }
    vh.AddUIVertexTriangleStream(stream);
}

}  // namespace engine
