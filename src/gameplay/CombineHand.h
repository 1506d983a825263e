#pragma once
// The first-person hand's equipment skinner: before its first frame it merges the equipped bow's skinned
// meshes into the hand's own skinned renderer, mounts the equipped arrow on the bone "J" and the sight on
// the bone "miaozhun", and hangs the camera anchor "cameraPos" under the sight's crosshair "zhongxindian".
#include <string>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "gameplay/SkinMeshInfo.h"

class CombineHand : public engine::MonoBehaviour {
public:
    std::string arrowParentName = "J";
    std::string miaozhunParentName = "miaozhun";
    engine::Transform* arrowParent = nullptr;
    engine::Transform* miaozhunParent = nullptr;
    // The arrow seen in the hand, and the sight.
    engine::GameObject* arrow = nullptr;
    engine::GameObject* miaozhun = nullptr;
    engine::Transform* zhunxingTrans = nullptr;
    engine::Transform* cameraPos = nullptr;

    // Template paths of the equipment, set by the mode before the hand's first frame.
    const std::string& BowSkin() const { return bowSkin_; }
    void SetBowSkin(const std::string& path) { bowSkin_ = path; }
    const std::string& ArrowSkin() const { return arrowSkin_; }
    void SetArrowSkin(const std::string& path) { arrowSkin_ = path; }
    const std::string& SightSkin() const { return sightSkin_; }
    void SetSightSkin(const std::string& path) { sightSkin_ = path; }

    // World position of the arrow in the hand (zero when none is mounted).
    engine::Vector3 GetHandArrowPos() const;
    engine::Transform* GetZhunxing() const { return zhunxingTrans; }
    engine::Transform* GetCamera() const { return cameraPos; }

    // The skinned renderers of the template at `path`, inactive ones included, in hierarchy order, keyed by
    // their object names (a second renderer of a name already taken is left out, with an error).
    static SkinMeshDictionary CollectSkins(const std::string& path);
    // Gives the root's skinned renderer (added when missing) one mesh made of every sub-mesh of the
    // entries, in entry order, kept separate; the bones are the first active objects under the root (the
    // root included) of each bone name, and the materials the entries' in the same order.
    static engine::GameObject* Generate(engine::GameObject* root, const SkinMeshDictionary& skins);
    // Instantiates the template under the first object named `boneName` below `root` (inactive included)
    // at zero position, identity rotation and unit scale; nothing when there is no such bone.
    void MountEquip(engine::GameObject* root, const std::string& boneName, const std::string& path);
    // The same for the sight, then finds its crosshair and creates the camera anchor under it.
    void MountMiaozhun(engine::GameObject* root, const std::string& boneName, const std::string& path);

    void Start() override;

private:
    bool generated_ = false;
    std::string bowSkin_;
    std::string arrowSkin_;
    std::string sightSkin_;
};
