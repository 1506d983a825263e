// The target templates ("prefab/Target/Target_<type>"), the face "prefab/Target/Surface_1" and the distance
// sign "prefab/Target/DistanceBar", built in code. Every visible part carries a primitive and a colour; the
// faces (flat discs) and the frames and bars (boxes) carry colliders on the "Target" layer.
//
// Layout: the archer looks along +z; a target's root stands on the ground at its own origin and the face
// plane is z = 0. Still faces are centred 1.7 m up; walking faces walk around a point 2 m up.
#include <cmath>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Physics.h"
#include "engine/Renderer.h"
#include "engine/Resources.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "gameplay/DistanceBar.h"
#include "gameplay/Target.h"
#include "gameplay/TargetLRMove.h"
#include "gameplay/TargetRotate.h"
#include "gameplay/TargetSurface.h"
#include "gameplay/TargetYeg.h"
#include "gameplay/TemplateParts.h"
#include "shell/GameUtil.h"

using engine::Color;
using engine::GameObject;
using engine::PrimitiveType;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;
using TemplateParts::Node;
using TemplateParts::Paint;
using Frame = Target::FrameType;

namespace {

constexpr float kStillHeight = 1.7f;
constexpr float kWalkHeight = 2.0f;
// Must match the outermost band in BuildFace. BuildWalker also uses it to size the backboard
// around the path.
constexpr float kFaceRadius = 0.814f;
// Mounts that walk carry their face 1.5 m behind them.
constexpr float kMountLead = -1.5f;

const Color kWood(0.55f, 0.36f, 0.20f);
const Color kSteel(0.45f, 0.47f, 0.50f);
const Color kBoard(0.20f, 0.24f, 0.30f);

// A box of the given size; with `solid` it takes arrows.
GameObject* Box(const std::string& name, Transform* parent, const Vector3& center, const Vector3& size,
                const Color& color, bool solid, const Vector3& euler = Vector3::zero()) {
    // The size becomes the node's local scale, so anything parented to a box would be stretched
    // with it. The frames and mounts are therefore siblings, not parent and child.
    GameObject* go = Node(name, parent, center, size, euler);
    Paint(go, PrimitiveType::Cube, color);
    if (solid) go->AddComponent<engine::BoxCollider>();
    return go;
}

Target* AddTarget(GameObject* root, Frame type) {
    auto* target = root->AddComponent<Target>();
    // Stored on the template, so the target knows its frame type from the start.
    target->SelfType = type;
    return target;
}

void BuildFace(GameObject* root) {
    root->AddComponent<TargetSurface>();
    auto* disc = root->AddComponent<engine::CylinderCollider>();
    disc->radius = kFaceRadius;
    // The collider is 0.02 thick and centred on the face plane, so its front lies at z = -0.01,
    // just behind the first painted band at -0.011.
    disc->height = 0.02f;
    disc->direction = 2;
    // Colour bands, outermost first, each a little nearer the archer than the one it lies on.
    struct Band {
        const char* name;
        float radius;
        Color color;
    };
    const Band bands[] = {{"ring_white", 0.814f, Color(0.95f, 0.95f, 0.95f)},
                          {"ring_black", 0.654f, Color(0.08f, 0.08f, 0.08f)},
                          {"ring_blue", 0.491f, Color(0.15f, 0.55f, 0.90f)},
                          {"ring_red", 0.318f, Color(0.90f, 0.15f, 0.15f)},
                          {"ring_gold", 0.155f, Color(1.00f, 0.85f, 0.10f)},
                          {"ring_x", 0.058f, Color(1.00f, 0.95f, 0.45f)}};
    // The archer is on the -z side, so a smaller z is nearer. The six bands run from -0.011 to
    // -0.016; at equal depth they would compete for the same pixels.
    float z = -0.011f;
    for (const Band& b : bands) {
        // The x and y scales are diameters: the white band's radius of 0.814 gives a disc 1.628
        // across.
        GameObject* ring =
            Node(b.name, root->transform(), Vector3(0, 0, z), Vector3(2 * b.radius, 2 * b.radius, 1));
        Paint(ring, PrimitiveType::Disc, b.color);
        z -= 0.001f;
    }
    // An empty marker at the disc's centre. Target declares its name, so the two stay in step.
    Node(Target::centerName, root->transform(), Vector3::zero());
    GameUtil::SetLayer(root, "Target");
}

// A still board on two legs.
void BuildStill(GameObject* root, Frame type, const Color& boardColor) {
    AddTarget(root, type);
    Transform* t = root->transform();
    // The board is 1.9 m square and reaches from 0.75 m to 2.65 m above the ground. Its front is
    // at z = 0.02, behind the back of the face collider at 0.01, so an arrow meets the face first.
    Box("frame", t, Vector3(0, kStillHeight, 0.07f), Vector3(1.9f, 1.9f, 0.1f), boardColor, true);
    // Each leg is centred at half its height, so it stands on the ground and ends at the board's
    // centre. The legs are not solid and lie behind the board.
    for (float x : {-0.7f, 0.7f})
        Box(x < 0 ? "leg_l" : "leg_r", t, Vector3(x, kStillHeight / 2, 0.2f),
            Vector3(0.08f, kStillHeight, 0.08f), kWood, false);
    // Mount names end in an index from 0. Frames with one face have just mount 0; the windmill
    // numbers its mounts 0 to 3.
    Node(Target::mountName + "0", t, Vector3(0, kStillHeight, 0));
    // Done last, when the children exist: the collider sits on the frame node, not on the root, so
    // the layer has to reach the children as well.
    GameUtil::SetLayer(root, "Target");
}

// A backboard with a path of way points; the face walks it, or on mount-moving frames its mount does.
void BuildWalker(GameObject* root, Frame type, const std::vector<Vector2>& path, const Color& boardColor) {
    AddTarget(root, type);
    Transform* t = root->transform();
    bool mountMoves = Target::HasMovingMount(type);
    // The way points of a walking mount lie at z = -1.5. The face it carries 1.5 m behind it then
    // moves in the plane z = 0, as on the other frames.
    float wayZ = mountMoves ? kMountLead : 0.0f;

    // The bounds start from the first point, and the mount is placed there too, so the path must
    // not be empty.
    Vector2 lo = path.front(), hi = path.front();
    for (const Vector2& p : path) {
        lo = Vector2(std::min(lo.x, p.x), std::min(lo.y, p.y));
        hi = Vector2(std::max(hi.x, p.x), std::max(hi.y, p.y));
    }
    // Keeps the face over the board wherever it walks: 0.814 for its radius plus a rim of 0.3
    // gives 1.114 around the path's bounds.
    float margin = kFaceRadius + 0.3f;
    float left = lo.x - margin, right = hi.x + margin;
    // The lower edge is kept at least 0.05 above the ground. For "Vertical", with y from -1 to 1,
    // the sum is 2 - 1 - 1.114 = -0.114, so bottom becomes 0.05 and top is 4.114. "Curve1", with y
    // from -0.4 to 0.4, gets 0.486.
    float bottom = std::max(kWalkHeight + lo.y - margin, 0.05f), top = kWalkHeight + hi.y + margin;
    Box("frame", t, Vector3((left + right) / 2, (bottom + top) / 2, 0.3f),
        Vector3(right - left, top - bottom, 0.1f), boardColor, true);
    // The legs fill the gap between the ground and the lower edge, so their height is simply
    // bottom. They stand 0.2 inside the board's sides and touch its back at z = 0.35.
    for (float x : {left + 0.2f, right - 0.2f})
        Box(x < (left + right) / 2 ? "leg_l" : "leg_r", t, Vector3(x, bottom / 2, 0.4f),
            Vector3(0.1f, bottom, 0.1f), kWood, false);

    // Placed at the root's origin without turn or scale, so the way points' local positions are
    // also positions relative to the target.
    Transform* ways = Node(Target::wayRootName, t, Vector3::zero())->transform();
    for (size_t i = 0; i < path.size(); ++i)
        Node("wp" + std::to_string(i), ways, Vector3(path[i].x, kWalkHeight + path[i].y, wayZ));

    // Starts exactly on wp0, which agrees with TargetSurface's initial indices: closest way point
    // 0, next way point 1.
    GameObject* mount = Node(Target::mountName + "0", t, Vector3(path[0].x, kWalkHeight + path[0].y, wayZ));
    // Here the mount does the walking. The face has a TargetSurface of its own from BuildFace,
    // which stands still until its MoveTo is called.
    if (mountMoves) mount->AddComponent<TargetSurface>();
    GameUtil::SetLayer(root, "Target");
}

// A windmill: four faces on a hub that turns about the axis pointing at the archer.
void BuildWindmill(GameObject* root) {
    AddTarget(root, Frame::Windmill);
    Transform* t = root->transform();
    // With the hub at 2.3 and arms of 1.3, the lowest mount is 1.0 m up, which leaves 0.186 m
    // below the edge of its face. Neighbouring mounts are about 1.84 apart, more than the face's
    // diameter of 1.628, so the faces do not overlap.
    constexpr float hubHeight = 2.3f, arm = 1.3f;
    Box("post", t, Vector3(0, hubHeight / 2, 0.35f), Vector3(0.2f, hubHeight, 0.2f), kWood, false);
    // The turning part is pitched so that its own up axis points along +z; the hub under it undoes the pitch.
    GameObject* rotate =
        Node(Target::rotateName, t, Vector3(0, hubHeight, 0.15f), Vector3::one(), Vector3(90, 0, 0));
    // TargetRotate turns about its own up axis, so the pitch of this node is what makes the wheel
    // turn in the plane facing the archer.
    rotate->AddComponent<TargetRotate>();
    Transform* hub =
        Node("hub", rotate->transform(), Vector3::zero(), Vector3::one(), Vector3(-90, 0, 0))->transform();
    // The blades reach back to z = 0.24 relative to the root, and the post begins at 0.25, so they
    // pass in front of it.
    Box("blade_v", hub, Vector3(0, 0, 0.05f), Vector3(0.3f, 2 * arm, 0.08f), kSteel, true);
    Box("blade_h", hub, Vector3(0, 0, 0.05f), Vector3(2 * arm, 0.3f, 0.08f), kSteel, true);
    // Top, +x, bottom and -x, relative to the hub. The hub is at z = 0.15, so an offset of -0.15
    // puts the faces in the plane z = 0.
    const Vector3 mounts[] = {{0, arm, -0.15f}, {arm, 0, -0.15f}, {0, -arm, -0.15f}, {-arm, 0, -0.15f}};
    for (int i = 0; i < 4; ++i) Node(Target::mountName + std::to_string(i), hub, mounts[i]);
    GameUtil::SetLayer(root, "Target");
}

// A board on a pivot that swings left and right about the vertical.
void BuildSwing(GameObject* root) {
    AddTarget(root, Frame::TriangleYeg);
    Transform* t = root->transform();
    // The post is 0.75 high and hangs on the root, so it stays still while the board swings in
    // front of it.
    Box("post", t, Vector3(0, (kStillHeight - 0.95f) / 2, 0.2f), Vector3(0.12f, kStillHeight - 0.95f, 0.12f),
        kWood, false);
    GameObject* rotate = Node(Target::rotateName, t, Vector3(0, kStillHeight, 0));
    // TargetYeg's LR mode swings about the up axis. The type is set on the template, so copies
    // start with it.
    rotate->AddComponent<TargetYeg>()->CurrentYegType = TargetYeg::YegType::LR;
    // The last argument turns the board 45 degrees about z, so it stands on a corner; its corners
    // are about 1.34 from the centre.
    Box("frame", rotate->transform(), Vector3(0, 0, 0.07f), Vector3(1.9f, 1.9f, 0.1f),
        Color(0.85f, 0.55f, 0.15f), true, Vector3(0, 0, 45));
    // The mount is on the pivot itself, so the face turns with the board but its centre stays in
    // place.
    Node(Target::mountName + "0", rotate->transform(), Vector3::zero());
    GameUtil::SetLayer(root, "Target");
}

// A bar sliding along a rail.
void BuildSlider(GameObject* root) {
    AddTarget(root, Frame::BarMove);
    Transform* t = root->transform();
    // The rail's top is at 0.7 + 0.05 = 0.75, level with the lower edge of the board at 1.7 -
    // 0.95. It belongs to the root, so it does not slide.
    Box("rail", t, Vector3(0, kStillHeight - 1.0f, 0.2f), Vector3(9.8f, 0.1f, 0.1f), kSteel, false);
    GameObject* rotate = Node(Target::rotateName, t, Vector3(0, kStillHeight, 0));
    // Sits on the shared parent of the frame and the mount, so the board and its face move
    // together.
    rotate->AddComponent<TargetLRMove>();
    Box("frame", rotate->transform(), Vector3(0, 0, 0.07f), Vector3(1.9f, 1.9f, 0.1f),
        Color(0.30f, 0.60f, 0.35f), true);
    Node(Target::mountName + "0", rotate->transform(), Vector3::zero());
    GameUtil::SetLayer(root, "Target");
}

// Closed or open paths, offsets from the walk centre.
std::vector<Vector2> Polygon(int n, float radius, float startDeg) {
    std::vector<Vector2> out;
    for (int i = 0; i < n; ++i) {
        // Points run from startDeg towards larger angles. Polygon(12, 1, 90) starts at the top (0,
        // 1) and reaches (-1, 0) at i = 3. The first point is not repeated at the end, so the
        // closing leg is left to whoever walks the loop.
        float a = (startDeg + 360.0f * i / n) * engine::Mathf::Deg2Rad;
        out.emplace_back(radius * std::cos(a), radius * std::sin(a));
    }
    return out;
}

std::vector<Vector2> StarPath(int points, float outer, float inner) {
    std::vector<Vector2> out;
    for (int i = 0; i < 2 * points; ++i) {
        // Outer and inner corners alternate, half a point apart. For five points the step is 36
        // degrees: i = 0 gives (0, 1), and i = 1 at 126 degrees with radius 0.45 gives about
        // (-0.26, 0.36).
        float a = (90.0f + 180.0f * i / points) * engine::Mathf::Deg2Rad;
        float r = i % 2 == 0 ? outer : inner;
        out.emplace_back(r * std::cos(a), r * std::sin(a));
    }
    return out;
}

std::vector<Vector2> Sampled(int n, Vector2 (*at)(float t)) {
    std::vector<Vector2> out;
    // For closed curves: t stops short of 1, where the curve is back at its start and would add a
    // duplicate way point.
    for (int i = 0; i < n; ++i) out.push_back(at(static_cast<float>(i) / static_cast<float>(n)));
    return out;
}

std::vector<Vector2> SampledOpen(int n, Vector2 (*at)(float t)) {
    std::vector<Vector2> out;
    // For open curves: both ends are included, so n steps give n + 1 points.
    for (int i = 0; i <= n; ++i) out.push_back(at(static_cast<float>(i) / static_cast<float>(n)));
    return out;
}

// At namespace scope because the curve lambdas are passed as plain function pointers, which rules
// out captures.
constexpr float kPi = engine::Mathf::PI;

// Legs are straight, so the list returns to (0, 1) and (0, -1) to retrace half of each bar before
// changing stroke. The walk then stays on the shape.
const std::vector<Vector2> kDoubleT = {{-1.2f, 1.0f},  {1.2f, 1.0f},  {0.0f, 1.0f},  {0.0f, -1.0f},
                                       {-1.2f, -1.0f}, {1.2f, -1.0f}, {0.0f, -1.0f}, {0.0f, 1.0f}};
// Passes through the centre between arms, so the walk never cuts across from one tip to the next.
const std::vector<Vector2> kCross = {{0, 0}, {0, 1.1f},  {0, 0}, {1.1f, 0},
                                     {0, 0}, {0, -1.1f}, {0, 0}, {-1.1f, 0}};
// The outline of a cross, corner by corner, with legs of 0.6 or 0.8. The last corner closes to the
// first along the top edge.
const std::vector<Vector2> kFiveSquares = {{0.4f, 1.0f},   {0.4f, 0.4f},  {1.2f, 0.4f},   {1.2f, -0.4f},
                                           {0.4f, -0.4f},  {0.4f, -1.0f}, {-0.4f, -1.0f}, {-0.4f, -0.4f},
                                           {-1.2f, -0.4f}, {-1.2f, 0.4f}, {-0.4f, 0.4f},  {-0.4f, 1.0f}};

void Register(const std::string& type, engine::GameObjectTemplate::Factory factory) {
    // The type name is part of the load path: "Basic" becomes "prefab/Target/Target_Basic", the
    // path TestRange loads.
    engine::Resources::RegisterTemplate("prefab/Target/Target_" + type, "Target_" + type, std::move(factory));
}

void RegisterWalker(const std::string& type, Frame frame, std::vector<Vector2> path, const Color& color) {
    // Captured by value, because the factory outlives this call and its arguments. BuildWalker
    // only reads the path, so the factory can run more than once.
    Register(type, [frame, path = std::move(path), color](GameObject* root) {
        BuildWalker(root, frame, path, color);
    });
}

void BuildDistanceBar(GameObject* root) {
    auto* bar = root->AddComponent<DistanceBar>();
    Transform* t = root->transform();
    Box("post", t, Vector3(0, 0.5f, 0.02f), Vector3(0.06f, 1.0f, 0.06f), kWood, false);
    // The board's lower edge is at 0.975 and the post ends at 1.0, so they overlap slightly.
    // Neither is solid.
    Box("board", t, Vector3(0, 1.2f, 0), Vector3(1.0f, 0.45f, 0.04f), Color::white(), false);
    // The label: 100 x 40 units at 9 mm a unit, glyphs about a quarter of a metre high.
    GameObject* label = GameObject::CreateWith<engine::RectTransform>("dis", t);
    // The cast is valid because the label was created with a RectTransform as its transform.
    auto* rect = static_cast<engine::RectTransform*>(label->transform());
    rect->SetSizeDelta(Vector2(100, 40));
    // One centimetre in front of the board's face at z = -0.02. At 0.9 by 0.36 m the label fits
    // inside the board.
    rect->SetLocalPosition(Vector3(0, 1.2f, -0.03f));
    rect->SetLocalScale(Vector3(0.009f, 0.009f, 0.009f));
    bar->_dis = label->AddComponent<engine::Text>();
    bar->_dis->SetFontSize(28);
    bar->_dis->SetAlignment(engine::TextAnchor::MiddleCenter);
    bar->_dis->SetColor(Color(0.1f, 0.1f, 0.12f));
}

// The physics layer of the targets' colliders, which the aiming ray is cast against.
[[maybe_unused]] const bool kTargetLayer = [] { return engine::LayerMask::Define(8, "Target"), true; }();

// Runs during static initialisation; the bool exists only to trigger it. Objects in one source
// file are initialised in order of definition, so this must stay below the colours and path lists
// it copies.
[[maybe_unused]] const bool kRegistered = [] {
    engine::Resources::RegisterTemplate("prefab/Target/Surface_1", "Surface_1", BuildFace);
    engine::Resources::RegisterTemplate("prefab/Target/DistanceBar", "DistanceBar", BuildDistanceBar);

    Register("Basic", [](GameObject* root) { BuildStill(root, Frame::Basic, kWood); });
    Register("Snow", [](GameObject* root) { BuildStill(root, Frame::Snow, Color(0.85f, 0.92f, 1.0f)); });
    Register("Windmill", BuildWindmill);
    Register("TriangleYeg", BuildSwing);
    Register("BarMove", BuildSlider);

    // Back and forth.
    RegisterWalker("Vertical", Frame::Vertical, {{0, 0}, {0, 1.0f}, {0, -1.0f}}, kBoard);
    // One full sine wave from top to bottom: t = 0 gives (0, 1), t = 0.25 gives (0.9, 0.5), and t
    // = 1 gives (0, -1).
    RegisterWalker(
        "S", Frame::S,
        SampledOpen(8, [](float t) { return Vector2(0.9f * std::sin(2 * kPi * t), 1.0f - 2.0f * t); }),
        kBoard);
    // An arch from (1.5, -0.4) over (0, 0.4) to (-1.5, -0.4). "Curve2" is the same arch upside
    // down.
    RegisterWalker(
        "Curve1", Frame::Curve1,
        SampledOpen(
            6, [](float t) { return Vector2(1.5f * std::cos(kPi * t), 0.8f * std::sin(kPi * t) - 0.4f); }),
        kBoard);
    RegisterWalker(
        "Curve2", Frame::Curve2,
        SampledOpen(
            6, [](float t) { return Vector2(1.5f * std::cos(kPi * t), 0.4f - 0.8f * std::sin(kPi * t)); }),
        kBoard);
    RegisterWalker(
        "Curve3", Frame::Curve3,
        SampledOpen(8, [](float t) { return Vector2(3.0f * t - 1.5f, 0.6f * std::sin(2 * kPi * t)); }),
        kBoard);

    // Loops.
    RegisterWalker("Circle", Frame::Circle, Polygon(12, 1.0f, 90), kBoard);
    // The radius swings between 0.2 and 1.0 five times a turn, making five petals. Thirty samples
    // give six per petal, so tips and valleys are both hit: i = 0 has radius 1.0, i = 3 has 0.2.
    RegisterWalker("Flower", Frame::Flower,
                   Sampled(30,
                           [](float t) {
                               float a = 2 * kPi * t, r = 0.6f + 0.4f * std::cos(5 * a);
                               return Vector2(r * std::cos(a), r * std::sin(a));
                           }),
                   Color(0.55f, 0.25f, 0.45f));
    // x runs through two waves while y runs through one, which draws an upright figure of eight
    // that crosses itself at the centre.
    RegisterWalker(
        "ChineseKnot", Frame::ChineseKnot,
        Sampled(24,
                [](float t) { return Vector2(1.0f * std::sin(4 * kPi * t), 0.9f * std::sin(2 * kPi * t)); }),
        Color(0.70f, 0.10f, 0.10f));
    RegisterWalker("Star", Frame::Star, StarPath(5, 1.0f, 0.45f), kBoard);
    RegisterWalker("SixPointStar", Frame::SixPointStar, StarPath(6, 1.0f, 0.55f), kBoard);
    // The order of the corners makes the shape: top edge, diagonal, bottom edge, and the other
    // diagonal on the way back to the start.
    RegisterWalker("Hourglass", Frame::Hourglass,
                   {{-0.9f, 1.0f}, {0.9f, 1.0f}, {-0.9f, -1.0f}, {0.9f, -1.0f}}, kBoard);
    RegisterWalker("DoubleTS", Frame::DoubleTS, kDoubleT, kBoard);
    RegisterWalker("FiveSquareS", Frame::FiveSquareS, kFiveSquares, kBoard);

    // Loops walked by the mount.
    RegisterWalker("CrossH", Frame::CrossH, kCross, kSteel);
    // Same path as "DoubleTS". What makes the mount walk is Target::HasMovingMount for the frame
    // type, not anything passed here.
    RegisterWalker("DoubleTH", Frame::DoubleTH, kDoubleT, kSteel);
    RegisterWalker("FiveSquareH", Frame::FiveSquareH, kFiveSquares, kSteel);
    RegisterWalker("FiveStarH", Frame::FiveStarH, StarPath(5, 1.0f, 0.45f), kSteel);
    return true;
}();

}  // namespace
