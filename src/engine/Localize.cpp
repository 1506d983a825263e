#include "engine/Localize.h"

#include "engine/Localization.h"
#include "engine/ui/Text.h"

namespace engine {

void Localize::SetTerm(const std::string& term) {
    term_ = term;
    if (listener_) OnLocalize();
}

void Localize::OnLocalize() {
    if (term_.empty()) return;
    if (auto* text = GetComponent<Text>()) text->SetText(LocalizationManager::GetTranslation(term_));
}

void Localize::OnEnable() {
    if (!listener_) listener_ = LocalizationManager::OnLocalizeEvent.AddListener([this] { OnLocalize(); });
    OnLocalize();
}

void Localize::OnDisable() {
    LocalizationManager::OnLocalizeEvent.RemoveListener(listener_);
    listener_ = 0;
}

}  // namespace engine
