// The layout of the career card: the player block at the top, the two page tabs, the career figures or the
// three equipment tabs, the challenge and reset buttons, and the rename pop-up over it all.
#include "engine/ui/InputField.h"
#include "engine/ui/Toggle.h"
#include "home/ProfileWindow.h"
#include "home/CardTabs.h"
#include "shell/WindowRegistry.h"

namespace {

using WF = WindowFactory;

const engine::Color kPanel(0.13f, 0.17f, 0.27f, 0.98f);
const engine::Color kRow(0.19f, 0.24f, 0.36f, 1);
const engine::Color kValue(1.0f, 0.86f, 0.4f, 1);
const engine::Color kBarBack(0.08f, 0.1f, 0.16f, 1);
const engine::Color kBarFill(0.35f, 0.75f, 0.95f, 1);


// One line of the career page: what it counts on the left, the figure on the right.
engine::Text* FigureRow(engine::Transform* panel, const char* name, const char* term, float y) {
    // Rows are 96 high and BuildProfile places them 105 apart (250, 145, 40 and so on), which
    // leaves 9 units between them; a taller row needs a wider step there.
    engine::Image* row = WF::AddImage(std::string(name) + "Row", panel, {900, 96}, kRow);
    row->SetRaycastTarget(false);
    row->rectTransform()->SetAnchoredPosition({0, y});
    WF::TermLabel("label", row->transform(), {600, 86}, 34, term, {-140, 0}, engine::TextAnchor::MiddleLeft);
    // The figure starts empty and is returned so that BuildProfile can store it in the window,
    // which owns the text from then on. The label is 600 wide around -140 and the figure 260 wide
    // around 300, so they end at 160 and begin at 170 without touching.
    engine::Text* value = WF::Label(name, row->transform(), {260, 86}, 44, "", {300, 0}, engine::TextAnchor::MiddleRight);
    value->SetColor(kValue);
    return value;
}

// Builds a dark track with the coloured fill as its child, so both move together and only the
// track needs a position. The fill is returned, since it is the part whose amount changes.
engine::Image* Bar(engine::Transform* parent, const std::string& name, float y) {
    engine::Image* back = WF::AddImage(name + "Back", parent, {360, 26}, kBarBack);
    back->SetRaycastTarget(false);
    back->rectTransform()->SetAnchoredPosition({170, y});
    engine::Image* bar = WF::AddImage(name, back->transform(), {360, 26}, kBarFill);
    bar->SetRaycastTarget(false);
    // The bar keeps its full 360 units; the fill amount, from 0 to 1, decides how much of it shows
    // from one side. It starts at 0 so that no progress appears before the tab has its values.
    bar->SetType(engine::Image::Type::Filled);
    bar->SetFillMethod(engine::Image::FillMethod::Horizontal);
    bar->SetFillAmount(0.0f);
    return bar;
}

// One equipment tab: the item's icon, its name and its attributes with their bars.
template <class Tab>
engine::Image* EquipTab(ProfileWindow* w, engine::Transform* panel, const char* name, const char* attr1,
                        const char* attr2, float y) {
    engine::Image* box = WF::AddImage(name, panel, {900, 250}, kRow);
    box->SetRaycastTarget(false);
    box->rectTransform()->SetAnchoredPosition({0, y});
    // The Tab type alone decides which equipment is shown, because its constructor fixes the Kind.
    // pWindow is set only after AddComponent returns, so code that runs while the component is
    // being added must not count on it.
    auto* tab = box->gameObject()->AddComponent<Tab>();
    tab->pWindow = w;
    engine::Image* icon = WF::AddImage("icon", box->transform(), {190, 190});
    icon->SetRaycastTarget(false);
    icon->rectTransform()->SetAnchoredPosition({-330, 0});
    tab->equipName = WF::Label("equipName", box->transform(), {620, 70}, 44, "", {130, 80}, engine::TextAnchor::MiddleLeft);
    tab->equipName->SetColor(kValue);
    WF::TermLabel("attr1Name", box->transform(), {460, 50}, 32, attr1, {50, 10}, engine::TextAnchor::MiddleLeft);
    tab->attr1Value = WF::Label("attr1Value", box->transform(), {130, 50}, 34, "", {370, 10}, engine::TextAnchor::MiddleRight);
    tab->progressBar1 = Bar(box->transform(), "progressBar1", -30);
    // A kind with a single attribute passes a null attr2, as the arrow does. Its attr2Value and
    // progressBar2 then keep their null defaults, so code that fills a tab has to check them.
    if (attr2) {
        WF::TermLabel("attr2Name", box->transform(), {460, 50}, 32, attr2, {50, -70}, engine::TextAnchor::MiddleLeft);
        tab->attr2Value = WF::Label("attr2Value", box->transform(), {130, 50}, 34, "", {370, -70}, engine::TextAnchor::MiddleRight);
        tab->progressBar2 = Bar(box->transform(), "progressBar2", -105);
    }
    // The icon goes back to the caller because the window holds it (bowImg, arrowImg, sightImg),
    // while the texts and bars belong to the tab.
    return icon;
}

// Creates the window component first, then hangs the objects under root and stores in the
// component those it has to change later. Siblings draw in the order they are added, so the mask
// comes first, the panel next and the rename pop-up last.
void BuildProfile(engine::GameObject* root) {
    auto* w = WF::MakeWindow<ProfileWindow>(root);
    w->SetInteractableByState();
    w->SetWindowLayer(UIWindowLayer::Normal);
    engine::Transform* t = root->transform();
    WF::AddFullScreenImage("mask", t, engine::Color(0, 0, 0, 0.6f));
    engine::Image* bg = WF::AddImage("Bg", t, {1020, 1680}, kPanel);
    w->Bg = bg->rectTransform();
    w->Bg->SetAnchoredPosition({0, -110});
    engine::Transform* b = w->Bg;

    // The player.
    engine::Button* headBtn = WF::AddButton("head", b, {230, 230}, w, [w] { w->OnClickChangeHead(); });
    headBtn->rectTransform()->SetAnchoredPosition({-330, 620});
    w->head = headBtn->GetComponent<engine::Image>();
    WF::SetPicture(headBtn, "head/head_1");
    w->headFrame = WF::AddImage("headFrame", headBtn->transform(), {262, 262});
    // The frame is 262 wide over a 230 button, 16 units more on each side. With raycasts off, that
    // rim takes no taps from what lies around the avatar.
    w->headFrame->SetRaycastTarget(false);
    WF::SetPicture(w->headFrame, "head/head_frame_0");
    w->myName = WF::Label("myName", b, {470, 80}, 48, "", {60, 680}, engine::TextAnchor::MiddleLeft);
    engine::Button* pen = WF::AddButton("editPen", b, {90, 90}, w, [w] { w->NameChangeClick(); });
    pen->rectTransform()->SetAnchoredPosition({350, 680});
    WF::SetPicture(pen, "ui/pen");
    // Kept as the object rather than the button, so the pen can be hidden whole on a card that
    // offers no rename.
    w->editPen = pen->gameObject();
    w->idTxt = WF::Label("idTxt", b, {470, 60}, 36, "", {60, 600}, engine::TextAnchor::MiddleLeft);
    engine::Button* flagBtn = WF::AddButton("flag", b, {150, 100}, w, [w] { w->OnClickFlag(); });
    flagBtn->rectTransform()->SetAnchoredPosition({-100, 520});
    w->flag = flagBtn->GetComponent<engine::Image>();
    WF::SetPicture(flagBtn, "game_flag/AC");
    // Measured from the panel's centre, the button's outer edges lie at 495 and 825, which is 15
    // units inside the right and top edges of the 1020 by 1680 panel.
    WF::LabelledButton("btnClose", b, {110, 110}, w, [w] { w->OnClickClose(); }, "X", {440, 770},
                       engine::Color(0.7f, 0.25f, 0.25f, 1), 50);

    // The two pages.
    engine::RectTransform* tabs = WF::AddRect("tabs", b, {860, 100});
    tabs->SetAnchoredPosition({0, 380});
    // The group lets one of the two toggles be on at a time, so the window needs only the career
    // toggle to know which page is chosen.
    auto* group = tabs->gameObject()->AddComponent<engine::ToggleGroup>();
    w->careerToogle = CardTabs::Tab(tabs, "careerToogle", "Career", -215, 420, group);
    CardTabs::Tab(tabs, "equipToggle", "Equipment", 215, 420, group);
    // Sets the first page without calling the change listeners. It has to agree with the panels
    // below, where the career page stays active and the equipment page is switched off.
    w->careerToogle->SetIsOnWithoutNotify(true);

    engine::RectTransform* career = WF::AddRect("CareerPanel", b, {900, 700});
    career->SetAnchoredPosition({0, -60});
    w->CareerPanel = career->gameObject();
    w->recordTxt = FigureRow(career, "recordTxt", "Wins / duels", 250);
    w->rateTxt = FigureRow(career, "rateTxt", "Win rate", 145);
    w->tenPointTxt = FigureRow(career, "tenPointTxt", "X hits", 40);
    w->bestShootOffTxt = FigureRow(career, "bestShootOffTxt", "Best shoot-off", -65);
    w->twoRoundWonTxt = FigureRow(career, "twoRoundWonTxt", "Wins in two sets", -170);
    w->weekWinTxt = FigureRow(career, "weekWinTxt", "Coins won this week", -275);

    engine::RectTransform* equip = WF::AddRect("EquipPanel", b, {900, 800});
    equip->SetAnchoredPosition({0, -60});
    w->EquipPanel = equip->gameObject();
    // The tabs are 250 high and 260 apart, leaving 10 units between them. The lowest ends at -505
    // on the card (-60 - 320 - 125), clear of the buttons below, whose top is at -635.
    w->bowImg = EquipTab<ProfileBow>(w, equip, "ProfileBow", "Stability", "Pull speed", 200);
    w->arrowImg = EquipTab<ProfileArrow>(w, equip, "ProfileArrow", "Wind resistance", nullptr, -60);
    w->sightImg = EquipTab<ProfileSight>(w, equip, "ProfileSight", "Aim speed", "Zoom", -320);
    // Switched off once its tabs are built; they are enabled again whenever the page is shown.
    w->EquipPanel->SetActive(false);

    // One variable serves both buttons: each LabelledButton call overwrites it, so FollowTerm must
    // come before the next button is made. The buttons get an empty text because the term supplies
    // it.
    engine::Text* label = nullptr;
    w->challengeBtn = WF::LabelledButton("challengeBtn", b, {420, 130}, w, [w] { w->OnClickChallengeRecord(); }, "",
                                         {-225, -700}, engine::Color(0.3f, 0.55f, 0.9f, 1), 40, &label);
    WF::FollowTerm(label, "Challenge career");
    w->resetBtn = WF::LabelledButton("resetBtn", b, {420, 130}, w, [w] { w->OnClickReset(); }, "", {225, -700},
                                     engine::Color(0.9f, 0.45f, 0.2f, 1), 40, &label);
    WF::FollowTerm(label, "Reset career");

    // The rename pop-up, over everything else of the card.
    engine::Image* popup = WF::AddFullScreenImage("nameChangePopup", t, engine::Color(0, 0, 0, 0.7f));
    // Its parent is the window's root and not Bg, so it covers the whole screen and stays in place
    // if only the panel moves.
    w->nameChangePopup = popup->gameObject();
    engine::Image* box = WF::AddImage("box", popup->transform(), {880, 520}, engine::Color(0.18f, 0.24f, 0.36f, 1));
    WF::TermLabel("titleTxt", box->transform(), {800, 90}, 48, "Change name", {0, 170});
    engine::Image* field = WF::AddImage("NameInputField", box->transform(), {760, 120}, engine::Color(0.84f, 0.86f, 0.9f, 1));
    field->rectTransform()->SetAnchoredPosition({0, 20});
    engine::Text* text = WF::Label("text", field->transform(), {720, 110}, 44, "");
    text->SetColor(engine::Color(0.1f, 0.1f, 0.15f, 1));
    engine::Text* hint = WF::TermLabel("placeholder", field->transform(), {720, 110}, 40, "Enter a new name");
    hint->SetColor(engine::Color(0.45f, 0.45f, 0.5f, 1));
    // Added after its text and hint exist, as it is handed both. No transition means the field
    // keeps its pale colour in every state, and input stops at 16 characters.
    w->NameInputField = field->gameObject()->AddComponent<engine::InputField>();
    w->NameInputField->SetTransition(engine::Selectable::Transition::None);
    w->NameInputField->SetTextComponent(text);
    w->NameInputField->SetPlaceholder(hint);
    w->NameInputField->SetCharacterLimit(16);
    WF::LabelledButton("btnOk", box->transform(), {300, 120}, w, [w] { w->NameChangeOKClick(); }, "OK", {0, -170},
                       engine::Color(0.25f, 0.62f, 0.3f, 1), 44);
    w->nameChangePopup->SetActive(false);
}

}  // namespace

// Ties the builder to the window name that ProfileOpener::Show also uses when it asks UIManager
// for the card.
REGISTER_WINDOW(Profile, BuildProfile);
