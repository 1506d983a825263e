/*
 * Builds the hand once, in Start: CollectSkins reads the bow template into plain data, Generate
 * merges that data into the hand's renderer, and the two mount steps hang the arrow and the sight
 * on named bones. The skin data carries bone names, not transforms, and Generate looks those names
 * up in the hand's own hierarchy. A missing template, bone or crosshair leaves the matching
 * pointer unset, and the getters then return zero or null.
 */
#include "gameplay/CombineHand.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Trace.h"
#include "engine/Renderer.h"
#include "engine/Resources.h"
#include "shell/GameUtil.h"

using engine::GameObject;
using engine::Transform;

namespace {

// The template's root made under an inactive holder, so that nothing in it wakes up.
GameObject* InstantiateAsleep(const engine::GameObjectTemplate& tmpl, GameObject*& holder) {
    // The holder goes back to the caller, which has to destroy it; the copy goes with it.
    holder = GameObject::Create("SkinCollector");
    holder->SetHideInHierarchy(true);
    holder->SetActive(false);
    return engine::Instantiate(tmpl, holder->transform());
}

GameObject* MountUnder(Transform* bone, const std::string& path) {
    auto tmpl = engine::Resources::Load<engine::GameObjectTemplate>(path);
    if (!tmpl) {
        engine::Debug::LogError("CombineHand: no template at " + path);
        return nullptr;
    }
    GameObject* go = engine::Instantiate(*tmpl, bone);
    if (!go) return nullptr;
    Transform* t = go->transform();
    // The local pose is reset so that the bone alone decides where the equipment sits.
    t->SetLocalPosition(engine::Vector3::zero());
    t->SetLocalRotation(engine::Quaternion::identity());
    t->SetLocalScale(engine::Vector3::one());
    return go;
}

}  // namespace

engine::Vector3 CombineHand::GetHandArrowPos() const {
    return arrow ? arrow->transform()->position() : engine::Vector3::zero();
}

SkinMeshDictionary CombineHand::CollectSkins(const std::string& path) {
    SkinMeshDictionary skins;
    auto tmpl = engine::Resources::Load<engine::GameObjectTemplate>(path);
    if (!tmpl) {
        engine::Debug::LogError("CombineHand: no template at " + path);
        return skins;
    }
    GameObject* holder = nullptr;
    GameObject* copy = InstantiateAsleep(*tmpl, holder);
    if (copy) {
        // Inactive objects must be included, because the whole copy sits under an inactive holder.
        for (auto* r : copy->GetComponentsInChildren<engine::SkinnedMeshRenderer>(true)) {
            const std::string& key = r->gameObject()->name();
            bool taken =
                std::any_of(skins.begin(), skins.end(), [&](const auto& e) { return e.first == key; });
            if (taken) {
                engine::Debug::LogError("CombineHand: " + path + " has two skinned renderers named " + key);
                continue;
            }
            SkinMeshInfo info;
            // Each material is copied, so a change on the hand does not reach the template's own;
            // an empty slot stays as null to keep the order. The mesh is shared, not copied.
            for (const auto& m : r->sharedMaterials)
                info.materials.push_back(m ? std::make_shared<engine::Material>(*m) : nullptr);
            info.mesh = r->sharedMesh;
            // Names are stored because these transforms are destroyed with the holder below.
            for (Transform* bone : r->bones) info.bonesName.push_back(bone ? bone->gameObject()->name() : "");
            skins.emplace_back(key, std::move(info));
        }
    }
    engine::Object::DestroyImmediate(holder);
    return skins;
}

GameObject* CombineHand::Generate(GameObject* root, const SkinMeshDictionary& skins) {
    std::vector<Transform*> listed = root->GetComponentsInChildren<Transform>();
    std::vector<engine::CombineInstance> combine;
    std::vector<Transform*> bones;
    std::vector<std::shared_ptr<engine::Material>> materials;
    for (const auto& [name, info] : skins) {
        int subMeshes = info.mesh ? info.mesh->subMeshCount() : 0;
        // Each sub-mesh gets its own entry: meshes with two and one sub-meshes give three entries,
        // in the order in which the materials are appended below.
        for (int i = 0; i < subMeshes; ++i) combine.push_back({info.mesh, i});
        for (const std::string& boneName : info.bonesName) {
            // The first object of that name in the hierarchy wins, so a duplicate name further
            // down is not used.
            auto it = std::find_if(listed.begin(), listed.end(),
                                   [&](Transform* t) { return t->gameObject()->name() == boneName; });
            if (it != listed.end()) bones.push_back(*it);
        }
        materials.insert(materials.end(), info.materials.begin(), info.materials.end());
    }
    auto* renderer = root->GetComponent<engine::SkinnedMeshRenderer>();
    if (!renderer) renderer = root->AddComponent<engine::SkinnedMeshRenderer>();
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->name = root->name();
    // The sub-meshes are not merged into one, so each keeps its place beside the material list.
    mesh->CombineMeshes(combine, false, false);
    renderer->sharedMesh = mesh;
    renderer->meshName = mesh->name;
    renderer->bones = std::move(bones);
    renderer->sharedMaterials = std::move(materials);
    return root;
}

void CombineHand::MountEquip(GameObject* root, const std::string& boneName, const std::string& path) {
    arrowParent = GameUtil::FindChild(root->transform(), boneName);
    // Without the bone nothing is mounted and arrow keeps its value, so on a fresh hand
    // GetHandArrowPos gives zero.
    if (!arrowParent) return;
    arrow = MountUnder(arrowParent, path);
}

void CombineHand::MountMiaozhun(GameObject* root, const std::string& boneName, const std::string& path) {
    miaozhunParent = GameUtil::FindChild(root->transform(), boneName);
    if (!miaozhunParent) return;
    miaozhun = MountUnder(miaozhunParent, path);
    if (!miaozhun) return;
    miaozhun->transform()->SetLocalEulerAngles(engine::Vector3::zero());
    zhunxingTrans = miaozhun->transform()->Find("zhongxindian");
    // The sight stays mounted without its crosshair, but no camera anchor is made and GetCamera
    // returns null.
    if (!zhunxingTrans) {
        engine::Debug::LogError("CombineHand: the sight " + path + " has no crosshair zhongxindian");
        return;
    }
    // As a child of the crosshair the anchor follows the sight through the hand's animation.
    cameraPos = GameObject::Create("cameraPos", zhunxingTrans)->transform();
}

void CombineHand::Start() {
    // A second call would mount another arrow and sight and lengthen the name again.
    if (generated_) return;
    generated_ = true;
    // What the hand holds, for runs that check which equipment a mode loaded.
    if (engine::Trace::Enabled())
        engine::Trace::Event("hand " + BowSkin() + " " + ArrowSkin() + " " + SightSkin());
    GameObject* self = gameObject();
    if (!self->GetComponent<engine::SkinnedMeshRenderer>()) self->AddComponent<engine::SkinnedMeshRenderer>();
    // Merging comes before mounting, so the bone search sees only the hand's own objects and
    // cannot pick one from the arrow or the sight.
    Generate(self, CollectSkins(BowSkin()));
    // Renamed after Generate, so the merged mesh carries the name without the underscore.
    self->SetName(self->name() + "_");
    MountEquip(self, arrowParentName, ArrowSkin());
    MountMiaozhun(self, miaozhunParentName, SightSkin());
}
