/*
 * Recolours the finished mesh, replacing the vertex colours, alpha included.
 */
#include "shell/TextGradient.h"

#include <vector>

void TextGradient::ModifyMesh(engine::VertexHelper& vh) {
    if (!IsActive()) return;
    std::vector<engine::UIVertex> verts;
    vh.GetUIVertexStream(verts);
    engine::Color32 top(colorTop), bottom(colorBottom);
    // Six vertices a glyph: top-left, top-right, bottom-right, bottom-right, bottom-left, top-left.
    for (size_t i = 0; i < verts.size(); ++i) {
        // Vertex 7 gives k = 1, the second glyph's top-right, so it gets the top colour.
        size_t k = i % 6;
        verts[i].color = (k == 0 || k == 1 || k == 5) ? top : bottom;
    }
    vh.Clear();
    vh.AddUIVertexTriangleStream(verts);
}
