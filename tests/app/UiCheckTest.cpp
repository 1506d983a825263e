/*
 * Builds small screens with one deliberate layout or content fault per widget and checks that the
 * examiner reports each one, and stays silent about the sound widgets beside them. Tests place
 * widgets under a shared canvas, Faults runs a frame and examines the window, and Has searches the
 * resulting messages by widget path. A widget must be placed before Faults is called, because the
 * list it returns is a snapshot.
 */
#include "archery/UiCheck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Localization.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "shell/BaseWindow.h"
#include "support/EngineFixture.h"
#include "support/UiTestSupport.h"

namespace {

class UiCheckTest : public EngineTest {
protected:
    // A window on a screen-sized canvas, its pieces placed by each test.
    void SetUp() override {
        EngineTest::SetUp();
        engine::RectTransform* canvas = MakeCanvas();
        window_ = canvas->gameObject()->AddComponent<BaseWindow>();
        root_ = canvas;
    }
    // The frame comes first so that the examiner sees the widgets as they stand after an update,
    // including changes made since the last call.
    std::vector<std::string> Faults() {
        Frame();
        return UiCheck::Examine(*window_);
    }
    // The path must match in full up to the colon, so "/cut" cannot match a longer name. An empty
    // `what` matches whatever fault is reported at that path, which is how tests assert that a
    // widget has none.
    static bool Has(const std::vector<std::string>& faults, const std::string& path, const std::string& what) {
        return std::any_of(faults.begin(), faults.end(), [&](const std::string& f) {
            return f.rfind("canvas" + path + ": ", 0) == 0 && f.find(what) != std::string::npos;
        });
    }
    engine::Text* TextAt(const char* name, const std::string& s, engine::Vector2 size, engine::Vector2 at) {
        auto* t = MakeWidget<engine::Text>(name, root_, size, at);
        t->SetFontSize(40);
        t->SetText(s);
        return t;
    }

    BaseWindow* window_ = nullptr;
    engine::RectTransform* root_ = nullptr;
};

TEST_F(UiCheckTest, TextsThatDoNotFitTheirRect) {
    // 40 px glyphs advance 20 px: "9.989992cm" needs 200 px.
    TextAt("fits", "9.99cm", {200, 50}, {0, 0});
    TextAt("cut", "9.989992cm", {120, 50}, {0, 100});  // wraps onto a second line its height cuts
    // The same text in the same rect as "cut", but allowed to overflow: it stays on one line and
    // sticks out 80 px sideways, so a different fault is expected.
    engine::Text* wide = TextAt("runsOut", "9.989992cm", {120, 50}, {0, 200});
    wide->SetHorizontalOverflow(engine::HorizontalWrapMode::Overflow);
    // Centred on the left side of the screen.
    TextAt("edge", "PLAY", {200, 50}, {-540, -300})->SetAlignment(engine::TextAnchor::MiddleCenter);
    const auto faults = Faults();
    EXPECT_FALSE(Has(faults, "/fits", "")) << faults.front();
    EXPECT_TRUE(Has(faults, "/cut", "is cut"));
    EXPECT_TRUE(Has(faults, "/runsOut", "overflows its rect: 200 wide in 120"));
    EXPECT_TRUE(Has(faults, "/edge", "cut by the screen edge"));
}

TEST_F(UiCheckTest, PicturesTermsAndFills) {
    // Only Btn_Play has a text. A widget showing that key is told which text belongs there, while
    // the other key has none to offer.
    engine::LocalizationManager::ImportCSV("Key,Type,Desc,English\nBtn_Play,Text,,PLAY\n");
    engine::LocalizationManager::GetTranslation("Bonus_NeverTranslated");
    TextAt("raw", "Bonus_NeverTranslated", {900, 50}, {0, 0});
    TextAt("key", "Btn_Play", {900, 50}, {0, 100});
    TextAt("translated", "PLAY", {900, 50}, {0, 200});
    MakeWidget<engine::Image>("lost", root_)->SetSprite(nullptr);
    // A plain colour without a sprite is a deliberate flat box, so it is not reported; "lost" and
    // "blank" have neither a sprite nor a colour of their own.
    MakeWidget<engine::Image>("tinted", root_)->SetColor(engine::Color(0.2f, 0.5f, 0.2f, 1));
    MakeWidget<engine::Image>("blank", root_);
    auto* bar = MakeWidget<engine::Image>("bar", root_, {100, 100}, {300, 0});
    bar->SetSprite(LookSprite(R"({"panel": {}})"));
    bar->SetType(engine::Image::Type::Filled);
    bar->SetFillAmount(0.1f);
    const auto faults = Faults();
    EXPECT_TRUE(Has(faults, "/raw", "no text in the current language"));
    EXPECT_TRUE(Has(faults, "/key", "term key; its text is \"PLAY\""));
    EXPECT_FALSE(Has(faults, "/translated", ""));
    EXPECT_TRUE(Has(faults, "/lost", "sprite is missing"));
    EXPECT_TRUE(Has(faults, "/blank", "sprite is missing"));
    EXPECT_FALSE(Has(faults, "/tinted", ""));
    // The bar still has its initial fill method here, and the expectation follows the renderer: a
    // fault is due exactly when the renderer cannot draw a radial fill.
    EXPECT_EQ(Has(faults, "/bar", "Filled"),
              !engine::SoftwareRenderer::DrawsFill(engine::Image::FillMethod::Radial360));
    // A horizontal fill must pass, so the fault depends on the method and not on the image being
    // filled.
    bar->SetFillMethod(engine::Image::FillMethod::Horizontal);
    EXPECT_FALSE(Has(Faults(), "/bar", ""));
}

TEST_F(UiCheckTest, InteractablesOffScreenOrCovered) {
    // The colour gives each button a visible picture, so it can cover another and raises no
    // missing-sprite fault.
    auto button = [&](const char* name, engine::Vector2 at) {
        auto* b = MakeWidget<engine::Button>(name, root_, {200, 100}, at);
        b->gameObject()->AddComponent<engine::Image>()->SetColor(engine::Color(0.2f, 0.3f, 0.8f, 1));
        return b;
    };
    button("alone", {0, -500});
    button("under", {0, 0});
    // Both buttons are 200 wide and 50 apart, so 150 of the 200 px of "under" are hidden, its
    // centre included.
    button("over", {50, 0});  // drawn later, over most of "under"
    button("away", {0, 1200});
    auto* off = button("disabled", {0, 1300});
    // Lies even further out than "away", but a button that cannot be pressed need not be
    // reachable, so nothing is reported.
    off->SetInteractable(false);
    const auto faults = Faults();
    EXPECT_FALSE(Has(faults, "/alone", ""));
    EXPECT_TRUE(Has(faults, "/under", "covered by canvas/over"));
    EXPECT_FALSE(Has(faults, "/over", ""));
    EXPECT_TRUE(Has(faults, "/away", "outside the screen"));
    EXPECT_FALSE(Has(faults, "/disabled", ""));
}

}  // namespace
