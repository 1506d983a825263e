/*
 * Dresses the figure in one pass of Start: the bow effect, then the bow's skins, then the arrows,
 * each loaded from a template path that ends in an id. The effect goes by bowId_, which must be
 * set beforehand, while the bow and the arrow go by the ids in UserData.
 */
#include "gameplay/CombineHero.h"

#include "data/UserData.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/Resources.h"
#include "gameplay/CombineHand.h"

using engine::GameObject;
using engine::Transform;

namespace {

// Walks depth first and tests t itself too, appending each match, so several bones of the same
// name are all found.
void CollectNamed(Transform* t, const std::string& name, std::vector<Transform*>& out) {
    if (t->gameObject()->name() == name) out.push_back(t);
    for (int i = 0; i < t->childCount(); ++i) CollectNamed(t->GetChild(i), name, out);
}

}  // namespace

void CombineHero::Start() {
    myTransform = transform();
    // Bow 121 gets no effect and 122 loads "gong_eff_122"; an id left at 0 gets none either.
    if (bowId_ > 121) {
        std::string path = "prefab/bow/gong_eff_" + std::to_string(bowId_);
        if (auto eff = engine::Resources::Load<engine::GameObjectTemplate>(path))
            engine::Instantiate(*eff, effRoot);
        else
            engine::Debug::LogError("CombineHero: no template at " + path);
    }

    UserData* user = UserData::GetInstance();
    GameObject* self = gameObject();
    if (!self->GetComponent<engine::SkinnedMeshRenderer>()) self->AddComponent<engine::SkinnedMeshRenderer>();
    SkinMeshDictionary skins =
        CombineHand::CollectSkins("prefab/bow/gong_" + std::to_string(user->GetEquipBow()));
    for (auto& [name, info] : skins)
        for (auto& m : info.materials)
            if (m) m->SetColor(engine::Color::white());
    CombineHand::Generate(self, skins);
    self->SetName(self->name() + "_");

    if (!EquipArrow) return;
    std::string arrowPath = "prefab/arrow/arrow_" + std::to_string(user->GetEquipArrow());
    auto tmpl = engine::Resources::Load<engine::GameObjectTemplate>(arrowPath);
    std::vector<Transform*> bones;
    // The bones are gathered before anything is mounted, so the walk does not run over a hierarchy
    // that is gaining children.
    CollectNamed(myTransform, arrowParentName, bones);
    for (Transform* bone : bones) {
        if (!tmpl) {
            engine::Debug::LogError("CombineHero: no template at " + arrowPath);
            return;
        }
        GameObject* go = engine::Instantiate(*tmpl, bone);
        if (!go) continue;
        go->transform()->SetLocalPosition(engine::Vector3::zero());
        go->transform()->SetLocalRotation(engine::Quaternion::identity());
        go->transform()->SetLocalScale(engine::Vector3::one());
        // With several bones the last arrow wins, and combined turns true only if at least one was
        // mounted.
        arrow = go;
        combined = true;
    }
}
