// The sprites the game loads by path (the score pop-up's grade pictures, the nation flags) come from the
// assets' sprite table and, having no texture, are drawn from their names.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/Resources.h"
#include "engine/Screen.h"
#include "engine/render/Icons.h"
#include "engine/render/PixelBuffer.h"
#include "engine/render/Painter.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/ui/UI.h"
#include "support/EngineFixture.h"
#include "support/UiTestSupport.h"

using namespace engine;

namespace {

const char* const kLanguages[] = {
    "Chinese", "Chinese (Traditional)", "English", "German", "Japanese", "Korean", "Portuguese", "Spanish",
    "Turkish"};
const char* const kFlagCodes[] = {"AC", "CN", "US", "GB", "DE", "FR", "ES",
                                  "IT", "JP", "KR", "BR", "TR", "TW", "TPE"};

// The paths the score pop-up asks for, as it builds them.
std::string GradePath(int grade, const std::string& language) {
    const std::string num = "/game_battle_num" + std::to_string(grade);
    return grade == 0 || grade == 11 ? "score/" + language + num : "score" + num;
}

// The game's own assets folder, for the length of a test.
class RenderSpriteTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        old_assets_ = Application::assetsPath();
        Application::SetAssetsPath(ARCHERY_ASSETS_DIR);
        Screen::SetSize(1080, 1920);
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
        MakeWidget<Image>("bg", canvas, {1080, 1920})->SetColor(Color(0.5f, 0.5f, 0.5f));
        auto* image = MakeWidget<Image>("picture", canvas);
        image->SetSprite(sprite);
        image->SetNativeSize();
        Frame();
        const PixelBuffer& img = renderer.RenderToImage();
        const int w = static_cast<int>(sprite->width() / 2), h = static_cast<int>(sprite->height() / 2);
        std::vector<Color32> out;
        for (int y = 480 - h / 2; y < 480 + h / 2; ++y)
            for (int x = 270 - w / 2; x < 270 + w / 2; ++x) out.push_back(img.GetPixel(x, y));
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

bool Grey(Color32 c) {
    return std::abs(c.r - c.g) < 12 && std::abs(c.g - c.b) < 12 && c.r > 100 && c.r < 160;
}

}  // namespace

TEST_F(RenderSpriteTest, EveryGradePictureAndFlagTheGameAsksForLoadsFromTheTableWithItsSize) {
    for (int grade = 0; grade <= 11; ++grade)
        for (const char* language : kLanguages) {
            const std::string path = GradePath(grade, language);
            SCOPED_TRACE(path);
            auto sprite = Resources::Load<Sprite>(path);
            ASSERT_NE(sprite, nullptr);
            EXPECT_FLOAT_EQ(sprite->width(), grade == 0 ? 380.0f : 260.0f);
            EXPECT_FLOAT_EQ(sprite->height(), 200.0f);
            EXPECT_EQ(sprite->texture(), nullptr);
            EXPECT_EQ(render::GradeOfSprite(sprite->name()), grade) << "drawn as its grade";
        }
    for (const char* code : kFlagCodes) {
        const std::string path = std::string("game_flag/") + code;
        SCOPED_TRACE(path);
        auto sprite = Resources::Load<Sprite>(path);
        ASSERT_NE(sprite, nullptr);
        EXPECT_FLOAT_EQ(sprite->width(), 300.0f);
        EXPECT_FLOAT_EQ(sprite->height(), 200.0f);
        EXPECT_EQ(render::FlagPictureCode(sprite->textureName()), code) << "drawn as its flag";
    }
    EXPECT_EQ(Resources::Load<Sprite>("score/game_battle_num12"), nullptr);
    EXPECT_EQ(Resources::Load<Sprite>("game_flag/ZZ"), nullptr) << "the window falls back to AC";
}

TEST_F(RenderSpriteTest, GradeNamesAreReadFromTheirEnding) {
    EXPECT_EQ(render::GradeOfSprite("game_battle_num0"), 0);
    EXPECT_EQ(render::GradeOfSprite("score/English/game_battle_num11"), 11);
    EXPECT_EQ(render::GradeOfSprite("game_battle_num7"), 7);
    EXPECT_EQ(render::GradeOfSprite("game_battle_num12"), -1);
    EXPECT_EQ(render::GradeOfSprite("game_battle_num"), -1);
    EXPECT_EQ(render::GradeOfSprite("game_battle_num3b"), -1);
    EXPECT_EQ(render::GradeOfSprite("btnBattle"), -1);
    EXPECT_EQ(render::FlagPictureCode("game_flag/DE"), "DE");
    EXPECT_EQ(render::FlagPictureCode("game_flag/"), "");
    EXPECT_EQ(render::FlagPictureCode("flag_DE"), "");
}

TEST_F(RenderSpriteTest, TheInnerTenAndAMissDrawDifferentBadgesNotABlankPanel) {
    auto x = Draw(Resources::Load<Sprite>("score/English/game_battle_num11"));
    auto miss = Draw(Resources::Load<Sprite>("score/English/game_battle_num0"));
    ASSERT_FALSE(x.empty());
    ASSERT_FALSE(miss.empty());
    // No panel: much of the backdrop shows through, and the glyphs cover a good part of the rect.
    for (const auto* px : {&x, &miss}) {
        int grey = Count(*px, Grey);
        EXPECT_GT(grey, static_cast<int>(px->size()) / 4);
        EXPECT_LT(grey, static_cast<int>(px->size()) * 9 / 10);
    }
    auto gold = [](Color32 c) { return c.r > 200 && c.g > 150 && c.b < 90; };
    auto white = [](Color32 c) { return c.r > 230 && c.g > 230 && c.b > 230; };
    EXPECT_GT(Count(x, gold), static_cast<int>(x.size()) / 20) << "the X is gold";
    EXPECT_EQ(Count(miss, gold), 0);
    EXPECT_GT(Count(miss, white), static_cast<int>(miss.size()) / 20) << "MISS is white";

    // At one size the two differ in much more than their colour.
    auto sized = [](const char* name) { return std::make_shared<Sprite>(name, name, Rect(0, 0, 260, 200)); };
    auto a = Draw(sized("score/game_battle_num11")), b = Draw(sized("score/game_battle_num0"));
    ASSERT_EQ(a.size(), b.size());
    int differentShape = 0;
    for (size_t i = 0; i < a.size(); ++i) differentShape += Grey(a[i]) != Grey(b[i]) ? 1 : 0;
    EXPECT_GT(differentShape, static_cast<int>(a.size()) / 10);
    EXPECT_EQ(Draw(sized("score/game_battle_num11")), a) << "drawn the same each time";
}

TEST_F(RenderSpriteTest, GradesAreDrawnInTheirRingsColourWithAnOutlineThatStandsOutFromIt) {
    auto lum = [](Color32 c) {
        return render::RelativeLuminance(Color(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1.0f));
    };
    struct Case {
        int grade;
        std::function<bool(Color32)> fill;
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
        auto outline = [&](Color32 p) {
            if (c.fill(p)) return false;
            return c.lightOutline ? lum(p) > 0.8f : lum(p) < 0.06f;
        };
        EXPECT_GT(Count(px, outline), static_cast<int>(px.size()) / 60);
    }
}

TEST_F(RenderSpriteTest, AFlagPictureIsItsNationsFlagAndAnUnknownCodeTheGenericFlag) {
    auto de = Draw(Resources::Load<Sprite>("game_flag/DE"));
    ASSERT_EQ(de.size(), 150u * 100u);
    // Rows run bottom up: gold at the bottom, black at the top.
    Color32 bottom = de[10 * 150 + 75], top = de[90 * 150 + 75];
    EXPECT_TRUE(bottom.r > 200 && bottom.g > 150 && bottom.b < 90);
    EXPECT_TRUE(top.r < 50 && top.g < 50 && top.b < 50);

    auto generic = Draw(Resources::Load<Sprite>("game_flag/AC"));
    EXPECT_GT(Count(generic, Grey), static_cast<int>(generic.size()) / 4) << "a flag icon, not a panel";
    EXPECT_LT(Count(generic, Grey), static_cast<int>(generic.size()) * 9 / 10);
    auto unknown = std::make_shared<Sprite>("ZZ", "game_flag/ZZ", Rect(0, 0, 300, 200));
    EXPECT_EQ(Draw(unknown), generic);
}
