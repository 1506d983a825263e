/*
 * Turns requests to show and close window ids into window objects placed on the layers of one
 * canvas tree. A request runs through Show, Push and LoadWindow, and through the template loader
 * when its id has no object yet; Place then parents the window, enters it and runs the callback.
 * _isLoading admits one request at a time, so a path that ends a request must clear it and call
 * FinishRequest, or the queue stalls. Layer lists hold the showing windows, _hideList the cached
 * ones, and _inistiateDict one object per id. Closing takes a window off its list before Exit
 * runs.
 */
#include "shell/UIManager.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/Trace.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "shell/ResourcesManager.h"
#include "shell/UIMaskManager.h"

namespace {

// Registers the hook while static objects are initialised. The flag is a static member that
// outlives the manager, so without the hook a stale true would carry over a reset.
const bool kResetHook = [] {
    engine::Engine::AddResetHook([] { UIManager::isrotatingwheel = false; });
    return true;
}();

std::string Name(UIWindowName id) {
    return ToString(id);
}

engine::RectTransform* MakeLayer(const std::string& name, engine::Transform* parent) {
    engine::RectTransform* rt = engine::UI::CreateObject(name, parent);
    rt->StretchToParent();
    return rt;
}

// Gives null when the root is null, when no child has the name, or when the child's transform is
// not a RectTransform, so Awake needs just one test per layer.
engine::RectTransform* FindLayer(engine::Transform* root, const std::string& name) {
    engine::Transform* t = root ? root->Find(name) : nullptr;
    return dynamic_cast<engine::RectTransform*>(t);
}

}  // namespace

UIManager* UIManager::BuildUIRoot() {
    if (UIManager* live = Instance()) return live;
    engine::GameObject* root = engine::GameObject::CreateWith<engine::RectTransform>("uiroot");
    UIManager* manager = nullptr;
    {
        // The manager wakes once the whole tree stands.
        engine::Engine::ConstructionScope scope(root);
        root->AddComponent<engine::Canvas>();
        auto* scaler = root->AddComponent<engine::CanvasScaler>();
        scaler->SetReferenceResolution(
            {static_cast<float>(UIConst::DesignWidth), static_cast<float>(UIConst::DesignHeight)});
        engine::Transform* rt = root->transform();
        // Creation order is sibling order, and later siblings lie over earlier ones. The block is
        // made last so that it covers the layers.
        MakeLayer("hidden", rt)->gameObject()->SetActive(false);
        MakeLayer("normal", rt);
        MakeLayer("fix", rt);
        engine::RectTransform* pop = MakeLayer("pop", rt);
        MakeLayer("top", rt);

        engine::RectTransform* block = MakeLayer("block", rt);
        // Alpha 0 keeps the block invisible although its image fills the root; the mask below uses
        // 0.7 to dim what lies under it.
        block->gameObject()->AddComponent<engine::Image>()->SetColor(engine::Color(0, 0, 0, 0));
        block->gameObject()->SetActive(false);

        engine::RectTransform* mask = MakeLayer("mask", pop);
        mask->gameObject()->AddComponent<engine::Image>()->SetColor(engine::Color(0, 0, 0, 0.7f));
        mask->gameObject()->SetActive(false);

        // The mask is handed over before the scope ends, because UIMaskManager::Awake reads the
        // image from it. Set later, MaskImage would stay null.
        root->AddComponent<UIMaskManager>()->SetMaskTransform(mask);
        manager = root->AddComponent<UIManager>();
    }
    return manager;
}

// Finds the layers by name instead of taking pointers from BuildUIRoot, so the names in both
// places must match. A missing layer is logged and startup goes on with a null root.
void UIManager::Awake() {
    engine::GameObject* rootObject = engine::GameObject::Find("uiroot");
    // Without an object named "uiroot" the manager's own transform serves as the root.
    _uiRoot = rootObject ? rootObject->transform() : transform();
    _hideRoot = FindLayer(_uiRoot, "hidden");
    _normalRoot = FindLayer(_uiRoot, "normal");
    _fixRoot = FindLayer(_uiRoot, "fix");
    _popRoot = FindLayer(_uiRoot, "pop");
    _topRoot = FindLayer(_uiRoot, "top");
    engine::Transform* block = _uiRoot->Find("block");
    _blockMask = block ? block->gameObject() : nullptr;
    if (!_hideRoot || !_normalRoot || !_fixRoot || !_popRoot || !_topRoot || !_blockMask)
        engine::Debug::LogError("UI: uiroot lacks a layer root or the block");
    _instance = this;
    ReadWindowTable();
}

// Fills _panelPathDict. When the resource is missing or unreadable the map stays empty, and a
// later load that needs a template ends in FailLoad for want of a path. An entry with an unknown
// name costs only itself.
void UIManager::ReadWindowTable() {
    _panelPathDict.clear();
    auto text = engine::Resources::Load<engine::TextAsset>("UIPath");
    if (!text) {
        engine::Debug::LogError("UI: the window table UIPath is missing");
        return;
    }
    UIWindowJson table;
    std::string error;
    if (!engine::JsonMapper::TryToObject(text->text(), table, &error)) {
        engine::Debug::LogError("UI: the window table UIPath is unreadable: " + error);
        return;
    }
    for (UIWindowInfo& info : table.infoList) {
        auto id = UIWindowNameFromString(info.windowNameString);
        if (!id) {
            engine::Debug::LogWarning("UI: UIPath names no window: " + info.windowNameString);
            continue;
        }
        info.windowName = *id;
        // emplace leaves an existing key alone, which is what makes the first of two entries win;
        // operator[] would let the last one win.
        if (!_panelPathDict.emplace(info.windowName, info.path).second)
            engine::Debug::LogWarning("UI: UIPath lists " + info.windowNameString +
                                      " twice; the first entry holds");
    }
}

engine::Transform* UIManager::UIRoot() {
    if (!_uiRoot) {
        engine::GameObject* go = engine::GameObject::Find("uiroot");
        _uiRoot = go ? go->transform() : nullptr;
    }
    return _uiRoot;
}

// An empty result means no path, and the loading code tests for it, so a table entry with an empty
// path counts as missing too.
std::string UIManager::PathOf(UIWindowName id) const {
    auto it = _panelPathDict.find(id);
    return it == _panelPathDict.end() ? std::string() : it->second;
}

// Finds a window whether it is showing, closing or cached. An entry whose object is no longer
// alive counts as none, which makes LoadWindow build a new one.
BaseWindow* UIManager::GetWindow(UIWindowName id) const {
    auto it = _inistiateDict.find(id);
    return it != _inistiateDict.end() && it->second->IsAlive() ? it->second : nullptr;
}

// Shares the switch of the const overload. Casting const away is legal because the object is not
// const here.
UIManager::WindowList* UIManager::ListOf(UIWindowLayer layer) {
    return const_cast<WindowList*>(static_cast<const UIManager*>(this)->ListOf(layer));
}

const UIManager::WindowList* UIManager::ListOf(UIWindowLayer layer) const {
    switch (layer) {
        case UIWindowLayer::Normal:
            return &_normalWindow;
        case UIWindowLayer::Fix:
            return &_fixWindow;
        case UIWindowLayer::Pop:
            return &_popWindowStack;
        case UIWindowLayer::Top:
            return &_topWindow;
        // Hide has a layer root but no list here: cached windows are kept in _hideList.
        default:
            return nullptr;
    }
}

std::vector<BaseWindow*> UIManager::LayerWindows(UIWindowLayer layer) const {
    const WindowList* list = ListOf(layer);
    // The result is a copy, so a caller can close windows while walking it, although Close changes
    // the list itself.
    return list ? std::vector<BaseWindow*>(list->begin(), list->end()) : std::vector<BaseWindow*>();
}

engine::RectTransform* UIManager::LayerRoot(UIWindowLayer layer) const {
    switch (layer) {
        case UIWindowLayer::Hide:
            return _hideRoot;
        case UIWindowLayer::Normal:
            return _normalRoot;
        case UIWindowLayer::Fix:
            return _fixRoot;
        case UIWindowLayer::Pop:
            return _popRoot;
        case UIWindowLayer::Top:
            return _topRoot;
    }
    return nullptr;
}

// Showing means being on the list of the window's layer. Close takes the window off before its
// exit starts, so a closing window no longer counts and can be requested again.
bool UIManager::IsWindowInShowing(UIWindowName id) const {
    BaseWindow* w = GetWindow(id);
    if (!w) return false;
    const WindowList* list = ListOf(w->WindowLayer());
    return list && std::find(list->begin(), list->end(), w) != list->end();
}

bool UIManager::IsQueued(UIWindowName id) const {
    return std::any_of(_waitLoadQueue.begin(), _waitLoadQueue.end(),
                       [id](const WindowParam& p) { return p.WindowName == id; });
}

// ---------------------------------------------------------------- showing

void UIManager::Show(UIWindowName id, bool async, WindowCallback callback) {
    // _toGetWindow covers the request in progress until Place, where the layer list takes over the
    // check for duplicates.
    if (IsQueued(id) || (_isLoading && _toGetWindow == id) || IsWindowInShowing(id)) {
        engine::Debug::Log("UI: PushWindow Duplicate Error: " + Name(id));
        return;
    }
    engine::Debug::Log("UI: PushWindow : " + Name(id));
    Push(WindowParam{id, async, std::move(callback)});
}

void UIManager::RateusWindow() {
    Show(UIWindowName::Rate, true);
}

void UIManager::Push(WindowParam param) {
    // Still set while Place runs Enter, so a Show made from there waits in the queue.
    if (_isLoading) {
        _waitLoadQueue.push_back(std::move(param));
        return;
    }
    _currentLoadingParam = std::move(param);
    _isLoading = true;
    // The block goes up before the load starts; Place or FailLoad takes it down again.
    if (_blockMask) _blockMask->SetActive(true);
    LoadWindow();
}

void UIManager::LoadWindow() {
    const UIWindowName id = _currentLoadingParam.WindowName;
    _toGetWindow = id;
    if (BaseWindow* existing = GetWindow(id)) {
        // None means the object is idle and can be placed at once. Any other state makes the
        // request wait until the earlier close has ended.
        if (existing->CurState() == UIWindowState::None)
            Place(existing);
        else
            StartCoroutine(WaitForClosing(id, existing));
        return;
    }
    LoadFromTemplate(id);
}

void UIManager::LoadFromTemplate(UIWindowName id) {
    std::string path = PathOf(id);
    if (path.empty()) {
        FailLoad("UI: no template path for " + Name(id));
        return;
    }
    // The load may answer after the manager is gone. The handle then gives null and the answer is
    // dropped, where a captured this would dangle.
    engine::Handle<UIManager> self(this);
    auto arrived = [self, id](std::shared_ptr<engine::Asset> asset) {
        if (UIManager* m = self.Get()) m->OnTemplateLoaded(id, asset);
    };
    if (_currentLoadingParam.AsyncLoad)
        StartCoroutine(ResourcesManager::LoadAsync(path, arrived));
    else
        ResourcesManager::LoadSync(path, arrived);
}

// Looks every 0.1 s whether the window has reached None; a close lasting 0.25 s is noticed on the
// third look. _isLoading stays set meanwhile, so later requests queue behind this one.
engine::Routine UIManager::WaitForClosing(UIWindowName id, engine::Handle<BaseWindow> window) {
    while (true) {
        co_await engine::WaitForSeconds(0.1f);
        // The handle is asked again after each wait, since the window may have been destroyed
        // during it. The second test also catches another object registered under the id.
        BaseWindow* w = window.Get();
        if (!w || GetWindow(id) != w) {
            // Its close destroyed it: serve the request with a fresh copy.
            engine::Debug::LogWarning("UI: " + Name(id) + " was destroyed while a Show waited for it");
            LoadFromTemplate(id);
            co_return;
        }
        if (w->CurState() == UIWindowState::None) {
            Place(w);
            co_return;
        }
    }
}

void UIManager::OnTemplateLoaded(UIWindowName id, const std::shared_ptr<engine::Asset>& asset) {
    // An answer that does not belong to the current request is dropped, so it cannot place a
    // window or end somebody else's request.
    if (!_isLoading || _currentLoadingParam.WindowName != id) return;
    if (!std::dynamic_pointer_cast<engine::GameObjectTemplate>(asset)) {
        FailLoad("UI: the template of " + Name(id) + " is missing: " + PathOf(id));
        return;
    }
    engine::GameObject* go = engine::Instantiate(asset, UIRoot(), false);
    BaseWindow* window = go ? go->GetComponent<BaseWindow>() : nullptr;
    if (!window) {
        // The copy already hangs under the root, so an object without a BaseWindow must be
        // destroyed or it would stay there unmanaged.
        if (go) engine::Object::Destroy(go);
        FailLoad("UI: the template of " + Name(id) + " makes no window: " + PathOf(id));
        return;
    }
    // OnBackPress looks objects up by names with this suffix, so changing it here breaks those
    // lookups.
    go->SetName(Name(id) + "Window");
    window->_windowName = id;
    // Registered before Place, so that the window can be found by id during Enter and in the
    // callback.
    _inistiateDict[id] = window;
    _toGetWindow = UIWindowName::None;
    Place(window);
}

// Ends a request that yields no window: its callback is discarded without running and the queue
// moves on. The flag is cleared first because FinishRequest does nothing while _isLoading is set.
void UIManager::FailLoad(const std::string& why) {
    engine::Debug::LogError(why);
    _toGetWindow = UIWindowName::None;
    if (_blockMask) _blockMask->SetActive(false);
    _isLoading = false;
    _currentLoadingParam = WindowParam();
    FinishRequest();
}

void UIManager::Place(BaseWindow* window) {
    // A window coming back from the cache must leave _hideList, or Update would destroy it while
    // it shows.
    std::erase(_hideList, window);
    _toGetWindow = UIWindowName::None;
    engine::Transform* t = window->transform();
    switch (window->WindowLayer()) {
        case UIWindowLayer::Normal:
            t->SetParent(_normalRoot, false);
            _normalWindow.push_back(window);
            engine::Debug::Log("its OneVsOneGameWindow not");
            break;
        case UIWindowLayer::Fix:
            t->SetParent(_fixRoot, false);
            _fixWindow.push_back(window);
            break;
        case UIWindowLayer::Top:
            t->SetParent(_topRoot, false);
            _topWindow.push_back(window);
            break;
        case UIWindowLayer::Pop: {
            UIMaskManager* mask = UIMaskManager::Instance();
            if (mask) mask->SetMaskActive(true);
            // The mask moves above the window that was newest, and the new window is parented
            // after that, so the old one ends up under the mask and the new one over it.
            if (!_popWindowStack.empty()) {
                BaseWindow* below = _popWindowStack.back();
                below->Pause();
                if (mask) mask->SetMaskSiblingIndex(below->transform()->GetSiblingIndex() + 1);
                // Hides the whole stack, not just its top. The new window is pushed only
                // afterwards, so it does not hide itself.
                if (window->HidePrevious())
                    for (auto it = _popWindowStack.rbegin(); it != _popWindowStack.rend(); ++it)
                        (*it)->Hide();
            }
            t->SetParent(_popRoot, false);
            _popWindowStack.push_back(window);
            break;
        }
        case UIWindowLayer::Hide:
            break;
    }
    if (_blockMask) _blockMask->SetActive(false);
    window->Enter();
    // Cleared before the callback, so that a Show made in it starts at once instead of queuing.
    // The callback is moved out first because such a request overwrites _currentLoadingParam.
    _isLoading = false;
    WindowCallback callback = std::move(_currentLoadingParam.CallBack);
    _currentLoadingParam = WindowParam();
    if (callback) callback(window);
    FinishRequest();
}

// Starts at most one waiting request, oldest first. When that one ends it comes back here, so the
// queue drains one request after another.
void UIManager::FinishRequest() {
    // A callback may have started the next load itself; the queue then waits for that one.
    if (_isLoading || _waitLoadQueue.empty()) return;
    WindowParam next = std::move(_waitLoadQueue.front());
    _waitLoadQueue.pop_front();
    Push(std::move(next));
}

// Runs beside a request in progress: it touches neither _isLoading nor the block, and it makes no
// window.
void UIManager::Preload(UIWindowName id) {
    std::string path = PathOf(id);
    if (path.empty()) {
        engine::Debug::LogWarning("UI: no template path for " + Name(id));
        return;
    }
    StartCoroutine(ResourcesManager::LoadAsync(path));
}

// ---------------------------------------------------------------- closing

void UIManager::PlaceMaskBelow(BaseWindow* window) {
    UIMaskManager* mask = UIMaskManager::Instance();
    if (!mask || !mask->MaskTransform()) return;
    // With A at 0, the mask at 1 and a closing B at 2, the target is A's index 0: the mask moves
    // there and A shifts to 1. With the mask at 0 and the window at 2, the target drops to 1.
    int target = window->transform()->GetSiblingIndex();
    // Moving the mask up from below the window shifts the window down by one.
    if (mask->MaskTransform()->GetSiblingIndex() < target) --target;
    mask->SetMaskSiblingIndex(target);
}

void UIManager::Close(UIWindowName id, bool anim, bool destroy) {
    // A window that is loading, cached or already closing is not showing, so closing it does
    // nothing.
    if (!IsWindowInShowing(id)) return;
    engine::Debug::Log("UI Close : " + Name(id));
    BaseWindow* window = GetWindow(id);
    WindowList* list = ListOf(window->WindowLayer());
    // Taken off first, so that back() below is the window that becomes newest and a second Close
    // of the same id returns early.
    list->remove(window);
    if (window->WindowLayer() == UIWindowLayer::Pop) {
        if (_popWindowStack.empty()) {
            if (UIMaskManager* mask = UIMaskManager::Instance()) mask->SetMaskActive(false);
        } else {
            BaseWindow* newest = _popWindowStack.back();
            newest->Resume();
            PlaceMaskBelow(newest);
            if (window->HidePrevious()) {
                // Shows windows from the newest down to the first that itself hides those beneath
                // it. With A, B and C stacked, where B and C hide previous windows, closing C
                // shows B and stops; A stays hidden.
                for (auto it = _popWindowStack.rbegin(); it != _popWindowStack.rend(); ++it) {
                    (*it)->Show();
                    if ((*it)->HidePrevious()) break;
                }
            }
        }
    }
    window->Exit(anim, destroy);
}

// Each window leaves the list before its Exit, so the loop ends even if Exit leads back into the
// manager. Unlike Close, it does not resume or show the windows beneath.
void UIManager::CloseAll(WindowList& list, bool anim, bool destroy) {
    while (!list.empty()) {
        BaseWindow* w = list.back();
        list.pop_back();
        w->Exit(anim, destroy);
    }
}

void UIManager::CloseAllNormalWindow(bool anim, bool destroy) {
    CloseAll(_normalWindow, anim, destroy);
}
void UIManager::CloseAllFixWindow(bool anim, bool destroy) {
    CloseAll(_fixWindow, anim, destroy);
}
void UIManager::CloseAllTopWindow(bool anim, bool destroy) {
    CloseAll(_topWindow, anim, destroy);
}

void UIManager::CloseAllPopWindow(bool anim, bool destroy) {
    CloseAll(_popWindowStack, anim, destroy);
    if (UIMaskManager* mask = UIMaskManager::Instance()) mask->SetMaskActive(false);
}

// Closes placed windows only. Requests still loading or queued carry on and show their windows
// afterwards.
void UIManager::CloseAllWindow(bool anim, bool destroy) {
    CloseAllNormalWindow(anim, destroy);
    CloseAllFixWindow(anim, destroy);
    CloseAllPopWindow(anim, destroy);
    CloseAllTopWindow(anim, destroy);
}

void UIManager::CloseTopPopWindow(bool anim, bool destroy) {
    if (!_popWindowStack.empty()) Close(_popWindowStack.back()->WindowName(), anim, destroy);
}

// Without destroy the window stays registered under its id, so a later Show reuses it. Parking it
// twice leaves a single entry in _hideList.
void UIManager::RemoveWindow(UIWindowName id, bool destroy) {
    BaseWindow* window = GetWindow(id);
    if (!window) return;
    if (destroy) {
        _inistiateDict.erase(id);
        DestroyWindow(window);
        return;
    }
    window->transform()->SetParent(_hideRoot, false);
    if (std::find(_hideList.begin(), _hideList.end(), window) == _hideList.end()) _hideList.push_back(window);
}

void UIManager::DestroyWindow(BaseWindow* window) {
    if (engine::Trace::Enabled())
        engine::Trace::Event(std::string("window destroy ") + window->WindowNameString());
    // Forgotten first, so that no list or map still points to the object once it is destroyed.
    ForgetWindow(window);
    engine::Object::Destroy(window->gameObject());
}

// Searches the map by pointer rather than by name, so a newer window registered under the same id
// stays.
void UIManager::ForgetWindow(BaseWindow* window) {
    for (auto it = _inistiateDict.begin(); it != _inistiateDict.end(); ++it)
        if (it->second == window) {
            _inistiateDict.erase(it);
            break;
        }
    std::erase(_hideList, window);
    _normalWindow.remove(window);
    _fixWindow.remove(window);
    _topWindow.remove(window);
    // Noted before the removal, because the mask is switched off here only when this window was
    // the last one on the pop stack.
    bool wasPop = std::find(_popWindowStack.begin(), _popWindowStack.end(), window) != _popWindowStack.end();
    _popWindowStack.remove(window);
    if (wasPop && _popWindowStack.empty())
        if (UIMaskManager* mask = UIMaskManager::Instance()) mask->SetMaskActive(false);
}

// ---------------------------------------------------------------- per frame

void UIManager::Update() {
    // Scaled time decides when to look and real time how long a window has been cached. At time
    // scale 0 nothing expires until time runs again.
    _cacheCounter += engine::Time::deltaTime();
    if (_cacheCounter < 1.0f) return;
    _cacheCounter = 0.0f;
    const float now = engine::Time::realtimeSinceStartup();
    // Runs from the back so that erasing an entry does not shift those still to visit. Destroying
    // a window may shorten the list further, hence the bounds test.
    for (size_t i = _hideList.size(); i-- > 0;) {
        if (i >= _hideList.size()) continue;
        BaseWindow* w = _hideList[i];
        // The level is an index into the table: 1 keeps a window 20 real seconds, 4 keeps it 300.
        // The clamp holds other values inside the five entries.
        float stay = w->CacheLevel() == CacheImportance::Custom
                         ? w->StayTime()
                         : _cacheTimeArray[std::clamp(static_cast<int>(w->CacheLevel()), 0, 4)];
        if (now - w->HideMoment() >= stay) {
            _hideList.erase(_hideList.begin() + static_cast<std::ptrdiff_t>(i));
            _inistiateDict.erase(w->WindowName());
            DestroyWindow(w);
        }
    }
}

void UIManager::OnBackPress() {
    // Looks at the children of the normal layer, not at _normalWindow, so the key is ignored as
    // long as that object hangs there, whatever windows lie above it.
    if (_normalRoot && _normalRoot->Find("OneVsOneGameWindow")) {
        engine::Debug::Log("UI: OnBackPress ignored: OneVsOneGameWindow is showing");
        return;
    }
    // With a wheel window present and no spin under way, the first child of the fix layer gets its
    // scale set back to one before the key is delivered.
    if (!isrotatingwheel &&
        (engine::GameObject::Find("LuckyWheelWindow") || engine::GameObject::Find("SuperWheelWindow"))) {
        if (_fixRoot && _fixRoot->childCount() > 0)
            _fixRoot->GetChild(0)->SetLocalScale(engine::Vector3::one());
    }
    BaseWindow* target = nullptr;
    if (!_topWindow.empty()) {
        target = _topWindow.back();
        engine::Debug::Log(std::string("UI: OnBackPress top : ") + target->WindowNameString());
    } else if (!_popWindowStack.empty()) {
        target = _popWindowStack.back();
        engine::Debug::Log(std::string("UI: OnBackPress pop : ") + target->WindowNameString());
    } else if (!_normalWindow.empty()) {
        target = _normalWindow.back();
        engine::Debug::Log(std::string("UI: OnBackPress normal : ") + target->WindowNameString());
    } else {
        engine::Debug::Log("UI: OnBackPress : no window");
        return;
    }
    target->BackPress();
}

void UIManager::OnDestroy() {
    // A newer manager may already hold the handle, so it is reset only when it still points here.
    if (_instance.Raw() == this) _instance.Reset();
}
