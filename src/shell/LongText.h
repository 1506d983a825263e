#pragma once
// A long text shown as a column of text blocks under the scroll content, built one block per frame.
// Blocks outside the viewport are hidden. Stacking the blocks is left to the content's layout.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Resources.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

class LongText : public engine::MonoBehaviour {
public:
    using Blocks = std::vector<std::string>;

    std::string _contentTxt;
    Blocks _contentList;
    engine::RectTransform* _rect = nullptr;
    float _scrollH = 0.0f;
    float curHeight = 0.0f;
    std::vector<engine::Text*> _textCells;
    float _paddingTop = 34.0f;
    // The viewport.
    engine::RectTransform* _scrollRect = nullptr;
    // A text with a content-size fitter.
    std::shared_ptr<engine::GameObjectTemplate> _txtPrefab;

    // An empty (or "null") text removes every block.
    void SetContent(const std::string& text, int blocks);
    void GenerateText();
    // Reads folder/file through the web request and hands its lines in two blocks to the handler (none on
    // failure). Start it with StartCoroutine.
    engine::Routine LoadForAndroid(std::string folder, std::string file,
                                   std::function<void(std::optional<Blocks>)> handler);
    std::optional<Blocks> LoadForIOS(const std::string& folder, const std::string& file);
    // The lines of the text (split at line feeds) in n blocks, each line followed by a line feed; the last
    // block takes the remainder. A text without a line feed is one block, itself.
    static Blocks SpliteInLines(const std::string& text, int n);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    engine::Routine BuildBlocks();
    void DestroyBlocks();
    // Shows the block when it is near the viewport.
    void UpdateVisibility(engine::Text* block) const;

    std::shared_ptr<engine::Coroutine> builder_;
};
