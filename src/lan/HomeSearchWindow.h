#pragma once
// The LAN room browser (window HomeSearch, 33), where a LAN duel begins: it lists the rooms other phones on
// the network announce, lets the player create a room (and host it, seat 1) or join a listed one (seat 2),
// and then shows the room panel `myroom`. Creating the window puts the game in the LAN duel mode (4).
//
// Browsing: a RoomSearcher receives adverts on UDP port 8687 from the moment the window has entered until it
// has left; once a second the list is kept: rooms not heard for 3 s go, new ones get a cell (at most 32).
// Creating: the creation panel picks an arena page and a bet step; the not-created advert goes out once a
// second until its echo comes back from one of this phone's own addresses, which gives the host server's
// address ("Msg_StartServer", then "/room/create"); no echo within 5 s ends the attempt with a tip. The
// created advert then goes out once a second. Joining: the advert's checks (room full, login for a bet,
// coins), then "/room/join" to the advert's address.
//
// Messages in: "Msg_JoinRoom" (a boxed `room`, from a cell), "Msg_UpdateRoomPlayer" (a boxed player count).
// Out: "Msg_StopHeartBeat", "Msg_StopServer", "Msg_StartServer", "Msg_ReLogin".
//
// The room panel: on a created or joined room the browser fills `selfData` of RealPVPGameData (the own
// card), keeps the advert in `my_room`, and shows `myroom`, whose RoomPanel takes the room over (ready,
// heartbeat, leaving); the joiner's room answer goes to it. The layout is HomeSearchWindowTemplate.cpp.
// Closing the browser opens Home on its Match page.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "data/EntryData.h"
#include "lan/LanRecords.h"
#include "lan/RoomBroadcaster.h"
#include "lan/RoomSearcher.h"
#include "lan/room.h"
#include "net/NetResponse.h"
#include "shell/BaseWindow.h"
#include "shell/WaitingWindow.h"
#include "shell/funmsg.h"

class RoomCell;
class RoomPanel;
class UIPageView;

class HomeSearchWindow : public BaseWindow {
public:
    // The arena page of the last room created; the creation panel opens on it.
    static inline int lastEnterIndex = 0;
    // Set for the host after a LAN duel: the creation panel opens as soon as the browser starts.
    static inline bool AutoCreateRoom = false;
    static constexpr float kEchoTimeoutSeconds = 5.0f;
    static constexpr int kArenaPages = 6;
    static constexpr float kCellHeight = 170.0f;
    // A request to the host shows Waiting this long at most.
    static constexpr float kWaitingLimitSeconds = 15.0f;

    // The arena of a match id, or none.
    static const EntryData* Arena(int key);

    std::array<int32_t, 7> bets{};
    int betIndex = 0;
    room my_room;
    std::string myDeviceId;
    std::string myRoomId;
    std::vector<RoomCell*> rooms;
    float count = 0.0f;
    float checkCount = 0.0f;
    bool startBroadCast = false;
    bool startCreate = false;
    bool isInMyRoom = false;
    int lastIndex = 0;
    // The joiner's room answer (player count, host card, stake) for the room panel.
    std::optional<RoomInfo> joinedRoom;

    // Controls, made by the template.
    engine::GameObject* content = nullptr;  // the room list
    engine::GameObject* empty = nullptr;    // the no-rooms indicator
    engine::GameObject* myroom = nullptr;   // the room panel
    engine::RectTransform* root = nullptr;  // the cells' parent
    std::shared_ptr<engine::GameObjectTemplate> cellTemplate;
    engine::GameObject* betWindow = nullptr;
    UIPageView* page = nullptr;
    engine::Button* btnLeft = nullptr;
    engine::Button* btnRight = nullptr;
    engine::Text* title = nullptr;
    engine::Text* betNum = nullptr;
    engine::Button* btnAdd = nullptr;
    engine::Button* btnDecrease = nullptr;
    engine::Image* sceneImg = nullptr;
    std::shared_ptr<engine::Sprite> oldTex;
    std::shared_ptr<engine::Sprite> newTex;
    // The room panel on `myroom`.
    RoomPanel* roomPanel = nullptr;

    // Buttons.
    void OnClickBetWindow();
    void OnClickClose();
    void OnClickLeft();
    void OnClickRight();
    void OnClickAdd();
    void OnClickDecrease();
    void OnClickSureCreate();
    void OnClickCancelCreate();

    void OnClickJoin(const MsgData& payload);
    void UpdateRoomCount(const MsgData& payload);
    // Back to browsing, nothing announced, heartbeat and server stopped (the room panel's way out).
    void OnQuitRoom();
    void OnCreateRoom(NetResponse reply);
    void OnJoinRoom(NetResponse reply);
    void RequestCreateRoom();
    void RequestJoinRoom();
    void CancelCreate();
    void OnClickLogin();

    void StartReceive();
    void StopReceive();
    void CheckRoomList();
    void CheckRoom();
    void CreateRoom();
    void Init();
    void SetPage();
    void OnCurrentChange(int pageIndex);
    void InitArrow();
    void InitButton();
    void OnClickCreateRoom();
    void StartBroadcast();
    void StopBroadcast();
    void StopBroadcastWithOutClose();

    RoomSearcher& searcher() { return *searcher_; }
    // The own card of the seat this phone takes.
    SinglePlayerData OwnCard(int seat, int32_t bet, int32_t entryId) const;

    void Awake() override;
    void Start() override;
    void Update() override;

protected:
    void RegisterWindowEvent() override;
    void OnDidEnter() override;
    void OnDidExit() override;
    void OnBack() override;

private:
    void ShowRoomPanel();
    void EchoTimedOut();
    void BackToBrowsing();

    std::unique_ptr<RoomSearcher> searcher_;
    std::unique_ptr<RoomBroadcaster> UDProom;
    std::vector<uint8_t> buf;
    // Seconds waited for the own echo; below 0 when not waiting.
    float echoWait_ = -1.0f;
    WaitingHold waiting_;
};
