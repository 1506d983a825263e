#include "engine/render/Icons.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <utility>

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

// Paints layers bottom first.
class Layers {
public:
    Layers(float pixel, const Color& tint) : pixel_(pixel), tint_(tint) {}
    void Add(float distance, float r, float g, float b, float a = 1.0f) {
        float cover = std::clamp(0.5f - distance / pixel_, 0.0f, 1.0f);
        if (cover <= 0) return;
        float sa = a * cover;
        float out = sa + c_.a * (1 - sa);
        if (out <= 0) return;
        c_.r = (r * sa + c_.r * c_.a * (1 - sa)) / out;
        c_.g = (g * sa + c_.g * c_.a * (1 - sa)) / out;
        c_.b = (b * sa + c_.b * c_.a * (1 - sa)) / out;
        c_.a = out;
    }
    Color Result() const { return {c_.r * tint_.r, c_.g * tint_.g, c_.b * tint_.b, c_.a * tint_.a}; }

private:
    float pixel_;
    Color tint_;
    Color c_ = Color::clear();
};

void Coin(Layers& l, P p) {
    l.Add(Circle(p, 0, -0.04f, 0.9f), 0.72f, 0.48f, 0.08f);
    l.Add(Circle(p, 0, 0.02f, 0.88f), 0.98f, 0.78f, 0.18f);
    l.Add(std::fabs(Circle(p, 0, 0.02f, 0.66f)) - 0.05f, 0.84f, 0.58f, 0.10f);
    l.Add(Box(p, 0, 0.02f, 0.12f, 0.38f, 0.1f), 0.84f, 0.58f, 0.10f);
    l.Add(Circle(p, -0.38f, 0.42f, 0.12f), 1.0f, 0.95f, 0.7f, 0.8f);
}

void Chest(Layers& l, P p) {
    l.Add(Box(p, 0, -0.3f, 0.9f, 0.52f, 0.1f), 0.45f, 0.26f, 0.12f);
    l.Add(Box(p, 0, 0.36f, 0.9f, 0.32f, 0.25f), 0.62f, 0.38f, 0.17f);
    l.Add(Box(p, 0, 0.12f, 0.9f, 0.06f), 0.95f, 0.75f, 0.2f);
    for (float x : {-0.62f, 0.62f}) l.Add(Box(p, x, 0, 0.08f, 0.82f), 0.95f, 0.75f, 0.2f);
    l.Add(Box(p, 0, 0.05f, 0.16f, 0.2f, 0.05f), 0.98f, 0.82f, 0.3f);
    l.Add(Circle(p, 0, 0.07f, 0.05f), 0.25f, 0.15f, 0.05f);
}

void Flag(Layers& l, P p) {
    l.Add(Segment(p, {-0.7f, -0.92f}, {-0.7f, 0.88f}, 0.06f), 0.55f, 0.55f, 0.58f);
    l.Add(Circle(p, -0.7f, 0.88f, 0.1f), 0.95f, 0.8f, 0.25f);
    // The cloth waves a little along its length.
    float wave = 0.06f * std::sin((p.x + 0.64f) * 4.0f);
    P q{p.x, p.y - wave};
    l.Add(Box(q, 0.06f, 0.42f, 0.7f, 0.4f, 0.04f), 0.86f, 0.18f, 0.2f);
    l.Add(Box(q, 0.06f, 0.42f, 0.7f, 0.1f), 0.98f, 0.92f, 0.9f);
}

void Head(Layers& l, P p) {
    float back = Circle(p, 0, 0, 0.95f);
    l.Add(back, 0.62f, 0.72f, 0.86f);
    l.Add(std::max(Circle(p, 0, -0.98f, 0.72f), back), 0.22f, 0.38f, 0.66f);
    l.Add(Circle(p, 0, 0.22f, 0.4f), 0.96f, 0.8f, 0.66f);
    l.Add(std::max(Circle(p, 0, 0.34f, 0.42f), -Circle(p, 0, 0.12f, 0.36f)), 0.35f, 0.22f, 0.12f);
}

void StarIcon(Layers& l, P p) {
    l.Add(Star(p, 0.98f), 0.8f, 0.52f, 0.05f);
    l.Add(Star({p.x, p.y + 0.02f}, 0.84f), 1.0f, 0.84f, 0.2f);
}

void Lock(Layers& l, P p) {
    float shackle = std::fabs(Circle(p, 0, 0.22f, 0.42f)) - 0.1f;
    l.Add(std::max(shackle, -(p.y - 0.1f)), 0.62f, 0.64f, 0.68f);
    for (float x : {-0.42f, 0.42f}) l.Add(Box(p, x, 0.12f, 0.1f, 0.12f), 0.62f, 0.64f, 0.68f);
    l.Add(Box(p, 0, -0.38f, 0.7f, 0.52f, 0.12f), 0.95f, 0.72f, 0.18f);
    l.Add(Circle(p, 0, -0.3f, 0.13f), 0.3f, 0.2f, 0.05f);
    l.Add(Box(p, 0, -0.5f, 0.06f, 0.16f), 0.3f, 0.2f, 0.05f);
}

}  // namespace

Icon IconForName(const std::string& name) {
    std::string n;
    for (char c : name) n += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    auto has = [&](const char* word) { return n.find(word) != std::string::npos; };
    if (has("lock")) return Icon::Lock;
    if (has("chest") || has("treasure")) return Icon::Chest;
    if (has("coin") || has("gold") || has("money")) return Icon::Coin;
    if (has("flag") || has("nation") || has("country")) return Icon::Flag;
    if (has("avatar") || has("head") || has("portrait")) return Icon::Head;
    if (has("star")) return Icon::Star;
    return Icon::None;
}

ShapeFn IconShape(Icon icon, float side, const Color& tint) {
    if (icon == Icon::None || side <= 0) return nullptr;
    return [icon, side, tint](float x, float y, float pixel) {
        P p{2.0f * x / side - 1.0f, 2.0f * y / side - 1.0f};
        Layers l(2.0f * pixel / side, tint);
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
            case Icon::None:
                break;
        }
        return l.Result();
    };
}

const PixelBuffer& IconCache::Get(Icon icon, int side) {
    auto key = std::make_pair(static_cast<int>(icon), side);
    auto it = icons_.find(key);
    if (it != icons_.end()) return it->second;
    PixelBuffer& img = icons_[key];
    img.Resize(side, side, Color32(0, 0, 0, 0));
    ShapeFn shape = IconShape(icon, static_cast<float>(side), Color::white());
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            Color c = shape(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f, 1.0f);
            img.SetPixel(x, y, Color32(c));
        }
    return img;
}

}  // namespace engine::render
