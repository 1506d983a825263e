/*
 * Lets the player pick a display language from a grid of toggles and applies it on OK. One index
 * ties the parts together: position i in Languages(), in countries and in kNativeNames means the
 * same language, so the three have to change in step. A tap only moves the pick held in lan; the
 * localisation and the stored preference stay as they are until OnClickOk. The builder makes the
 * toggles, Start hides or places them and attaches their listeners, and OnEnter marks the one in
 * use.
 */
#include "home/LanguageWindow.h"

#include <algorithm>
#include <cctype>

#include "engine/Localization.h"
#include "engine/PlayerPrefs.h"
#include "engine/ui/RectTransform.h"
#include "shell/MessageDefine.h"
#include "shell/SoundManager.h"
#include "shell/UIManager.h"
#include "shell/UnsafeMsgCenter.h"
#include "shell/WindowRegistry.h"

// The names are in lower case because SelectCurrent compares them with the lowered result of
// CurrentName(); a capital letter here would keep that language's toggle from being marked. The
// list is built on the first call and the reference stays valid afterwards.
const std::vector<std::string>& LanguageWindow::Languages() {
    static const std::vector<std::string> names = {"chinese", "chinese (traditional)", "english", "french",
                                                   "german",  "italian",               "japanese", "korean",
                                                   "portuguese", "spanish",            "turkish"};
    return names;
}

std::string LanguageWindow::CurrentName() {
    std::string name = engine::LocalizationManager::CurrentLanguage();
    // The character is taken as unsigned because std::tolower is undefined for negative values,
    // which bytes above 127 can be in a plain char.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return name;
}

bool LanguageWindow::Offered(const std::string& language) {
    // A region-less match would offer a variant by its base language's texts.
    return engine::LocalizationManager::HasLanguage(language, false);
}

void LanguageWindow::Start() {
    BaseWindow::Start();
    int shown = 0;
    for (size_t i = 0; i < countries.size(); ++i) {
        engine::Toggle* toggle = countries[i];
        if (!toggle) continue;
        const bool offered = Offered(Languages()[i]);
        toggle->gameObject()->SetActive(offered);
        // The languages offered fill the grid from the top, two a row.
        if (auto* rt = dynamic_cast<engine::RectTransform*>(toggle->transform()); offered && rt) {
            // The position follows the number of toggles shown so far, not i, so a language left
            // out leaves no gap. The fourth one shown (shown = 3) lands at x 205, y 450 - 190 =
            // 260.
            rt->SetAnchoredPosition(
                {shown % 2 == 0 ? -205.0f : 205.0f, 450.0f - 190.0f * static_cast<float>(shown / 2)});
            ++shown;
        }
        const int index = static_cast<int>(i);
        // The index is captured by value, since the loop variable is gone by the time the toggle
        // changes.
        toggle->onValueChanged.AddListener(this, [this, index](bool on) { OnToggleOn(index, on); });
    }
}

void LanguageWindow::OnEnter() {
    SelectCurrent();
}

void LanguageWindow::SelectCurrent() {
    // Each showing starts from the language in use, so a pick closed without OK is forgotten.
    lan = CurrentName();
    const auto& names = Languages();
    // Setting the toggles without notifying keeps OnToggleOn out of it, so opening the window
    // plays no tap sound. If the current language is not in the list, no toggle is marked and lan
    // still holds its name.
    for (size_t i = 0; i < countries.size() && i < names.size(); ++i)
        if (countries[i]) countries[i]->SetIsOnWithoutNotify(names[i] == lan);
}

void LanguageWindow::OnToggleOn(int index, bool on) {
    // Changing the pick also reports the toggle that goes off; only the one going on may set lan.
    if (!on || index < 0 || index >= static_cast<int>(Languages().size())) return;
    SoundManager* sound = SoundManager::GetInstance();
    if (sound && sound->isEffectOpen()) sound->PlayEffect("tap");
    lan = Languages()[static_cast<size_t>(index)];
}

void LanguageWindow::OnClickOk() {
    if (lan.empty()) lan = CurrentName();
    // The language is switched and the preference saved before the message goes out, so its
    // listeners already find the new choice in both places.
    engine::LocalizationManager::SetCurrentLanguage(lan);
    engine::PlayerPrefs::SetString("language", lan);
    engine::PlayerPrefs::Save();
    if (UIManager* ui = UIManager::Instance()) ui->Close(WindowName(), true, false);
    UnsafeMsgCenter::Send(MessageDefine::Msg_UploadLanguage);
}

void LanguageWindow::OnClickClose() {
    if (UIManager* ui = UIManager::Instance()) ui->Close(WindowName(), true, false);
}

void LanguageWindow::OnBack() {
    // The back key counts only while the window takes input, so it cannot close it in the middle
    // of an animation that has input switched off.
    if (canvasGroup && canvasGroup->interactable()) OnClickClose();
}

namespace {

using WF = WindowFactory;

// Each language by the name its speakers look for, in its own script (the renderer falls back to a CJK
// face for Chinese, Japanese and Korean).
const char* const kNativeNames[] = {"简体中文", "繁體中文", "English",   "Français", "Deutsch", "Italiano",
                                    "日本語",   "한국어",   "Português", "Español",  "Türkçe"};

void BuildLanguage(engine::GameObject* root) {
    auto* w = WF::MakeWindow<LanguageWindow>(root);
    w->SetFade(0.3f);
    w->SetInteractableByState();
    w->SetWindowLayer(UIWindowLayer::Pop);
    engine::Transform* t = root->transform();
    WF::AddFullScreenImage("mask", t, engine::Color(0, 0, 0, 0.6f));
    engine::RectTransform* bg =
        WF::AddImage("Bg", t, {900, 1500}, engine::Color(0.14f, 0.18f, 0.28f, 0.98f))->rectTransform();
    bg->SetAnchoredPosition({0, -80});
    WF::TermLabel("titleTxt", bg, {700, 100}, 56, "Language", {0, 650});
    WF::LabelledButton("btnClose", bg, {110, 110}, w, [w] { w->OnClickClose(); }, "X", {390, 660},
                       engine::Color(0.7f, 0.25f, 0.25f, 1), 50);
    engine::RectTransform* list = WF::AddRect("countries", bg, {820, 1100});
    list->SetAnchoredPosition({0, 20});
    auto* group = list->gameObject()->AddComponent<engine::ToggleGroup>();
    const size_t count = LanguageWindow::Languages().size();
    // The toggles are added in the order of Languages(), which is what makes a position in
    // countries usable as a language index. They get their grid places later, in Start.
    for (size_t i = 0; i < count; ++i) {
        engine::Image* box = WF::AddImage("toggle" + std::to_string(i), list, {390, 150}, engine::Color(0.22f, 0.27f, 0.4f, 1));
                engine::Image* on = WF::AddImage("on", box->transform(), {390, 150}, engine::Color(0.95f, 0.7f, 0.2f, 1));
        // The highlight covers the whole box, so it must let touches through to the toggle beneath
        // it.
        on->SetRaycastTarget(false);
        auto* toggle = box->gameObject()->AddComponent<engine::Toggle>();
        toggle->SetGraphic(on);
        toggle->SetGroup(group);
        toggle->SetIsOnWithoutNotify(false);
        WF::Label("label", box->transform(), {370, 130}, 44, kNativeNames[i]);
        w->countries.push_back(toggle);
    }
    WF::LabelledButton("btnOk", bg, {360, 130}, w, [w] { w->OnClickOk(); }, "OK", {0, -640},
                       engine::Color(0.25f, 0.62f, 0.3f, 1), 48);
}

}  // namespace

REGISTER_WINDOW(Language, BuildLanguage);
