// The layout of the duel's result screen (window FinalRes = 20), built in code on the 1080 x 1920 canvas:
// the winner banners over both players' cards, the bubble, one row per set and the shoot-off's distances with
// their cups, the pot on both sides with the chest, the full-slots panel, and the video, share, back, again
// and shop buttons.
#include <functional>
#include <string>

#include "duel/FinalResWindow.h"
#include "duel/PlayerInfoComponent.h"
#include "engine/Localization.h"
#include "engine/Resources.h"
#include "shell/NumberChange.h"
#include "shell/UICoinAnimation.h"
#include "shell/WindowRegistry.h"

using engine::Color;
using engine::LocalizationManager;
using engine::Vector2;

namespace {

engine::GameObject* Picture(const std::string& name, engine::Transform* parent, Vector2 at, Vector2 size,
                            const std::string& path, Color color = Color::white()) {
    // Decoration takes no raycasts, so it cannot swallow taps meant for a button beneath it. The
    // game object is returned because the window only switches these pictures on and off.
    engine::Image* image = WindowFactory::AddImage(name, parent, size, color);
    image->SetRaycastTarget(false);
    WindowFactory::SetPicture(image, path);
    image->rectTransform()->SetAnchoredPosition(at);
    return image->gameObject();
}

// Placed on the centre of a pot, since FlyPot uses the object's position as the start of the
// coins' flight.
UICoinAnimation* CoinFlight(const std::string& name, engine::Transform* parent, Vector2 at) {
    engine::RectTransform* rt = WindowFactory::AddRect(name, parent, {100, 100});
    rt->SetAnchoredPosition(at);
    return UICoinAnimation::AddTo(rt, {100, 100});
}

// The caption gets the button's name plus "Txt", which the video button's lookup below depends on.
// It is centred 100 under the button: the picture ends at -65 and the caption covers -70 to -130,
// so they do not overlap.
engine::Button* Button(const std::string& name, engine::Transform* parent, Vector2 at, FinalResWindow* w,
                       std::function<void()> click, const std::string& picture, const std::string& caption) {
    engine::Button* b = WindowFactory::AddButton(name, parent, {220, 130}, w, std::move(click));
    b->rectTransform()->SetAnchoredPosition(at);
    WindowFactory::SetPicture(b, picture);
    WindowFactory::Label(name + "Txt", b->transform(), {300, 60}, 34, caption, {0, -100});
    return b;
}

// Builds the tree under root and hands the window pointers to the parts it changes later.
// FinalResWindow uses many of them without a null check, among them the score texts, both coin
// texts and the video button, so those must be set here.
void BuildFinalRes(engine::GameObject* root) {
    auto* w = WindowFactory::MakeWindow<FinalResWindow>(root);
    w->SetInteractableByState();
    w->SetWindowLayer(UIWindowLayer::Normal);
    // The exit's fade; the entrance plays its own.
    w->SetFade(0.3f);
    engine::Transform* t = root->transform();
    WindowFactory::AddFullScreenImage("bg", t, Color(0.10f, 0.14f, 0.24f, 0.96f));
    // Terms are looked up once, while the layout is being built.
    const auto T = [](const char* term) { return LocalizationManager::GetTranslation(term); };

    w->selfWin = Picture("selfWin", t, {-270, 760}, {300, 110}, "duel/win_banner", Color(1.0f, 0.8f, 0.2f, 1));
    WindowFactory::Label("selfWinTxt", w->selfWin->transform(), {300, 100}, 56, T("WIN"), {0, 0});
    w->oppWin = Picture("oppWin", t, {270, 760}, {300, 110}, "duel/win_banner", Color(1.0f, 0.8f, 0.2f, 1));
    WindowFactory::Label("oppWinTxt", w->oppWin->transform(), {300, 100}, 56, T("WIN"), {0, 0});
    // Both banners start hidden; DOwinAnim switches on one of them.
    w->selfWin->SetActive(false);
    w->oppWin->SetActive(false);

    PlayerInfoComponent::Build(t, {-270, 500});
    w->oppHead = WindowFactory::AddImage("oppHead", t, {200, 200}, Color(0.55f, 0.6f, 0.7f, 1.0f));
    w->oppHead->rectTransform()->SetAnchoredPosition({270, 530});
    // Stands in until Init passes the opponent's picture to HeadPicture::Show.
    WindowFactory::SetPicture(w->oppHead, "ui/guest");
    // Gets no picture here, as Start loads the opponent's frame. At 230 against the head's 200 on
    // the same centre, it reaches 15 beyond each edge.
    w->Oppframe = WindowFactory::AddImage("Oppframe", t, {230, 230});
    w->Oppframe->SetRaycastTarget(false);
    w->Oppframe->rectTransform()->SetAnchoredPosition({270, 530});
    w->oppName = WindowFactory::Label("oppName", t, {360, 70}, 40, "", {270, 360});

    engine::Image* bubble = WindowFactory::AddImage("bubble", t, {240, 140}, Color(1, 1, 1, 0.95f));
    bubble->SetRaycastTarget(false);
    bubble->rectTransform()->SetAnchoredPosition({0, 640});
    // ShowBubble fades this group; without it the bubble would simply pop up.
    bubble->gameObject()->AddComponent<engine::CanvasGroup>();
    WindowFactory::Label("bubbleTxt", bubble->transform(), {220, 100}, 48, "GG!", {0, 0})->SetColor(Color(0.1f, 0.1f, 0.15f, 1));
    w->bubble = bubble->gameObject();
    w->bubble->SetActive(false);

    // One row per set, and the shoot-off's distances.
    const float rowY[4] = {220, 100, -20, -140};
    // Kept so that the third and fourth rows can be handed to the window after the loop. Rows are
    // 110 high and 120 apart, which leaves a gap of 10.
    engine::GameObject* rows[4] = {};
    for (int i = 0; i < 4; ++i) {
        engine::RectTransform* row = WindowFactory::AddRect("set" + std::to_string(i + 1), t, {1000, 110});
        row->SetAnchoredPosition({0, rowY[i]});
        rows[i] = row->gameObject();
        // The scores sit between the row's title and its cups, clear of both.
        WindowFactory::Label("title", row, {200, 80}, 36, i < 3 ? T("SET") + " " + std::to_string(i + 1) : T("Shoot off"), {0, 0});
        // The score box covers -340 to -110: it stops 10 short of the title, which begins at -100,
        // and meets the cup's edge at -340. A wider box would run into one of them.
        w->selfScore[i] = WindowFactory::Label("selfScore", row, {230, 90}, 52, "", {-225, 0});
        w->oppScore[i] = WindowFactory::Label("oppScore", row, {230, 90}, 52, "", {225, 0});
        // The shoot-off row ends here: the cup and glow arrays hold three entries, so index 3
        // would write past their end.
        if (i == 3) continue;
        w->selfEff[i] = Picture("selfEff", row, {-390, 0}, {130, 130}, "duel/cup_glow", Color(1, 0.9f, 0.4f, 0.5f));
        w->oppEff[i] = Picture("oppEff", row, {390, 0}, {130, 130}, "duel/cup_glow", Color(1, 0.9f, 0.4f, 0.5f));
        w->selfCups[i] = Picture("selfCup", row, {-390, 0}, {100, 100}, "duel/trophy");
        w->oppCups[i] = Picture("oppCup", row, {390, 0}, {100, 100}, "duel/trophy");
        // The empty slot shares the cup's exact place, because ShowSet shows one of the two and
        // hides the other.
        w->selfNoCups[i] = Picture("selfNoCup", row, {-390, 0}, {100, 100}, "duel/trophy_slot");
        w->oppNoCups[i] = Picture("oppNoCup", row, {390, 0}, {100, 100}, "duel/trophy_slot");
    }
    // Only these rows can be absent from a duel, so only they are handed over as whole objects for
    // Init to hide.
    w->set3 = rows[2];
    w->set4 = rows[3];

    // The pot on both sides, and the chest.
    engine::Image* selfPot = WindowFactory::AddImage("selfCoinObj", t, {320, 100}, Color(0.2f, 0.16f, 0.08f, 0.9f));
    selfPot->rectTransform()->SetAnchoredPosition({-270, -300});
    w->selfCoinObj = selfPot->rectTransform();
    w->selfCoin = WindowFactory::Label("selfCoin", selfPot->transform(), {280, 90}, 46, "", {20, 0});
    WindowFactory::SetLeadingPicture(w->selfCoin, "ui/coin");
    // FlyPot finds this component on the text itself, and it must be told which text to write.
    // Without it the amount would stay at the fee.
    w->selfCoin->gameObject()->AddComponent<NumberChange>()->txt = w->selfCoin;
    // One source serves both outcomes, whichever side the coins fly to.
    w->coinAudio = w->selfCoin->gameObject()->AddComponent<engine::AudioSource>();
    engine::Image* oppPot = WindowFactory::AddImage("oppCoinObj", t, {320, 100}, Color(0.2f, 0.16f, 0.08f, 0.9f));
    oppPot->rectTransform()->SetAnchoredPosition({270, -300});
    w->oppCoinObj = oppPot->rectTransform();
    w->oppCoin = WindowFactory::Label("oppCoin", oppPot->transform(), {280, 90}, 46, "", {20, 0});
    WindowFactory::SetLeadingPicture(w->oppCoin, "ui/coin");
    w->oppCoin->gameObject()->AddComponent<NumberChange>()->txt = w->oppCoin;
    // Same coordinates as the two pots, so the coins leave from the middle of the paying side.
    w->coinAnimSelf = CoinFlight("coinAnimSelf", t, {-270, -300});
    w->coinAnimOpp = CoinFlight("coinAnimOpp", t, {270, -300});
    w->coinSprite = engine::Resources::Load<engine::Sprite>("ui/coin");
    w->eff = Picture("eff", t, {0, -300}, {150, 150}, "ui/chest");
    w->eff->SetActive(false);

    engine::Image* full = WindowFactory::AddImage("fullObj", t, {760, 120}, Color(0.35f, 0.12f, 0.12f, 0.95f));
    full->rectTransform()->SetAnchoredPosition({0, -450});
    WindowFactory::Label("fullTxt", full->transform(), {500, 100}, 34, T("Chest slots are full"), {-110, 0});
    // The button sits inside the panel, so it appears and disappears together with it.
    engine::Button* quick = WindowFactory::AddButton("btnQuickOpen", full->transform(), {200, 90}, w, [w] { w->OnClickBox(); });
    quick->rectTransform()->SetAnchoredPosition({260, 0});
    WindowFactory::Label("quickTxt", quick->transform(), {200, 80}, 32, T("Open now"), {0, 0});
    w->fullObj = full->gameObject();
    w->fullObj->SetActive(false);

    w->video = Button("btnVideo", t, {-200, -600}, w, [w] { w->OnClickVideo(); }, "ui/video", "");
    // Finds the caption that Button() named after "btnVideo". The result is used unchecked, so a
    // change to either name must be made in both places. The caption is built empty because Init
    // writes the coin amount into it.
    w->videoTxt = w->video->transform()->Find("btnVideoTxt")->GetComponent<engine::Text>();
    WindowFactory::SetLeadingPicture(w->videoTxt, "ui/coin");
    Button("btnShare", t, {200, -600}, w, [w] { w->OnClickShare(); }, "ui/share", T("Share"));
    Button("btnBack", t, {-330, -800}, w, [w] { w->OnClickBack(); }, "ui/back", T("Back"));
    Button("btnAgain", t, {0, -800}, w, [w] { w->OnClickAgain(); }, "ui/retry", T("Again"));
    Button("btnShop", t, {330, -800}, w, [w] { w->OnClickShop(); }, "ui/cart", T("Shop"));
}

}  // namespace

// Ties the builder to the name FinalRes, the one LeaveToLobby closes.
REGISTER_WINDOW(FinalRes, BuildFinalRes);
