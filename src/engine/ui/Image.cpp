/*
 * Produces the single quad that an image or raw texture contributes to the UI mesh. Setters store
 * a value and mark the mesh dirty without comparing old and new, so even a repeated value causes a
 * rebuild on the next read. For Image, the quad comes from DrawnRect, which first fits the
 * sprite's aspect and then trims for a linear fill. RawImage always spans its whole rect and
 * varies only the texture coordinates.
 */
#include "engine/ui/Image.h"

namespace engine {

void Image::SetSprite(std::shared_ptr<Sprite> sprite) {
    // Read before the move below, which leaves the parameter empty.
    sprite_missing_ = !sprite;
    sprite_ = std::move(sprite);
    SetVerticesDirty();
}
void Image::SetType(Type type) {
    type_ = type;
    SetVerticesDirty();
}
void Image::SetFillAmount(float amount) {
    fill_amount_ = Mathf::Clamp01(amount);
    SetVerticesDirty();
}
void Image::SetFillMethod(FillMethod method) {
    fill_method_ = method;
    SetVerticesDirty();
}
void Image::SetFillOrigin(int origin) {
    // Stored unchecked. DrawnRect tests only for Right or Top, so any other value fills from the
    // left or bottom.
    fill_origin_ = origin;
    SetVerticesDirty();
}
void Image::SetFillClockwise(bool on) {
    fill_clockwise_ = on;
    SetVerticesDirty();
}
void Image::SetPreserveAspect(bool on) {
    preserve_aspect_ = on;
    SetVerticesDirty();
}

void Image::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!sprite_ || !rt) return;
    // Pin the anchors together so the size delta is the size.
    rt->SetAnchorMax(rt->anchorMin());
    rt->SetSizeDelta({sprite_->width(), sprite_->height()});
}

float Image::preferredWidth() const {
    // Sliced and tiled images stretch to whatever size they are given, so they ask for none.
    if (!sprite_ || (type_ != Type::Simple && type_ != Type::Filled)) return 0.0f;
    return sprite_->width();
}

float Image::preferredHeight() const {
    if (!sprite_ || (type_ != Type::Simple && type_ != Type::Filled)) return 0.0f;
    return sprite_->height();
}

Rect Image::DrawnRect() const {
    RectTransform* rt = rectTransform();
    Rect r = rt ? rt->rect() : Rect();
    // The height checks keep both ratios below from dividing by zero.
    if (preserve_aspect_ && sprite_ && sprite_->height() > 0 && r.height > 0 &&
        (type_ == Type::Simple || type_ == Type::Filled)) {
        Vector2 pivot = rt ? rt->pivot() : Vector2(0.5f, 0.5f);
        float spriteRatio = sprite_->width() / sprite_->height();
        float rectRatio = r.width / r.height;
        // The sprite is relatively wider than the rect, so width is kept and height shrinks;
        // otherwise the reverse. The pivot decides how the spare space is split: a square sprite
        // in a 200 by 100 rect becomes 100 wide, and a pivot x of 0.5 moves it right by 50.
        if (spriteRatio > rectRatio) {
            float old = r.height;
            r.height = r.width / spriteRatio;
            r.y += (old - r.height) * pivot.y;
        } else {
            float old = r.width;
            r.width = r.height * spriteRatio;
            r.x += (old - r.width) * pivot.x;
        }
    }
    // Runs after the aspect fit, so the fraction applies to the fitted size. Radial methods match
    // neither branch and keep the whole rect.
    if (type_ == Type::Filled && fill_method_ == FillMethod::Horizontal) {
        float w = r.width * fill_amount_;
        // Shifting by the unfilled part holds the right edge still: at width 200 and amount 0.25,
        // w is 50 and x moves by 150.
        if (fill_origin_ == Right) r.x += r.width - w;
        r.width = w;
    } else if (type_ == Type::Filled && fill_method_ == FillMethod::Vertical) {
        float h = r.height * fill_amount_;
        if (fill_origin_ == Top) r.y += r.height - h;
        r.height = h;
    }
    return r;
}

void Image::OnPopulateMesh(VertexHelper& vh) {
    // An empty fill adds no vertices at all, for radial methods too, instead of a quad without
    // area.
    if (type_ == Type::Filled && fill_amount_ <= 0.0f) return;
    Rect r = DrawnRect();
    Rect full = rectTransform() ? rectTransform()->rect() : Rect();
    // Coordinates are measured against the untrimmed rect, so a fill cuts the picture instead of
    // squeezing it: a left fill of 0.25 ends at u = 0.25. A rect with no width or height yields 0
    // rather than a division by zero.
    auto uv = [&](float x, float y) {
        float u = full.width != 0 ? (x - full.x) / full.width : 0.0f;
        float v = full.height != 0 ? (y - full.y) / full.height : 0.0f;
        return Vector2(u, v);
    };
    Color32 c(color_);
    UIVertex quad[4] = {
        {{r.xMin(), r.yMin(), 0}, c, uv(r.xMin(), r.yMin())},
        {{r.xMin(), r.yMax(), 0}, c, uv(r.xMin(), r.yMax())},
        {{r.xMax(), r.yMax(), 0}, c, uv(r.xMax(), r.yMax())},
        {{r.xMax(), r.yMin(), 0}, c, uv(r.xMax(), r.yMin())},
    };
    vh.AddUIVertexQuad(quad);
}

void RawImage::SetTexture(std::shared_ptr<Texture2D> texture) {
    texture_ = std::move(texture);
    SetVerticesDirty();
}

void RawImage::SetRenderTexture(std::shared_ptr<RenderTexture> texture) {
    // The picture texture is kept alongside; setting one does not clear the other.
    render_texture_ = std::move(texture);
    SetVerticesDirty();
}

void RawImage::SetUvRect(const Rect& r) {
    uv_rect_ = r;
    SetVerticesDirty();
}

void RawImage::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!texture_ || !rt) return;
    // With the anchors together, the size delta below is the actual size. A 256 pixel wide texture
    // with a uv width of 0.5 gives 128.
    rt->SetAnchorMax(rt->anchorMin());
    rt->SetSizeDelta({texture_->width() * uv_rect_.width, texture_->height() * uv_rect_.height});
}

void RawImage::OnPopulateMesh(VertexHelper& vh) {
    Rect r = rectTransform() ? rectTransform()->rect() : Rect();
    // The uv rect is stretched over the full rect: x 0.5 with width 0.5 shows the right half of
    // the texture across the whole element.
    Rect u = uv_rect_;
    Color32 c(color_);
    UIVertex quad[4] = {
        {{r.xMin(), r.yMin(), 0}, c, {u.xMin(), u.yMin()}},
        {{r.xMin(), r.yMax(), 0}, c, {u.xMin(), u.yMax()}},
        {{r.xMax(), r.yMax(), 0}, c, {u.xMax(), u.yMax()}},
        {{r.xMax(), r.yMin(), 0}, c, {u.xMax(), u.yMin()}},
    };
    vh.AddUIVertexQuad(quad);
}

}  // namespace engine
