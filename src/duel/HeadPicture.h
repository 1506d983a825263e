#pragma once
// Avatar pictures of the duel screens. A downloaded social picture is a texture with pixels; a built-in head
// ("head/head_" + 1..22) is a texture without pixels named after its row of the sprite table, so that the
// match state can hold either in the same field (player2Tex) and every screen draws it the same way.
#include <memory>
#include <string>

#include "engine/Resources.h"
#include "engine/ui/Image.h"

namespace HeadPicture {

// The built-in head number n as a texture.
std::shared_ptr<engine::Texture2D> BuiltIn(int n);
// The sprite that shows the texture whole, pivot in the centre; for a built-in head its sprite-table row.
std::shared_ptr<engine::Sprite> SpriteOf(const std::shared_ptr<engine::Texture2D>& texture);
// Shows the texture on the image in white; nothing when either is missing.
void Show(engine::Image* image, const std::shared_ptr<engine::Texture2D>& texture);

}  // namespace HeadPicture
