#pragma once
// A vertical two-colour gradient over each glyph of the text on its object: the top vertices take
// colorTop, the bottom ones colorBottom (positions and texture coordinates unchanged).
#include "engine/ui/Graphic.h"

class TextGradient : public engine::BaseMeshEffect {
public:
    engine::Color colorTop = engine::Color::red();
    engine::Color colorBottom = engine::Color::green();

    void ModifyMesh(engine::VertexHelper& vh) override;
};
