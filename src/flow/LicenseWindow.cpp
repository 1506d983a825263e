/*
 * Loads the agreement text for the player's language, splits it for two text fields and fades it
 * in, while acceptance runs independently of the loading. Awake starts the read, whose result
 * reaches ShowParts through a handler. Start goes straight on to OnClickAccept, which closes the
 * window and tells the login flow to continue.
 */
#include "flow/LicenseWindow.h"

#include <utility>

#include "data/GameData.h"
#include "engine/Application.h"
#include "engine/File.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/tween/Tween.h"
#include "engine/tween/UITweens.h"
#include "flow/ShellPlatform.h"
#include "platform/Statistics.h"
#include "shell/MessageDefine.h"
#include "shell/UIManager.h"
#include "shell/UnsafeMsgCenter.h"
#include "shell/WindowRegistry.h"

// Cuts at each '\n' and keeps empty lines, so a closing newline counts as one more line:
// "a\nb\nc\n" gives four entries and splits into "a\nb\n" and "c\n\n". Empty text gives one empty
// part.
std::vector<std::string> LicenseWindow::SpliteInFour(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (true) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    if (lines.size() < 4) return {text};
    // Integer division gives an odd line to the second half: five lines become two and three.
    const size_t half = lines.size() / 2;
    std::string first, second;
    for (size_t i = 0; i < lines.size(); ++i) (i < half ? first : second) += lines[i] + "\n";
    return {first, second};
}

void LicenseWindow::Awake() {
    BaseWindow::Awake();
    const std::string language =
        GameData::GetLanguageImageString(engine::LocalizationManager::CurrentLanguage());
    // The handler holds a handle rather than a raw pointer because the window can be closed before
    // the text arrives; the result is then dropped.
    engine::Handle<LicenseWindow> self(this);
    ReadText(language, [self](Parts parts) {
        if (LicenseWindow* w = self.Get()) w->ShowParts(std::move(parts));
    });
}

void LicenseWindow::ReadText(const std::string& language, Handler handler) {
    const std::string file = GameData::GetLanguageImageString(language) + ".txt";
    StartCoroutine(
        LoadForAndroid(engine::Application::streamingAssetsPath() + "/language", file, std::move(handler)));
}

// The parameters are taken by value so the coroutine owns its copies instead of referring to the
// caller's temporaries. The handler is called once on either path, with nullopt when the file
// cannot be read.
engine::Routine LicenseWindow::LoadForAndroid(std::string fromPath, std::string file, Handler handler) {
    const std::string path = fromPath + "/" + file;
    std::vector<uint8_t> bytes;
    std::string error;
    if (!engine::StreamingAssets::Read(path, bytes, error)) {
        engine::Debug::LogError(" www read file " + path + " error : " + error);
        handler(std::nullopt);
        co_return;
    }
    handler(SpliteInFour(std::string(bytes.begin(), bytes.end())));
}

LicenseWindow::Parts LicenseWindow::LoadForIOS(const std::string& fromPath, const std::string& file) {
    const std::string path = fromPath + "/" + file;
    std::string text;
    if (!engine::File::ReadAllText(path, text)) {
        engine::Debug::LogError("Read language file error:" + path + " cannot be read");
        return std::nullopt;
    }
    return SpliteInFour(text);
}

void LicenseWindow::ShowParts(Parts parts) {
    // An empty list is turned into "no text", so MultiText gets either nullopt or at least one
    // part.
    if (parts && parts->empty()) parts.reset();
    if (!multiText) return;
    multiText->SetContent(parts);
    // BuildLicense leaves the frame at alpha 0, so this fade is what makes the text visible. It
    // also runs after a failed read.
    if (engine::CanvasGroup* group = multiText->getCanvasGroup())
        engine::DOFade(group, 1.0f, 0.3f)->SetEase(engine::Ease::Linear);
}

void LicenseWindow::Start() {
    BaseWindow::Start();
    Statistics::FastGuideEvent(1);
    OnClickAccept();
}

void LicenseWindow::OnClickAccept() {
    Statistics::FastGuideEvent(2);
    // Closing comes before the message, because its listener in LoginWindow carries straight on
    // with the login and may open other windows.
    if (UIManager* ui = UIManager::Instance()) ui->Close(WindowName(), true, false);
    UnsafeMsgCenter::Instance().RunListener(MessageDefine::Msg_AcceptLicense);
}

void LicenseWindow::OnClickCancel() {
    ShellPlatform::Quit();
}

namespace {

void BuildLicense(engine::GameObject* root) {
    auto* w = WindowFactory::MakeWindow<LicenseWindow>(root);
    w->SetFade(0.3f);
    w->SetInteractableByState();
    w->SetWindowLayer(UIWindowLayer::Pop);
    engine::Transform* t = root->transform();
    engine::RectTransform* frame = WindowFactory::AddImage("frame", t, {960, 1400})->rectTransform();
    WindowFactory::SetPicture(frame, "ui/frame");
    frame->gameObject()->AddComponent<engine::CanvasGroup>()->SetAlpha(0.0f);
    auto* multi = frame->gameObject()->AddComponent<MultiText>();
    multi->rect = frame;
    // Two fields match the two parts SpliteInFour can return. Both lists are filled together, so
    // the same index means the same field in texts and textsRect.
    for (const char* name : {"text0", "text1"}) {
        engine::Text* text =
            WindowFactory::AddText(name, frame, {900, 600}, 30, engine::TextAnchor::UpperLeft);
        multi->texts.push_back(text);
        multi->textsRect.push_back(text->rectTransform());
    }
    w->multiText = multi;
    engine::Button* accept =
        WindowFactory::AddButton("btnAccept", t, {360, 130}, w, [w] { w->OnClickAccept(); });
    accept->rectTransform()->SetAnchoredPosition({200, -800});
    engine::Button* cancel =
        WindowFactory::AddButton("btnCancel", t, {360, 130}, w, [w] { w->OnClickCancel(); });
    cancel->rectTransform()->SetAnchoredPosition({-200, -800});
}

}  // namespace

REGISTER_WINDOW(License, BuildLicense);
