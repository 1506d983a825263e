// Meshes as data: merging sub-meshes carries the parts the renderer draws them as.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Renderer.h"

using namespace engine;

namespace {

std::shared_ptr<Mesh> MakeMesh(std::vector<std::string> subMeshes, std::vector<MeshPart> parts) {
    auto m = std::make_shared<Mesh>();
    m->subMeshes = std::move(subMeshes);
    m->parts = std::move(parts);
    return m;
}

}  // namespace

TEST(MeshTest, CombiningMovesEachSubMeshesPartsToItsNewPlaceAndDropsTheRest) {
    using K = MeshPart::Kind;
    auto bow = MakeMesh({"limb", "grip"}, {{K::Bow, 0, 1, {"g", "u", "d"}}});
    auto string = MakeMesh({"string"}, {{K::Chain, 0, -1, {"u", "s", "d"}, 0.001f}});
    struct Case {
        std::vector<CombineInstance> combine;
        bool merge;
        std::vector<std::pair<int, int>> parts;  // sub-mesh and accent of each part, in order
    } cases[] = {
        {{{string, 0}, {bow, 0}, {bow, 1}}, false, {{0, -1}, {1, 2}}},
        {{{bow, 0}, {string, 0}}, false, {{0, -1}, {1, -1}}},  // the grip was not taken
        {{{bow, 1}, {string, 0}}, false, {{1, -1}}},           // nor the limb, which carries the bow
        {{{bow, 0}, {bow, 1}, {string, 0}}, true, {{0, 0}, {0, -1}}},
        {{{bow, 5}, {nullptr, 0}}, false, {}},
    };
    for (const Case& c : cases) {
        Mesh combined;
        combined.CombineMeshes(c.combine, c.merge, false);
        std::vector<std::pair<int, int>> got;
        for (const MeshPart& p : combined.parts) got.emplace_back(p.subMesh, p.accentSubMesh);
        EXPECT_EQ(got, c.parts);
    }
    Mesh combined;
    combined.CombineMeshes({{bow, 0}, {string, 0}}, false, false);
    ASSERT_EQ(combined.parts.size(), 2u);
    EXPECT_EQ(combined.parts[1].bones, (std::vector<std::string>{"u", "s", "d"}));
    EXPECT_FLOAT_EQ(combined.parts[1].radius, 0.001f);
}
