#include "engine/render/GlyphCache.h"

#include <dlfcn.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_OUTLINE_H
#include FT_SIZES_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/LoadedLibrary.h"
#include "engine/Log.h"

namespace engine::render {

namespace {

// Faces: 0 mono, 1 mono bold, 2 sans (wider coverage), 3 CJK.
const char* const kFaceFiles[3] = {"DejaVuSansMono.ttf", "DejaVuSansMono-Bold.ttf", "DejaVuSans.ttf"};
const char* const kCjkFiles[] = {
    "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
    "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc",
    "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
    "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf",
};
// DejaVu Sans Mono advances 0.602 em; the UI's metric gives a glyph half its cell height.
constexpr float kEmPerCell = 0.5f / 0.602f;
// The slant of an italic glyph drawn from an upright face, about 12 degrees: x grows by this much of y
// (16.16).
constexpr FT_Fixed kItalicShear = 0x366A;
constexpr FT_Int32 kLoadFlags = FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT;

// 26.6 fixed point to whole pixels.
int Floor26(FT_Pos v) {
    return static_cast<int>((v & -64) / 64);
}
int Ceil26(FT_Pos v) {
    return Floor26(v + 63);
}

// The system's FreeType, loaded on the first text drawn rather than linked: a run that draws no text does
// not map it and its dependencies.
struct FreeType {
    decltype(&FT_Init_FreeType) Init = nullptr;
    decltype(&FT_Done_FreeType) Done = nullptr;
    decltype(&FT_New_Face) NewFace = nullptr;
    decltype(&FT_Done_Face) DoneFace = nullptr;
    decltype(&FT_New_Size) NewSize = nullptr;
    decltype(&FT_Activate_Size) ActivateSize = nullptr;
    decltype(&FT_Done_Size) DoneSize = nullptr;
    decltype(&FT_Set_Char_Size) SetCharSize = nullptr;
    decltype(&FT_Set_Charmap) SetCharmap = nullptr;
    decltype(&FT_Get_Char_Index) CharIndex = nullptr;
    decltype(&FT_Load_Glyph) LoadGlyph = nullptr;
    decltype(&FT_Get_Advance) Advance = nullptr;
    decltype(&FT_Outline_Transform) Transform = nullptr;
    decltype(&FT_Render_Glyph) Render = nullptr;
    decltype(&FT_MulFix) MulFix = nullptr;
};

// Null (with the reason in `why`) when the library is missing or incomplete.
const FreeType* LoadFreeType(std::string& why) {
    static std::string failure;
    static const FreeType* api = []() -> const FreeType* {
        void* lib = dlopen("libfreetype.so.6", RTLD_LAZY | RTLD_LOCAL);
        if (!lib) {
            const char* e = dlerror();
            failure = e ? e : "libfreetype.so.6 could not be loaded";
            return nullptr;
        }
        static FreeType ft;
        bool ok = true;
        ok &= BindFunction(lib, "FT_Init_FreeType", ft.Init);
        ok &= BindFunction(lib, "FT_Done_FreeType", ft.Done);
        ok &= BindFunction(lib, "FT_New_Face", ft.NewFace);
        ok &= BindFunction(lib, "FT_Done_Face", ft.DoneFace);
        ok &= BindFunction(lib, "FT_New_Size", ft.NewSize);
        ok &= BindFunction(lib, "FT_Activate_Size", ft.ActivateSize);
        ok &= BindFunction(lib, "FT_Done_Size", ft.DoneSize);
        ok &= BindFunction(lib, "FT_Set_Char_Size", ft.SetCharSize);
        ok &= BindFunction(lib, "FT_Set_Charmap", ft.SetCharmap);
        ok &= BindFunction(lib, "FT_Get_Char_Index", ft.CharIndex);
        ok &= BindFunction(lib, "FT_Load_Glyph", ft.LoadGlyph);
        ok &= BindFunction(lib, "FT_Get_Advance", ft.Advance);
        ok &= BindFunction(lib, "FT_Outline_Transform", ft.Transform);
        ok &= BindFunction(lib, "FT_Render_Glyph", ft.Render);
        ok &= BindFunction(lib, "FT_MulFix", ft.MulFix);
        if (!ok) {
            failure = "the installed FreeType lacks a function the text needs";
            return nullptr;
        }
        return &ft;
    }();
    why = failure;
    return api;
}

// A face's Unicode map, the full one first: FreeType's own choice may be a narrower table.
void SelectUnicodeMap(const FreeType& ft, FT_Face face) {
    FT_CharMap found = nullptr;
    for (int i = 0; i < face->num_charmaps && !found; ++i) {
        FT_CharMap m = face->charmaps[i];
        if (m->platform_id == 3 && m->encoding_id == 10) found = m;
    }
    for (int i = 0; i < face->num_charmaps && !found; ++i) {
        FT_CharMap m = face->charmaps[i];
        if ((m->platform_id == 3 && (m->encoding_id == 1 || m->encoding_id == 0)) ||
            (m->platform_id == 2 && m->encoding_id == 1) || m->platform_id == 0)
            found = m;
    }
    if (found) ft.SetCharmap(face, found);
}

// Code points that take no room and show nothing in a run of text (soft hyphen, joiners, direction marks,
// variation selectors): they draw nothing even where a font has a glyph for them.
bool Invisible(char32_t cp) {
    auto in = [cp](char32_t a, char32_t b) { return cp >= a && cp <= b; };
    return cp == 0xAD || cp == 0x34F || cp == 0x61C || in(0x17B4, 0x17B5) || in(0x180B, 0x180F) ||
           in(0x200B, 0x200F) || in(0x202A, 0x202E) || in(0x2060, 0x206F) || in(0xFE00, 0xFE0F) ||
           cp == 0xFEFF || in(0xFFF0, 0xFFF8) || in(0x1D173, 0x1D17A) || in(0xE0000, 0xE0FFF);
}

}  // namespace

struct GlyphCache::FontSet {
    // One face at one pixel size, with the line metrics a glyph is placed by. The sizes of a face share it
    // (and what the hinter learnt of it).
    struct Font {
        FT_Face face = nullptr;
        FT_Size size = nullptr;
        int ascent = 0;        // pixels from the line's top to the baseline
        int height = 0;        // the line's height in pixels
        bool slanted = false;  // the face is italic already
    };
    const FreeType* ft = nullptr;
    FT_Library library = nullptr;
    std::string paths[4];
    FT_Face faces[4] = {};
    bool tried[4] = {};
    std::map<std::pair<int, int>, Font> open;
};

GlyphCache::GlyphCache(const std::string& fontDir) : fonts_(std::make_unique<FontSet>()) {
    std::string why;
    const FreeType* ft = LoadFreeType(why);
    if (ft && ft->Init(&fonts_->library) != 0) {
        fonts_->library = nullptr;
        why = "the library did not start";
    }
    if (!fonts_->library) {
        Debug::LogWarning("Text: FreeType did not start (" + why + "); texts are drawn as blocks");
        return;
    }
    fonts_->ft = ft;
    for (int i = 0; i < 3; ++i) {
        std::string p = fontDir + kFaceFiles[i];
        if (std::filesystem::exists(p)) fonts_->paths[i] = p;
    }
    if (fonts_->paths[1].empty()) fonts_->paths[1] = fonts_->paths[0];
    if (fonts_->paths[0].empty()) fonts_->paths[0] = fonts_->paths[1] = fonts_->paths[2];
    for (const char* p : kCjkFiles)
        if (std::filesystem::exists(p)) {
            fonts_->paths[3] = p;
            break;
        }
    available_ = !fonts_->paths[0].empty();
    if (!available_)
        Debug::LogWarning("Text: no DejaVu font under " + fontDir + "; texts are drawn as blocks");
}

GlyphCache::~GlyphCache() {
    if (!fonts_->library) return;
    for (FT_Face face : fonts_->faces)
        if (face) fonts_->ft->DoneFace(face);  // with its sizes
    fonts_->ft->Done(fonts_->library);
}

void* GlyphCache::Font(int face, int pixelSize) {
    auto key = std::make_pair(face, pixelSize);
    auto it = fonts_->open.find(key);
    if (it != fonts_->open.end()) return it->second.face ? &it->second : nullptr;
    FontSet::Font& font = fonts_->open[key];
    const FreeType& ft = *fonts_->ft;
    if (!fonts_->tried[face]) {
        fonts_->tried[face] = true;
        FT_Face f = nullptr;
        if (!fonts_->paths[face].empty() &&
            !ft.NewFace(fonts_->library, fonts_->paths[face].c_str(), 0, &f)) {
            if (FT_IS_SCALABLE(f)) {
                SelectUnicodeMap(ft, f);
                fonts_->faces[face] = f;
            } else {
                ft.DoneFace(f);
            }
        }
    }
    FT_Face f = fonts_->faces[face];
    FT_Size size = nullptr;
    if (!f || ft.NewSize(f, &size)) return nullptr;
    ft.ActivateSize(size);
    if (ft.SetCharSize(f, 0, static_cast<FT_F26Dot6>(pixelSize) * 64, 0, 0)) {
        ft.DoneSize(size);
        return nullptr;
    }
    font.face = f;
    font.size = size;
    // The line's metrics from the face's scaled ones, each rounded up to whole pixels.
    const FT_Fixed scale = size->metrics.y_scale;
    font.ascent = Ceil26(ft.MulFix(f->ascender, scale));
    font.height = Ceil26(ft.MulFix(f->ascender - f->descender, scale));
    font.slanted = (f->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
    return &font;
}

const GlyphImage* GlyphCache::Get(char32_t cp, int cellHeight, bool bold, bool italic) {
    if (!available_ || cellHeight <= 0 || cellHeight > 1024 || Invisible(cp)) return nullptr;
    uint64_t key = (static_cast<uint64_t>(cp) << 16) | (static_cast<uint64_t>(cellHeight) << 2) |
                   (bold ? 1u : 0u) | (italic ? 2u : 0u);
    std::lock_guard lock(mutex_);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second.get();

    const FreeType& ft = *fonts_->ft;
    int pixelSize = std::max(1, static_cast<int>(std::lround(cellHeight * kEmPerCell)));
    FontSet::Font* font = nullptr;
    FT_UInt index = 0;
    for (int face : {bold ? 1 : 0, 2, 3}) {
        // The CJK face draws its wide glyphs about the size of the cell.
        int size = face == 3 ? std::max(1, static_cast<int>(std::lround(cellHeight * 0.9f))) : pixelSize;
        auto* f = static_cast<FontSet::Font*>(Font(face, size));
        if (f && (index = ft.CharIndex(f->face, static_cast<FT_ULong>(cp))) != 0) {
            font = f;
            break;
        }
    }
    glyphs_[key] = nullptr;
    if (!font || ft.ActivateSize(font->size) || ft.LoadGlyph(font->face, index, kLoadFlags)) return nullptr;
    FT_GlyphSlot slot = font->face->glyph;
    const bool slant = italic && !font->slanted && slot->format == FT_GLYPH_FORMAT_OUTLINE;

    // The glyph is placed as on a line of its own: its pen box is the advance by the line's height, from
    // the line's top, widened to whatever of the glyph's box stands outside it. The picture's offsets are
    // taken from that box's centre.
    int boxLeft = slot->bitmap_left, boxTop = slot->bitmap_top;
    int boxWidth = static_cast<int>(slot->bitmap.width), boxRows = static_cast<int>(slot->bitmap.rows);
    if (boxLeft == 0 && boxTop == 0 && boxWidth == 0 && boxRows == 0) {
        const FT_Glyph_Metrics& m = slot->metrics;
        int minX = Floor26(m.horiBearingX), maxX = Ceil26(m.horiBearingX + m.width);
        int maxY = Floor26(m.horiBearingY), minY = maxY - Ceil26(m.height);
        boxLeft = minX, boxTop = maxY, boxRows = maxY - minY, boxWidth = maxX - minX;
    }
    if (slant) boxWidth += static_cast<int>((kItalicShear * font->height) >> 16);
    FT_Fixed advance = 0;
    ft.Advance(font->face, index, kLoadFlags, &advance);  // 16.16
    const FT_Pos advance26 = (advance + (1 << 9)) >> 10;
    const int minX = std::min(0, boxLeft), maxX = std::max(boxLeft + boxWidth, Floor26(advance26));
    const int minY = std::min(0, font->ascent - boxTop),
              maxY = std::max(font->height, font->ascent - boxTop + boxRows);
    const int w = maxX - minX, h = maxY - minY;
    if (w <= 0) return nullptr;

    if (slant) {
        FT_Matrix shear{1 << 16, kItalicShear, 0, 1 << 16};
        ft.Transform(&slot->outline, &shear);
    }
    if (slot->format != FT_GLYPH_FORMAT_BITMAP && ft.Render(slot, FT_RENDER_MODE_NORMAL)) return nullptr;
    // The coverage, one byte a pixel: a bitmap face's one-bit pixels are fully on or off.
    const FT_Bitmap& bitmap = slot->bitmap;
    const int bw = static_cast<int>(bitmap.width), bh = static_cast<int>(bitmap.rows);
    std::vector<uint8_t> expanded;
    const uint8_t* pixels = bitmap.buffer;
    ptrdiff_t pitch = bitmap.pitch;
    if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
        expanded.resize(static_cast<size_t>(bw) * bh);
        for (int y = 0; y < bh; ++y)
            for (int x = 0; x < bw; ++x)
                expanded[static_cast<size_t>(y) * bw + x] =
                    (bitmap.buffer[y * bitmap.pitch + x / 8] & (0x80 >> (x % 8))) ? 255 : 0;
        pixels = expanded.data(), pitch = bw;
    } else if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || pitch < 0) {
        return nullptr;
    }
    // Where the picture lands in the box (px, py), and its part inside the box, in its own pixels.
    const int px = -minX + slot->bitmap_left, py = -minY + font->ascent - slot->bitmap_top;
    const int cx0 = std::max(0, -px), cy0 = std::max(0, -py);
    const int cx1 = std::min(bw, w - px), cy1 = std::min(bh, h - py);
    // Trim to the drawn pixels.
    int x0 = cx1, x1 = cx0 - 1, y0 = cy1, y1 = cy0 - 1;
    for (int y = cy0; y < cy1; ++y) {
        const uint8_t* row = pixels + y * pitch;
        int a = cx0;
        while (a < cx1 && !row[a]) ++a;
        if (a >= cx1) continue;
        int b = cx1 - 1;
        while (!row[b]) --b;
        x0 = std::min(x0, a), x1 = std::max(x1, b);
        y0 = std::min(y0, y), y1 = y;
    }
    auto glyph = std::make_unique<GlyphImage>();
    if (x1 >= x0) {
        glyph->width = x1 - x0 + 1;
        glyph->height = y1 - y0 + 1;
        glyph->alpha.resize(static_cast<size_t>(glyph->width) * glyph->height);
        for (int y = 0; y < glyph->height; ++y)
            std::memcpy(glyph->alpha.data() + static_cast<size_t>(y) * glyph->width,
                        pixels + (y0 + y) * pitch + x0, glyph->width);
        glyph->left = px + x0 - w / 2;
        glyph->top = py + y0 - h / 2;
    }
    const GlyphImage* out = glyph.get();
    glyphs_[key] = std::move(glyph);
    return out;
}

}  // namespace engine::render
