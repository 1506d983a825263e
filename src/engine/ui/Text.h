#pragma once
// UI text with a deterministic stand-in font metric: every glyph advances half the font
// size, CJK and other wide glyphs the full font size; a line is 1.15 font sizes (times
// the line spacing) high. Rich-text tags (<b>, <i>, <size=..>, <color=..>, <material=..>)
// take no room; colour tags colour their glyphs. The glyph mesh has six vertices per
// visible glyph: top-left, top-right, bottom-right, bottom-right, bottom-left, top-left.
#include <memory>
#include <string>
#include <vector>

#include "engine/Resources.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"

namespace engine {

class Font : public Asset {
public:
    using Asset::Asset;
};

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };
enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

class Text : public Graphic, public ILayoutElement {
public:
    Text();

    const std::string& text() const { return text_; }
    virtual void SetText(const std::string& text);
    const std::shared_ptr<Font>& font() const { return font_; }
    void SetFont(std::shared_ptr<Font> font);
    int fontSize() const { return font_size_; }
    void SetFontSize(int size);
    FontStyle fontStyle() const { return font_style_; }
    void SetFontStyle(FontStyle style);
    float lineSpacing() const { return line_spacing_; }
    void SetLineSpacing(float spacing);
    TextAnchor alignment() const { return alignment_; }
    void SetAlignment(TextAnchor anchor);
    bool supportRichText() const { return rich_text_; }
    void SetSupportRichText(bool on);
    HorizontalWrapMode horizontalOverflow() const { return horizontal_overflow_; }
    void SetHorizontalOverflow(HorizontalWrapMode mode);
    VerticalWrapMode verticalOverflow() const { return vertical_overflow_; }
    void SetVerticalOverflow(VerticalWrapMode mode);

    // A picture drawn just before the first glyph, a little taller than a line (a coin before a price). It
    // takes no room: the layout is the text's alone.
    const std::shared_ptr<Sprite>& leadingSprite() const { return leading_sprite_; }
    void SetLeadingSprite(std::shared_ptr<Sprite> sprite);

    // The widest line, unwrapped.
    float preferredWidth() const override;
    // All lines (wrapped at the rect's width when wrapping); 0 for an empty text.
    float preferredHeight() const override;
    float lineHeight() const;

    // The text without its rich-text tags.
    static std::string StripRichText(const std::string& text);
    // Advance of one code point at a font size.
    static float GlyphAdvance(char32_t codePoint, int fontSize);
    static bool IsWideGlyph(char32_t codePoint);

protected:
    void OnPopulateMesh(VertexHelper& vh) override;

private:
    struct Glyph {
        char32_t cp;
        float advance;
        bool hasColor;
        Color32 color;
    };
    using Line = std::vector<Glyph>;
    std::vector<Line> Layout(float maxWidth) const;

    std::string text_;
    std::shared_ptr<Font> font_;
    int font_size_ = 14;
    FontStyle font_style_ = FontStyle::Normal;
    float line_spacing_ = 1.0f;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    bool rich_text_ = true;
    HorizontalWrapMode horizontal_overflow_ = HorizontalWrapMode::Wrap;
    VerticalWrapMode vertical_overflow_ = VerticalWrapMode::Truncate;
    std::shared_ptr<Sprite> leading_sprite_;
};

}  // namespace engine
