#pragma once
// Images: a sprite (or plain colour) over the rect, and raw textures.
#include <memory>

#include "engine/Resources.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"

namespace engine {

class Image : public Graphic, public ILayoutElement {
public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
    // fillOrigin values for the horizontal and vertical methods.
    enum OriginHorizontal { Left = 0, Right = 1 };
    enum OriginVertical { Bottom = 0, Top = 1 };

    const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<Sprite> sprite);
    // SetSprite was last given no sprite (a picture the sprite table lacks, or one taken away): the image
    // draws as a plain panel in its colour where a picture was meant.
    bool spriteMissing() const { return sprite_missing_; }
    Type type() const { return type_; }
    void SetType(Type type);
    float fillAmount() const { return fill_amount_; }
    void SetFillAmount(float amount);  // clamped to 0..1
    FillMethod fillMethod() const { return fill_method_; }
    void SetFillMethod(FillMethod method);
    int fillOrigin() const { return fill_origin_; }
    void SetFillOrigin(int origin);
    bool fillClockwise() const { return fill_clockwise_; }
    void SetFillClockwise(bool on);
    bool preserveAspect() const { return preserve_aspect_; }
    void SetPreserveAspect(bool on);

    // The rect takes the sprite's size in pixels (nothing without a sprite).
    void SetNativeSize() override;

    // The sprite's size for simple and filled images, else 0.
    float preferredWidth() const override;
    float preferredHeight() const override;

    // The drawn part of the rect: the aspect fit and, for horizontal and vertical fills,
    // the filled part. Local space.
    Rect DrawnRect() const;

protected:
    void OnPopulateMesh(VertexHelper& vh) override;

private:
    std::shared_ptr<Sprite> sprite_;
    bool sprite_missing_ = false;
    Type type_ = Type::Simple;
    float fill_amount_ = 1.0f;
    FillMethod fill_method_ = FillMethod::Radial360;
    int fill_origin_ = 0;
    bool fill_clockwise_ = true;
    bool preserve_aspect_ = false;
};

class RenderTexture;

class RawImage : public Graphic {
public:
    const std::shared_ptr<Texture2D>& texture() const { return texture_; }
    void SetTexture(std::shared_ptr<Texture2D> texture);
    // A camera's render texture instead of a picture: the image shows what that camera drew last.
    const std::shared_ptr<RenderTexture>& renderTexture() const { return render_texture_; }
    void SetRenderTexture(std::shared_ptr<RenderTexture> texture);
    Rect uvRect() const { return uv_rect_; }
    void SetUvRect(const Rect& r);
    // The rect takes the texture's size times the uv rect's (nothing without a texture).
    void SetNativeSize() override;

protected:
    void OnPopulateMesh(VertexHelper& vh) override;

private:
    std::shared_ptr<Texture2D> texture_;
    std::shared_ptr<RenderTexture> render_texture_;
    Rect uv_rect_{0.0f, 0.0f, 1.0f, 1.0f};
};

}  // namespace engine
