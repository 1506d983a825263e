/*
 * Splits a text into blocks of lines and builds one text object per block in a coroutine that
 * yields a frame after each. SetContent stores the blocks and GenerateText restarts the coroutine,
 * which fills _textCells. Update then walks _textCells, hiding blocks outside the viewport and
 * growing the content when the blocks turn out taller than curHeight. The two Load methods split a
 * file's text without showing it; passing it on is up to the caller.
 */
#include "shell/LongText.h"

#include "engine/File.h"
#include "engine/Log.h"
#include "engine/WebRequest.h"
#include "engine/ui/Layout.h"
#include "shell/GameUtil.h"

using engine::RectTransform;
using engine::Text;

void LongText::Awake() {
    _rect = dynamic_cast<RectTransform*>(transform());
}

void LongText::Start() {
    if (_scrollRect) _scrollH = _scrollRect->rect().height;
}

void LongText::SetContent(const std::string& text, int blocks) {
    if (GameUtil::IsNullOrEmpty(text)) {
        // The build is stopped before the blocks go; otherwise it would resume and add new ones.
        if (builder_) StopCoroutine(builder_);
        DestroyBlocks();
        return;
    }
    _contentTxt = text;
    _contentList = SpliteInLines(text, blocks);
    GenerateText();
}

LongText::Blocks LongText::SpliteInLines(const std::string& text, int n) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t lf; (lf = text.find('\n', start)) != std::string::npos; start = lf + 1)
        lines.push_back(text.substr(start, lf - start));
    // The rest after the last line feed counts as a line even when empty: "a\n" gives "a" and "",
    // so one block of it reads "a\n\n".
    lines.push_back(text.substr(start));
    if (lines.size() < 2) return {text};
    Blocks blocks;
    if (n < 1) return blocks;
    int count = static_cast<int>(lines.size());
    int step = count / n;
    for (int j = 0; j < n; ++j) {
        int end = j == n - 1 ? count : (j + 1) * step;
        std::string block;
        for (int k = j * step; k < end; ++k) block += lines[k] + "\n";
        blocks.push_back(std::move(block));
    }
    return blocks;
}

void LongText::GenerateText() {
    // A suspended build still holds a position in the _contentList that SetContent has just
    // replaced, so it must be stopped before it can resume.
    if (builder_) StopCoroutine(builder_);
    builder_ = StartCoroutine(BuildBlocks());
}

void LongText::DestroyBlocks() {
    for (Text* t : _textCells) engine::Object::Destroy(t->gameObject());
    _textCells.clear();
}

void LongText::UpdateVisibility(Text* block) const {
    if (!_scrollRect) return;
    RectTransform* rt = block->rectTransform();
    float h = rt->rect().height;
    float y = _scrollRect->InverseTransformPoint(rt->position()).y;
    // The bounds fit a viewport with its origin at its centre and a block with its origin at its
    // top edge. For a viewport height of 1000 and a block height of 300, the block is shown while
    // y is between -500 and 800.
    bool shown = !(y > h + _scrollH / 2.0f || y < -_scrollH / 2.0f);
    if (block->gameObject()->activeSelf() != shown) block->gameObject()->SetActive(shown);
}

engine::Routine LongText::BuildBlocks() {
    DestroyBlocks();
    float total = 0.0f;
    for (const std::string& content : _contentList) {
        engine::GameObject* go = _txtPrefab ? engine::Instantiate(*_txtPrefab, _rect) : nullptr;
        Text* text = go ? go->GetComponentInChildren<Text>(true) : nullptr;
        if (!text) {
            engine::Debug::LogError("LongText " + name() + ": the block template has no text");
            if (go) engine::Object::Destroy(go);
            co_return;
        }
        text->SetText(content);
        RectTransform* rt = text->rectTransform();
        // The layout is forced now so that the height read next belongs to the text just set.
        engine::LayoutRebuilder::ForceRebuildLayoutImmediate(rt);
        total += engine::LayoutUtility::GetPreferredHeight(rt);
        rt->SetAnchoredPosition({0.0f, -_paddingTop});
        UpdateVisibility(text);
        _textCells.push_back(text);
        co_await engine::NextFrame();
    }
    // This may lower curHeight after a shorter text, which Update does not do.
    curHeight = total;
    if (_rect) _rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, total);
}

void LongText::Update() {
    float sum = 0.0f;
    for (Text* block : _textCells) {
        UpdateVisibility(block);
        // Hidden blocks are counted too, so scrolling does not change the sum.
        sum += block->rectTransform()->rect().height;
    }
    if (sum > curHeight) {
        curHeight = sum;
        if (_rect) _rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, sum);
    }
}

void LongText::OnDisable() {
    // Blocks already built stay, and nothing here resumes the build; a later GenerateText starts
    // over.
    if (builder_) StopCoroutine(builder_);
    builder_.reset();
}

// The strings and the handler are taken by value because the coroutine uses them after its wait,
// when references to a caller's temporaries could dangle.
engine::Routine LongText::LoadForAndroid(std::string folder, std::string file,
                                         std::function<void(std::optional<Blocks>)> handler) {
    std::string path = folder + "/" + file;
    auto request = engine::WebRequest::Get(path);
    co_await engine::WaitFor<engine::WebRequestAsyncOperation>(request->SendWebRequest());
    if (request->isNetworkError() || request->isHttpError()) {
        std::string error =
            request->error().empty() ? std::to_string(request->responseCode()) : request->error();
        engine::Debug::Log(" www read file " + path + " error : " + error);
        if (handler) handler(std::nullopt);
        co_return;
    }
    if (handler) handler(SpliteInLines(request->downloadHandler().text(), 2));
}

std::optional<LongText::Blocks> LongText::LoadForIOS(const std::string& folder, const std::string& file) {
    std::string path = folder + "/" + file;
    std::string text;
    if (!engine::File::ReadAllText(path, text)) {
        engine::Debug::LogError("Read language file error:" + path + " the file could not be read");
        return std::nullopt;
    }
    return SpliteInLines(text, 2);
}
