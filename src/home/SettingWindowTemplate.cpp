// The layout of the settings: the three sound switches, the buttons in two columns, the channel's row, the
// developer inputs and the version at the bottom.
#include "engine/ui/InputField.h"
#include "engine/ui/Toggle.h"
#include "home/SettingWindow.h"
#include "shell/WindowRegistry.h"

namespace {

using WF = WindowFactory;

const engine::Color kButton(0.3f, 0.45f, 0.75f, 1);
const engine::Color kRow(0.19f, 0.24f, 0.36f, 1);

// A switch row: what it switches, and the on/off switch.
SwapToggle* SwitchRow(engine::Transform* parent, const char* name, const char* term, float y) {
    // Rows are 104 high and BuildSetting sets them 115 apart, which leaves a gap of 11. The row
    // ignores raycasts, so only the box at its right end takes the press.
    engine::Image* row = WF::AddImage(std::string(name) + "Row", parent, {860, 104}, kRow);
    row->SetRaycastTarget(false);
    row->rectTransform()->SetAnchoredPosition({0, y});
    WF::TermLabel("label", row->transform(), {560, 90}, 42, term, {-140, 0}, engine::TextAnchor::MiddleLeft);
    // This box carries the SwapToggle and receives the press. The two state images lie on top of
    // it and ignore raycasts so that they don't take the press themselves.
    engine::Image* box = WF::AddImage(name, row->transform(), {200, 84}, engine::Color(0.1f, 0.12f, 0.18f, 1));
    box->rectTransform()->SetAnchoredPosition({310, 0});
    auto* toggle = box->gameObject()->AddComponent<SwapToggle>();
    // At 196 by 80 inside a box of 200 by 84, each state image leaves a dark border 2 wide on
    // every side.
    engine::Image* on = WF::AddImage("onObj", box->transform(), {196, 80}, engine::Color(0.3f, 0.72f, 0.36f, 1));
    on->SetRaycastTarget(false);
    WF::TermLabel("onTxt", on->transform(), {180, 70}, 36, "ON");
    engine::Image* off = WF::AddImage("offObj", box->transform(), {196, 80}, engine::Color(0.5f, 0.52f, 0.58f, 1));
    off->SetRaycastTarget(false);
    WF::TermLabel("offTxt", off->transform(), {180, 70}, 36, "OFF");
    // The toggle needs both objects to show its state. SettingWindow attaches the change handler
    // later, in Start.
    toggle->onObj = on->gameObject();
    toggle->offObj = off->gameObject();
    return toggle;
}

// Takes the handler as a member pointer, so one helper serves all the argument-free OnClick
// methods. The lambda keeps the plain window pointer, so the button must not outlive the window.
engine::GameObject* Button(SettingWindow* w, engine::Transform* parent, const char* name, const char* term,
                           const engine::Vector2& at, void (SettingWindow::*onClick)(), const engine::Color& color = kButton) {
    engine::Text* label = nullptr;
    engine::Button* b = WF::LabelledButton(name, parent, {410, 110}, w, [w, onClick] { (w->*onClick)(); }, "", at, color,
                                           38, &label);
    // The label was created with empty text; its words come from the term bound here.
    WF::FollowTerm(label, term);
    return b->gameObject();
}

engine::InputField* NumberField(engine::Transform* parent, const char* name, const char* term, float y) {
    // The label and the field share the same y, so one value moves the whole line.
    WF::TermLabel(std::string(name) + "Label", parent, {380, 80}, 34, term, {-220, y}, engine::TextAnchor::MiddleLeft);
    engine::Image* field = WF::AddImage(name, parent, {200, 80}, engine::Color(0.84f, 0.86f, 0.9f, 1));
    field->rectTransform()->SetAnchoredPosition({80, y});
    engine::Text* text = WF::Label("text", field->transform(), {180, 70}, 36, "");
    text->SetColor(engine::Color(0.1f, 0.1f, 0.15f, 1));
    auto* input = field->gameObject()->AddComponent<engine::InputField>();
    input->SetTransition(engine::Selectable::Transition::None);
    // The field edits this Text, which is why it is created first and given a dark colour against
    // the light box.
    input->SetTextComponent(text);
    // Limits typing to integers but sets no range. That is left to SettingWindow's parsers: 9
    // typed as the arena entry is stored as 6.
    input->SetContentType(engine::InputField::ContentType::IntegerNumber);
    return input;
}

engine::Toggle* CheckBox(engine::Transform* parent, const char* name, const char* term, const engine::Vector2& at) {
    engine::Image* box = WF::AddImage(name, parent, {70, 70}, engine::Color(0.84f, 0.86f, 0.9f, 1));
    box->rectTransform()->SetAnchoredPosition(at);
    engine::Image* mark = WF::AddImage("mark", box->transform(), {46, 46}, engine::Color(0.25f, 0.62f, 0.3f, 1));
    mark->SetRaycastTarget(false);
    auto* toggle = box->gameObject()->AddComponent<engine::Toggle>();
    // The mark is the toggle's graphic, so the toggle shows and hides it with its value. It
    // ignores raycasts, which leaves the press to the box.
    toggle->SetGraphic(mark);
    WF::TermLabel("label", box->transform(), {160, 60}, 32, term, {125, 0}, engine::TextAnchor::MiddleLeft);
    return toggle;
}

// Builds the whole tree under root and fills the window's public fields. SettingWindow tests most
// of these for null, so a control left unassigned here would simply stay inactive without an
// error.
void BuildSetting(engine::GameObject* root) {
    auto* w = WF::MakeWindow<SettingWindow>(root);
    // OnBack relies on the canvas group's interactable flag, so how the window manages that flag
    // also decides when the back key works.
    w->SetInteractableByState();
    w->SetWindowLayer(UIWindowLayer::Normal);
    engine::Transform* t = root->transform();
    WF::AddFullScreenImage("mask", t, engine::Color(0, 0, 0, 0.6f));
    w->Bg = WF::AddImage("Bg", t, {960, 1600}, engine::Color(0.13f, 0.17f, 0.27f, 0.98f))->rectTransform();
    w->Bg->SetAnchoredPosition({0, -100});
    // All content hangs under this stretched panel and not directly under Bg, so its own canvas
    // group can fade it apart from the background.
    engine::RectTransform* panel = WF::AddStretched("childPanel", w->Bg);
    w->childPanelCanvas = panel->gameObject()->AddComponent<engine::CanvasGroup>();
    engine::Transform* p = panel;

    WF::TermLabel("titleTxt", p, {700, 100}, 60, "Settings", {0, 720});
    WF::LabelledButton("btnClose", p, {110, 110}, w, [w] { w->OnClickCLose(); }, "X", {410, 730},
                       engine::Color(0.7f, 0.25f, 0.25f, 1), 50);

    w->lobbyToggle = SwitchRow(p, "lobbyToggle", "Music", 570);
    w->ingameToggle = SwitchRow(p, "ingameToggle", "Music in game", 455);
    w->soundToggle = SwitchRow(p, "soundToggle", "Sound effects", 340);

    // Two columns at x -215 and 215 with buttons 410 wide leave 20 between them; rows 130 apart
    // with a height of 110 leave 20 as well. A new row should keep these steps.
    Button(w, p, "btnLanguage", "Language", {-215, 190}, &SettingWindow::OnClickLanguage);
    Button(w, p, "btnContact", "Contact us", {215, 190}, &SettingWindow::OnClickContact);
    Button(w, p, "btnCredits", "Credits", {-215, 60}, &SettingWindow::OnClickSpecialThanks);
    Button(w, p, "btnRate", "Rate us", {215, 60}, &SettingWindow::OnClickRate);

    // The channel's row: gift codes and About on TOLVA, the fan page, logins and shares elsewhere.
    w->btnCDKey = Button(w, p, "btnCDKey", "Gift code", {-215, -70}, &SettingWindow::OnClickCDKey);
    // About, log and wechatLog share one place, as do the gift code and fan page buttons, and
    // FBshare and Wechatshare. This works because InitChannelRow shows at most one of each group;
    // a change to its rules must keep that.
    w->btnAbout = Button(w, p, "btnAbout", "About", {215, -70}, &SettingWindow::OnClickAbout);
    const engine::Color social(0.23f, 0.35f, 0.6f, 1);
    const engine::Color wechat(0.2f, 0.65f, 0.3f, 1);
    w->btnFansPage = Button(w, p, "btnFansPage", "Fan page", {-215, -70}, &SettingWindow::OnClickFansPage, social);
    w->log = Button(w, p, "log", "Login", {215, -70}, &SettingWindow::OnClickFB, social);
    w->wechatLog = Button(w, p, "wechatLog", "WeChat login", {215, -70}, &SettingWindow::OnClickWechat, wechat);
    w->FBshare = Button(w, p, "FBshare", "Share", {-215, -200}, &SettingWindow::OnClickFBShare, social);
    w->Normalshare = Button(w, p, "Normalshare", "Share", {215, -200}, &SettingWindow::OnClickNormalShare);
    w->Wechatshare = Button(w, p, "Wechatshare", "Share on WeChat", {-215, -200}, &SettingWindow::OnClickWechatShare,
                            wechat);

    // The developer inputs (hidden unless the build turns the developer tools on).
    engine::Image* dev = WF::AddImage("developerPanel", p, {860, 300}, kRow);
    dev->SetRaycastTarget(false);
    dev->rectTransform()->SetAnchoredPosition({0, -450});
    w->developerPanel = dev->gameObject();
    // Positions here are relative to the developer panel, so hiding or moving that panel takes
    // both fields and both check boxes along.
    w->entryId = NumberField(dev->transform(), "entryId", "Arena entry", 90);
    w->runLimite = NumberField(dev->transform(), "runLimite", "Run limit", -10);
    w->win = CheckBox(dev->transform(), "win", "Win", {-330, -100});
    w->draw3 = CheckBox(dev->transform(), "draw3", "Draw", {40, -100});

    // Created empty; OnEnter writes the version name into it.
    w->version = WF::Label("version", p, {700, 60}, 34, "", {0, -740});
    w->version->SetColor(engine::Color(0.7f, 0.74f, 0.82f, 1));
}

}  // namespace

// Ties the window id Setting to its builder, which can stay private to this file because the
// registration is its only user.
REGISTER_WINDOW(Setting, BuildSetting);
