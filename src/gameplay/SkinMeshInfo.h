#pragma once
// One skinned renderer of an equipment template as the mesh merging needs it: copies of its materials,
// its shared mesh and the names of its bones in the renderer's bone order.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Renderer.h"

struct SkinMeshInfo {
    std::vector<std::shared_ptr<engine::Material>> materials;
    std::shared_ptr<engine::Mesh> mesh;
    std::vector<std::string> bonesName;
};

// Renderer object name -> its record, in the order the renderers were collected.
using SkinMeshDictionary = std::vector<std::pair<std::string, SkinMeshInfo>>;
