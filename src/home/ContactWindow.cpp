/*
 * Collects a name, an address and a message and posts them as feedback. Ending an edit runs a
 * check that sets emailOK or contentOK and the warning under the field. Send relies on the stored
 * message flag but checks the address afresh, then holds the waiting state until the answer
 * arrives. A refused answer can lead back to the same Send action, while an accepted one empties
 * the message once the tip is confirmed. The builder at the end creates the fields and warnings
 * that these methods use.
 */
#include "home/ContactWindow.h"

#include <vector>

#include "engine/Localization.h"
#include "engine/PlayerPrefs.h"
#include "engine/Settings.h"
#include "engine/Utf8.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenExtensions.h"
#include "engine/tween/UITweens.h"
#include "net/AcceptedAnswer.h"
#include "net/HttpNetWork.h"
#include "platform/Statistics.h"
#include "shell/TipsDoubleButtonWindow.h"
#include "shell/TipsSingleButtonWindow.h"
#include "shell/UIManager.h"
#include "shell/WindowRegistry.h"

using engine::LocalizationManager;

namespace {

std::string T(const char* term) {
    return LocalizationManager::GetTranslation(term);
}

// Besides the ASCII space and the controls from tab to carriage return, this covers the no-break
// space, the ideographic space and the typographic spaces U+2000 to U+200A, so an address pasted
// with any of these around it still passes.
bool IsBlank(char32_t c) {
    return c == U' ' || (c >= U'\t' && c <= U'\r') || c == 0xA0 || c == 0x3000 || (c >= 0x2000 && c <= 0x200A);
}

bool IsAsciiAlnum(char32_t c) {
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9');
}

// A word character: "_", an ASCII letter or digit, or a letter of another script (any code point beyond
// ASCII outside the blocks of signs, punctuation and spaces).
bool IsWord(char32_t c) {
    if (c < 0x80) return IsAsciiAlnum(c) || c == U'_';
    // The multiply and divide signs are tested one by one because they sit in the middle of the
    // accented Latin letters, which have to pass.
    if (c <= 0xBF || c == 0xD7 || c == 0xF7) return false;  // Latin-1 signs, times, divide
    if (c >= 0x2000 && c <= 0x2BFF) return false;           // punctuation, symbols, arrows, shapes
    if (c >= 0x3000 && c <= 0x303F) return false;           // CJK punctuation
    if (c >= 0xFF00 && c <= 0xFF0F) return false;           // full-width signs
    // Surrogate values are halves of a UTF-16 pair and no characters of their own.
    if (c >= 0xD800 && c <= 0xDFFF) return false;
    return true;
}

using Span = std::vector<char32_t>;

// Splits at every dot; each group must be non-empty.
bool DottedGroups(const Span& text, size_t begin, size_t end, std::vector<std::pair<size_t, size_t>>& groups) {
    size_t start = begin;
    // The loop includes `end` itself so that the last group is closed without a dot after it. The
    // `i == end` test must come first, since text[end] may lie outside the vector.
    for (size_t i = begin; i <= end; ++i) {
        if (i == end || text[i] == U'.') {
            if (i == start) return false;
            groups.emplace_back(start, i);
            start = i + 1;
        }
    }
    return true;
}

}  // namespace

bool ContactWindow::IsEmail(const std::string& raw) {
    const Span text = engine::DecodeUtf8(raw);
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && IsBlank(text[begin])) ++begin;
    while (end > begin && IsBlank(text[end - 1])) --end;
    // Stops at the first "@". A second one falls into the domain, where IsWord refuses it.
    size_t at = begin;
    while (at < end && text[at] != U'@') ++at;
    if (at == end) return false;

    std::vector<std::pair<size_t, size_t>> local;
    if (!DottedGroups(text, begin, at, local)) return false;
    for (size_t g = 0; g < local.size(); ++g)
        for (size_t i = local[g].first; i < local[g].second; ++i) {
            const char32_t c = text[i];
            // The first group is plain ASCII with hyphens; later groups are word characters.
            const bool ok = g == 0 ? IsAsciiAlnum(c) || c == U'_' || c == U'-' : IsWord(c);
            if (!ok) return false;
        }

    std::vector<std::pair<size_t, size_t>> domain;
    // Two groups are the least, so "a@host" fails. With "@" as the last character the range is
    // empty and DottedGroups refuses it.
    if (!DottedGroups(text, at + 1, end, domain) || domain.size() < 2) return false;
    for (const auto& [from, to] : domain)
        for (size_t i = from; i < to; ++i)
            if (!IsWord(text[i])) return false;
    // Counts code points, not bytes: "com" gives 3 and passes, while a single letter after the
    // last dot fails.
    const size_t last = domain.back().second - domain.back().first;
    return last >= 2 && last <= 5;
}

void ContactWindow::Start() {
    BaseWindow::Start();
    if (emailField) emailField->onEndEdit.AddListener(this, [this](const std::string& s) { OnEmailEnd(s); });
    if (contentField) contentField->onEndEdit.AddListener(this, [this](const std::string& s) { OnContentEnd(s); });
}

void ContactWindow::RegisterWindowEvent() {
    ListenLanguage(&ContactWindow::OnLocalize);
}

// A warning that is not empty means its check has failed, so the label's own text decides whether
// it is translated again. An empty one must stay empty, or a language change would show an error
// nobody made.
void ContactWindow::OnLocalize() {
    if (emailWarn && !emailWarn->text().empty()) emailWarn->SetText(T("Invalid email!"));
    if (contentWarn && !contentWarn->text().empty()) contentWarn->SetText(T("please enter your feedback!"));
}

void ContactWindow::OnEmailEnd(const std::string& text) {
    emailOK = IsEmail(text);
    if (emailWarn) emailWarn->SetText(emailOK ? "" : T("Invalid email!"));
}

// Only an empty text fails; a message of nothing but spaces passes this check.
void ContactWindow::OnContentEnd(const std::string& text) {
    contentOK = !text.empty();
    if (contentWarn) contentWarn->SetText(contentOK ? "" : T("please enter your feedback!"));
}

// Serves both the Send button and Retry. The message is checked first, so with both inputs wrong
// the player gets only the message tip on this tap.
void ContactWindow::OnClickContact() {
    if (!contentOK) {
        TipsSingleButtonWindow::Tell(T("please enter your feedback!"), T("Continue"));
        return;
    }
    // The address is checked as it stands now, and the player is told when it is refused.
    OnEmailEnd(emailField ? emailField->text() : std::string());
    // A missing field was checked as an empty address and refused, so emailField can be used
    // without a test below.
    if (!emailOK) return;
    // Begun only after both checks have passed, because the early returns above have no matching
    // End; OnFeedBack ends it.
    waiting_.Begin(WaitingHold::kRequestLimitSeconds);
    HttpNetWork::GetInstance()->FeedBack(nameField ? nameField->text() : "", emailField->text(),
                                         contentField ? contentField->text() : "",
                                         NetCallback(this, [this](NetResponse r) { OnFeedBack(r); }));
}

void ContactWindow::OnFeedBack(const NetResponse& response) {
    // Ended before the answer is judged, so that the refused and the accepted path both release
    // the wait before they show a tip.
    waiting_.End();
    if (!AcceptedAnswer::Check(response, "ContactWindow: feedback", {{"success", AnswerField::Text}})) {
        engine::Handle<ContactWindow> self(this);
        // The player may answer the question after this window is gone, so the button holds a
        // handle and looks the window up again. Retry goes through all the checks once more with
        // whatever the fields then hold.
        TipsDoubleButtonWindow::Ask(AcceptedAnswer::RefusalText(response), T("Retry"), T("Cancel"), [self] {
            if (ContactWindow* w = self.Get()) w->OnClickContact();
        }, {});
        return;
    }
    // The stored flag is written and saved before the event goes out, so later accepted feedback
    // on this device skips the block.
    if (engine::PlayerPrefs::GetInt("contact", 0) == 0) {
        engine::PlayerPrefs::SetInt("contact", 1);
        engine::PlayerPrefs::Save();
        Statistics::Adjust_Event(engine::Settings::GetString("adjust_token_contact", "qx4zvn"));
    }
    engine::Handle<ContactWindow> self(this);
    TipsSingleButtonWindow::Tell(T("Send success!"), T("Continue"), [self] {
        if (ContactWindow* w = self.Get()) w->OnSendSuccess();
    });
}

// Runs when the success tip is confirmed. The name and the address stay for a further message.
// Clearing the field from code does not pass through OnContentEnd, so contentOK is reset by hand;
// otherwise the next Send would post an empty message.
void ContactWindow::OnSendSuccess() {
    if (contentField) contentField->SetTextWithoutNotify("");
    contentOK = false;
}

void ContactWindow::OnClickClose() {
    if (UIManager* ui = UIManager::Instance()) ui->Close(WindowName(), true, false);
}

void ContactWindow::OnBack() {
    if (canvasGroup && canvasGroup->interactable()) OnClickClose();
}

// Replaces the base animation. The panel slides from the builder's y of -151 to -51 in 0.5 s while
// the window fades in over 0.3 s, and the buttons appear only when the fade is over.
engine::Routine ContactWindow::EnterAnimatoion() {
    if (btnBack) btnBack->SetActive(false);
    if (btnSend) btnSend->SetActive(false);
    canvasGroup->SetAlpha(0.0f);
    if (bg) engine::DOAnchorPosY(bg, -51.0f, 0.5f)->SetEase(engine::Ease::Linear);
    engine::DOFade(canvasGroup, 1.0f, 0.3f)->SetEase(engine::Ease::Linear);
    co_await engine::WaitForSeconds(0.3f);
    if (btnBack) btnBack->SetActive(true);
    if (btnSend) btnSend->SetActive(true);
    // Together with the 0.3 s above this makes 0.5 s, so the routine ends no sooner than the
    // panel's slide.
    co_await engine::WaitForSeconds(0.2f);
}

namespace {

using WF = WindowFactory;

// A field with its hint: a term, or (`plainHint`) a text the same in every language.
engine::InputField* Field(engine::Transform* parent, const char* name, const char* hintTerm, const engine::Vector2& size,
                          float y, bool plainHint = false) {
    engine::Image* box = WF::AddImage(name, parent, size, engine::Color(0.84f, 0.86f, 0.9f, 1));
    box->rectTransform()->SetAnchoredPosition({0, y});
    engine::Text* text = WF::Label("text", box->transform(), {size.x - 40, size.y - 20}, 40, "", {0, 0},
                                   engine::TextAnchor::UpperLeft);
    text->SetColor(engine::Color(0.1f, 0.1f, 0.15f, 1));
    engine::Text* hint = plainHint ? WF::Label("placeholder", box->transform(), {size.x - 40, size.y - 20}, 38, hintTerm,
                                               {0, 0}, engine::TextAnchor::UpperLeft)
                                   : WF::TermLabel("placeholder", box->transform(), {size.x - 40, size.y - 20}, 38,
                                                   hintTerm, {0, 0}, engine::TextAnchor::UpperLeft);
    hint->SetColor(engine::Color(0.45f, 0.45f, 0.5f, 1));
    auto* input = box->gameObject()->AddComponent<engine::InputField>();
    input->SetTransition(engine::Selectable::Transition::None);
    input->SetTextComponent(text);
    input->SetPlaceholder(hint);
    return input;
}

// Starts empty, which OnLocalize reads as no failed check.
engine::Text* Warning(engine::Transform* parent, const char* name, float y) {
    engine::Text* warn = WF::Label(name, parent, {840, 50}, 32, "", {0, y}, engine::TextAnchor::MiddleLeft);
    warn->SetColor(engine::Color(1.0f, 0.45f, 0.4f, 1));
    return warn;
}

void BuildContact(engine::GameObject* root) {
    auto* w = WF::MakeWindow<ContactWindow>(root);
    w->SetInteractableByState();
    w->SetFade(0.3f, 0.3f);
    w->SetWindowLayer(UIWindowLayer::Pop);
    engine::Transform* t = root->transform();
    WF::AddFullScreenImage("mask", t, engine::Color(0, 0, 0, 0.6f));
    w->bg = WF::AddImage("bg", t, {940, 1380}, engine::Color(0.14f, 0.18f, 0.28f, 0.98f))->rectTransform();
    w->bg->SetAnchoredPosition({0, -151});
    // Everything below hangs on the panel and not on the window root, so that it slides in with
    // the panel.
    engine::Transform* b = w->bg;
    WF::TermLabel("titleTxt", b, {760, 100}, 56, "Contact us", {0, 600});
    WF::TermLabel("nameLabel", b, {840, 60}, 36, "Your name", {0, 500}, engine::TextAnchor::MiddleLeft);
    w->nameField = Field(b, "nameField", "Name (optional)", {860, 110}, 420);
    w->nameField->SetCharacterLimit(32);
    WF::TermLabel("emailLabel", b, {840, 60}, 36, "Your e-mail", {0, 320}, engine::TextAnchor::MiddleLeft);
    w->emailField = Field(b, "emailField", "name@example.com", {860, 110}, 240, true);
    w->emailField->SetCharacterLimit(80);
    w->emailWarn = Warning(b, "emailWarn", 160);
    WF::TermLabel("contentLabel", b, {840, 60}, 36, "Your message", {0, 90}, engine::TextAnchor::MiddleLeft);
    w->contentField = Field(b, "contentField", "Tell us what you think", {860, 480}, -190);
    // A message may span several lines, so the enter key adds a line here.
    w->contentField->SetLineType(engine::InputField::LineType::MultiLineNewline);
    w->contentField->SetCharacterLimit(500);
    w->contentTxt = w->contentField->gameObject();
    w->contentWarn = Warning(b, "contentWarn", -460);
    engine::Text* label = nullptr;
    // The button starts without a text because FollowTerm fills the label and keeps it in the
    // current language. `label` is handed over at once, since the second button overwrites it.
    w->btnBack = WF::LabelledButton("btnBack", b, {380, 120}, w, [w] { w->OnClickClose(); }, "", {-210, -580},
                                    engine::Color(0.55f, 0.6f, 0.68f, 1), 42, &label)->gameObject();
    WF::FollowTerm(label, "Back");
    w->btnSend = WF::LabelledButton("btnSend", b, {380, 120}, w, [w] { w->OnClickContact(); }, "", {210, -580},
                                    engine::Color(0.25f, 0.62f, 0.3f, 1), 42, &label)->gameObject();
    WF::FollowTerm(label, "Send");
}

}  // namespace

REGISTER_WINDOW(Contact, BuildContact);
