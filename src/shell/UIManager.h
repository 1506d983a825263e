#pragma once
// The window manager: shows and closes every window by its UIWindowName id.
//
// Scene: "uiroot" holds the layer roots "hidden" (inactive: cached windows neither draw nor take input),
// "normal", "fix", "pop" (with the modal mask among the pop windows) and "top", then "block", which swallows
// touches while a window loads. BuildUIRoot makes that tree with the manager on "uiroot".
//
// Show queues the request; one template loads at a time (through ResourcesManager, paths from the text
// resource "UIPath"). The window object is made once per id and kept while showing, closing or cached.
// Placing a window puts it on its layer, runs Enter and then the request's callback, one frame before
// OnEnter. Close hands the window to its Exit; at the end it is destroyed or parked under "hidden" for its
// cache time (real seconds), checked once a second of scaled time. The back key goes to the newest window
// of the top layer, else of the pop layer, else of the normal layer.
#include <deque>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Json.h"
#include "engine/Resources.h"
#include "engine/ui/RectTransform.h"
#include "shell/BaseWindow.h"
#include "shell/UIWindowName.h"

// The UI's design resolution.
struct UIConst {
    static constexpr int DesignWidth = 1080;
    static constexpr int DesignHeight = 1920;
};

// One entry of the window table "UIPath". windowName is taken from windowNameString when read.
struct UIWindowInfo {
    UIWindowName windowName = UIWindowName::None;
    std::string windowNameString;
    std::string path;
};
JSON_RECORD(UIWindowInfo, windowName, windowNameString, path)

struct UIWindowJson {
    std::vector<UIWindowInfo> infoList;
};
JSON_RECORD(UIWindowJson, infoList)

class UIManager : public engine::MonoBehaviour {
public:
    using WindowCallback = std::function<void(BaseWindow*)>;

    struct WindowParam {
        UIWindowName WindowName = UIWindowName::None;
        bool AsyncLoad = true;
        WindowCallback CallBack;
    };

    // A lucky wheel is spinning (set and cleared by the wheel windows).
    static inline bool isrotatingwheel = false;

    // The live manager, or null.
    static UIManager* Instance() { return _instance.Get(); }
    // Makes "uiroot" with its layer roots, the block, the modal mask and the manager; the live manager
    // when there is one already.
    static UIManager* BuildUIRoot();

    // Requests the window. A request for an id that is queued, loading or showing is dropped (logged); its
    // callback never runs. The callback gets the window once it is placed and its entering has begun.
    void Show(UIWindowName id, bool async = true, WindowCallback callback = nullptr);
    // Closes a showing window; with destroy it is destroyed at the end, else cached.
    void Close(UIWindowName id, bool anim = true, bool destroy = false);
    void CloseAllWindow(bool anim = false, bool destroy = true);
    void CloseAllNormalWindow(bool anim = false, bool destroy = true);
    void CloseAllFixWindow(bool anim = false, bool destroy = true);
    void CloseAllPopWindow(bool anim = false, bool destroy = true);
    void CloseAllTopWindow(bool anim = false, bool destroy = true);
    void CloseTopPopWindow(bool anim = true, bool destroy = false);
    bool IsWindowInShowing(UIWindowName id) const;
    // Loads the id's template into the resource cache without showing it.
    void Preload(UIWindowName id);
    // The end of a window's close (called by BaseWindow).
    void RemoveWindow(UIWindowName id, bool destroy);
    // The device's back key (from KeyListener).
    void OnBackPress();
    void RateusWindow();
    engine::Transform* UIRoot();

    // Inspection.
    BaseWindow* GetWindow(UIWindowName id) const;
    std::string PathOf(UIWindowName id) const;
    bool IsLoading() const { return _isLoading; }
    size_t QueuedCount() const { return _waitLoadQueue.size(); }
    std::vector<BaseWindow*> LayerWindows(UIWindowLayer layer) const;
    const std::vector<BaseWindow*>& CachedWindows() const { return _hideList; }
    engine::RectTransform* LayerRoot(UIWindowLayer layer) const;
    engine::GameObject* BlockMask() const { return _blockMask; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    friend class BaseWindow;
    using WindowList = std::list<BaseWindow*>;

    void ReadWindowTable();
    void Push(WindowParam param);
    void LoadWindow();
    void LoadFromTemplate(UIWindowName id);
    void OnTemplateLoaded(UIWindowName id, const std::shared_ptr<engine::Asset>& asset);
    engine::Routine WaitForClosing(UIWindowName id, engine::Handle<BaseWindow> window);
    void FailLoad(const std::string& why);
    void Place(BaseWindow* window);
    void FinishRequest();
    void PlaceMaskBelow(BaseWindow* window);
    void CloseAll(WindowList& list, bool anim, bool destroy);
    WindowList* ListOf(UIWindowLayer layer);
    const WindowList* ListOf(UIWindowLayer layer) const;
    bool IsQueued(UIWindowName id) const;
    void DestroyWindow(BaseWindow* window);
    // A window object is going away: it leaves every list.
    void ForgetWindow(BaseWindow* window);

    float _cacheTimeArray[5] = {10.0f, 20.0f, 30.0f, 60.0f, 300.0f};
    std::deque<WindowParam> _waitLoadQueue;
    std::vector<BaseWindow*> _hideList;
    WindowList _popWindowStack;
    WindowList _fixWindow;
    WindowList _normalWindow;
    WindowList _topWindow;
    float _cacheCounter = 0.0f;
    static inline engine::Handle<UIManager> _instance;
    engine::RectTransform* _hideRoot = nullptr;
    engine::RectTransform* _normalRoot = nullptr;
    engine::RectTransform* _fixRoot = nullptr;
    engine::RectTransform* _popRoot = nullptr;
    engine::RectTransform* _topRoot = nullptr;
    engine::GameObject* _blockMask = nullptr;
    WindowParam _currentLoadingParam;
    bool _isLoading = false;
    UIWindowName _toGetWindow = UIWindowName::None;
    std::map<UIWindowName, std::string> _panelPathDict;
    std::map<UIWindowName, BaseWindow*> _inistiateDict;
    engine::Transform* _uiRoot = nullptr;
};
