/*
 * Maps the current language's name to an index and shows the texture at that index, on Start, on
 * later enables and on the localize event.
 */
#include "shell/MultiLanguageImage.h"

#include "engine/Localization.h"
#include "engine/Log.h"

void MultiLanguageImage::Awake() {
    img = GetComponent<engine::RawImage>();
    languages = {{"Chinese", 0},    {"Chinese (Traditional)", 1},
                 {"English", 2},    {"German", 3},
                 {"Japanese", 4},   {"Korean", 5},
                 {"Portuguese", 6}, {"Spanish", 7},
                 {"Turkish", 8}};
    // The listener captures this, so OnDestroy must remove it.
    listener_ = engine::LocalizationManager::OnLocalizeEvent.AddListener([this] { Apply(); });
}

void MultiLanguageImage::OnDestroy() {
    engine::LocalizationManager::OnLocalizeEvent.RemoveListener(listener_);
    listener_ = 0;
}

void MultiLanguageImage::Start() {
    started = true;
    Apply();
}

void MultiLanguageImage::OnEnable() {
    // The first enable comes before Start, which does the first write itself.
    if (started) Apply();
}

void MultiLanguageImage::Apply() {
    if (!img) return;
    auto it = languages.find(engine::LocalizationManager::CurrentLanguage());
    int index = it != languages.end() ? it->second : kEnglishIndex;
    // With eight textures, Turkish (8) logs the warning and the picture stays as it is.
    if (index < 0 || index >= static_cast<int>(textures.size())) {
        engine::Debug::LogWarning("MultiLanguageImage " + name() + ": no picture for language index " +
                                  std::to_string(index));
        return;
    }
    img->SetTexture(textures[index]);
}
