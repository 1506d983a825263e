/*
 * Turns an avatar texture into a sprite and puts it on an image, telling built-in heads from
 * downloaded pictures by their size alone.
 */
#include "duel/HeadPicture.h"

namespace HeadPicture {

std::shared_ptr<engine::Texture2D> BuiltIn(int n) {
    return std::make_shared<engine::Texture2D>(0, 0, "head/head_" + std::to_string(n));
}

std::shared_ptr<engine::Sprite> SpriteOf(const std::shared_ptr<engine::Texture2D>& texture) {
    if (!texture) return nullptr;
    // BuiltIn makes its textures 0 by 0, so head 7 ends up here and is loaded by its name,
    // "head/head_7".
    if (texture->width() <= 0 || texture->height() <= 0)
        return engine::Resources::Load<engine::Sprite>(texture->name());
    return engine::Sprite::Create(
        texture, engine::Rect(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())),
        engine::Vector2(0.5f, 0.5f));
}

void Show(engine::Image* image, const std::shared_ptr<engine::Texture2D>& texture) {
    if (!image || !texture) return;
    image->SetSprite(SpriteOf(texture));
    image->SetColor(engine::Color::white());
}

}  // namespace HeadPicture
