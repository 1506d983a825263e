#pragma once
// The sprite table, "<assetsPath>/Resources/sprites.json": one row per sprite path, every key optional.
//
//   "ui/pause": { "w": 120, "h": 120, "pivot": [0.5, 0.5], "border": [0, 0, 0, 0], "texture": "atlas",
//                 "draw": [ {"panel": {}}, {"symbol": "pause"} ] }
//
// w, h: the sprite's size in pixels (0 x 0); pivot: normalised, (0.5, 0.5) the centre; border: left, bottom,
// right, top in pixels; texture: the texture's name (the path). A sprite has no pixels in this build: "draw"
// says how the software renderer paints it instead, as layers painted in order over the image's rect, the
// first at the bottom. A row without "draw" (and an image without a sprite) is a plain rounded panel.
//
// Colours are "#RRGGBB", "#RRGGBBAA" or [r, g, b] / [r, g, b, a] in 0..1, and are multiplied by the image's
// colour (its tint); a grey material greys the whole picture. Sizes of panels, icons and outlines are
// parts of the rect's shorter side.
//
// Layers (exactly one of these keys each):
//   {"panel": {"radius": 0.16, "colour": "#FFFFFF"}}
//       the rect as a panel with soft rounded corners and a slight top light; without "radius" the corners
//       are 16 % of the shorter side, at most 18 screen pixels, and square on a panel spanning the screen.
//   {"outline": {"width": 0.05, "radius": 0.16, "colour": "#FFFFFF"}}
//       only the panel's edge, a band `width` wide inside it (a selection frame).
//   {"icon": "coin", "scale": 1.0, "tinted": true}
//       a picture of the renderer's own in its colours, in a square of `scale` times the shorter side in the
//       rect's middle; "tinted": false keeps its colours whatever the image's colour is (only its alpha
//       counts): a badge over a coloured panel.
//   {"symbol": "pause", "scale": 0.6, "colour": "contrast"}
//       the same picture in one colour, the way a button shows what it does: "contrast" (the default) is a
//       dark ink or white, whichever stands out from what lies under it.
//     Pictures: coin, chest, flag, head, star, lock, cash, hand, reticle, arrow (arrow and hand point right
//     and up), pause, back, play, retry, menu, settings, mail, bow, target, cart, trophy, close, video, exit.
//   {"label": "MISS", "fill": "#FFFFFF", "outline": "#141419"}
//       the text in bold glyphs as big as the rect allows, with an outline that keeps it readable over
//       anything (the grade pictures).
//   {"stripes": ["#000000", "#DD0000", "#FFCC00"], "direction": "horizontal"}
//       equal bands over the whole rect, listed from the top ("horizontal") or from the left ("vertical").
//   {"circle": {"at": [0, 0], "r": 0.5}, "colour": "#BC002D"}
//   {"box": {"at": [0, 0], "half": [0.2, 1.0], "round": 0}, "colour": ...}
//   {"box": {"rect": [0, 0.5, 0.5, 1]}, "colour": ...}
//   {"star": {"at": [0.45, 0], "r": 0.2}, "colour": ...}            five points, one up; inner radius 0.45 r
//   {"ring": {"at": [0, 0], "r": 0.6, "width": 0.12}, "colour": ...}
//   {"polygon": [[-1.2, 0], [0, 0.8], [1.2, 0], [0, -0.8]], "colour": ...}
//   {"segment": {"from": [0, -0.8], "to": [0, 0.8], "width": 0.1}, "colour": ...}
//       shapes with soft edges. Their unit is half the rect's height, from its centre, x right and y up (so a
//       square runs from -1 to 1 both ways, a 3:2 flag from -1.5 to 1.5 across); "rect" is a box given by
//       the parts of the rect it covers, u0 v0 u1 v1 from the bottom left. A box or a circle with "width" is
//       only its line of that width. Any shape may add "cut": [shapes] (holes) and "clip": shape (it shows
//       only inside that one); these are written without a colour, as {"circle": {...}}.
//
// Examples:
//   a coin for a price:          {"w": 64, "h": 64, "draw": {"icon": "coin"}}
//   a locked badge on a panel:   {"draw": [{"panel": {}}, {"icon": "lock", "scale": 0.62, "tinted": false}]}
//   a shot's grade:              {"w": 260, "h": 200, "draw": {"label": "7", "fill": "#E62424",
//                                                             "outline": "#F7F7F7"}}
//   a nation's flag:             {"w": 300, "h": 200, "draw": [{"stripes": ["#F7F7F7"]},
//                                    {"circle": {"at": [0, 0], "r": 0.55}, "colour": "#D11F26"}]}
//   a head of an avatar:         {"draw": [{"circle": {"at": [0, 0], "r": 0.95}, "colour": "#9EB8DB"},
//                                          {"circle": {"at": [0, 0.22], "r": 0.4}, "colour": "#F5CCA8"}]}
//   a chest of a quality:        {"draw": [{"circle": {"at": [0, 0], "r": 1}, "colour": "#7A3DC880"},
//                                          {"icon": "chest", "scale": 0.8}]}
//
// A row that cannot be read logs an error naming the path and draws as a plain panel.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/Math.h"

namespace engine {

class PlainValue;

// A shape in the look's units (see above).
struct LookShape {
    enum class Kind { Circle, Box, Star, Ring, Polygon, Segment };
    Kind kind = Kind::Circle;
    Vector2 at;
    float r = 0;                  // circle, star, ring
    Vector2 half;                 // box
    float round = 0;              // box corners
    bool fractions = false;       // box given as parts of the rect
    Rect rect;                    // those parts, from the bottom left
    float width = 0;              // > 0: only the line (box, circle, ring, segment)
    std::vector<Vector2> points;  // polygon; a segment's two ends
    std::vector<LookShape> cut;
    std::vector<LookShape> clip;  // none or one
};

struct LookLayer {
    enum class Kind { Panel, Outline, Icon, Symbol, Label, Stripes, Shape };
    Kind kind = Kind::Panel;
    Color colour = Color::white();
    bool contrast = false;           // symbol: ink picked against what lies under it
    bool tinted = true;              // icon: multiplied by the image's colour
    std::string name;                // icon and symbol: the picture; label: the text
    float scale = 1.0f;              // icon and symbol
    float radius = -1.0f;            // panel and outline; < 0: the default corners
    float width = 0.05f;             // outline
    Color outline = Color::black();  // label
    bool vertical = false;           // stripes
    std::vector<Color> colours;      // stripes
    LookShape shape;
};

// How the software renderer paints a sprite that has no pixels: the "draw" of its row.
struct SpriteLook {
    std::vector<LookLayer> layers;

    // The look of a row's "draw" value (one layer or a list); null, and a reason in `error`, when it cannot
    // be read.
    static std::shared_ptr<const SpriteLook> Parse(const nlohmann::ordered_json& draw, std::string& error);
    // The same from a row the quick reader read (ResourcesRow.h).
    static std::shared_ptr<const SpriteLook> ParsePlain(const PlainValue& draw, std::string& error);
};

}  // namespace engine
