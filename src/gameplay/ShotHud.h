#pragma once
// The pieces every shooting HUD shares (the campaign's, the tutorial's, the duel's): the score pop-up after an
// arrow (its end sends "Msg_CameraGoBack"), the reticle over the sight's crosshair, the wind banner's strength
// text, and the look of a wind banner. It knows no mode: the grade and the rig come from the caller's shot
// rules.
#include <functional>
#include <memory>
#include <string>

#include "engine/GameObject.h"
#include "engine/SkeletonAnimation.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "shell/WindowRegistry.h"

class Breath;

class ShotHud {
public:
    struct ScorePopup {
        engine::GameObject* obj = nullptr;
        engine::CanvasGroup* group = nullptr;
        engine::GameObject* bot = nullptr;
        engine::RectTransform* trans = nullptr;
        engine::Image* img = nullptr;
    };

    // The grade picture: "score/game_battle_num<g>"; for 0 and 11 the current language's folder.
    static std::string ScorePicture(int grade);
    // The pop-up of the last arrow's grade (a miss as 0) with its sound; "Msg_CameraGoBack" at its end.
    static void PlayScore(const ScorePopup& popup, int grade);

    // The reticle on the crosshair of the given rig's sight, scaled by `scale`, with its aiming animation.
    static void PlaceReticle(engine::RectTransform* zhunxing, engine::SkeletonAnimation* anim, float scale,
                             Breath* breath);
    // Off screen.
    static void HideReticle(engine::RectTransform* zhunxing);
    // The reticle's animations "animation2" and "animation3".
    static std::shared_ptr<const engine::spine::SkeletonData> ReticleData();

    // The term "WIND" and the strength with one decimal in green.
    static std::string WindText(float wind);
    // The banner's direction arrow for a side: (1, 1, 1) from the left, mirrored from the right.
    static void PlaceWindArrow(engine::RectTransform* arrow, int windDir, float y);
    // The banner's journey: the arrow slides in, the banner waits a second at the top centre and then moves
    // to `rest`; `done` runs at the end.
    static void PlayWindBanner(engine::RectTransform* banner, engine::RectTransform* arrow,
                               const engine::Vector2& rest, std::function<void()> done);

    // An image that takes no touches (HUD decoration).
    static engine::Image* Decor(const std::string& name, engine::Transform* parent, engine::Vector2 size,
                                engine::Color color);
    // The wind banner's width: at both resting places (its centre 107 from the left edge) it stays on the
    // screen.
    static constexpr float kWindBannerWidth = 200.0f;
    // Builds the wind banner under `t` and stores it in the window's fields of the same names: a small
    // panel with the direction arrow on its middle row (sliding in from beside the panel, it never crosses
    // the texts), the strength above it and, where the window has the field, the arrow's resistance below.
    template <class W>
    static void BuildWindBanner(W* w, engine::Transform* t, const engine::Color& panel) {
        constexpr bool withLoss = requires {
            w->windLose;
        };
        engine::Image* wind = Decor("windAnim", t, {kWindBannerWidth, withLoss ? 170.0f : 130.0f}, panel);
        w->windAnimObj = wind->gameObject();
        w->windAnimTrans = wind->rectTransform();
        engine::Image* arrow =
            Decor("windArrow", wind->transform(), {90, 60}, engine::Color(0.2f, 0.9f, 0.5f, 1));
        WindowFactory::SetPicture(arrow, "ui/arrow");
        w->windAnimArrowTrans = arrow->rectTransform();
        w->windText = WindowFactory::AddText("windText", wind->transform(), {kWindBannerWidth, 60}, 40);
        w->windText->rectTransform()->SetAnchoredPosition({0, withLoss ? 58.0f : 42.0f});
        if constexpr (withLoss) {
            w->windLose = WindowFactory::AddText("windLose", wind->transform(), {kWindBannerWidth, 40}, 28);
            w->windLose->rectTransform()->SetAnchoredPosition({0, -55});
        }
        w->windAnimObj->SetActive(false);
    }

    // Builds the score pop-up and the reticle of a shooting HUD under `t` and stores them in the
    // window's fields of the same names (both HUDs have them).
    template <class W>
    static void BuildScoreAndReticle(W* w, engine::Transform* t) {
        engine::RectTransform* score = WindowFactory::AddRect("scoreAnim", t, {400, 300});
        score->gameObject()->AddComponent<engine::CanvasGroup>()->SetBlocksRaycasts(false);
        w->scoreAnimObj = score->gameObject();
        w->scoreAnimTrans = score;
        w->scoreImg = Decor("scoreImg", score, {200, 200}, engine::Color::white());
        w->scoreBot = Decor("scoreBot", score, {300, 60}, engine::Color(1, 1, 1, 0.6f))->gameObject();
        w->scoreBot->transform()->SetLocalPosition({0, -130, 0});
        w->scoreAnimObj->SetActive(false);

        engine::Image* reticle = Decor("zhunxing", t, {220, 220}, engine::Color(1, 1, 1, 0.5f));
        WindowFactory::SetPicture(reticle, "ui/reticle");
        w->zhunxing = reticle->rectTransform();
        w->zhunxingAnim = reticle->gameObject()->AddComponent<engine::SkeletonAnimation>();
        w->zhunxingAnim->SetSkeletonData(ReticleData());
        HideReticle(w->zhunxing);
    }
};
