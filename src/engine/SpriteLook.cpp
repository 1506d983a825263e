/*
 * Reads the JSON drawing description of a sprite into a list of layers, or gives null and a
 * reason. ParseLook serves both document types through the Reader template and hands each layer to
 * Reader::Layer, which finds the layer's kind by the key it holds. Shape layers go on to
 * ShapeLayer and Shape, and ShapeLayer calls itself for holes and clips. Every reading step
 * returns false on a fault, and the callers pass that up at once, so no partly read look gets out.
 */
#include "engine/SpriteLook.h"

#include <cctype>
#include <initializer_list>

#include "engine/Json.h"
#include "engine/ResourcesRow.h"

namespace engine {

namespace {

using rows::AsBool;
using rows::AsFloat;
using rows::AsText;
using rows::Member;

// Reading stops at the first fault; `error` says where. The same reading for the library's document and
// for the quick reader's, so that a row reads alike whichever read it.
template <class JsonValue>
struct Reader {
    // The caller's string, shared by all steps; empty means no fault so far. Within this template
    // JsonValue is the parameter, whichever document type is being read.
    std::string& error;

    // Keeps the first message, which comes from the innermost step and is the most exact, and
    // ignores what outer steps add while returning. It returns false so that a caller can fail in
    // a single statement.
    bool Fail(const std::string& what) {
        if (error.empty()) error = what;
        return false;
    }

    bool Number(const JsonValue& v, float& out, const char* what) {
        if (!v.is_number()) return Fail(std::string(what) + " is not a number");
        out = AsFloat(v);
        return true;
    }

    bool Point(const JsonValue& v, Vector2& out, const char* what) {
        if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
            return Fail(std::string(what) + " is not [x, y]");
        out = {AsFloat(v[0]), AsFloat(v[1])};
        return true;
    }

    // Gives 0 to 15, or -1 for any other character; 'B' is lowered to 'b' and gives 11.
    static int Hex(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    }

    bool Colour(const JsonValue& v, Color& out) {
        if (v.is_string()) {
            const std::string s(AsText(v));
            // The length is 7 or 9, so every pair read below is complete. "#FF8000" gives 255, 128
            // and 0, or about 1, 0.5 and 0, and alpha stays 1.
            if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
                float c[4] = {1, 1, 1, 1};
                for (size_t i = 1, k = 0; i < s.size(); i += 2, ++k) {
                    int hi = Hex(s[i]), lo = Hex(s[i + 1]);
                    if (hi < 0 || lo < 0) return Fail("colour " + s + " is not #RRGGBB[AA]");
                    c[k] = static_cast<float>(hi * 16 + lo) / 255.0f;
                }
                out = {c[0], c[1], c[2], c[3]};
                return true;
            }
            return Fail("colour " + s + " is not #RRGGBB[AA]");
        }
        // Parts are taken as they are, without a range check; a missing fourth part leaves alpha
        // at 1.
        if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
            float c[4] = {1, 1, 1, 1};
            for (size_t i = 0; i < v.size(); ++i)
                if (!Number(v[i], c[i], "a colour part")) return false;
            out = {c[0], c[1], c[2], c[3]};
            return true;
        }
        return Fail("a colour is neither #RRGGBB[AA] nor [r, g, b(, a)]");
    }

    // Optional members: absent leaves `out` as it is.
    bool OptNumber(const JsonValue& o, const char* key, float& out) {
        const JsonValue* it = Member(o, key);
        return !it || Number(*it, out, key);
    }
    bool OptColour(const JsonValue& o, const char* key, Color& out) {
        const JsonValue* it = Member(o, key);
        return !it || Colour(*it, out);
    }

    // Reads the value found under a shape key. Points are appended, so `s` must be a fresh shape.
    bool Shape(const char* kind, const JsonValue& v, LookShape& s) {
        const std::string k = kind;
        // Handled first because its value is an array; the other shapes are objects.
        if (k == "polygon") {
            s.kind = LookShape::Kind::Polygon;
            if (!v.is_array() || v.size() < 3) return Fail("a polygon needs three points or more");
            for (const JsonValue& p : v) {
                Vector2 point;
                if (!Point(p, point, "a polygon point")) return false;
                s.points.push_back(point);
            }
            return true;
        }
        if (!v.is_object()) return Fail("the " + k + " is not an object");
        if (const JsonValue* it = Member(v, "at"); it && !Point(*it, s.at, "at")) return false;
        // Read for every object shape, but only a ring and a segment insist below that it is above
        // 0.
        if (!OptNumber(v, "width", s.width)) return false;
        if (k == "circle" || k == "star" || k == "ring") {
            s.kind = k == "circle" ? LookShape::Kind::Circle
                     : k == "star" ? LookShape::Kind::Star
                                   : LookShape::Kind::Ring;
            const JsonValue* r = Member(v, "r");
            if (!r) return Fail("the " + k + " has no r");
            if (!Number(*r, s.r, "r")) return false;
            if (s.kind == LookShape::Kind::Ring && s.width <= 0) return Fail("the ring has no width");
            return true;
        }
        if (k == "box") {
            s.kind = LookShape::Kind::Box;
            if (!OptNumber(v, "round", s.round)) return false;
            // A rect wins over half, which is then not even looked at. The fractions flag tells
            // the two forms of box apart: the rect holds its corners, while the other form uses at
            // and half.
            if (const JsonValue* it = Member(v, "rect")) {
                const JsonValue& r = *it;
                if (!r.is_array() || r.size() != 4) return Fail("rect is not [u0, v0, u1, v1]");
                float u[4];
                for (size_t i = 0; i < 4; ++i)
                    if (!Number(r[i], u[i], "a rect part")) return false;
                s.fractions = true;
                s.rect = Rect::MinMaxRect(u[0], u[1], u[2], u[3]);
                return true;
            }
            const JsonValue* half = Member(v, "half");
            if (!half) return Fail("the box has neither half nor rect");
            return Point(*half, s.half, "half");
        }
        if (k == "segment") {
            s.kind = LookShape::Kind::Segment;
            Vector2 a, b;
            const JsonValue* from = Member(v, "from");
            const JsonValue* to = Member(v, "to");
            if (!from || !to) return Fail("the segment needs from and to");
            if (!Point(*from, a, "from") || !Point(*to, b, "to")) return false;
            s.points = {a, b};
            if (s.width <= 0) return Fail("the segment has no width");
            return true;
        }
        return Fail("unknown shape " + k);
    }

    static const char* ShapeKey(const JsonValue& o) {
        // The first match in this order counts, so an object with both a circle and a box is read
        // as a circle. The result is a string literal and needs no owner.
        for (const char* k : {"circle", "box", "star", "ring", "polygon", "segment"})
            if (Member(o, k)) return k;
        return nullptr;
    }

    // A shape with its holes and clip, from an object holding one shape key.
    bool ShapeLayer(const JsonValue& o, LookShape& s) {
        const char* key = ShapeKey(o);
        if (!key) return Fail("a cut or clip is not a shape");
        // Member cannot give null here, since ShapeKey has just found this key.
        if (!Shape(key, *Member(o, key), s)) return false;
        if (const JsonValue* it = Member(o, "cut")) {
            if (!it->is_array()) return Fail("cut is not a list of shapes");
            for (const JsonValue& c : *it) {
                LookShape hole;
                // Recursive: a hole may have cuts and a clip of its own. If the hole itself is at
                // fault, its own message stays and this one is dropped.
                if (!c.is_object() || !ShapeLayer(c, hole)) return Fail("cut is not a list of shapes");
                s.cut.push_back(std::move(hole));
            }
        }
        if (const JsonValue* it = Member(o, "clip")) {
            LookShape inside;
            if (!it->is_object() || !ShapeLayer(*it, inside)) return Fail("clip is not a shape");
            // One clip at most is added, although the field is a list.
            s.clip.push_back(std::move(inside));
        }
        return true;
    }

    // The keys are tried in a fixed order (panel, outline, icon, symbol, label, stripes, shapes)
    // and the first that fits decides the kind. Keys that the chosen kind does not read are
    // ignored without an error. `l` must be a fresh layer, since absent options keep its defaults.
    bool Layer(const JsonValue& o, LookLayer& l) {
        if (!o.is_object()) return Fail("a layer is not an object");
        if (const JsonValue* it = Member(o, "panel")) {
            l.kind = LookLayer::Kind::Panel;
            if (!it->is_object() && !it->is_boolean()) return Fail("panel is not an object");
            // A boolean panel has no members to read and keeps the default radius and colour.
            return !it->is_object() ||
                   (OptNumber(*it, "radius", l.radius) && OptColour(*it, "colour", l.colour));
        }
        // The key has two meanings: alone it is a layer with an object as its value, next to a
        // label it is the colour of the text's outline. Without the label test, {"label": "A",
        // "outline": "#000000"} would fail here as not an object.
        if (const JsonValue* it = Member(o, "outline"); it && !Member(o, "label")) {
            l.kind = LookLayer::Kind::Outline;
            if (!it->is_object()) return Fail("outline is not an object");
            return OptNumber(*it, "width", l.width) && OptNumber(*it, "radius", l.radius) &&
                   OptColour(*it, "colour", l.colour);
        }
        for (const char* key : {"icon", "symbol"}) {
            const JsonValue* it = Member(o, key);
            if (!it) continue;
            l.kind = std::string(key) == "icon" ? LookLayer::Kind::Icon : LookLayer::Kind::Symbol;
            if (!it->is_string() || AsText(*it).empty()) return Fail(std::string(key) + " is not a name");
            l.name = std::string(AsText(*it));
            // The default depends on the kind and must be set before the optional scale is read
            // over it.
            l.scale = l.kind == LookLayer::Kind::Symbol ? 0.6f : 1.0f;
            if (!OptNumber(o, "scale", l.scale)) return false;
            if (const JsonValue* t = Member(o, "tinted")) {
                if (!t->is_boolean()) return Fail("tinted is not true or false");
                l.tinted = AsBool(*t);
            }
            if (l.kind == LookLayer::Kind::Symbol) {
                const JsonValue* c = Member(o, "colour");
                // No colour and the word "contrast" mean the same: the flag is set and l.colour
                // keeps its default. The null test comes first, so `c` is valid wherever it is
                // dereferenced, here and on the next step.
                l.contrast = !c || (c->is_string() && AsText(*c) == "contrast");
                if (!l.contrast && !Colour(*c, l.colour)) return false;
            }
            return true;
        }
        if (const JsonValue* it = Member(o, "label")) {
            l.kind = LookLayer::Kind::Label;
            if (!it->is_string() || AsText(*it).empty()) return Fail("label is not a text");
            l.name = std::string(AsText(*it));
            // The fill is stored in the layer's general colour field.
            return OptColour(o, "fill", l.colour) && OptColour(o, "outline", l.outline);
        }
        if (const JsonValue* it = Member(o, "stripes")) {
            l.kind = LookLayer::Kind::Stripes;
            if (!it->is_array() || it->empty()) return Fail("stripes is not a list of colours");
            for (const JsonValue& c : *it) {
                Color colour;
                if (!Colour(c, colour)) return false;
                l.colours.push_back(colour);
            }
            if (const JsonValue* d = Member(o, "direction")) {
                if (!d->is_string() || (AsText(*d) != "horizontal" && AsText(*d) != "vertical"))
                    return Fail("direction is neither horizontal nor vertical");
                // Other texts were refused above, so anything but vertical is horizontal here.
                l.vertical = AsText(*d) == "vertical";
            }
            return true;
        }
        if (ShapeKey(o)) {
            l.kind = LookLayer::Kind::Shape;
            // The colour belongs to the whole layer; a colour inside a cut or clip is not read.
            return ShapeLayer(o, l.shape) && OptColour(o, "colour", l.colour);
        }
        return Fail("a layer has no kind this renderer knows");
    }
};

template <class Value>
std::shared_ptr<const SpriteLook> ParseLook(const Value& draw, std::string& error) {
    error.clear();
    Reader<Value> reader{error};
    auto look = std::make_shared<SpriteLook>();
    // An array gives its layers in the order written; anything else is read as a single layer, so
    // {"circle": {"r": 1}} works without brackets.
    if (draw.is_array()) {
        for (const Value& layer : draw) {
            LookLayer l;
            // One bad layer drops the whole look, including the layers already read.
            if (!reader.Layer(layer, l)) return nullptr;
            look->layers.push_back(std::move(l));
        }
    } else {
        LookLayer l;
        if (!reader.Layer(draw, l)) return nullptr;
        look->layers.push_back(std::move(l));
    }
    // Only an empty array gets this far without a layer. It needs its own message, because no
    // reading step ran that could have set one.
    if (look->layers.empty()) {
        error = "draw has no layers";
        return nullptr;
    }
    return look;
}

}  // namespace

std::shared_ptr<const SpriteLook> SpriteLook::Parse(const JsonValue& draw, std::string& error) {
    return ParseLook(draw, error);
}

std::shared_ptr<const SpriteLook> SpriteLook::ParsePlain(const PlainValue& draw, std::string& error) {
    return ParseLook(draw, error);
}

}  // namespace engine
