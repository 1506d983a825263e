/*
 * Translates the term into the Text component found on the same object. SetTerm, OnEnable and the
 * shared localize event all end in OnLocalize, which looks the Text up again only after the
 * hierarchy version moved and skips the write when term, terms version and shown text still match
 * the last one.
 */
#include "engine/Localize.h"

#include "engine/Localization.h"
#include "engine/SceneVersion.h"
#include "engine/ui/Text.h"

namespace engine {

void Localize::SetTerm(const std::string& term) {
    term_ = term;
    // Going back to the term last written, say A to B to A while disabled, makes the stored text
    // valid again.
    term_written_ = term_ == written_term_;
    if (listening_) OnLocalize();
}

void Localize::OnLocalize() {
    if (term_.empty()) return;
    if (text_version_ != HierarchyVersion::value) {
        text_ = GetComponent<Text>();
        text_version_ = HierarchyVersion::value;
    }
    Text* text = text_;
    if (!text) return;
    // Shown again with the same term, tables and language, and nobody wrote over it: the text is right.
    const uint64_t version = LocalizationManager::TermsVersion();
    if (version == written_version_ && term_written_ && text->text() == written_) return;
    text->SetText(LocalizationManager::GetTranslation(term_));
    written_version_ = version;
    written_term_ = term_;
    term_written_ = true;
    written_ = text->text();
}

void Localize::OnEnable() {
    auto& event = LocalizationManager::OnLocalizeEvent;
    // Resume fails when the listeners were cleared meanwhile; a new one is then added.
    if (!listening_ && (!listener_ || !event.Resume(listener_)))
        listener_ = event.AddListener([this] { OnLocalize(); });
    listening_ = true;
    OnLocalize();
}

void Localize::OnDisable() {
    LocalizationManager::OnLocalizeEvent.Suspend(listener_);
    listening_ = false;
}

void Localize::OnDestroy() {
    if (listener_) LocalizationManager::OnLocalizeEvent.RemoveListener(listener_);
    listener_ = 0;
    listening_ = false;
}

}  // namespace engine
