#include "engine/render/GlyphCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <tuple>

#include "engine/Log.h"

namespace engine::render {

namespace {

const char* const kFontDir = "/usr/share/fonts/truetype/dejavu/";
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

}  // namespace

struct GlyphCache::FontSet {
    std::string paths[4];
    std::map<std::tuple<int, int, bool>, TTF_Font*> open;
    bool started = false;
};

GlyphCache::GlyphCache() : fonts_(std::make_unique<FontSet>()) {
    // SDL_ttf counts its starts and stops.
    if (TTF_Init() != 0) {
        Debug::LogWarning(std::string("Text: SDL_ttf did not start: ") + TTF_GetError());
        return;
    }
    fonts_->started = true;
    for (int i = 0; i < 3; ++i) {
        std::string p = std::string(kFontDir) + kFaceFiles[i];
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
        Debug::LogWarning("Text: no DejaVu font under /usr/share/fonts; texts are drawn as blocks");
}

GlyphCache::~GlyphCache() {
    for (auto& [key, font] : fonts_->open)
        if (font) TTF_CloseFont(font);
    if (fonts_->started) TTF_Quit();
}

void* GlyphCache::Font(int face, int pixelSize, bool italic) {
    auto key = std::make_tuple(face, pixelSize, italic);
    auto it = fonts_->open.find(key);
    if (it != fonts_->open.end()) return it->second;
    TTF_Font* font = nullptr;
    if (!fonts_->paths[face].empty()) {
        font = TTF_OpenFont(fonts_->paths[face].c_str(), pixelSize);
        if (font) {
            TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
            if (italic) TTF_SetFontStyle(font, TTF_STYLE_ITALIC);
        }
    }
    fonts_->open[key] = font;
    return font;
}

const GlyphImage* GlyphCache::Get(char32_t cp, int cellHeight, bool bold, bool italic) {
    if (!available_ || cellHeight <= 0 || cellHeight > 1024) return nullptr;
    uint64_t key = (static_cast<uint64_t>(cp) << 16) | (static_cast<uint64_t>(cellHeight) << 2) |
                   (bold ? 1u : 0u) | (italic ? 2u : 0u);
    std::lock_guard lock(mutex_);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second.get();

    int pixelSize = std::max(1, static_cast<int>(std::lround(cellHeight * kEmPerCell)));
    TTF_Font* font = nullptr;
    for (int face : {bold ? 1 : 0, 2, 3}) {
        // The CJK face draws its wide glyphs about the size of the cell.
        int size = face == 3 ? std::max(1, static_cast<int>(std::lround(cellHeight * 0.9f))) : pixelSize;
        auto* f = static_cast<TTF_Font*>(Font(face, size, italic));
        if (f && TTF_GlyphIsProvided32(f, static_cast<Uint32>(cp))) {
            font = f;
            break;
        }
    }
    auto glyph = std::make_unique<GlyphImage>();
    SDL_Surface* rendered =
        font ? TTF_RenderGlyph32_Blended(font, static_cast<Uint32>(cp), SDL_Color{255, 255, 255, 255})
             : nullptr;
    SDL_Surface* surface = rendered ? SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    if (rendered) SDL_FreeSurface(rendered);
    if (!surface) {
        glyphs_[key] = nullptr;
        return nullptr;
    }
    // Trim to the drawn pixels; the full picture is the pen box (advance x line height).
    const int w = surface->w, h = surface->h;
    int x0 = w, y0 = h, x1 = -1, y1 = -1;
    SDL_LockSurface(surface);
    auto alphaAt = [&](int x, int y) {
        return static_cast<const uint8_t*>(surface->pixels)[y * surface->pitch + x * 4 + 3];
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (alphaAt(x, y)) {
                x0 = std::min(x0, x), x1 = std::max(x1, x);
                y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
    if (x1 >= x0) {
        glyph->width = x1 - x0 + 1;
        glyph->height = y1 - y0 + 1;
        glyph->alpha.resize(static_cast<size_t>(glyph->width) * glyph->height);
        for (int y = 0; y < glyph->height; ++y)
            for (int x = 0; x < glyph->width; ++x)
                glyph->alpha[static_cast<size_t>(y) * glyph->width + x] = alphaAt(x0 + x, y0 + y);
        glyph->left = x0 - w / 2;
        glyph->top = y0 - h / 2;
    }
    SDL_UnlockSurface(surface);
    SDL_FreeSurface(surface);
    const GlyphImage* out = glyph.get();
    glyphs_[key] = std::move(glyph);
    return out;
}

}  // namespace engine::render
