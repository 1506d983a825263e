// The sprites the game loads by path (the score pop-up's grade pictures, the nation flags, the interface's
// pictures) come from the assets' sprite table and, having no texture, are drawn as their rows' looks say.
#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/File.h"
#include "engine/Json.h"
#include "engine/Resources.h"
#include "engine/Screen.h"
#include "engine/SpriteLook.h"
#include "engine/render/Icons.h"
#include "engine/render/Painter.h"
#include "engine/render/PixelBuffer.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/ui/UI.h"
#include "support/EngineFixture.h"
#include "support/UiTestSupport.h"

using namespace engine;

namespace {

// Each name is a folder under score/, spaces and brackets included. GradePath puts it into the
// path for grades 0 and 11 only.
const char* const kLanguages[] = {
    "Chinese", "Chinese (Traditional)", "English", "German", "Japanese", "Korean", "Portuguese", "Spanish",
    "Turkish"};
// Each code needs a row game_flag/<code> of 300 x 200 with a look. AC doubles as the generic flag
// for nations without a design.
const char* const kFlagCodes[] = {"AC", "CN", "US", "GB", "DE", "FR", "ES",
                                  "IT", "JP", "KR", "BR", "TR", "TW", "TPE"};

// The paths the score pop-up asks for, as it builds them.
std::string GradePath(int grade, const std::string& language) {
    // The number part starts with its own slash so that both forms join cleanly: grade 11 in
    // English gives score/English/game_battle_num11, while grade 7 gives score/game_battle_num7
    // whatever the language.
    const std::string num = "/game_battle_num" + std::to_string(grade);
    return grade == 0 || grade == 11 ? "score/" + language + num : "score" + num;
}

// The game's own assets folder, for the length of a test.
class RenderSpriteTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The assets path is shared by the whole process, so the old one is kept before it is
        // replaced and TearDown puts it back for the tests that follow.
        old_assets_ = Application::assetsPath();
        Application::SetAssetsPath(ARCHERY_ASSETS_DIR);
        Screen::SetSize(1080, 1920);
        // Half the screen in both directions. Draw relies on this ratio when it halves the
        // sprite's size and takes 270, 480 as the middle of the output.
        renderer.SetOutputSize(540, 960);
    }
    void TearDown() override {
        Application::SetAssetsPath(old_assets_);
        EngineTest::TearDown();
    }

    // A mid-grey screen with one image of the sprite in its middle at the sprite's size; the output pixels
    // of the image's rect (130 x 100 for a grade picture), row by row.
    std::vector<Color32> Draw(const std::shared_ptr<Sprite>& sprite) {
        EXPECT_NE(sprite, nullptr);
        RectTransform* canvas = MakeCanvas();
        // The backdrop comes out near 127 in each channel, inside the range Grey accepts, so the
        // tests can tell uncovered pixels from drawn ones.
        MakeWidget<Image>("bg", canvas, {1080, 1920})->SetColor(Color(0.5f, 0.5f, 0.5f));
        auto* image = MakeWidget<Image>("picture", canvas);
        image->SetSprite(sprite);
        // The rect must have the sprite's own size, because the crop below is worked out from the
        // sprite and not from the widget.
        image->SetNativeSize();
        Frame();
        const PixelBuffer& img = renderer.RenderToImage();
        // Screen units to output pixels: 260 x 200 becomes 130 x 100, and the 380 wide MISS
        // becomes 190 x 100.
        const int w = static_cast<int>(sprite->width() / 2), h = static_cast<int>(sprite->height() / 2);
        std::vector<Color32> out;
        // Starts at the lowest row, so index y * w + x counts up from the bottom left corner. For
        // a 130 x 100 picture the rows are 430 to 529 and the columns 205 to 334.
        for (int y = 480 - h / 2; y < 480 + h / 2; ++y)
            for (int x = 270 - w / 2; x < 270 + w / 2; ++x) out.push_back(img.GetPixel(x, y));
        // A test may call Draw several times, so the canvas is removed and a frame run before
        // returning, to leave nothing of this picture under the next. The pixels were copied out,
        // so results of several calls can be compared.
        Object::Destroy(canvas->gameObject());
        Frame();
        return out;
    }

    static int Count(const std::vector<Color32>& px, const std::function<bool(Color32)>& match) {
        int n = 0;
        for (Color32 c : px) n += match(c) ? 1 : 0;
        return n;
    }

    SoftwareRenderer renderer;
    std::string old_assets_;
};

// True for the bare backdrop: nearly equal channels at a middle level. White fails the upper limit
// and black the lower one, so colourless glyphs and outlines are not taken for backdrop.
bool Grey(Color32 c) {
    return std::abs(c.r - c.g) < 12 && std::abs(c.g - c.b) < 12 && c.r > 100 && c.r < 160;
}

}  // namespace

TEST_F(RenderSpriteTest, EveryGradePictureAndFlagTheGameAsksForLoadsFromTheTableWithItsSizeAndLook) {
    // Runs from 0, the miss, to 11, the inner ten. For grades 1 to 10 the path is the same in all
    // the languages.
    for (int grade = 0; grade <= 11; ++grade)
        for (const char* language : kLanguages) {
            const std::string path = GradePath(grade, language);
            SCOPED_TRACE(path);
            auto sprite = Resources::Load<Sprite>(path);
            ASSERT_NE(sprite, nullptr);
            EXPECT_FLOAT_EQ(sprite->width(), grade == 0 ? 380.0f : 260.0f);
            EXPECT_FLOAT_EQ(sprite->height(), 200.0f);
            EXPECT_EQ(sprite->texture(), nullptr);
            ASSERT_NE(sprite->look(), nullptr);
            ASSERT_EQ(sprite->look()->layers.size(), 1u);
            EXPECT_EQ(sprite->look()->layers[0].kind, LookLayer::Kind::Label);
            // The expected text does not depend on the language: the label reads MISS or X in
            // every language's folder.
            EXPECT_EQ(sprite->look()->layers[0].name, grade == 0    ? "MISS"
                                                      : grade == 11 ? "X"
                                                                    : std::to_string(grade));
        }
    for (const char* code : kFlagCodes) {
        const std::string path = std::string("game_flag/") + code;
        SCOPED_TRACE(path);
        auto sprite = Resources::Load<Sprite>(path);
        ASSERT_NE(sprite, nullptr);
        EXPECT_FLOAT_EQ(sprite->width(), 300.0f);
        EXPECT_FLOAT_EQ(sprite->height(), 200.0f);
        EXPECT_NE(sprite->look(), nullptr);
    }
    // One past the last grade: a path without a row must give null, not some default sprite.
    EXPECT_EQ(Resources::Load<Sprite>("score/game_battle_num12"), nullptr);
    EXPECT_EQ(Resources::Load<Sprite>("game_flag/ZZ"), nullptr) << "the window falls back to AC";
}

TEST_F(RenderSpriteTest, EveryRowOfTheTableReadsAndNamesOnlyPicturesTheRendererDraws) {
    std::string text;
    ASSERT_TRUE(File::ReadAllText(std::string(ARCHERY_ASSETS_DIR) + "/Resources/sprites.json", text));
    JsonValue table;
    ASSERT_TRUE(TryParseJson(text, table));
    // A row written twice (two changes adding the same picture) would silently keep only one of them.
    std::set<std::string> rows;
    // The duplicates have to be looked for in the raw text, since a parsed object keeps one value
    // per key and would no longer show them.
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        // Takes the quoted key at the start of a line when an opening brace follows it, so a line
        // beginning "game_flag/DE": { yields game_flag/DE. It counts on each row opening on a line
        // of its own; a nested object whose key starts a line would be counted as a row too.
        static const std::regex kRow(R"re(^\s*"([^"]+)":\s*\{)re");
        std::smatch m;
        if (std::regex_search(line, m, kRow)) {
            EXPECT_TRUE(rows.insert(m[1]).second) << m[1] << " twice";
        }
    }
    for (auto& [path, row] : table.items()) {
        SCOPED_TRACE(path);
        auto sprite = Resources::Load<Sprite>(path);
        ASSERT_NE(sprite, nullptr);
        // A row may do without a look, but it must still load as a sprite.
        if (!row.contains("draw")) continue;
        ASSERT_NE(sprite->look(), nullptr) << "the row's look reads";
        // Icon and symbol layers refer to built-in pictures by name, and a name the renderer does
        // not know comes back as None. A label's name is free text, so it is not looked up.
        for (const LookLayer& layer : sprite->look()->layers)
            if (layer.kind == LookLayer::Kind::Icon || layer.kind == LookLayer::Kind::Symbol) {
                EXPECT_NE(render::IconNamed(layer.name), render::Icon::None) << layer.name;
            }
    }
}

TEST(SpriteLookTest, LooksReadTheirLayersAndARowThatCannotBeReadSaysWhy) {
    struct Case {
        const char* draw;
        // A piece of the expected message, not the whole of it, so the wording around it may
        // change.
        const char* error;  // empty: reads
    } cases[] = {
        {R"({"icon": "coin"})", ""},
        {R"([{"panel": {"radius": 0.5, "colour": "#102030"}}, {"symbol": "pause", "colour": [1, 0, 0]}])",
         ""},
        {R"({"label": "7", "fill": "#E62424", "outline": "#F7F7F7"})", ""},
        {R"([{"stripes": ["#000000", "#FFFFFF"], "direction": "vertical"},
             {"circle": {"at": [0, 0], "r": 0.5}, "cut": [{"box": {"rect": [0, 0, 0.5, 1]}}], "colour": "#FF0000"},
             {"polygon": [[0, 1], [1, 0], [0, -1]]}, {"segment": {"from": [0, 0], "to": [1, 1], "width": 0.1}}])",
         ""},
        {R"({"glow": {}})", "no kind"},
        {R"({"icon": ""})", "not a name"},
        {R"({"panel": {"colour": "#12"}})", "#RRGGBB"},
        {R"({"stripes": []})", "list of colours"},
        {R"({"circle": {"at": [0, 0]}})", "no r"},
        {R"({"polygon": [[0, 0], [1, 1]]})", "three points"},
        {R"({"box": {"at": [0, 0]}})", "neither half nor rect"},
        {R"({"circle": {"r": 1}, "clip": {"colour": "#FFFFFF"}})", "not a shape"},
        {R"([])", "no layers"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.draw);
        JsonValue v;
        // Every case is well-formed JSON, so a refusal below comes from reading the look and not
        // from the JSON parser.
        ASSERT_TRUE(TryParseJson(c.draw, v));
        std::string error;
        auto look = SpriteLook::Parse(v, error);
        if (std::string(c.error).empty()) {
            EXPECT_NE(look, nullptr) << error;
        } else {
            EXPECT_EQ(look, nullptr);
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
        }
    }
    // What a layer gets when its row leaves things out: the symbol has neither colour nor scale,
    // while the icon states its scale and turns tinting off.
    JsonValue v;
    ASSERT_TRUE(TryParseJson(
        R"([{"panel": {}}, {"symbol": "pause"}, {"icon": "lock", "scale": 0.62, "tinted": false}])", v));
    std::string error;
    auto look = SpriteLook::Parse(v, error);
    ASSERT_NE(look, nullptr);
    ASSERT_EQ(look->layers.size(), 3u);
    EXPECT_EQ(look->layers[1].kind, LookLayer::Kind::Symbol);
    EXPECT_TRUE(look->layers[1].contrast) << "a symbol's ink stands out unless it is given";
    EXPECT_FLOAT_EQ(look->layers[1].scale, 0.6f);
    EXPECT_FALSE(look->layers[2].tinted);
    EXPECT_FLOAT_EQ(look->layers[2].scale, 0.62f);
}

TEST_F(RenderSpriteTest, TheInnerTenAndAMissDrawDifferentBadgesNotABlankPanel) {
    auto x = Draw(Resources::Load<Sprite>("score/English/game_battle_num11"));
    auto miss = Draw(Resources::Load<Sprite>("score/English/game_battle_num0"));
    ASSERT_FALSE(x.empty());
    ASSERT_FALSE(miss.empty());
    // No panel: much of the backdrop shows through, and the glyphs cover a good part of the rect.
    for (const auto* px : {&x, &miss}) {
        // The lower limit rules out a filled panel and the upper one an almost empty picture. For
        // the X's 13000 pixels the count must lie between 3250 and 11700.
        int grey = Count(*px, Grey);
        EXPECT_GT(grey, static_cast<int>(px->size()) / 4);
        EXPECT_LT(grey, static_cast<int>(px->size()) * 9 / 10);
    }
    // The limits on blue keep the two apart: a white pixel can never count as gold, nor a gold one
    // as white.
    auto gold = [](Color32 c) { return c.r > 200 && c.g > 150 && c.b < 90; };
    auto white = [](Color32 c) { return c.r > 230 && c.g > 230 && c.b > 230; };
    EXPECT_GT(Count(x, gold), static_cast<int>(x.size()) / 20) << "the X is gold";
    EXPECT_EQ(Count(miss, gold), 0);
    EXPECT_GT(Count(miss, white), static_cast<int>(miss.size()) / 20) << "MISS is white";

    // At one size the two differ in much more than their colour.
    auto sized = [](const char* path) {
        // MISS is 380 wide and X 260, so their pixels do not line up. Putting each loaded look on
        // a new sprite of 260 x 200 gives two pictures that can be compared index by index.
        auto sprite = std::make_shared<Sprite>(path, path, Rect(0, 0, 260, 200));
        sprite->SetLook(Resources::Load<Sprite>(path)->look());
        return sprite;
    };
    auto a = Draw(sized("score/English/game_battle_num11")),
         b = Draw(sized("score/English/game_battle_num0"));
    ASSERT_EQ(a.size(), b.size());
    int differentShape = 0;
    // Counts pixels where one picture shows the backdrop and the other covers it, so a mere change
    // of colour adds nothing. More than 1300 of the 13000 must differ.
    for (size_t i = 0; i < a.size(); ++i) differentShape += Grey(a[i]) != Grey(b[i]) ? 1 : 0;
    EXPECT_GT(differentShape, static_cast<int>(a.size()) / 10);
    // The other badge was drawn in between by the same renderer, so this also shows that nothing
    // of it carries over.
    EXPECT_EQ(Draw(sized("score/English/game_battle_num11")), a) << "drawn the same each time";
}

TEST_F(RenderSpriteTest, GradesAreDrawnInTheirRingsColourWithAnOutlineThatStandsOutFromIt) {
    auto lum = [](Color32 c) {
        return render::RelativeLuminance(Color(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1.0f));
    };
    struct Case {
        int grade;
        std::function<bool(Color32)> fill;
        // Whether the outline is lighter than the fill: true around red, blue and black, false
        // around gold and white.
        bool lightOutline;
    } cases[] = {
        {10, [](Color32 c) { return c.r > 200 && c.g > 150 && c.b < 90; }, false},
        {9, [](Color32 c) { return c.r > 200 && c.g > 150 && c.b < 90; }, false},
        {8, [](Color32 c) { return c.r > 180 && c.g < 80 && c.b < 80; }, true},
        {7, [](Color32 c) { return c.r > 180 && c.g < 80 && c.b < 80; }, true},
        {6, [](Color32 c) { return c.b > 180 && c.r < 90; }, true},
        {5, [](Color32 c) { return c.b > 180 && c.r < 90; }, true},
        {4, [](Color32 c) { return c.r < 40 && c.g < 40 && c.b < 40; }, true},
        {3, [](Color32 c) { return c.r < 40 && c.g < 40 && c.b < 40; }, true},
        {2, [](Color32 c) { return c.r > 230 && c.g > 230 && c.b > 230; }, false},
        {1, [](Color32 c) { return c.r > 230 && c.g > 230 && c.b > 230; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("grade " + std::to_string(c.grade));
        auto px = Draw(Resources::Load<Sprite>(GradePath(c.grade, "English")));
        ASSERT_FALSE(px.empty());
        EXPECT_GT(Count(px, c.fill), static_cast<int>(px.size()) / 30);
        // Pixels of the fill are left out first, then the rest are judged by luminance. The
        // mid-grey backdrop lies between the two limits, so it passes neither as a light outline
        // nor as a dark one.
        auto outline = [&](Color32 p) {
            if (c.fill(p)) return false;
            return c.lightOutline ? lum(p) > 0.8f : lum(p) < 0.06f;
        };
        // With 13000 pixels this asks for more than 216 of outline, against more than 433 of fill
        // above.
        EXPECT_GT(Count(px, outline), static_cast<int>(px.size()) / 60);
    }
}

TEST_F(RenderSpriteTest, AFlagPictureIsItsNationsFlagAndACodeWithoutADesignTheGenericFlag) {
    auto de = Draw(Resources::Load<Sprite>("game_flag/DE"));
    ASSERT_EQ(de.size(), 150u * 100u);
    // Rows run bottom up: gold at the bottom, black at the top.
    Color32 bottom = de[10 * 150 + 75], top = de[90 * 150 + 75];
    EXPECT_TRUE(bottom.r > 200 && bottom.g > 150 && bottom.b < 90);
    EXPECT_TRUE(top.r < 50 && top.g < 50 && top.b < 50);

    auto generic = Draw(Resources::Load<Sprite>("game_flag/AC"));
    EXPECT_GT(Count(generic, Grey), static_cast<int>(generic.size()) / 4) << "a flag icon, not a panel";
    EXPECT_LT(Count(generic, Grey), static_cast<int>(generic.size()) * 9 / 10);
    // Named like a flag but without a row: a plain panel, whatever the name says.
    auto unknown = Draw(std::make_shared<Sprite>("DE", "game_flag/DE", Rect(0, 0, 300, 200)));
    auto white = [](Color32 c) { return c.r > 230 && c.g > 230 && c.b > 230; };
    EXPECT_GT(Count(unknown, white), static_cast<int>(unknown.size()) * 8 / 10);
}
