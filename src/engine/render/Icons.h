#pragma once
// Drawn icons for images whose sprite or object name says what they show. Pictures (a coin, a chest, a flag,
// a head, a star, a lock, cash, a pointing hand, a reticle, an arrow) stand in for the image itself;
// symbols (pause, back, play, retry, menu, settings, mail, bow, target, cart, trophy, close, video, exit)
// are drawn in one colour on the image's panel, as on a button. Anything else is a plain panel.
#include <map>
#include <string>
#include <tuple>
#include <utility>

#include "engine/render/Painter.h"

namespace engine::render {

enum class Icon {
    None,
    Coin,
    Chest,
    Flag,
    Head,
    Star,
    Lock,
    Cash,
    Hand,
    Reticle,
    Arrow,
    Pause,
    Back,
    Play,
    Retry,
    Menu,
    Settings,
    Mail,
    Bow,
    Target,
    Cart,
    Trophy,
    Close,
    Video,
    Exit,
};

enum class IconStyle {
    Picture,  // in its own colours, tinted, instead of the panel
    Symbol,   // one colour that stands out from the panel under it
    Badge,    // in its own colours over the panel
};

struct NamedIcon {
    Icon icon = Icon::None;
    IconStyle style = IconStyle::Picture;
};

// The icon a sprite name suggests (case does not matter).
Icon IconForName(const std::string& name);
// The icon an object's name suggests, read as words ("btnNext", "tab_inbox", "star2", "locked").
NamedIcon IconForObject(const std::string& name);
// Whether `word` (lower case) is one of the words of an object name ("selectFrame", "frame_2").
bool NameHasWord(const std::string& name, const std::string& word);
// The two-letter nation code of a flag's object name ("flag_DE" -> "DE"); empty if none.
std::string FlagCode(const std::string& name);

// The icon as a shape over a square of `side` local units, tinted.
ShapeFn IconShape(Icon icon, float side, const Color& tint);
// A simple flag of a nation code over a `width` x `height` rect; unknown codes get stripes of their own.
ShapeFn FlagShape(const std::string& code, float width, float height, const Color& tint);
// Whether FlagShape has a design of the code's own (not the stripes of an unknown code).
bool FlagDesigned(const std::string& code);
// The nation code of a flag picture named "game_flag/<code>"; empty if the name is none.
std::string FlagPictureCode(const std::string& spriteName);

// A shot's grade picture: a sprite name ending in "battle_num<N>" gives N (0 a miss, 11 the inner ten),
// anything else -1.
int GradeOfSprite(const std::string& spriteName);
// What the grade picture says: "MISS", "X" or the number.
std::string GradeLabel(int grade);
// The grade in the colour of its ring and an outline that keeps it readable over the target.
struct GradeColours {
    Color fill, outline;
};
GradeColours GradeColoursOf(int grade);

// Icons drawn once per size (coverage in alpha), to be tinted when blitted.
class IconCache {
public:
    const PixelBuffer& Get(Icon icon, int side);

private:
    std::map<std::pair<int, int>, PixelBuffer> icons_;
};

}  // namespace engine::render
