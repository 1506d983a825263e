#include "engine/render/Icons.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine::render {

namespace {

struct P {
    float x, y;
};

float Length(float x, float y) {
    return std::sqrt(x * x + y * y);
}

float Circle(P p, float cx, float cy, float r) {
    return Length(p.x - cx, p.y - cy) - r;
}

float Box(P p, float cx, float cy, float hx, float hy, float r = 0) {
    float qx = std::fabs(p.x - cx) - hx + r, qy = std::fabs(p.y - cy) - hy + r;
    return Length(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
}

float Segment(P p, P a, P b, float r) {
    float px = p.x - a.x, py = p.y - a.y, bx = b.x - a.x, by = b.y - a.y;
    float h = std::clamp((px * bx + py * by) / (bx * bx + by * by), 0.0f, 1.0f);
    return Length(px - bx * h, py - by * h) - r;
}

// A five-pointed star of outer radius r, one point up.
float Star(P p, float r) {
    struct Points {
        P v[10];
        Points() {
            for (int i = 0; i < 10; ++i) {
                float a = Mathf::PI * 0.5f + static_cast<float>(i) * Mathf::PI / 5.0f;
                float rr = (i % 2 == 0) ? 1.0f : 0.45f;
                v[i] = {rr * std::cos(a), rr * std::sin(a)};
            }
        }
    };
    static const Points unit;
    P v[10];
    for (int i = 0; i < 10; ++i) v[i] = {unit.v[i].x * r, unit.v[i].y * r};
    float best = 1e9f;
    bool inside = false;
    for (int i = 0, j = 9; i < 10; j = i++) {
        best = std::min(best, Segment(p, v[j], v[i], 0));
        if (((v[i].y > p.y) != (v[j].y > p.y)) &&
            (p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x))
            inside = !inside;
    }
    return inside ? -best : best;
}

// Signed distance to a polygon of n points.
float Polygon(P p, const P* v, int n) {
    float best = 1e9f;
    bool inside = false;
    for (int i = 0, j = n - 1; i < n; j = i++) {
        best = std::min(best, Segment(p, v[j], v[i], 0));
        if (((v[i].y > p.y) != (v[j].y > p.y)) &&
            (p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x))
            inside = !inside;
    }
    return inside ? -best : best;
}

float Ring(P p, float cx, float cy, float r, float half) {
    return std::fabs(Circle(p, cx, cy, r)) - half;
}

// What is known of each part of an icon (each Add, in order) over a block of pixels: nothing yet, wholly
// covering every pixel of it, or wholly missing them.
enum class Part : uint8_t { Open, In, Out };
constexpr int kMostParts = 16;
using Parts = std::array<Part, kMostParts>;

// Paints layers bottom first. Each part's distance is given as a function, so that a part already known over
// the block costs nothing to work out.
class Layers {
public:
    Layers(float pixel, const Color& tint, const Parts* known = nullptr)
        : pixel_(pixel), tint_(tint), known_(known) {}
    // A layers that paints nothing: it works out the parts still open in `parts` at one point and marks in
    // or out each whose distance there is at least `clear` from zero.
    static Layers Probe(Parts& parts, float clear) {
        Layers l(1.0f, Color::clear());
        l.probe_ = &parts;
        l.clear_ = clear;
        return l;
    }
    // After a probe: whether some part is still open.
    bool open() const { return open_; }
    template <class Distance>
    void Add(const Distance& distance, float r, float g, float b, float a = 1.0f) {
        const int part = next_++;
        if (part >= kMostParts) {  // beyond what is kept: never known
            if (probe_)
                open_ = true;
            else
                Paint(std::clamp(0.5f - distance() / pixel_, 0.0f, 1.0f), r, g, b, a);
            return;
        }
        if (probe_) {
            Part& known = (*probe_)[static_cast<size_t>(part)];
            if (known != Part::Open) return;
            const float d = distance();
            if (std::fabs(d) >= clear_)
                known = d < 0 ? Part::In : Part::Out;
            else
                open_ = true;
            return;
        }
        if (known_) {
            const Part k = (*known_)[static_cast<size_t>(part)];
            if (k == Part::Out) return;
            // Wholly inside, its cover is exactly 1, as its distance would give.
            if (k == Part::In) return Paint(1.0f, r, g, b, a);
        }
        Paint(std::clamp(0.5f - distance() / pixel_, 0.0f, 1.0f), r, g, b, a);
    }
    Color Result() const { return {c_.r * tint_.r, c_.g * tint_.g, c_.b * tint_.b, c_.a * tint_.a}; }

private:
    void Paint(float cover, float r, float g, float b, float a) {
        if (cover <= 0) return;
        float sa = a * cover;
        float out = sa + c_.a * (1 - sa);
        if (out <= 0) return;
        c_.r = (r * sa + c_.r * c_.a * (1 - sa)) / out;
        c_.g = (g * sa + c_.g * c_.a * (1 - sa)) / out;
        c_.b = (b * sa + c_.b * c_.a * (1 - sa)) / out;
        c_.a = out;
    }

    float pixel_;
    Color tint_;
    Color c_ = Color::clear();
    const Parts* known_ = nullptr;
    Parts* probe_ = nullptr;
    float clear_ = 0;
    int next_ = 0;
    bool open_ = false;
};

void Coin(Layers& l, P p) {
    l.Add([&] { return Circle(p, 0, -0.04f, 0.9f); }, 0.72f, 0.48f, 0.08f);
    l.Add([&] { return Circle(p, 0, 0.02f, 0.88f); }, 0.98f, 0.78f, 0.18f);
    l.Add([&] { return std::fabs(Circle(p, 0, 0.02f, 0.66f)) - 0.05f; }, 0.84f, 0.58f, 0.10f);
    l.Add([&] { return Box(p, 0, 0.02f, 0.12f, 0.38f, 0.1f); }, 0.84f, 0.58f, 0.10f);
    l.Add([&] { return Circle(p, -0.38f, 0.42f, 0.12f); }, 1.0f, 0.95f, 0.7f, 0.8f);
}

void Chest(Layers& l, P p) {
    l.Add([&] { return Box(p, 0, -0.3f, 0.9f, 0.52f, 0.1f); }, 0.45f, 0.26f, 0.12f);
    l.Add([&] { return Box(p, 0, 0.36f, 0.9f, 0.32f, 0.25f); }, 0.62f, 0.38f, 0.17f);
    l.Add([&] { return Box(p, 0, 0.12f, 0.9f, 0.06f); }, 0.95f, 0.75f, 0.2f);
    for (float x : {-0.62f, 0.62f}) l.Add([&] { return Box(p, x, 0, 0.08f, 0.82f); }, 0.95f, 0.75f, 0.2f);
    l.Add([&] { return Box(p, 0, 0.05f, 0.16f, 0.2f, 0.05f); }, 0.98f, 0.82f, 0.3f);
    l.Add([&] { return Circle(p, 0, 0.07f, 0.05f); }, 0.25f, 0.15f, 0.05f);
}

void Flag(Layers& l, P p) {
    l.Add([&] { return Segment(p, {-0.7f, -0.92f}, {-0.7f, 0.88f}, 0.06f); }, 0.55f, 0.55f, 0.58f);
    l.Add([&] { return Circle(p, -0.7f, 0.88f, 0.1f); }, 0.95f, 0.8f, 0.25f);
    // The cloth waves a little along its length.
    float wave = 0.06f * std::sin((p.x + 0.64f) * 4.0f);
    P q{p.x, p.y - wave};
    l.Add([&] { return Box(q, 0.06f, 0.42f, 0.7f, 0.4f, 0.04f); }, 0.86f, 0.18f, 0.2f);
    l.Add([&] { return Box(q, 0.06f, 0.42f, 0.7f, 0.1f); }, 0.98f, 0.92f, 0.9f);
}

void Head(Layers& l, P p) {
    auto back = [&] { return Circle(p, 0, 0, 0.95f); };
    l.Add(back, 0.62f, 0.72f, 0.86f);
    l.Add([&] { return std::max(Circle(p, 0, -0.98f, 0.72f), back()); }, 0.22f, 0.38f, 0.66f);
    l.Add([&] { return Circle(p, 0, 0.22f, 0.4f); }, 0.96f, 0.8f, 0.66f);
    l.Add([&] { return std::max(Circle(p, 0, 0.34f, 0.42f), -Circle(p, 0, 0.12f, 0.36f)); }, 0.35f, 0.22f,
          0.12f);
}

void StarIcon(Layers& l, P p) {
    l.Add([&] { return Star(p, 0.98f); }, 0.8f, 0.52f, 0.05f);
    l.Add([&] { return Star({p.x, p.y + 0.02f}, 0.84f); }, 1.0f, 0.84f, 0.2f);
}

void Lock(Layers& l, P p) {
    l.Add([&] { return std::max(std::fabs(Circle(p, 0, 0.22f, 0.42f)) - 0.1f, -(p.y - 0.1f)); }, 0.62f, 0.64f,
          0.68f);
    for (float x : {-0.42f, 0.42f}) l.Add([&] { return Box(p, x, 0.12f, 0.1f, 0.12f); }, 0.62f, 0.64f, 0.68f);
    l.Add([&] { return Box(p, 0, -0.38f, 0.7f, 0.52f, 0.12f); }, 0.95f, 0.72f, 0.18f);
    l.Add([&] { return Circle(p, 0, -0.3f, 0.13f); }, 0.3f, 0.2f, 0.05f);
    l.Add([&] { return Box(p, 0, -0.5f, 0.06f, 0.16f); }, 0.3f, 0.2f, 0.05f);
}

void Cash(Layers& l, P p) {
    l.Add([&] { return Box(p, 0, 0, 0.92f, 0.56f, 0.12f); }, 0.16f, 0.5f, 0.25f);
    l.Add([&] { return Box(p, 0, 0, 0.8f, 0.44f, 0.08f); }, 0.35f, 0.75f, 0.4f);
    l.Add([&] { return Circle(p, 0, 0, 0.26f); }, 0.16f, 0.5f, 0.25f);
    l.Add([&] { return Circle(p, 0, 0, 0.16f); }, 0.55f, 0.88f, 0.55f);
}

void HandIcon(Layers& l, P p) {
    const float skin[3] = {0.98f, 0.84f, 0.7f}, edge[3] = {0.55f, 0.38f, 0.28f};
    auto all = [&] {
        float finger = Segment(p, {-0.12f, 0.0f}, {-0.12f, 0.72f}, 0.17f);
        float palm = Box(p, 0.08f, -0.42f, 0.42f, 0.42f, 0.2f);
        float knuckles = Segment(p, {0.08f, -0.08f}, {0.42f, -0.08f}, 0.16f);
        return std::min({finger, palm, knuckles});
    };
    l.Add([&] { return all() - 0.07f; }, edge[0], edge[1], edge[2]);
    l.Add(all, skin[0], skin[1], skin[2]);
}

void ReticleIcon(Layers& l, P p) {
    l.Add(
        [&] {
            float d = Ring(p, 0, 0, 0.62f, 0.06f);
            for (P a : {P{0, 0.35f}, P{0, -0.35f}, P{0.35f, 0}, P{-0.35f, 0}}) {
                P b{a.x * 2.7f, a.y * 2.7f};
                d = std::min(d, Segment(p, a, b, 0.05f));
            }
            return std::min(d, Circle(p, 0, 0, 0.08f));
        },
        1, 1, 1);
}

void ArrowIcon(Layers& l, P p) {
    const P head[3] = {{0.9f, 0}, {0.2f, 0.62f}, {0.2f, -0.62f}};
    l.Add([&] { return std::min(Polygon(p, head, 3), Box(p, -0.3f, 0, 0.55f, 0.2f)); }, 1, 1, 1);
}

// One-colour symbols (white; the caller picks the colour).
float SymbolDistance(Icon icon, P p) {
    switch (icon) {
        case Icon::Pause:
            return std::min(Box(p, -0.3f, 0, 0.15f, 0.6f, 0.06f), Box(p, 0.3f, 0, 0.15f, 0.6f, 0.06f));
        case Icon::Back: {
            const P head[3] = {{-0.75f, 0}, {-0.1f, 0.6f}, {-0.1f, -0.6f}};
            return std::min(Polygon(p, head, 3), Box(p, 0.3f, 0, 0.45f, 0.17f));
        }
        case Icon::Play: {
            const P tri[3] = {{0.7f, 0}, {-0.45f, 0.68f}, {-0.45f, -0.68f}};
            return Polygon(p, tri, 3) - 0.04f;
        }
        case Icon::Retry: {
            float arc = std::max(Ring(p, 0, 0, 0.55f, 0.12f), -std::max(p.x, -p.y + 0.05f));
            const P head[3] = {{0.2f, 0.35f}, {0.85f, 0.35f}, {0.52f, -0.1f}};
            return std::min(arc, Polygon(p, head, 3));
        }
        case Icon::Menu:
            return std::min({Box(p, 0, 0.45f, 0.65f, 0.1f, 0.08f), Box(p, 0, 0, 0.65f, 0.1f, 0.08f),
                             Box(p, 0, -0.45f, 0.65f, 0.1f, 0.08f)});
        case Icon::Settings: {
            float a = std::atan2(p.y, p.x), r = Length(p.x, p.y);
            float teeth = 0.6f + 0.14f * (std::cos(8.0f * a) > 0.2f ? 1.0f : 0.0f);
            return std::max(r - teeth, -(r - 0.26f));
        }
        case Icon::Mail: {
            float body = Box(p, 0, 0, 0.8f, 0.55f, 0.06f);
            float flap = std::min(Segment(p, {-0.68f, 0.42f}, {0, -0.08f}, 0.08f),
                                  Segment(p, {0.68f, 0.42f}, {0, -0.08f}, 0.08f));
            return std::max(body, -(flap - 0.0f));
        }
        case Icon::Bow: {
            float limb = std::max(Ring(p, 0.75f, 0, 1.15f, 0.08f), p.x - 0.05f);
            limb = std::max(limb, std::fabs(p.y) - 0.85f);
            float string = Segment(p, {-0.2f, 0.8f}, {-0.2f, -0.8f}, 0.03f);
            float arrow = Segment(p, {-0.55f, 0}, {0.75f, 0}, 0.04f);
            const P head[3] = {{0.9f, 0}, {0.6f, 0.18f}, {0.6f, -0.18f}};
            return std::min({limb, string, arrow, Polygon(p, head, 3)});
        }
        case Icon::Target:
            return std::min({Ring(p, 0, 0, 0.72f, 0.1f), Ring(p, 0, 0, 0.42f, 0.1f), Circle(p, 0, 0, 0.14f)});
        case Icon::Cart: {
            const P basket[4] = {{-0.55f, 0.45f}, {0.75f, 0.45f}, {0.55f, -0.2f}, {-0.4f, -0.2f}};
            float d = std::min(Polygon(p, basket, 4), Segment(p, {-0.85f, 0.65f}, {-0.55f, 0.45f}, 0.07f));
            d = std::min(d, Segment(p, {-0.4f, -0.2f}, {-0.45f, -0.4f}, 0.06f));
            d = std::min(d, Segment(p, {-0.45f, -0.4f}, {0.6f, -0.4f}, 0.06f));
            return std::min({d, Circle(p, -0.32f, -0.66f, 0.13f), Circle(p, 0.45f, -0.66f, 0.13f)});
        }
        case Icon::Trophy: {
            float cup = std::max(Circle(p, 0, 0.45f, 0.55f), p.y - 0.75f);
            float handles = std::min(Ring(p, -0.5f, 0.45f, 0.22f, 0.06f), Ring(p, 0.5f, 0.45f, 0.22f, 0.06f));
            return std::min(
                {cup, handles, Box(p, 0, -0.3f, 0.1f, 0.3f), Box(p, 0, -0.7f, 0.42f, 0.1f, 0.04f)});
        }
        case Icon::Close:
            return std::min(Segment(p, {-0.55f, -0.55f}, {0.55f, 0.55f}, 0.13f),
                            Segment(p, {-0.55f, 0.55f}, {0.55f, -0.55f}, 0.13f));
        case Icon::Video: {
            const P lens[3] = {{0.3f, 0}, {0.85f, 0.4f}, {0.85f, -0.4f}};
            return std::min(Box(p, -0.25f, 0, 0.55f, 0.42f, 0.1f), Polygon(p, lens, 3));
        }
        case Icon::Exit: {
            float door = std::max(Box(p, -0.35f, 0, 0.45f, 0.7f, 0.06f), -Box(p, -0.35f, 0, 0.3f, 0.55f));
            const P head[3] = {{0.9f, 0}, {0.45f, 0.38f}, {0.45f, -0.38f}};
            return std::min({door, Box(p, 0.15f, 0, 0.35f, 0.12f), Polygon(p, head, 3)});
        }
        default:
            return 1e9f;
    }
}

}  // namespace

Icon IconNamed(const std::string& name) {
    static const std::pair<const char*, Icon> kNames[] = {
        {"coin", Icon::Coin},         {"chest", Icon::Chest}, {"flag", Icon::Flag},
        {"head", Icon::Head},         {"star", Icon::Star},   {"lock", Icon::Lock},
        {"cash", Icon::Cash},         {"hand", Icon::Hand},   {"reticle", Icon::Reticle},
        {"arrow", Icon::Arrow},       {"pause", Icon::Pause}, {"back", Icon::Back},
        {"play", Icon::Play},         {"retry", Icon::Retry}, {"menu", Icon::Menu},
        {"settings", Icon::Settings}, {"mail", Icon::Mail},   {"bow", Icon::Bow},
        {"target", Icon::Target},     {"cart", Icon::Cart},   {"trophy", Icon::Trophy},
        {"close", Icon::Close},       {"video", Icon::Video}, {"exit", Icon::Exit},
    };
    for (const auto& [n, icon] : kNames)
        if (name == n) return icon;
    return Icon::None;
}

namespace {

void PaintIcon(Icon icon, Layers& l, P p) {
    switch (icon) {
        case Icon::Coin:
            Coin(l, p);
            break;
        case Icon::Chest:
            Chest(l, p);
            break;
        case Icon::Flag:
            Flag(l, p);
            break;
        case Icon::Head:
            Head(l, p);
            break;
        case Icon::Star:
            StarIcon(l, p);
            break;
        case Icon::Lock:
            Lock(l, p);
            break;
        case Icon::Cash:
            Cash(l, p);
            break;
        case Icon::Hand:
            HandIcon(l, p);
            break;
        case Icon::Reticle:
            ReticleIcon(l, p);
            break;
        case Icon::Arrow:
            ArrowIcon(l, p);
            break;
        case Icon::None:
            break;
        default:
            l.Add([&] { return SymbolDistance(icon, p); }, 1, 1, 1);
            break;
    }
}

P IconPoint(float x, float y, float side) {
    return {2.0f * x / side - 1.0f, 2.0f * y / side - 1.0f};
}

Color IconPixel(Icon icon, float side, const Color& tint, float x, float y, float pixel,
                const Parts* known = nullptr) {
    Layers l(2.0f * pixel / side, tint, known);
    PaintIcon(icon, l, IconPoint(x, y, side));
    return l.Result();
}

// Whether the icon's every distance changes no faster than the point moves, so that far enough from every
// part's edge a whole block of pixels is known to come out the same. The flag's cloth waves and the gear's teeth step
// round the circle, so those two are always drawn pixel by pixel.
bool DistancesAreTrue(Icon icon) {
    return icon != Icon::Flag && icon != Icon::Settings;
}

}  // namespace

ShapeFn IconShape(Icon icon, float side, const Color& tint) {
    if (icon == Icon::None || side <= 0) return nullptr;
    return [icon, side, tint](float x, float y, float pixel) { return IconPixel(icon, side, tint, x, y, pixel); };
}

namespace {

// A look's shape made ready once for the many pixels it is evaluated at: the box of a shape given in parts of
// the rect worked out, the polygon's points in place (no allocation per pixel).
struct ReadyShape {
    const LookShape* shape = nullptr;
    float cx = 0, cy = 0, hx = 0, hy = 0;
    std::vector<P> points;
    std::vector<ReadyShape> cut, clip;
    // A box the shape lies in (its distance is at least the distance to the box), when one is known.
    bool bounded = false;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;

    // How far q lies outside the box along the farther axis (0 inside or when there is no box): the
    // shape's distance is at least that.
    float Outside(P q) const {
        if (!bounded) return 0.0f;
        const float dx = std::max({x0 - q.x, q.x - x1, 0.0f}), dy = std::max({y0 - q.y, q.y - y1, 0.0f});
        return std::max(dx, dy);
    }
};

void Bound(ReadyShape& r) {
    const LookShape& s = *r.shape;
    const float line = s.width > 0 ? 0.5f * s.width : 0.0f;
    auto around = [&](float cx, float cy, float hx, float hy) {
        r.bounded = true;
        r.x0 = cx - hx, r.x1 = cx + hx, r.y0 = cy - hy, r.y1 = cy + hy;
    };
    switch (s.kind) {
        case LookShape::Kind::Circle:
        case LookShape::Kind::Ring:
            around(s.at.x, s.at.y, std::fabs(s.r) + line, std::fabs(s.r) + line);
            break;
        case LookShape::Kind::Box:
            // A rounded box is a true distance only while its corners fit it.
            if (s.round >= 0 && s.round <= std::min(std::fabs(r.hx), std::fabs(r.hy)))
                around(r.cx, r.cy, std::fabs(r.hx) + line, std::fabs(r.hy) + line);
            break;
        case LookShape::Kind::Star:
            around(s.at.x, s.at.y, std::fabs(s.r), std::fabs(s.r));
            break;
        case LookShape::Kind::Polygon:
        case LookShape::Kind::Segment: {
            if (r.points.empty() || (s.kind == LookShape::Kind::Segment && r.points.size() != 2)) break;
            float x0 = r.points[0].x, x1 = x0, y0 = r.points[0].y, y1 = y0;
            for (const P& v : r.points)
                x0 = std::min(x0, v.x), x1 = std::max(x1, v.x), y0 = std::min(y0, v.y), y1 = std::max(y1, v.y);
            const float grow = s.kind == LookShape::Kind::Segment ? line : 0.0f;
            around(0.5f * (x0 + x1), 0.5f * (y0 + y1), 0.5f * (x1 - x0) + grow, 0.5f * (y1 - y0) + grow);
            break;
        }
    }
}

ReadyShape Ready(const LookShape& s, float aspect) {
    ReadyShape out;
    out.shape = &s;
    if (s.kind == LookShape::Kind::Box) {
        out.cx = s.at.x, out.cy = s.at.y, out.hx = s.half.x, out.hy = s.half.y;
        if (s.fractions) {
            out.cx = (s.rect.center().x - 0.5f) * 2.0f * aspect;
            out.cy = (s.rect.center().y - 0.5f) * 2.0f;
            out.hx = s.rect.width * aspect;
            out.hy = s.rect.height;
        }
    }
    if (s.kind == LookShape::Kind::Polygon || s.kind == LookShape::Kind::Segment) {
        out.points.reserve(s.points.size());
        for (const Vector2& v : s.points) out.points.push_back({v.x, v.y});
    }
    for (const LookShape& hole : s.cut) out.cut.push_back(Ready(hole, aspect));
    for (const LookShape& inside : s.clip) out.clip.push_back(Ready(inside, aspect));
    Bound(out);
    return out;
}

// A look's shape at q (units of half the rect's height from its centre).
float ShapeDistance(const ReadyShape& r, P q) {
    const LookShape& s = *r.shape;
    float d = 1e9f;
    switch (s.kind) {
        case LookShape::Kind::Circle:
        case LookShape::Kind::Ring:
            d = Circle(q, s.at.x, s.at.y, s.r);
            if (s.width > 0) d = std::fabs(d) - 0.5f * s.width;
            break;
        case LookShape::Kind::Box:
            d = Box(q, r.cx, r.cy, r.hx, r.hy, s.round);
            if (s.width > 0) d = std::fabs(d) - 0.5f * s.width;
            break;
        case LookShape::Kind::Star:
            d = Star({q.x - s.at.x, q.y - s.at.y}, s.r);
            break;
        case LookShape::Kind::Polygon:
            d = Polygon(q, r.points.data(), static_cast<int>(r.points.size()));
            break;
        case LookShape::Kind::Segment:
            if (r.points.size() == 2) d = Segment(q, r.points[0], r.points[1], 0.5f * s.width);
            break;
    }
    for (const ReadyShape& hole : r.cut) d = std::max(d, -ShapeDistance(hole, q));
    for (const ReadyShape& inside : r.clip) d = std::max(d, ShapeDistance(inside, q));
    return d;
}

struct ReadyLayer {
    const LookLayer* layer;
    ReadyShape shape;
};

}  // namespace

namespace {

std::vector<ReadyLayer> ReadyLayers(const std::vector<const LookLayer*>& layers, float aspect) {
    std::vector<ReadyLayer> ready;
    ready.reserve(layers.size());
    for (const LookLayer* layer : layers)
        if (layer->kind == LookLayer::Kind::Stripes || layer->kind == LookLayer::Kind::Shape)
            ready.push_back({layer, layer->kind == LookLayer::Kind::Shape ? Ready(layer->shape, aspect)
                                                                          : ReadyShape{}});
    return ready;
}

int StripeAt(const LookLayer& layer, float t) {
    const int n = static_cast<int>(layer.colours.size());
    return std::clamp(static_cast<int>(t * static_cast<float>(n)), 0, n - 1);
}

}  // namespace

ShapeFlatFn LookShapesFlat(const std::vector<const LookLayer*>& layers, float width, float height) {
    if (width <= 0 || height <= 0 || layers.empty()) return nullptr;
    const float aspect = width / height;
    return [ready = std::make_shared<const std::vector<ReadyLayer>>(ReadyLayers(layers, aspect)), width, height,
            aspect](float x, float y, float pixel, float reach) {
        const P q{(x - width * 0.5f) * 2.0f / height, (y - height * 0.5f) * 2.0f / height};
        const float inside = 2.0f * pixel / height;
        // Every distance moves no faster than the point: this far from zero at q, it keeps its sign within
        // `reach` and stays beyond the half pixel where cover is exactly 0 or 1 (with room for rounding).
        const float sure = FlatClearance(2.0f * reach / height, inside);
        for (const ReadyLayer& r : *ready) {
            const LookLayer& layer = *r.layer;
            if (layer.kind == LookLayer::Kind::Stripes) {
                if (std::fabs(Box(q, 0, 0, aspect, 1.0f)) < sure) return false;
                // The stripe's index only grows or shrinks along its axis: the same at both ends, the same
                // in between.
                const bool same = layer.vertical
                                      ? StripeAt(layer, (x - reach) / width) == StripeAt(layer, (x + reach) / width)
                                      : StripeAt(layer, 1.0f - (y - reach) / height) ==
                                            StripeAt(layer, 1.0f - (y + reach) / height);
                if (!same) return false;
            } else {
                // Its box far enough off, the shape adds nothing anywhere near (its distance is at least that).
                if (r.shape.Outside(q) >= sure) continue;
                if (std::fabs(ShapeDistance(r.shape, q)) < sure) return false;
            }
        }
        return true;
    };
}

ShapeFn LookShapes(std::vector<const LookLayer*> layers, float width, float height, const Color& tint) {
    if (width <= 0 || height <= 0 || layers.empty()) return nullptr;
    const float aspect = width / height;
    std::vector<ReadyLayer> ready = ReadyLayers(layers, aspect);
    bool rowsOnly = true;  // every stripe runs across, so away from the shapes a pixel depends on its row only
    for (const ReadyLayer& r : ready)
        if (r.layer->kind == LookLayer::Kind::Stripes && r.layer->vertical) rowsOnly = false;
    // What the last pixel that only the stripes' insides reached came to: most of a picture is such pixels,
    // and along a row they all come to the same colour. Each painter makes its own shape, so no two threads
    // share this.
    struct Row {
        bool valid = false;
        float y = 0, pixel = 0;
        Color colour;
    };
    return [ready = std::make_shared<const std::vector<ReadyLayer>>(std::move(ready)), width, height, aspect,
            tint, rowsOnly, row = Row()](float x, float y, float pixel) mutable {
        const P q{(x - width * 0.5f) * 2.0f / height, (y - height * 0.5f) * 2.0f / height};
        const float inside = 2.0f * pixel / height;
        const float cull = inside + 1e-4f;
        // Every shape too far to add anything and the pixel at least a pixel inside the stripes' rect (where
        // their cover is exactly 1): the stripes alone make it, in colours that follow y only.
        bool plain = rowsOnly && std::fabs(q.x) - aspect <= -inside && std::fabs(q.y) - 1.0f <= -inside;
        for (size_t i = 0; plain && i < ready->size(); ++i) {
            const ReadyLayer& r = (*ready)[i];
            if (r.layer->kind == LookLayer::Kind::Shape && !(r.shape.Outside(q) > cull)) plain = false;
        }
        if (plain && row.valid && row.y == y && row.pixel == pixel) return row.colour;
        Layers l(inside, tint);
        for (const ReadyLayer& r : *ready) {
            const LookLayer* layer = r.layer;
            if (layer->kind == LookLayer::Kind::Stripes) {
                const float t = layer->vertical ? x / width : 1.0f - y / height;
                const Color& c = layer->colours[static_cast<size_t>(StripeAt(*layer, t))];
                l.Add([&] { return Box(q, 0, 0, aspect, 1.0f); }, c.r, c.g, c.b, c.a);
            } else {
                // Far enough outside its box (twice the distance where its coverage ends), a shape adds
                // nothing: its distance is not worked out there.
                if (r.shape.Outside(q) > cull) continue;
                const Color& c = layer->colour;
                l.Add([&] { return ShapeDistance(r.shape, q); }, c.r, c.g, c.b, c.a);
            }
        }
        const Color out = l.Result();
        if (plain) row = {true, y, pixel, out};
        return out;
    };
}

const PixelBuffer& IconCache::Get(Icon icon, int side, bool gray) {
    auto key = std::make_tuple(static_cast<int>(icon), side, gray);
    std::lock_guard lock(mutex_);
    auto it = icons_.find(key);
    if (it != icons_.end()) return it->second;
    PixelBuffer& img = icons_[key];
    img.Resize(side, side, Color32(0, 0, 0, 0));
    const float s = static_cast<float>(side);
    // A part covers a pixel partly only within half a pixel of its edge. Where a part's distance at a block's
    // centre is farther from zero than that plus the half diagonal to the block's farthest pixel centre (with
    // a little room for rounding), the part wholly covers or wholly misses every pixel of the block, and its
    // distance need not be worked out inside it. Blocks of 16 pixels a side are split in four down to single
    // pixels, each level working out only the parts still open; a block with none open is one colour, made
    // from the known parts alone. Most of an icon's square is room around its shape or the flat inside of a
    // part, and along an edge only the part whose edge it is stays open.
    const float unit = 2.0f / s;  // one pixel in the icon's units
    const bool blocks = DistancesAreTrue(icon);
    auto pixel = [&](int x, int y, const Parts* known) {
        Color c = IconPixel(icon, s, Color::white(), static_cast<float>(x) + 0.5f,
                            static_cast<float>(y) + 0.5f, 1.0f, known);
        if (gray) c = Painter::Gray(c);
        return Color32(c);
    };
    auto block = [&](auto& self, int bx, int by, int size, Parts parts) -> void {
        const int ex = std::min(side, bx + size), ey = std::min(side, by + size);
        if (!blocks) {
            for (int y = by; y < ey; ++y)
                for (int x = bx; x < ex; ++x) img.SetPixel(x, y, pixel(x, y, nullptr));
            return;
        }
        if (ex - bx == 1 && ey - by == 1) {
            img.SetPixel(bx, by, pixel(bx, by, &parts));
            return;
        }
        const float reach = 0.5f * static_cast<float>(std::max(ex - bx, ey - by) - 1) * 1.4143f;
        const float clear = unit * (0.75f + 1.05f * reach);
        Layers probe = Layers::Probe(parts, clear);
        PaintIcon(icon, probe,
                  IconPoint(0.5f * static_cast<float>(bx + ex), 0.5f * static_cast<float>(by + ey), s));
        if (!probe.open()) {
            const Color32 same = pixel(bx, by, &parts);
            if (same.a != 0 || same.r != 0 || same.g != 0 || same.b != 0)
                for (int y = by; y < ey; ++y)
                    for (int x = bx; x < ex; ++x) img.SetPixel(x, y, same);
            return;
        }
        const int half = std::max(1, size / 2);
        for (int y = by; y < ey; y += half)
            for (int x = bx; x < ex; x += half) self(self, x, y, half, parts);
    };
    constexpr int kBlock = 16;
    Parts none;
    none.fill(Part::Open);
    for (int by = 0; by < side; by += kBlock)
        for (int bx = 0; bx < side; bx += kBlock) block(block, bx, by, kBlock, none);
    return img;
}

}  // namespace engine::render
