// The shooting ranges "prefab/cj/scene-1" .. "prefab/cj/scene-6" and the plainer "prefab/cj/scene-1-old",
// built in code: a Backdrop (sky and ground colours) on the root and a few dozen primitives around it.
//
// Layout: the archer stands near the origin looking along +z; targets stand 10 to 70 m out, up to 3 m to
// either side, and the widest (a sliding bar) reach 5 m further. A duel puts its two archers and faces 7 m
// to either side instead, 18 to 65 m out. So within 13 m of x = 0 nothing but flat paint and low fences
// stands before the backstop, which stands beyond 70 m, and nothing near the archer or the fly-in's start
// at (6.95, 1.25, -1.01). No part has a collider: the arrows' ray casts must only ever meet targets.
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Renderer.h"
#include "engine/Resources.h"
#include "engine/render/Backdrop.h"
#include "gameplay/TemplateParts.h"

using engine::Color;
using engine::GameObject;
using engine::PrimitiveType;
using engine::Transform;
using engine::Vector3;

namespace {

// Flat paint lies this far above the renderer's ground, enough to win the depth test at any distance.
constexpr float kPaint = 0.02f;

struct Sky {
    Color horizon, zenith, ground, groundAlt, haze;
};

void SetSky(GameObject* root, const Sky& sky) {
    auto* b = root->AddComponent<engine::Backdrop>();
    b->horizon = sky.horizon;
    b->zenith = sky.zenith;
    b->ground = sky.ground;
    b->groundAlt = sky.groundAlt;
    b->haze = sky.haze;
}

// A primitive whose bounding box is `size` metres, centred at `center` (local to `parent`).
GameObject* Shape(Transform* parent, const std::string& name, PrimitiveType type, const Vector3& center,
                  const Vector3& size, const Color& color, const Vector3& euler = Vector3::zero()) {
    Vector3 scale = size;
    // The unit cylinder and capsule are 2 m tall, the unit plane 10 m across.
    if (type == PrimitiveType::Cylinder || type == PrimitiveType::Capsule) scale.y = size.y * 0.5f;
    if (type == PrimitiveType::Plane) scale = Vector3(size.x * 0.1f, 1.0f, size.z * 0.1f);
    GameObject* go = TemplateParts::Node(name, parent, center, scale, euler);
    TemplateParts::Paint(go, type, color);
    return go;
}

GameObject* Box(Transform* parent, const std::string& name, const Vector3& center, const Vector3& size,
                const Color& color, const Vector3& euler = Vector3::zero()) {
    return Shape(parent, name, PrimitiveType::Cube, center, size, color, euler);
}

// A flat strip of paint on the ground from z0 to z1, `width` wide, centred on x.
void Strip(Transform* parent, const std::string& name, float x, float z0, float z1, float width,
           const Color& color) {
    Box(parent, name, Vector3(x, kPaint * 0.5f, (z0 + z1) * 0.5f), Vector3(width, kPaint, z1 - z0), color);
}

// A line across the range at z, from x0 to x1.
void CrossLine(Transform* parent, const std::string& name, float z, float x0, float x1, float depth,
               const Color& color) {
    Box(parent, name, Vector3((x0 + x1) * 0.5f, kPaint * 0.5f, z), Vector3(x1 - x0, kPaint, depth), color);
}

Transform* Group(Transform* parent, const std::string& name, float x, float z) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(Vector3(x, 0, z));
    return go->transform();
}

// A round-crowned tree `h` metres tall.
void Broadleaf(Transform* parent, const std::string& name, float x, float z, float h, const Color& crown,
               const Color& bark = Color(0.38f, 0.26f, 0.16f)) {
    Transform* t = Group(parent, name, x, z);
    Shape(t, "trunk", PrimitiveType::Cylinder, Vector3(0, h * 0.25f, 0),
          Vector3(h * 0.06f, h * 0.5f, h * 0.06f), bark);
    Shape(t, "crown", PrimitiveType::Sphere, Vector3(0, h * 0.66f, 0),
          Vector3(h * 0.55f, h * 0.68f, h * 0.55f), crown);
}

// A fir of three square tiers, each turned against the one below; `snow` caps the top tier.
void Fir(Transform* parent, const std::string& name, float x, float z, float h, const Color& needles,
         const Color* snow = nullptr) {
    Transform* t = Group(parent, name, x, z);
    Shape(t, "trunk", PrimitiveType::Cylinder, Vector3(0, h * 0.15f, 0),
          Vector3(h * 0.06f, h * 0.3f, h * 0.06f), Color(0.32f, 0.22f, 0.14f));
    const float widths[3] = {0.55f, 0.4f, 0.24f}, bottoms[3] = {0.18f, 0.45f, 0.7f},
                tall[3] = {0.3f, 0.28f, 0.3f};
    for (int i = 0; i < 3; ++i) {
        float w = h * widths[i];
        Box(t, "tier_" + std::to_string(i), Vector3(0, h * (bottoms[i] + tall[i] * 0.5f), 0),
            Vector3(w, h * tall[i], w), needles, Vector3(0, 45.0f * static_cast<float>(i % 2) + 20.0f, 0));
    }
    if (snow)
        Box(t, "snow", Vector3(0, h * 0.985f, 0), Vector3(h * 0.2f, h * 0.05f, h * 0.2f), *snow,
            Vector3(0, 20.0f, 0));
}

// A palm whose crown stands `lean` metres to the side of its foot, with five drooping fronds.
void Palm(Transform* parent, const std::string& name, float x, float z, float h, float lean) {
    Transform* t = Group(parent, name, x, z);
    const Vector3 top(lean, h, 0);
    GameObject* trunk = Shape(t, "trunk", PrimitiveType::Cylinder, top * 0.5f,
                              Vector3(0.32f, top.magnitude(), 0.32f), Color(0.55f, 0.42f, 0.28f));
    trunk->transform()->SetLocalRotation(engine::Quaternion::FromToRotation(Vector3::up(), top));
    const Color frond(0.20f, 0.55f, 0.22f);
    const float length = h * 0.45f, droop = 28.0f * engine::Mathf::Deg2Rad;
    for (int i = 0; i < 5; ++i) {
        float yaw = (72.0f * static_cast<float>(i) + 15.0f) * engine::Mathf::Deg2Rad;
        Vector3 dir(std::cos(yaw) * std::cos(droop), -std::sin(droop), std::sin(yaw) * std::cos(droop));
        GameObject* f = Box(t, "frond_" + std::to_string(i), top + dir * (length * 0.5f),
                            Vector3(length, 0.12f, 1.1f), frond);
        f->transform()->SetLocalRotation(engine::Quaternion::FromToRotation(Vector3::right(), dir));
    }
    Shape(t, "nuts", PrimitiveType::Sphere, top - Vector3(0, 0.3f, 0), Vector3(0.7f, 0.6f, 0.7f),
          Color(0.45f, 0.32f, 0.12f));
}

// A cactus with two arms.
void Cactus(Transform* parent, const std::string& name, float x, float z, float h) {
    Transform* t = Group(parent, name, x, z);
    const Color green(0.30f, 0.50f, 0.28f);
    const float r = h * 0.14f;
    Shape(t, "stem", PrimitiveType::Capsule, Vector3(0, h * 0.5f, 0), Vector3(r, h, r), green);
    Shape(t, "arm_l", PrimitiveType::Capsule, Vector3(-h * 0.2f, h * 0.6f, 0),
          Vector3(r * 0.8f, h * 0.4f, r * 0.8f), green);
    Shape(t, "arm_r", PrimitiveType::Capsule, Vector3(h * 0.2f, h * 0.5f, 0),
          Vector3(r * 0.8f, h * 0.35f, r * 0.8f), green);
    Box(t, "elbows", Vector3(0, h * 0.42f, 0), Vector3(h * 0.4f, r * 0.7f, r * 0.7f), green);
}

// A peak as a cube stood on its edge, half sunk. A cap is a smaller such cube at the top, its lower half
// hidden by a copy of the peak lowered by the cap's half height in front of it: a zigzag snow line.
void Peak(Transform* parent, const std::string& name, float x, float z, float h, float depth,
          const Color& rock, const Color* cap) {
    Transform* t = Group(parent, name, x, z);
    const float side = h * 1.41421356f;
    const Vector3 diamond(0, 0, 45);
    Box(t, "rock", Vector3::zero(), Vector3(side, side, depth), rock, diamond);
    if (!cap) return;
    const float capHalf = h * 0.3f, capSide = capHalf * 1.41421356f;
    Box(t, "cap", Vector3(0, h - capHalf, -0.5f), Vector3(capSide, capSide, depth), *cap, diamond);
    Box(t, "rock_front", Vector3(0, -capHalf, -1.0f), Vector3(side, side, depth), rock, diamond);
}

// A mound: a flattened sphere whose lower half is under the ground.
void Mound(Transform* parent, const std::string& name, const Vector3& at, const Vector3& size,
           const Color& color) {
    Shape(parent, name, PrimitiveType::Sphere, at, Vector3(size.x, size.y * 2.0f, size.z), color);
}

// ---------------------------------------------------------------- the ranges

const Color kWood(0.62f, 0.44f, 0.26f);
const Color kPaintWhite(0.94f, 0.94f, 0.90f);

// Green meadow: a wooden shooting line, white lane and distance lines, a fence along both sides, a grassy
// berm behind the targets, trees and far hills.
void BuildMeadow(GameObject* root) {
    SetSky(root, {Color(0.80f, 0.89f, 0.97f), Color(0.30f, 0.55f, 0.88f), Color(0.34f, 0.56f, 0.24f),
                  Color(0.37f, 0.60f, 0.26f), Color(0.70f, 0.80f, 0.80f)});
    Transform* t = root->transform();
    CrossLine(t, "shooting_line", 0.45f, -5.0f, 5.0f, 0.3f, kWood);
    for (float x : {-4.0f, 4.0f}) Strip(t, x < 0 ? "lane_l" : "lane_r", x, 3.0f, 29.0f, 0.14f, kPaintWhite);
    for (int d : {10, 20})
        CrossLine(t, "distance_" + std::to_string(d), static_cast<float>(d), -4.0f, 4.0f, 0.12f, kPaintWhite);
    // Fences: one long rail each side on posts.
    for (float x : {-13.5f, 13.5f}) {
        Transform* fence = Group(t, x < 0 ? "fence_l" : "fence_r", x, 0);
        Box(fence, "rail", Vector3(0, 0.9f, 17.0f), Vector3(0.08f, 0.12f, 30.0f), kWood);
        for (int i = 0; i < 4; ++i)
            Box(fence, "post_" + std::to_string(i), Vector3(0, 0.55f, 4.0f + 10.0f * static_cast<float>(i)),
                Vector3(0.14f, 1.1f, 0.14f), kWood);
    }
    Mound(t, "berm", Vector3(0, 0, 76.0f), Vector3(36.0f, 2.6f, 6.0f), Color(0.30f, 0.50f, 0.22f));
    const Color leaves(0.22f, 0.46f, 0.18f), leaves2(0.30f, 0.52f, 0.20f);
    Broadleaf(t, "tree_0", -16.0f, 24.0f, 9.0f, leaves);
    Broadleaf(t, "tree_1", 17.0f, 30.0f, 10.0f, leaves2);
    Broadleaf(t, "tree_2", -19.0f, 40.0f, 11.0f, leaves2);
    Broadleaf(t, "tree_3", 17.0f, 46.0f, 9.0f, leaves);
    Broadleaf(t, "tree_4", -18.0f, 56.0f, 12.0f, leaves);
    Broadleaf(t, "tree_5", 17.0f, 52.0f, 11.0f, leaves2);
    Mound(t, "hill_l", Vector3(-60.0f, 0, 220.0f), Vector3(180.0f, 30.0f, 60.0f), Color(0.46f, 0.62f, 0.50f));
    Mound(t, "hill_r", Vector3(80.0f, 0, 260.0f), Vector3(220.0f, 42.0f, 60.0f), Color(0.52f, 0.66f, 0.58f));
}

// The plain meadow: the shooting line, a board backstop and two trees.
void BuildOldMeadow(GameObject* root) {
    SetSky(root, {Color(0.84f, 0.90f, 0.95f), Color(0.42f, 0.62f, 0.86f), Color(0.38f, 0.56f, 0.27f),
                  Color(0.40f, 0.58f, 0.28f), Color(0.74f, 0.80f, 0.78f)});
    Transform* t = root->transform();
    CrossLine(t, "shooting_line", 0.45f, -5.0f, 5.0f, 0.2f, kPaintWhite);
    Box(t, "hedge", Vector3(0, 1.0f, 72.0f), Vector3(30.0f, 2.0f, 1.2f), Color(0.24f, 0.42f, 0.20f));
    Broadleaf(t, "tree_0", -16.0f, 38.0f, 10.0f, Color(0.25f, 0.45f, 0.20f));
    Broadleaf(t, "tree_1", 16.0f, 42.0f, 9.0f, Color(0.28f, 0.48f, 0.22f));
}

// Autumn woods: a log for the shooting line, a straw-bale backstop, trees in red, orange and gold along
// both sides and as a wall behind, fallen leaves.
void BuildAutumn(GameObject* root) {
    SetSky(root, {Color(0.94f, 0.86f, 0.74f), Color(0.52f, 0.60f, 0.74f), Color(0.46f, 0.42f, 0.22f),
                  Color(0.49f, 0.44f, 0.23f), Color(0.80f, 0.74f, 0.62f)});
    Transform* t = root->transform();
    Shape(t, "shooting_line", PrimitiveType::Cylinder, Vector3(0, 0.12f, 0.5f), Vector3(0.24f, 9.0f, 0.24f),
          Color(0.45f, 0.31f, 0.18f), Vector3(0, 0, 90));
    for (float x : {-5.5f, 5.5f})
        Strip(t, x < 0 ? "lane_l" : "lane_r", x, 3.0f, 38.0f, 0.18f, Color(0.82f, 0.78f, 0.62f));
    const Color straw(0.86f, 0.74f, 0.40f);
    Box(t, "bales", Vector3(0, 0.6f, 72.0f), Vector3(20.0f, 1.2f, 1.4f), straw);
    Box(t, "bales_top", Vector3(0, 1.6f, 72.0f), Vector3(12.0f, 0.8f, 1.2f), Color(0.80f, 0.68f, 0.36f));
    const Color red(0.72f, 0.22f, 0.12f), orange(0.88f, 0.48f, 0.14f), gold(0.90f, 0.70f, 0.20f),
        brown(0.58f, 0.36f, 0.16f);
    struct Tree {
        float x, z, h;
        Color crown;
    };
    const Tree trees[] = {{-16.5f, 30.0f, 10.0f, orange}, {-18.0f, 42.0f, 12.0f, red},
                          {-17.0f, 55.0f, 11.0f, gold},   {17.0f, 33.0f, 11.0f, gold},
                          {18.0f, 45.0f, 12.0f, orange},  {16.5f, 58.0f, 10.0f, red},
                          {-20.0f, 50.0f, 14.0f, brown},  {21.0f, 54.0f, 14.0f, red}};
    for (size_t i = 0; i < std::size(trees); ++i)
        Broadleaf(t, "tree_" + std::to_string(i), trees[i].x, trees[i].z, trees[i].h, trees[i].crown);
    // The wood behind: crowns side by side.
    const Color wall[] = {red, gold, orange, brown, gold, red};
    for (int i = 0; i < 6; ++i)
        Shape(t, "wood_" + std::to_string(i), PrimitiveType::Sphere,
              Vector3(-30.0f + 12.0f * static_cast<float>(i), 7.0f + 2.0f * static_cast<float>(i % 2),
                      72.0f + 4.0f * static_cast<float>(i % 3)),
              Vector3(16.0f, 16.0f, 10.0f), wall[i]);
    const float leafAt[][2] = {{-6.5f, 13.0f}, {6.0f, 19.0f}, {-7.0f, 28.0f}};
    for (int i = 0; i < 3; ++i)
        Shape(t, "leaves_" + std::to_string(i), PrimitiveType::Disc,
              Vector3(leafAt[i][0], kPaint, leafAt[i][1]), Vector3(3.0f + static_cast<float>(i), 2.0f, 1.0f),
              i == 1 ? Color(0.70f, 0.40f, 0.16f) : brown, Vector3(90, 0, 0));
}

// Desert canyon: a stone shooting line, red rock walls either side, mesas far behind, cacti, boulders and an
// adobe backstop.
void BuildCanyon(GameObject* root) {
    SetSky(root, {Color(0.98f, 0.86f, 0.66f), Color(0.42f, 0.62f, 0.88f), Color(0.82f, 0.65f, 0.42f),
                  Color(0.84f, 0.68f, 0.44f), Color(0.92f, 0.80f, 0.64f)});
    Transform* t = root->transform();
    CrossLine(t, "shooting_line", 0.45f, -6.0f, 6.0f, 0.4f, Color(0.66f, 0.62f, 0.56f));
    const Color rock(0.86f, 0.46f, 0.28f), rockDark(0.74f, 0.38f, 0.24f), band(0.95f, 0.66f, 0.44f);
    for (float side : {-1.0f, 1.0f}) {
        Transform* walls = Group(t, side < 0 ? "wall_l" : "wall_r", 0, 0);
        Box(walls, "near", Vector3(side * 19.0f, 9.0f, 50.0f), Vector3(8.0f, 18.0f, 50.0f), rock,
            Vector3(0, side * 4.0f, 0));
        Box(walls, "far", Vector3(side * 24.0f, 13.0f, 110.0f), Vector3(14.0f, 26.0f, 70.0f), rockDark,
            Vector3(0, side * -6.0f, 0));
        Box(walls, "band", Vector3(side * 18.9f, 12.0f, 50.0f), Vector3(8.1f, 1.6f, 50.1f), band,
            Vector3(0, side * 4.0f, 0));
    }
    Box(t, "mesa_0", Vector3(-40.0f, 16.0f, 230.0f), Vector3(70.0f, 32.0f, 40.0f),
        Color(0.78f, 0.48f, 0.34f));
    Box(t, "mesa_1", Vector3(35.0f, 11.0f, 260.0f), Vector3(50.0f, 22.0f, 40.0f), Color(0.82f, 0.56f, 0.40f));
    Box(t, "butte", Vector3(5.0f, 20.0f, 300.0f), Vector3(14.0f, 40.0f, 14.0f), Color(0.74f, 0.44f, 0.30f));
    Cactus(t, "cactus_0", -15.0f, 26.0f, 4.0f);
    Cactus(t, "cactus_1", 15.5f, 34.0f, 5.0f);
    Cactus(t, "cactus_2", -15.0f, 44.0f, 3.5f);
    const Color stone(0.66f, 0.46f, 0.32f);
    Mound(t, "boulder_0", Vector3(-15.0f, 0, 18.0f), Vector3(2.0f, 1.0f, 1.6f), stone);
    Mound(t, "boulder_1", Vector3(16.0f, 0, 24.0f), Vector3(3.0f, 1.6f, 2.4f), stone);
    Mound(t, "boulder_2", Vector3(-16.5f, 0, 38.0f), Vector3(3.4f, 2.0f, 3.0f), rockDark);
    Box(t, "adobe", Vector3(0, 1.1f, 72.0f), Vector3(24.0f, 2.2f, 1.0f), Color(0.80f, 0.60f, 0.42f));
}

// Snowfield: a dark wooden shooting line, red lane flags painted on the snow, firs with snow on their tops,
// snow banks, a snowman and white-capped mountains.
void BuildSnow(GameObject* root) {
    SetSky(root, {Color(0.88f, 0.92f, 0.97f), Color(0.50f, 0.64f, 0.84f), Color(0.90f, 0.93f, 0.97f),
                  Color(0.87f, 0.91f, 0.96f), Color(0.86f, 0.90f, 0.95f)});
    Transform* t = root->transform();
    CrossLine(t, "shooting_line", 0.45f, -6.0f, 6.0f, 0.3f, Color(0.36f, 0.24f, 0.16f));
    const Color flag(0.80f, 0.16f, 0.16f);
    for (float x : {-6.0f, 6.0f}) Strip(t, x < 0 ? "lane_l" : "lane_r", x, 4.0f, 56.0f, 0.2f, flag);
    for (int d : {10, 20, 30, 40, 50})
        CrossLine(t, "distance_" + std::to_string(d), static_cast<float>(d), -6.0f, 6.0f, 0.1f,
                  Color(0.55f, 0.70f, 0.88f));
    // Above 1 so that snow facing away from the light still reads white.
    const Color needles(0.12f, 0.32f, 0.22f), snow(1.25f, 1.27f, 1.3f);
    struct Tree {
        float x, z, h;
    };
    const Tree firs[] = {{-17.0f, 34.0f, 9.0f},  {-19.0f, 46.0f, 12.0f}, {-18.0f, 60.0f, 10.0f},
                         {17.5f, 38.0f, 10.0f},  {19.0f, 52.0f, 12.0f},  {17.0f, 66.0f, 9.0f},
                         {-24.0f, 70.0f, 15.0f}, {25.0f, 74.0f, 14.0f}};
    for (size_t i = 0; i < std::size(firs); ++i)
        Fir(t, "fir_" + std::to_string(i), firs[i].x, firs[i].z, firs[i].h, needles, &snow);
    const Color bank(0.94f, 0.96f, 1.0f);
    Mound(t, "wall", Vector3(0, 0, 74.0f), Vector3(30.0f, 2.4f, 4.0f), bank);
    Mound(t, "bank_l", Vector3(-17.0f, 0, 22.0f), Vector3(6.0f, 1.2f, 4.0f), bank);
    Mound(t, "bank_r", Vector3(18.0f, 0, 28.0f), Vector3(8.0f, 1.5f, 5.0f), bank);
    Transform* man = Group(t, "snowman", -15.0f, 20.0f);
    Shape(man, "body", PrimitiveType::Sphere, Vector3(0, 0.6f, 0), Vector3(1.2f, 1.2f, 1.2f), snow);
    Shape(man, "head", PrimitiveType::Sphere, Vector3(0, 1.5f, 0), Vector3(0.75f, 0.75f, 0.75f), snow);
    Shape(man, "nose", PrimitiveType::Capsule, Vector3(0.05f, 1.5f, -0.4f), Vector3(0.1f, 0.3f, 0.1f),
          Color(0.95f, 0.50f, 0.10f), Vector3(90, 0, 0));
    Shape(man, "hat", PrimitiveType::Cylinder, Vector3(0, 1.95f, 0), Vector3(0.5f, 0.4f, 0.5f),
          Color(0.12f, 0.12f, 0.14f));
    const Color mountain(0.44f, 0.50f, 0.62f), mountain2(0.52f, 0.58f, 0.70f);
    Peak(t, "peak_0", -70.0f, 280.0f, 70.0f, 60.0f, mountain, &snow);
    Peak(t, "peak_1", 20.0f, 330.0f, 95.0f, 60.0f, mountain2, &snow);
    Peak(t, "peak_2", 110.0f, 300.0f, 60.0f, 60.0f, mountain, &snow);
}

// Beach: a boardwalk for the shooting line, rope lanes, the sea on the right and behind with surf and
// waves, palms, sunshades with towels and a lifeguard tower.
void BuildBeach(GameObject* root) {
    SetSky(root, {Color(0.84f, 0.93f, 0.99f), Color(0.22f, 0.56f, 0.92f), Color(0.93f, 0.84f, 0.62f),
                  Color(0.95f, 0.86f, 0.64f), Color(0.86f, 0.90f, 0.90f)});
    Transform* t = root->transform();
    Box(t, "shooting_line", Vector3(0, 0.04f, 0.3f), Vector3(10.0f, 0.08f, 0.8f), Color(0.70f, 0.55f, 0.38f));
    const Color rope(0.36f, 0.54f, 0.80f);
    for (float x : {-6.0f, 6.0f}) Strip(t, x < 0 ? "lane_l" : "lane_r", x, 4.0f, 66.0f, 0.16f, rope);
    // The shore runs along x = 14 and z = 78; the sea lies under the paint of the surf.
    const float shoreX = 14.0f, shoreZ = 78.0f;
    const Color sea(0.16f, 0.52f, 0.74f), surf(0.95f, 0.97f, 0.97f);
    Shape(t, "sea", PrimitiveType::Plane, Vector3(0, kPaint * 0.5f, shoreZ + 400.0f),
          Vector3(1600.0f, 0, 800.0f), sea);
    Shape(t, "sea_side", PrimitiveType::Plane, Vector3(shoreX + 400.0f, kPaint * 0.5f, shoreZ - 100.0f),
          Vector3(800.0f, 0, 200.0f), sea);
    CrossLine(t, "surf", shoreZ + 0.5f, shoreX - 800.0f, shoreX + 1.0f, 1.2f, surf);
    Strip(t, "surf_side", shoreX + 0.5f, shoreZ - 200.0f, shoreZ, 1.2f, surf);
    for (int i = 0; i < 3; ++i) {
        float f = static_cast<float>(i);
        CrossLine(t, "wave_" + std::to_string(i), shoreZ + 14.0f + 18.0f * f, -60.0f + 25.0f * f,
                  10.0f + 30.0f * f, 0.8f, Color(0.70f, 0.86f, 0.92f));
    }
    Strip(t, "wave_side", shoreX + 9.0f, 20.0f, 70.0f, 0.8f, Color(0.70f, 0.86f, 0.92f));
    Palm(t, "palm_0", -17.0f, 30.0f, 8.0f, 1.4f);
    Palm(t, "palm_1", -18.0f, 44.0f, 10.0f, -1.4f);
    Palm(t, "palm_2", -17.0f, 60.0f, 9.0f, 1.0f);
    Palm(t, "palm_3", -20.0f, 54.0f, 11.0f, 2.2f);
    Palm(t, "palm_4", -15.0f, 74.0f, 9.0f, -1.2f);
    const Color shades[] = {Color(0.92f, 0.22f, 0.22f), Color(0.98f, 0.80f, 0.20f),
                            Color(0.20f, 0.70f, 0.60f)};
    const float shadeAt[][2] = {{-16.0f, 22.0f}, {-16.0f, 36.0f}, {-16.5f, 52.0f}};
    for (int i = 0; i < 3; ++i) {
        Transform* s = Group(t, "sunshade_" + std::to_string(i), shadeAt[i][0], shadeAt[i][1]);
        Shape(s, "pole", PrimitiveType::Cylinder, Vector3(0, 1.2f, 0), Vector3(0.08f, 2.4f, 0.08f), surf);
        Shape(s, "canopy", PrimitiveType::Sphere, Vector3(0, 2.4f, 0), Vector3(2.8f, 0.7f, 2.8f), shades[i]);
        Box(s, "towel", Vector3(0.9f, kPaint, 0.4f), Vector3(0.9f, kPaint, 1.8f), shades[(i + 1) % 3],
            Vector3(0, 15.0f, 0));
    }
    Transform* tower = Group(t, "lifeguard_tower", -17.0f, 66.0f);
    const Color white(0.94f, 0.94f, 0.92f), red(0.86f, 0.20f, 0.18f);
    for (float x : {-0.9f, 0.9f})
        for (float z : {-0.9f, 0.9f})
            Box(tower, "leg", Vector3(x, 1.2f, z), Vector3(0.15f, 2.4f, 0.15f), white);
    Box(tower, "hut", Vector3(0, 3.2f, 0), Vector3(2.4f, 1.6f, 2.4f), red);
    Box(tower, "roof", Vector3(0, 4.15f, 0), Vector3(3.0f, 0.3f, 3.0f), white);
}

// Stadium at dusk: turf in mowed stripes, white lines, stands on three sides, four light towers, a
// scoreboard and a padded backstop.
void BuildStadium(GameObject* root) {
    SetSky(root, {Color(0.98f, 0.62f, 0.40f), Color(0.16f, 0.14f, 0.36f), Color(0.17f, 0.38f, 0.19f),
                  Color(0.21f, 0.44f, 0.22f), Color(0.52f, 0.40f, 0.40f)});
    Transform* t = root->transform();
    CrossLine(t, "shooting_line", 0.45f, -6.0f, 6.0f, 0.2f, kPaintWhite);
    for (float x : {-8.0f, 8.0f}) Strip(t, x < 0 ? "lane_l" : "lane_r", x, 3.0f, 78.0f, 0.2f, kPaintWhite);
    for (int d : {20, 40, 60})
        CrossLine(t, "distance_" + std::to_string(d), static_cast<float>(d), -8.0f, 8.0f, 0.12f, kPaintWhite);
    const Color seats[] = {Color(0.20f, 0.30f, 0.58f), Color(0.52f, 0.54f, 0.60f),
                           Color(0.62f, 0.18f, 0.20f)};
    // Three tiers a side, each higher and further out.
    for (float side : {-1.0f, 1.0f}) {
        Transform* stand = Group(t, side < 0 ? "stand_l" : "stand_r", 0, 0);
        for (int i = 0; i < 3; ++i) {
            float f = static_cast<float>(i);
            Box(stand, "tier_" + std::to_string(i),
                Vector3(side * (19.0f + 4.0f * f), 1.5f + 2.5f * f, 45.0f),
                Vector3(4.0f, 3.0f + 5.0f * f, 100.0f), seats[i]);
        }
        Box(stand, "board", Vector3(side * 13.5f, 0.5f, 40.0f), Vector3(0.2f, 1.0f, 70.0f),
            side < 0 ? Color(0.95f, 0.75f, 0.15f) : Color(0.20f, 0.65f, 0.90f));
    }
    Transform* rear = Group(t, "stand_rear", 0, 100.0f);
    for (int i = 0; i < 3; ++i) {
        float f = static_cast<float>(i);
        Box(rear, "tier_" + std::to_string(i), Vector3(0, 1.5f + 2.5f * f, 4.0f * f),
            Vector3(40.0f, 3.0f + 5.0f * f, 4.0f), seats[i]);
    }
    Box(rear, "roof", Vector3(0, 16.0f, 6.0f), Vector3(44.0f, 0.6f, 12.0f), Color(0.30f, 0.30f, 0.34f));
    Box(rear, "scoreboard", Vector3(0, 21.0f, 9.0f), Vector3(14.0f, 6.0f, 0.6f), Color(0.08f, 0.08f, 0.10f));
    Box(rear, "screen", Vector3(0, 21.0f, 8.65f), Vector3(12.5f, 4.8f, 0.1f), Color(0.30f, 0.95f, 1.15f));
    Box(t, "backstop", Vector3(0, 1.25f, 80.0f), Vector3(22.0f, 2.5f, 0.6f), Color(0.14f, 0.24f, 0.50f));
    // Lamps and screen shine: colours above 1 stay bright on faces turned from the light.
    const Color steel(0.42f, 0.44f, 0.48f), lamp(1.7f, 1.65f, 1.4f), glow(1.5f, 1.35f, 1.0f, 0.25f);
    const float towers[][2] = {{-28.0f, 20.0f}, {28.0f, 20.0f}, {-28.0f, 92.0f}, {28.0f, 92.0f}};
    for (int i = 0; i < 4; ++i) {
        Transform* tower = Group(t, "light_" + std::to_string(i), towers[i][0], towers[i][1]);
        Shape(tower, "mast", PrimitiveType::Cylinder, Vector3(0, 15.0f, 0), Vector3(0.6f, 30.0f, 0.6f),
              steel);
        Box(tower, "lamps", Vector3(0, 30.5f, 0), Vector3(5.0f, 2.4f, 0.8f), lamp,
            Vector3(-20.0f, towers[i][0] < 0 ? 40.0f : -40.0f, 0));
        Shape(tower, "glow", PrimitiveType::Sphere, Vector3(0, 30.5f, -0.5f), Vector3(9.0f, 6.0f, 9.0f),
              glow);
    }
}

[[maybe_unused]] const bool kRegistered = [] {
    auto reg = [](const std::string& scene, engine::GameObjectTemplate::Factory build) {
        engine::Resources::RegisterTemplate("prefab/cj/" + scene, scene, std::move(build));
    };
    reg("scene-1", BuildMeadow);
    reg("scene-1-old", BuildOldMeadow);
    reg("scene-2", BuildAutumn);
    reg("scene-3", BuildCanyon);
    reg("scene-4", BuildSnow);
    reg("scene-5", BuildBeach);
    reg("scene-6", BuildStadium);
    return true;
}();

}  // namespace
