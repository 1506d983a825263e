#pragma once
// The avatar and frame choice (window SelectHead = 56), opened from the own career card: a toggle between
// the avatar grid (SingleHead cells, with SelectHeadPanel for the social picture) and the frame grid
// (SingleHeadFrame cells). A cell's id is its place among its siblings: avatar 0 is the player's own social
// picture, avatar n the sprite "head/head_" + n, frame n "head/head_frame_" + n.
//
// A pick uploads first ("head/image/upload" with "head_id", "user/frame/edit" with "frame_id"); only an
// accepted answer makes it the choice: the preference ("SELECTED_HEAD", "SELECTED_HEAD_FRAME") and
// UserData's selectHead / selectHeadFrame take it, and "Msg_SelectHead" (int) with "Msg_HeadDownloaded" (the
// user id, or the social id for avatar 0), or "Msg_HeadFrameSelect" (int) with "Msg_HeadFrameChange", redraw
// every card and mark. A lost exchange offers Retry; a refusal shows its text; neither changes the choice.
// The cells listen from creation to destruction, so a cached window keeps its marks; the window itself
// listens for "Msg_HomeShowPage" while shown and makes way for the shop page.
#include <string>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "net/NetResponse.h"
#include "shell/BaseWindow.h"
#include "shell/HomePageEnum.h"
#include "shell/Subscriptions.h"
#include "shell/WaitingWindow.h"

// The social-picture part of the avatar panel: hidden without a social id.
class SelectHeadPanel : public engine::MonoBehaviour {
public:
    engine::GameObject* fbHead = nullptr;
    engine::Image* fbHeadImg = nullptr;
    bool wechat = false;

    void OnEnable() override;
    void Start() override;
    // Lays the shown avatars out in grid order, so a hidden social picture leaves no hole.
    void Relay();
};

// One avatar of the grid.
class SingleHead : public engine::MonoBehaviour, public Subscriptions {
public:
    engine::GameObject* selectObj = nullptr;
    engine::Image* head = nullptr;
    engine::GameObject* lockObj = nullptr;

    int Id() const;
    void OnClickSelf();
    void OnSelectHead(int id);
    void OnHeadDownloaded(std::string id);

    void Awake() override;
    void Start() override;

private:
    void OnUploadHead(int id, const NetResponse& response);
    WaitingHold waiting_;
};

// One frame of the grid.
class SingleHeadFrame : public engine::MonoBehaviour, public Subscriptions {
public:
    engine::GameObject* selectObj = nullptr;
    engine::GameObject* lockObj = nullptr;

    int Id() const;
    void OnClickSelf();
    void OnHeadFrameSelect(int id);

    void Awake() override;
    void Start() override;

private:
    void OnUploadHeadFrame(int id, const NetResponse& response);
    WaitingHold waiting_;
};

class SelectHeadWindow : public BaseWindow {
public:
    engine::RectTransform* Bg = nullptr;
    engine::GameObject* HeadPanel = nullptr;
    engine::GameObject* FramePanel = nullptr;
    engine::Toggle* headToogle = nullptr;
    engine::Text* title = nullptr;
    bool gotoShop = false;

    void OnHeadToggle(bool on);
    void OnShowShop(HomePageEnum page);
    void OnClickClose();
    // The title's term follows the page and the language.
    void OnLocalize();

    void Start() override;

protected:
    void RegisterWindowEvent() override;
    engine::Routine EnterAnimatoion() override;
    engine::Routine ExitAnimatoion() override;
    void OnDidExit() override;
    void OnBack() override;
};
