/*
 * Builds and runs a start window that picks the server address, a forced-event flag and the ad
 * networks to test. The builder at the end creates the controls and links each network toggle to
 * the window; Awake fills the lists those toggles then edit, and Start attaches the dropdown and
 * flag listeners. Dropdown and flag changes take effect at once, while the ad choices reach the
 * shared pool maps only when the player continues. GetIp falls back to a setting as long as no
 * server has been picked.
 */
#include "net/SelectServiceWindow.h"

#include <algorithm>

#include "data/GameData.h"
#include "engine/Engine.h"
#include "engine/Localization.h"
#include "engine/Settings.h"
#include "shell/UIManager.h"
#include "shell/WindowRegistry.h"

namespace {

constexpr const char* kDefaultBaseUrl = "https://game.example.com/Vantoril/";

// Registers the reset once per process, however many windows wake or addresses are asked for. Both
// GetIp and Awake call it, so the shared state is covered whichever runs first.
void EnsureResetHook() {
    static bool added = false;
    if (added) return;
    added = true;
    engine::Engine::AddResetHook([] { SelectServiceWindow::ResetForTests(); });
}

// Keeps entries unique, so ticking a network that is already listed adds no second pool for it.
void AddOnce(std::vector<std::string>& list, const std::string& entry) {
    if (std::find(list.begin(), list.end(), entry) == list.end()) list.push_back(entry);
}

void RemoveEntry(std::vector<std::string>& list, const std::string& entry) {
    std::erase(list, entry);
}

}  // namespace

// A picked address wins over the setting. Without one the setting is read again on each call, so a
// changed setting shows at the next call.
std::string SelectServiceWindow::GetIp() {
    EnsureResetHook();
    return ip.empty() ? engine::Settings::GetString("server_base_url", kDefaultBaseUrl) : ip;
}

// The order is the dropdown's option order: development, test, production, second test.
// OnDropChange indexes this array directly, so both must be changed together.
std::array<std::string, 4> SelectServiceWindow::ServerAddresses() {
    using engine::Settings;
    return {Settings::GetString("server_url_dev", "http://192.168.1.100:8080/Vantoril/"),
            Settings::GetString("server_url_test", "https://test.example.com/Vantoril/"),
            Settings::GetString("server_base_url", kDefaultBaseUrl),
            Settings::GetString("server_url_test2", "https://test2.example.com/Vantoril/")};
}

// The -1 counts match what OnClickEnter stores for an empty list.
void SelectServiceWindow::ResetForTests() {
    ip.clear();
    ForceEvent = false;
    TestAdNum = -1;
    TestIntertitialNum = -1;
    PoolAdunitMap.clear();
    IntertitialPoolAdunitMap.clear();
}

void SelectServiceWindow::Awake() {
    BaseWindow::Awake();
    EnsureResetHook();
    // Both lists start with every network, which agrees with the selector toggles being built
    // ticked. The prefixes must equal those in the add and remove methods, or unticking would find
    // nothing to erase.
    TestAdNum = static_cast<int>(kAdNetworks.size());
    TestIntertitialNum = static_cast<int>(kAdNetworks.size());
    ads.clear();
    Intertitials.clear();
    for (const char* network : kAdNetworks) {
        ads.push_back(std::string("test_") + network);
        Intertitials.push_back(std::string("intertitial_") + network);
    }
    ips = ServerAddresses();
}

void SelectServiceWindow::Start() {
    BaseWindow::Start();
    if (btnDrop) btnDrop->onValueChanged.AddListener(this, [this](int index) { OnDropChange(index); });
    if (toggle) toggle->onValueChanged.AddListener(this, [this](bool on) { OnToggleChange(on); });
}

void SelectServiceWindow::OnDropChange(int index) {
    // With four addresses, indexes 0 to 3 pass; -1 or 4 leaves the earlier choice in place.
    if (index < 0 || index >= static_cast<int>(ips.size())) return;
    ip = ips[static_cast<size_t>(index)];
}

void SelectServiceWindow::OnToggleChange(bool value) {
    ForceEvent = value;
}

void SelectServiceWindow::OnClickAdSetting() {
    if (AdPanel) AdPanel->SetActive(true);
}

void SelectServiceWindow::OnClickCloseSetting() {
    if (AdPanel) AdPanel->SetActive(false);
}

// A network ticked again goes to the end of the list, so its group number in OnClickEnter can
// change: unticking and reticking the first of three makes it group3.
void SelectServiceWindow::Add2Ads(const std::string& name) {
    AddOnce(ads, "test_" + name);
}

void SelectServiceWindow::RemoveFromAds(const std::string& name) {
    RemoveEntry(ads, "test_" + name);
}

void SelectServiceWindow::Add2IntertitialAds(const std::string& name) {
    AddOnce(Intertitials, "intertitial_" + name);
}

void SelectServiceWindow::RemoveFromIntertitialAds(const std::string& name) {
    RemoveEntry(Intertitials, "intertitial_" + name);
}

void SelectServiceWindow::OnClickEnter() {
    // The maps are rebuilt from nothing so that groups of an earlier, longer selection do not
    // remain. Numbering starts at 1: ads {test_a, test_b} give group1 = {test_a} and group2 =
    // {test_b}.
    PoolAdunitMap = {};
    for (size_t i = 0; i < ads.size(); ++i) PoolAdunitMap["group" + std::to_string(i + 1)] = {ads[i]};
    if (ads.empty()) TestAdNum = -1;
    IntertitialPoolAdunitMap = {};
    for (size_t i = 0; i < Intertitials.size(); ++i)
        IntertitialPoolAdunitMap["intertitial_" + std::to_string(i + 1)] = {Intertitials[i]};
    if (Intertitials.empty()) TestIntertitialNum = -1;

    // The choices are stored before this point, so they hold even when there is no manager to
    // switch windows.
    UIManager* manager = UIManager::Instance();
    if (!manager) return;
    manager->Close(WindowName(), true, false);
    bool tolva = GameData::GetInstance()->GetChannel() == AppChannel::TOLVA;
    manager->Show(tolva ? UIWindowName::Health : UIWindowName::Login, true);
}

void AdTestSelecter::Awake() {
    toggle = GetComponent<engine::Toggle>();
    if (!toggle) return;
    // The builder sets pWindow after adding the component, so the listener looks at it when the
    // toggle changes, not during Awake. The object's name serves as the network name.
    toggle->onValueChanged.AddListener(this, [this](bool on) {
        if (!pWindow) return;
        const std::string& network = gameObject()->name();
        if (on) {
            pWindow->Add2Ads(network);
        } else {
            pWindow->RemoveFromAds(network);
        }
    });
}

// Works as AdTestSelecter does, but edits the separate list with the intertitial prefix.
void AdTestIntertitialSelecter::Awake() {
    toggle = GetComponent<engine::Toggle>();
    if (!toggle) return;
    toggle->onValueChanged.AddListener(this, [this](bool on) {
        if (!pWindow) return;
        const std::string& network = gameObject()->name();
        if (on) {
            pWindow->Add2IntertitialAds(network);
        } else {
            pWindow->RemoveFromIntertitialAds(network);
        }
    });
}

namespace {

const engine::Color kField(0.86f, 0.89f, 0.95f, 1);
const engine::Color kCheck(0.23f, 0.65f, 0.33f, 1);

std::string T(const char* term) {
    return engine::LocalizationManager::GetTranslation(term);
}

// A box with a check mark that shows while it is on, and its caption to the right.
engine::Toggle* AddToggle(const std::string& name, engine::Transform* parent, const engine::Vector2& size,
                          const std::string& caption) {
    engine::Image* box = WindowFactory::AddImage(name, parent, size, kField);
    auto* t = box->gameObject()->AddComponent<engine::Toggle>();
    engine::Image* mark = WindowFactory::AddImage("Checkmark", box->transform(), size * 0.6f, kCheck);
    // The mark lies over the box and must not take the touches meant for it.
    mark->SetRaycastTarget(false);
    t->SetGraphic(mark);
    // Starts ticked without raising a change event; a caller wanting it off has to clear it
    // afterwards.
    t->SetIsOnWithoutNotify(true);
    engine::Text* label = WindowFactory::AddText("Label", box->transform(), {300, size.y}, 34,
                                                 engine::TextAnchor::MiddleLeft);
    // Half the box, a gap of 20 and half the label's width of 300: for a box 80 wide, 40 + 20 +
    // 150 = 210.
    label->rectTransform()->SetAnchoredPosition({size.x / 2 + 20 + 150, 0});
    label->SetText(caption);
    return t;
}

// Lays out one column of toggles, 120 apart from y = 450 down: 450, 330, 210 and so on. Each
// toggle object is named after its network because the selector reads that name back.
template <class Selector>
void AddSelectors(const std::string& groupName, engine::Transform* panel, float x, SelectServiceWindow* w) {
    engine::RectTransform* group = WindowFactory::AddRect(groupName, panel, {400, 1200});
    group->SetAnchoredPosition({x, 0});
    float y = 450.0f;
    for (const char* network : SelectServiceWindow::kAdNetworks) {
        engine::Toggle* t = AddToggle(network, group, {80, 80}, network);
        t->rectTransform()->SetAnchoredPosition({-100, y});
        t->gameObject()->AddComponent<Selector>()->pWindow = w;
        y -= 120.0f;
    }
}

void BuildSelectService(engine::GameObject* root) {
    auto* w = WindowFactory::MakeWindow<SelectServiceWindow>(root);
    w->SetFade(0.3f);
    w->SetInteractableByState();
    w->SetWindowLayer(UIWindowLayer::Normal);
    w->SetCacheLevel(CacheImportance::Normal);
    engine::Transform* rt = root->transform();
    // A start window of its own: nothing of the lobby shows through.
    WindowFactory::AddFullScreenImage("bg", rt, engine::Color(0.12f, 0.15f, 0.23f, 1));
    WindowFactory::Label("title", rt, {900, 100}, 56, T("Game server"), {0, 640});

    engine::Image* drop = WindowFactory::AddImage("btnDrop", rt, {700, 120}, kField);
    drop->rectTransform()->SetAnchoredPosition({0, 500});
    w->btnDrop = drop->gameObject()->AddComponent<engine::Dropdown>();
    w->btnDrop->SetCaptionText(WindowFactory::AddText("Label", drop->transform(), {680, 110}, 40));
    w->btnDrop->AddOptions({"Development", "Test", "Production", "Test 2"});
    // Index 2 is production, the same address GetIp falls back to, so the caption is right
    // although nothing has been picked yet.
    w->btnDrop->SetValueWithoutNotify(2);
    w->btnDrop->RefreshShownValue();

    w->toggle = AddToggle("toggle", rt, {100, 100}, T("Force events"));
    w->toggle->SetIsOnWithoutNotify(false);
    w->toggle->rectTransform()->SetAnchoredPosition({-300, 300});

    engine::Button* adSetting =
        WindowFactory::AddButton("btnAdSetting", rt, {400, 120}, w, [w] { w->OnClickAdSetting(); });
    adSetting->rectTransform()->SetAnchoredPosition({0, 100});
    WindowFactory::SetPicture(adSetting, "ui/settings");
    WindowFactory::LabelledButton("btnEnter", rt, {400, 140}, w, [w] { w->OnClickEnter(); }, T("Continue"),
                                  {0, -600}, kCheck, 48);

    engine::Image* panel = WindowFactory::AddImage("AdPanel", rt, {1000, 1500}, engine::Color(0.2f, 0.25f, 0.35f, 1));
    w->AdPanel = panel->gameObject();
    AddSelectors<AdTestSelecter>("rewarded", panel->transform(), -250.0f, w);
    AddSelectors<AdTestIntertitialSelecter>("intertitial", panel->transform(), 250.0f, w);
    WindowFactory::LabelledButton("btnCloseSetting", panel->transform(), {300, 120}, w,
                                  [w] { w->OnClickCloseSetting(); }, T("Close"), {0, -680}, kField, 44);
    // Hidden once its contents are built; the settings button shows it.
    w->AdPanel->SetActive(false);
}

}  // namespace

REGISTER_WINDOW(SelectService, BuildSelectService);
