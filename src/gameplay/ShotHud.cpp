/*
 * Drives the shared HUD pieces through static functions whose only lasting state is one cached
 * skeleton; the caller passes in the objects to show. The score pop-up and the wind banner each
 * run as one tween sequence targeted at their own object, so starting one again first kills its
 * earlier run. For the wind, PlaceWindArrow puts the arrow at its start beside the panel, and
 * PlayWindBanner then slides it in.
 */
#include "gameplay/ShotHud.h"

#include <algorithm>

#include "data/GameData.h"
#include "data/UserData.h"
#include "engine/Camera.h"
#include "engine/Format.h"
#include "engine/Localization.h"
#include "engine/Resources.h"
#include "engine/Screen.h"
#include "engine/tween/TweenExtensions.h"
#include "engine/tween/UITweens.h"
#include "gameplay/Breath.h"
#include "shell/MessageDefine.h"
#include "shell/MicData.h"
#include "shell/UnsafeMsgCenter.h"

using engine::Vector2;
using engine::Vector3;

std::string ShotHud::ScorePicture(int grade) {
    // The leading slash lets both folders join directly: grade 7 gives "score/game_battle_num7",
    // while 11 gets the language folder in between.
    const std::string num = "/game_battle_num" + std::to_string(grade);
    if (grade == 0 || grade == 11)
        return "score/" + GameData::GetLanguageImageString(engine::LocalizationManager::CurrentLanguage()) +
               num;
    return "score" + num;
}

void ShotHud::PlayScore(const ScorePopup& p, int grade) {
    const int g = std::max(grade, 0);
    UnsafeMsgCenter::Instance().RunListener(MessageDefine::PLAY_EFFECT, MicData(std::to_string(g), false));
    p.img->SetSprite(engine::Resources::Load<engine::Sprite>(ScorePicture(g)));
    p.img->SetNativeSize();
    p.img->SetColor(engine::Color::white());
    p.trans->SetAnchoredPosition({0.0f, 113.0f});
    p.obj->SetActive(true);
    p.group->SetAlpha(1.0f);

    // A pop-up still running ends without sending the camera back a second time.
    engine::DOKill(p.obj);
    engine::DOKill(p.trans);
    engine::DOKill(p.group);
    auto seq = engine::DOTween::Sequence();
    // With the object as its target, the whole sequence, final callback included, is found by the
    // DOKill of the next pop-up.
    seq->SetTarget(p.obj);
    if (g >= 1) {
        // The strip under the number is shown for grades 1 to 10 and hidden for 11.
        p.bot->SetActive(g <= 10);
        p.trans->SetLocalScale(Vector3::zero());
        seq->Append(engine::DOScale(p.trans, 1.0f, 0.4f)->SetEase(engine::Ease::OutBack));
        seq->Join(engine::DOAnchorPosY(p.trans, 400.0f, 0.4f)->SetEase(engine::Ease::OutBack));
        // Alpha is already 1, so this fade changes nothing visible and holds the picture for 0.5
        // s; the pop-up lasts 0.4 + 0.5 + 1.0 = 1.9 s.
        seq->Append(engine::DOFade(p.group, 1.0f, 0.5f)->SetEase(engine::Ease::Linear));
        seq->Append(engine::DOFade(p.group, 0.0f, 1.0f)->SetEase(engine::Ease::Linear));
    } else {
        // A miss neither grows nor rises: it fades in and out where it stands, 0.5 + 1.0 + 0.5 =
        // 2.0 s.
        p.bot->SetActive(false);
        p.trans->SetLocalScale(Vector3::one());
        p.group->SetAlpha(0.0f);
        seq->Append(engine::DOFade(p.group, 1.0f, 0.5f)->SetEase(engine::Ease::OutSine));
        seq->AppendInterval(1.0f);
        seq->Append(engine::DOFade(p.group, 0.0f, 0.5f)->SetEase(engine::Ease::Linear));
    }
    // The handle lets the callback notice that the object was destroyed meanwhile; the camera
    // message goes out either way.
    engine::Handle<engine::GameObject> obj(p.obj);
    seq->AppendCallback([obj] {
        UnsafeMsgCenter::Instance().RunListener(MessageDefine::Msg_CameraGoBack);
        if (engine::GameObject* go = obj.Get()) go->SetActive(false);
    });
}

void ShotHud::PlaceReticle(engine::RectTransform* zhunxing, engine::SkeletonAnimation* anim, float scale,
                           Breath* breath) {
    engine::Camera* cam = engine::Camera::main();
    engine::Transform* cross = breath ? breath->GetZhunxing() : nullptr;
    if (cam && cross) {
        // Screen points count from a corner, the reticle from the screen's centre, so half the
        // screen is taken off: x = 960 on a 1920 wide screen gives 0. Without a camera or
        // crosshair the reticle keeps its old place.
        Vector3 screen = cam->WorldToScreenPoint(cross->position());
        zhunxing->SetAnchoredPosition(
            {screen.x - engine::Screen::width() * 0.5f, screen.y - engine::Screen::height() * 0.5f});
    }
    zhunxing->SetLocalScale(Vector3(scale, scale, scale));
    if (!anim) return;
    // An aim_speed of 1 plays at normal speed, 3 at double. Only "animation2" is scaled;
    // "animation3" is queued behind it at its own speed.
    const float speed =
        static_cast<float>(UserData::GetInstance()->GetEquipSightData().aim_speed + 1.0) * 0.5f;
    if (engine::spine::TrackEntry* entry = anim->AnimationState()->SetAnimation(0, "animation2", false))
        entry->SetTimeScale(speed);
    anim->AnimationState()->AddAnimation(0, "animation3", false, 0.0f);
}

void ShotHud::HideReticle(engine::RectTransform* zhunxing) {
    // The object stays active two screens away, so PlaceReticle brings it back just by setting a
    // position.
    zhunxing->SetAnchoredPosition({-2.0f * engine::Screen::width(), -2.0f * engine::Screen::height()});
}

std::shared_ptr<const engine::spine::SkeletonData> ShotHud::ReticleData() {
    // Built on the first call and then shared as const by every reticle. The names must match
    // those PlaceReticle plays.
    static const auto data = [] {
        auto d = std::make_shared<engine::spine::SkeletonData>();
        d->AddAnimation("animation2", 0.5f);
        d->AddAnimation("animation3", 0.5f);
        return std::shared_ptr<const engine::spine::SkeletonData>(d);
    }();
    return data;
}

std::string ShotHud::WindText(float wind) {
    return engine::LocalizationManager::GetTranslation("WIND") +
           engine::Format(" <color=#09FF6E>{0:F1}</color>", wind);
}

void ShotHud::PlaceWindArrow(engine::RectTransform* arrow, int windDir, float y) {
    // Any side other than 1 counts as the right. At 240 from the centre the 90 wide arrow starts
    // clear of the 200 wide panel, whose edge is at 100.
    if (windDir == 1) {
        arrow->SetLocalScale(Vector3(1, 1, 1));
        arrow->SetAnchoredPosition({-240.0f, y});
    } else {
        arrow->SetLocalScale(Vector3(-1, 1, 1));
        arrow->SetAnchoredPosition({240.0f, y});
    }
}

void ShotHud::PlayWindBanner(engine::RectTransform* banner, engine::RectTransform* arrow, const Vector2& rest,
                             std::function<void()> done) {
    engine::DOKill(banner);
    engine::DOKill(arrow);
    engine::Handle<engine::RectTransform> bannerHandle(banner);
    auto seq = engine::DOTween::Sequence();
    seq->SetTarget(banner);
    seq->Append(engine::DOAnchorPosX(arrow, 0.0f, 0.5f)->SetEase(engine::Ease::OutSine));
    // The anchors go to the top left corner before the position is set, because an anchored
    // position is measured from them; `rest` is therefore read from that corner too.
    seq->AppendCallback([bannerHandle] {
        if (engine::RectTransform* b = bannerHandle.Get()) {
            b->SetAnchorMin({0.0f, 1.0f});
            b->SetAnchorMax({0.0f, 1.0f});
            b->SetAnchoredPosition({engine::Screen::width() * 0.5f, -665.0f});
        }
    });
    // For a banner already at scale 1 this is a plain wait of one second.
    seq->Append(engine::DOScale(banner, 1.0f, 1.0f));
    seq->Append(engine::DOAnchorPos(banner, rest, 0.8f)->SetEase(engine::Ease::OutSine));
    seq->AppendCallback([done = std::move(done)] {
        if (done) done();
    });
}

engine::Image* ShotHud::Decor(const std::string& name, engine::Transform* parent, engine::Vector2 size,
                              engine::Color color) {
    engine::Image* image = WindowFactory::AddImage(name, parent, size, color);
    // A press on an image that takes raycasts counts as a press on the UI, and SingleHeroContrl
    // starts no draw from such a press.
    image->SetRaycastTarget(false);
    return image;
}
