#pragma once
// A raw image that shows the picture of the current language (English for a language it has no picture
// for), kept current when the language changes.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/ui/Image.h"

class MultiLanguageImage : public engine::MonoBehaviour {
public:
    bool started = false;
    // One picture per language index.
    std::vector<std::shared_ptr<engine::Texture2D>> textures;
    std::map<std::string, int> languages;
    engine::RawImage* img = nullptr;

    static constexpr int kEnglishIndex = 2;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void Apply();
    int listener_ = 0;
};
