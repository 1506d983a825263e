// The archer's templates, built in code: the first-person hand "prefab/hero/bones" with its animator, the
// bows "prefab/bow/gong_<id>" (skinned meshes on their own small skeleton, merged into the hand), the bow
// effects "prefab/bow/gong_eff_<id>", the arrows "prefab/arrow/arrow_<id>" with the flight trail
// "prefab/arrow/Effect_Arrow_Flying", the sights "prefab/miaozhun/maozhun_<id>", and the full-body archer
// "prefab/hero/hero_1" that the challenge's camera intro shows standing at each seat.
//
// Layout of the hand (metres, relative to its root, which the mode puts at the camera's ready pose): the
// bow hand 0.55 ahead, the sight bone above it, the sight's crosshair 0.1 ahead of that, so that the aim
// view (the camera moved to its zoom position) looks straight along +z through the crosshair.
//
// What is seen is laid out around that line of sight and is read by no game code: the bow's grip sits in
// the fist below and left of the bow hand, so the riser rises a little left of the sight line and the
// target stays clear; the sight ring reaches out to the line on a bar from the riser; the string meets the
// drawing hand low on the right (the arrow's own place stays at the draw hand).
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/Audio.h"
#include "engine/GameObject.h"
#include "engine/ParticleSystem.h"
#include "engine/Renderer.h"
#include "engine/Resources.h"
#include "gameplay/BowEff122.h"
#include "gameplay/BowEffCommon.h"
#include "gameplay/Breath.h"
#include "gameplay/CombineHand.h"
#include "gameplay/TemplateParts.h"

using engine::Color;
using engine::GameObject;
using engine::PrimitiveType;
using engine::Transform;
using engine::Vector3;
using TemplateParts::Node;
using TemplateParts::Paint;

namespace {

constexpr int kFirstBow = 101, kLastBow = 128;
constexpr int kFirstBowEffect = 122;
constexpr int kFirstArrow = 201, kLastArrow = 219;
constexpr int kFirstSight = 301, kLastSight = 319;

// Clip time of the full-draw frame: the camera's zoom into the sight (1.266667 s at speed 1) then ends
// with the draw clip.
constexpr float kDrawLength = 2.0f;
constexpr float kFullDrawTime = kDrawLength - 1.266667f;

// The bow's grip from the bow hand: left of and below the line of sight.
const Vector3 kGripOffset(-0.06f, -0.095f, 0.0f);
// The sight's root from the bow hand (the "miaozhun" bone).
const Vector3 kSightOffset(0.0f, 0.0183f, 0.1127f);

std::shared_ptr<engine::Material> Mat(const std::string& name, const Color& color) {
    auto m = std::make_shared<engine::Material>("Standard");
    m->SetName(name);
    m->SetColor(color);
    return m;
}

engine::SkinnedMeshRenderer* Skin(GameObject* go, const std::string& meshName,
                                  std::vector<std::string> subMeshes,
                                  std::vector<std::shared_ptr<engine::Material>> materials,
                                  std::vector<Transform*> bones, std::vector<engine::MeshPart> parts) {
    auto* r = go->AddComponent<engine::SkinnedMeshRenderer>();
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->name = meshName;
    mesh->subMeshes = std::move(subMeshes);
    mesh->parts = std::move(parts);
    r->sharedMesh = mesh;
    r->meshName = meshName;
    r->color = materials.empty() || !materials.front() ? Color::white() : materials.front()->color();
    r->sharedMaterials = std::move(materials);
    r->bones = std::move(bones);
    return r;
}

// A colour that walks around the hue circle with the item's index.
Color ItemColor(int index, float saturation, float value) {
    float h = static_cast<float>(index % 12) / 12.0f * 6.0f;
    float c = value * saturation, x = c * (1.0f - std::abs(std::fmod(h, 2.0f) - 1.0f)), m = value - c;
    float r = 0, g = 0, b = 0;
    switch (static_cast<int>(h)) {
        case 0:
            r = c, g = x;
            break;
        case 1:
            r = x, g = c;
            break;
        case 2:
            g = c, b = x;
            break;
        case 3:
            g = x, b = c;
            break;
        case 4:
            r = x, b = c;
            break;
        default:
            r = c, b = x;
            break;
    }
    return {r + m, g + m, b + m, 1.0f};
}

std::shared_ptr<engine::RuntimeAnimatorController> HandController() {
    static std::shared_ptr<engine::RuntimeAnimatorController> controller = [] {
        using engine::AnimatorConditionMode;
        using engine::AnimatorControllerParameterType;
        auto c = std::make_shared<engine::RuntimeAnimatorController>("hand");
        auto idle = std::make_shared<engine::AnimationClip>("idle", 2.0f, true);
        auto draw = std::make_shared<engine::AnimationClip>("lakai", kDrawLength, false);
        engine::AnimationEvent fullDraw;
        fullDraw.functionName = "OnVertical";
        fullDraw.time = kFullDrawTime;
        draw->AddEvent(fullDraw);
        auto release = std::make_shared<engine::AnimationClip>("she", 0.5f, false);
        c->AddState("idle", idle);
        c->AddState("lakai", draw);
        c->AddState("she", release);
        c->AddParameter("idle", AnimatorControllerParameterType::Bool, 1.0f);
        c->AddParameter("lakai", AnimatorControllerParameterType::Bool, 0.0f);
        c->AddParameter("she", AnimatorControllerParameterType::Bool, 0.0f);
        for (const char* state : {"lakai", "she", "idle"})
            c->AddTransition({"", state, {{AnimatorConditionMode::If, state, 0.0f}}, false, 1.0f});
        return c;
    }();
    return controller;
}

void BuildHand(GameObject* root) {
    GameObject* rig = Node("bones", root->transform());
    rig->AddComponent<engine::Animator>()->SetRuntimeAnimatorController(HandController());
    rig->AddComponent<CombineHand>();
    auto* breath = rig->AddComponent<Breath>();

    Transform* pelvis = Node("Bip01", rig->transform())->transform();
    Transform* bowHand = Node("L_Hand", pelvis, Vector3(0.01f, 0.0f, 0.55f))->transform();
    Node("miaozhun", bowHand, kSightOffset);
    Transform* grip = Node("bow_grip", bowHand, kGripOffset)->transform();
    Node("bow_up", grip, Vector3(0.0f, 0.6f, 0.05f));
    Node("bow_down", grip, Vector3(0.0f, -0.6f, 0.05f));
    breath->bowEffRoot = Node("bow_eff_root", bowHand, Vector3(0.0f, 0.0f, 0.02f))->transform();
    Transform* drawHand = Node("R_Hand", pelvis, Vector3(0.01f, -0.01f, 0.05f))->transform();
    Node("J", drawHand);
    Node("bow_string", drawHand, Vector3(0.05f, -0.1f, 0.29f));

    // The arms as seen from the eye: the bow arm from the left shoulder to the fist round the grip, the
    // drawing forearm from the right to the hand on the string.
    auto skin = Mat("skin", Color(0.93f, 0.76f, 0.62f));
    Transform* shoulder = Node("shoulder_l", pelvis, Vector3(-0.22f, -0.3f, 0.0f))->transform();
    Transform* fist = Node("fist_l", grip, Vector3(0.0f, 0.0f, -0.01f))->transform();
    using Part = engine::MeshPart;
    Skin(Node("arm_l", rig->transform()), "hand_arm_l", {"arm"}, {skin}, {shoulder, fist},
         {{Part::Kind::Arm, 0, -1, {"shoulder_l", "fist_l"}}});
    Transform* elbow = Node("elbow_r", pelvis, Vector3(0.36f, -0.17f, 0.34f))->transform();
    Transform* fingers = Node("fingers_r", drawHand, Vector3(0.07f, -0.12f, 0.29f))->transform();
    Skin(Node("arm_r", rig->transform()), "hand_arm_r", {"arm"}, {skin}, {elbow, fingers},
         {{Part::Kind::Arm, 0, -1, {"elbow_r", "fingers_r"}}});
}

void BuildBow(GameObject* root, int id) {
    Transform* t = root->transform();
    // Shown by itself (the equipment page, the offers) the bow stands braced, its tips and string a hand's
    // breadth behind the grip, turned so that a viewer looking along z sees its curve and not its edge. In
    // the hand only its skins are taken, drawn on the hand's own bones.
    t->SetLocalEulerAngles(Vector3(0.0f, 90.0f, 0.0f));
    Transform* grip = Node("bow_grip", t)->transform();
    Transform* up = Node("bow_up", grip, Vector3(0.0f, 0.58f, -0.2f))->transform();
    Transform* down = Node("bow_down", grip, Vector3(0.0f, -0.58f, -0.2f))->transform();
    Transform* string = Node("bow_string", grip, Vector3(0.0f, 0.0f, -0.21f))->transform();
    std::string name = "gong_" + std::to_string(id);
    Color limbs = ItemColor(id - kFirstBow, 0.6f, 0.8f);
    // Drawn from the bones they end up on in the hand, which carry the same names (the string's nock bends
    // the limbs towards it).
    using Part = engine::MeshPart;
    Skin(Node(name + "_limbs", t), name + "_limbs", {"limb_upper", "limb_lower", "grip"},
         {Mat(name + "_upper", limbs), Mat(name + "_lower", limbs),
          Mat(name + "_grip", Color(0.25f, 0.18f, 0.12f))},
         {grip, up, down}, {{Part::Kind::Bow, 0, 2, {"bow_grip", "bow_up", "bow_down", "bow_string"}}});
    Skin(Node(name + "_string", t), name + "_string", {"string"},
         {Mat(name + "_string", Color(0.95f, 0.95f, 0.9f))}, {up, string, down},
         {{Part::Kind::Chain, 0, -1, {"bow_up", "bow_string", "bow_down"}, 0.0009f}});
}

void BuildBowEffect(GameObject* root, int id) {
    // A glow round the riser, off the line of sight.
    GameObject* smoke = Node("smoke", root->transform(), kGripOffset + Vector3(0.0f, 0.16f, 0.0f),
                             Vector3(0.05f, 0.05f, 0.05f));
    Paint(smoke, PrimitiveType::Sphere, ItemColor(id, 0.5f, 1.0f) * Color(1, 1, 1, 0.35f));
    auto* ps = smoke->AddComponent<engine::ParticleSystem>();
    ps->main().startLifetime = 1.5f;
    ps->emission().rateOverTime = 8.0f;
    if (id == kFirstBowEffect)
        root->AddComponent<BowEff122>()->smoke = ps;
    else
        root->AddComponent<BowEffCommon>();
}

void BuildArrow(GameObject* root, int id) {
    root->AddComponent<engine::AudioSource>()->SetClip(
        engine::Resources::Load<engine::AudioClip>("music/arrow_hit"));
    GameObject* spin = Node("rotate", root->transform());
    constexpr float kLength = 0.663f;
    Paint(Node("shaft", spin->transform(), Vector3(0.0f, 0.0f, kLength / 2),
               Vector3(0.006f, kLength / 2, 0.006f), Vector3(90.0f, 0.0f, 0.0f)),
          PrimitiveType::Cylinder, ItemColor(id - kFirstArrow, 0.5f, 0.7f));
    // Three slim vanes near the nock (behind the eye while the arrow waits on the string).
    for (int vane = 0; vane < 3; ++vane) {
        GameObject* around = Node("fletching", spin->transform(), Vector3(0.0f, 0.0f, 0.03f), Vector3::one(),
                                  Vector3(0.0f, 0.0f, 120.0f * static_cast<float>(vane)));
        Paint(Node("vane", around->transform(), Vector3(0.0f, 0.012f, 0.0f), Vector3(0.003f, 0.02f, 0.06f)),
              PrimitiveType::Cube, vane == 0 ? Color(0.95f, 0.85f, 0.2f) : Color(0.9f, 0.2f, 0.2f));
    }
    GameObject* head = Node("head", root->transform(), Vector3(0.0f, 0.0f, kLength));
    Paint(Node("tip", head->transform(), Vector3(0.0f, 0.0f, -0.015f), Vector3(0.008f, 0.015f, 0.008f),
               Vector3(90.0f, 0.0f, 0.0f)),
          PrimitiveType::Capsule, Color(0.6f, 0.6f, 0.65f));
}

void BuildTrail(GameObject* root) {
    // A faint streak behind the arrow's head.
    Paint(Node("streak", root->transform(), Vector3(0.0f, 0.0f, -0.45f), Vector3(0.006f, 0.3f, 0.006f),
               Vector3(90.0f, 0.0f, 0.0f)),
          PrimitiveType::Cylinder, Color(1.0f, 1.0f, 1.0f, 0.35f));
    auto* ps = root->AddComponent<engine::ParticleSystem>();
    ps->main().startLifetime = 0.3f;
    ps->emission().rateOverTime = 60.0f;
}

// A ring seen along z: thin rods round a circle.
// A ring about the z axis: thin rods round a circle.
void Ring(Transform* parent, const Vector3& centre, float radius, float thickness, const Color& color) {
    constexpr int kSegments = 18;
    const float length = 2.0f * engine::Mathf::PI * radius / kSegments * 1.1f;
    for (int i = 0; i < kSegments; ++i) {
        float deg = 360.0f * static_cast<float>(i) / kSegments;
        float a = deg * engine::Mathf::Deg2Rad;
        Paint(Node("ring", parent, centre + Vector3(radius * std::cos(a), radius * std::sin(a), 0.0f),
                   Vector3(thickness, length / 2, thickness), Vector3(0.0f, 0.0f, deg)),
              PrimitiveType::Cylinder, color);
    }
}

// The ring and pin lie just beyond the crosshair, so that from the aim view (0.3 m behind the crosshair)
// the target is seen through the ring with the pin in its middle.
void BuildSight(GameObject* root, int id) {
    Transform* t = root->transform();
    Color metal = ItemColor(id - kFirstSight, 0.35f, 0.45f);
    constexpr float kCrosshair = 0.1f, kRingZ = 0.12f, kRingRadius = 0.025f;
    Ring(t, Vector3(0.0f, 0.0f, kRingZ), kRingRadius, 0.004f, metal);
    // The bar from the ring back to the riser (the grip's place seen from the sight's root).
    Vector3 riser = kGripOffset - kSightOffset;
    Paint(Node("mount", t, Vector3((riser.x - kRingRadius) / 2, 0.0f, kRingZ),
               Vector3(-(riser.x + kRingRadius), 0.005f, 0.005f)),
          PrimitiveType::Cube, metal);
    Paint(Node("bar", t, Vector3(riser.x, 0.0f, (riser.z + kRingZ) / 2),
               Vector3(0.007f, 0.007f, kRingZ - riser.z)),
          PrimitiveType::Cube, Color(0.2f, 0.2f, 0.22f));
    // The pin on its fibre, on the line of sight.
    GameObject* crosshair = Node("zhongxindian", t, Vector3(0.0f, 0.0f, kCrosshair));
    Paint(Node("dot", crosshair->transform(), Vector3(0.0f, 0.0f, 0.012f), Vector3(0.004f, 0.004f, 0.004f)),
          PrimitiveType::Sphere, Color(0.3f, 1.0f, 0.2f));
    Paint(Node("fibre", crosshair->transform(), Vector3(0.0f, -0.007f, 0.012f),
               Vector3(0.001f, 0.006f, 0.001f)),
          PrimitiveType::Cylinder, Color(0.25f, 0.8f, 0.2f));
}

// A standing archer seen from the intro camera: legs, body, head and the bow arm held out toward +z with a
// bow, on the ground at the root (the mode moves it sideways to its seat, under the hand's ready pose).
void BuildHero(GameObject* root) {
    Transform* t = root->transform();
    const Color cloth(0.22f, 0.36f, 0.62f);
    const Color skin(0.93f, 0.76f, 0.62f);
    const Color wood(0.45f, 0.28f, 0.12f);
    for (float x : {-0.1f, 0.1f})
        Paint(Node("leg", t, Vector3(x, 0.45f, 0.0f), Vector3(0.14f, 0.9f, 0.16f)), PrimitiveType::Cube,
              Color(0.18f, 0.18f, 0.22f));
    Paint(Node("body", t, Vector3(0.0f, 1.2f, 0.0f), Vector3(0.42f, 0.62f, 0.24f)), PrimitiveType::Cube, cloth);
    Paint(Node("head", t, Vector3(0.0f, 1.66f, 0.0f), Vector3(0.24f, 0.26f, 0.24f)), PrimitiveType::Sphere, skin);
    Paint(Node("bowArm", t, Vector3(-0.18f, 1.42f, 0.3f), Vector3(0.09f, 0.09f, 0.6f)), PrimitiveType::Cube, cloth);
    Paint(Node("drawArm", t, Vector3(0.18f, 1.42f, 0.1f), Vector3(0.09f, 0.09f, 0.3f)), PrimitiveType::Cube, cloth);
    Paint(Node("bow", t, Vector3(-0.18f, 1.42f, 0.62f), Vector3(0.04f, 1.1f, 0.04f)), PrimitiveType::Cube, wood);
}

[[maybe_unused]] const bool kRegistered = [] {
    using engine::Resources;
    Resources::RegisterTemplate("prefab/hero/bones", "bones", BuildHand);
    Resources::RegisterTemplate("prefab/hero/hero_1", "hero_1", BuildHero);
    for (int id = kFirstBow; id <= kLastBow; ++id) {
        std::string n = std::to_string(id);
        Resources::RegisterTemplate("prefab/bow/gong_" + n, "gong_" + n,
                                    [id](GameObject* r) { BuildBow(r, id); });
        if (id >= kFirstBowEffect)
            Resources::RegisterTemplate("prefab/bow/gong_eff_" + n, "gong_eff_" + n,
                                        [id](GameObject* r) { BuildBowEffect(r, id); });
    }
    for (int id = kFirstArrow; id <= kLastArrow; ++id) {
        std::string n = std::to_string(id);
        Resources::RegisterTemplate("prefab/arrow/arrow_" + n, "arrow_" + n,
                                    [id](GameObject* r) { BuildArrow(r, id); });
    }
    Resources::RegisterTemplate("prefab/arrow/Effect_Arrow_Flying", "Effect_Arrow_Flying", BuildTrail);
    for (int id = kFirstSight; id <= kLastSight; ++id) {
        std::string n = std::to_string(id);
        Resources::RegisterTemplate("prefab/miaozhun/maozhun_" + n, "maozhun_" + n,
                                    [id](GameObject* r) { BuildSight(r, id); });
    }
    return true;
}();

}  // namespace
