/*
 * Drives the LAN room browser: it lists rooms heard over UDP, creates one of its own and joins
 * others over HTTP. Creating runs in stages across frames: a click starts the adverts, Update
 * waits for one to come back, which reveals this phone's address, then starts the server and sends
 * the create request, and the reply opens the room panel. Joining checks the advert first, then
 * asks the host and checks its answer. isInMyRoom freezes the visible list and blocks a second
 * room, and BackToBrowsing restores the browsing state after either path.
 */
#include "lan/HomeSearchWindow.h"

#include <algorithm>
#include <any>

#include "data/GameData.h"
#include "data/UserData.h"
#include "duel/OneVsOneGameConfig.h"
#include "duel/RealPVPGameData.h"
#include "engine/Application.h"
#include "engine/Format.h"
#include "engine/Json.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Settings.h"
#include "engine/Time.h"
#include "engine/tween/Tween.h"
#include "engine/tween/UITweens.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Material.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UI.h"
#include "gameplay/GameShare.h"
#include "lan/GameController.h"
#include "lan/HttpServer.h"
#include "lan/HeartBeat.h"
#include "lan/LanReplyCheck.h"
#include "lan/RoomCell.h"
#include "lan/RoomPanel.h"
#include "net/HttpNetWork.h"
#include "platform/SDKManager.h"
#include "platform/WechatManager.h"
#include "shell/HomePageEnum.h"
#include "shell/MessageDefine.h"
#include "shell/TipsDoubleButtonWindow.h"
#include "shell/TipsSingleButtonWindow.h"
#include "shell/UIManager.h"
#include "shell/UIPageView.h"
#include "shell/UnsafeMsgCenter.h"
#include "shell/WindowRegistry.h"

namespace {

std::string T(const std::string& term) {
    return engine::LocalizationManager::GetTranslation(term);
}

void Send(const char* id, const MsgData& data = MsgData()) {
    UnsafeMsgCenter::Send(id, data);
}

std::shared_ptr<engine::Material> GrayMaterial(bool gray) {
    // A new material for each call keeps the grey flag of one button from reaching another.
    auto m = std::make_shared<engine::Material>("UI/Gray");
    m->SetFloat("_UseUIGrayScale", gray ? 1.0f : 0.0f);
    return m;
}

// A button that takes input and looks plain, or takes none and is grey.
void SetUsable(engine::Button* b, bool usable) {
    if (!b) return;
    b->SetInteractable(usable);
    if (auto* img = b->GetComponent<engine::Image>()) img->SetMaterial(GrayMaterial(!usable));
}

std::string Thousands(int64_t value) {
    return engine::Format("{0:N0}", value);
}


}  // namespace

const EntryData* HomeSearchWindow::Arena(int key) {
    // The result points into the arena table, so callers copy the entry they want to keep. Null
    // means that no arena has this key.
    auto& arenas = GameData::GetInstance()->MatchDic;
    auto it = arenas.find(key);
    return it != arenas.end() ? &it->second.entry : nullptr;
}

// ---------------------------------------------------------------- life cycle

void HomeSearchWindow::Awake() {
    BaseWindow::Awake();
    bets = WifiPvp::GameController::kBetSteps;
    // The heartbeat reads this flag: while it is false, a host left alone stays in its room.
    RealPVPGameData::gameStarted = false;
    GameShare::CurMode = 4;
    myDeviceId = SDKManager::GetDeviceId();
    my_room = room();
    my_room.id = myDeviceId;
    // The host component lives on its own object from here through the LAN duel.
    HttpServer::GetInstance();
    // So is the room heartbeat, which the room panel starts.
    HeartBeat::GetInstance();
    RoomSearcher::Options o;
    // The searcher and the broadcaster share this port, which is how the searcher can hear the
    // phone's own advert.
    o.port = engine::Settings::GetInt("lan_udp_port", 8687);
    o.httpPort = engine::Settings::GetInt("lan_http_port", 8088);
    searcher_ = std::make_unique<RoomSearcher>(o);
    searcher_->SetMyDeviceId(myDeviceId);
    UDProom = std::make_unique<RoomBroadcaster>(o.port);
}

void HomeSearchWindow::Start() {
    BaseWindow::Start();
    // Set before Init, because Init may open the creation panel, whose SetPage relies on this
    // callback.
    if (page) page->OnCurrentChange = [this](int p) { OnCurrentChange(p); };
    // A heartbeat or server may still be running from an earlier room, since both outlive this
    // window.
    Send(MessageDefine::Msg_StopHeartBeat);
    Send(MessageDefine::Msg_StopServer);
    Init();
}

void HomeSearchWindow::RegisterWindowEvent() {
    Listen(MessageDefine::Msg_JoinRoom, &HomeSearchWindow::OnClickJoin);
    // The count comes from the heartbeat after each good reply.
    Listen(MessageDefine::Msg_UpdateRoomPlayer, &HomeSearchWindow::UpdateRoomCount);
}

void HomeSearchWindow::OnDidEnter() {
    StartReceive();
}

void HomeSearchWindow::OnDidExit() {
    StopReceive();
    // Leaving the window also ends the adverts and closes their socket, so a room is not announced
    // while nobody is browsing.
    StopBroadcast();
    BaseWindow::OnDidExit();
}

void HomeSearchWindow::OnBack() {
    // An open room takes the back press first and is left through its panel; the browser itself
    // closes only while its canvas takes input.
    if (myroom && myroom->activeSelf()) {
        if (roomPanel) roomPanel->QuitRoom();
    } else if (canvasGroup->interactable()) {
        OnClickClose();
    }
}

void HomeSearchWindow::Init() {
    // Opened from no arena card: the room is in the arena of the first page until another is picked.
    if (!Arena(OneVsOneGameConfig::curEntry.id))
        if (const EntryData* first = Arena(1)) OneVsOneGameConfig::curEntry = *first;
    if (betWindow) betWindow->SetActive(false);
    if (content) content->SetActive(true);
    if (empty) empty->SetActive(false);
    if (myroom) myroom->SetActive(false);
    if (sceneImg) sceneImg->SetSprite(UserData::GetInstance()->useOldScene ? oldTex : newTex);
    if (AutoCreateRoom) {
        // Cleared before the panel opens, so one request opens it once.
        AutoCreateRoom = false;
        OnClickBetWindow();
    }
}

// ---------------------------------------------------------------- every frame

void HomeSearchWindow::Update() {
    const float dt = engine::Time::deltaTime();
    if (startBroadCast) {
        // The remainder is carried over, which keeps the rate at about one advert a second; a long
        // frame still sends a single one.
        count += dt;
        if (count >= 1.0f) {
            count -= 1.0f;
            UDProom->Send(buf);
        }
    }
    // A negative echoWait_ means that no echo is awaited.
    if (echoWait_ >= 0.0f) {
        // A wait on the network: real time, like the request time-outs.
        echoWait_ += engine::Time::unscaledDeltaTime();
        if (echoWait_ >= kEchoTimeoutSeconds) EchoTimedOut();
    }
    if (std::optional<std::string> echo = searcher_->TakeEcho()) {
        // The own advert came back: this phone's address is known, the room can be made.
        echoWait_ = -1.0f;
        my_room.created = true;
        // Adverts pause until the server has accepted the room; OnCreateRoom resumes them.
        startBroadCast = false;
        // Requests go to this address, so the host talks to its own server the way a joiner does.
        HttpNetWork::localIP = *echo;
        startCreate = true;
    }
    if (startCreate) {
        startCreate = false;
        // The server is told to start first, because the create request on the next line is
        // addressed to it.
        Send(MessageDefine::Msg_StartServer);
        RequestCreateRoom();
    }
    checkCount += dt;
    if (checkCount >= 1.0f) {
        checkCount -= 1.0f;
        CheckRoomList();
        // Inside a room the cells are left alone, while the searcher's tables above still age.
        if (!isInMyRoom) {
            CheckRoom();
            CreateRoom();
        }
    }
}

// ---------------------------------------------------------------- the room list

void HomeSearchWindow::StartReceive() {
    searcher_->StartReceive();
}

void HomeSearchWindow::StopReceive() {
    searcher_->StopReceive();
}

void HomeSearchWindow::CheckRoomList() {
    // Expire also reports whether the list is now empty, which drives the indicator.
    const bool none = searcher_->Expire(3);
    if (empty) empty->SetActive(none);
}

void HomeSearchWindow::CheckRoom() {
    searcher_->WithTables([this](std::map<std::string, room>& roomList, std::map<std::string, room>&) {
        // Walking backwards lets a cell be erased without shifting those still to be visited.
        for (int i = static_cast<int>(rooms.size()) - 1; i >= 0; --i) {
            RoomCell* cell = rooms[static_cast<size_t>(i)];
            if (roomList.count(cell->roomData.id)) continue;
            engine::Object::Destroy(cell->gameObject());
            rooms.erase(rooms.begin() + i);
        }
    });
}

void HomeSearchWindow::CreateRoom() {
    searcher_->WithTables([this](std::map<std::string, room>& roomList, std::map<std::string, room>& newRoomList) {
        for (RoomCell* cell : rooms) {
            auto it = roomList.find(cell->roomData.id);
            // Known rooms pick up changes in their advert, such as a new stake or player count,
            // without getting a new cell.
            if (it != roomList.end()) cell->Refresh(it->second);
        }
        for (auto& [id, advert] : newRoomList) {
            if (!cellTemplate || !root) break;
            engine::GameObject* go = engine::Instantiate(*cellTemplate, root, false);
            if (!go) break;
            go->SetActive(true);
            auto* cell = go->GetComponent<RoomCell>();
            cell->roomData = advert;
            // Entered in the same pass as the cell is made; otherwise the next CheckRoom would not
            // find the id and would destroy the cell.
            roomList[id] = advert;
            rooms.push_back(cell);
        }
        newRoomList.clear();
    });
    // Positions are set again for every cell, so gaps left by CheckRoom close up. Cells hang from
    // the top by their centres: cell 2 sits at -2.5 cell heights.
    for (size_t i = 0; i < rooms.size(); ++i)
        if (auto* rt = dynamic_cast<engine::RectTransform*>(rooms[i]->transform()))
            rt->SetAnchoredPosition({0, -kCellHeight / 2 - kCellHeight * static_cast<float>(i)});
    if (root) root->SetSizeDelta({0, kCellHeight * static_cast<float>(rooms.size())});
    // The indicator follows the cells at once rather than at the next maintenance.
    if (empty) empty->SetActive(rooms.empty());
}

// ---------------------------------------------------------------- the creation panel

void HomeSearchWindow::OnCurrentChange(int pageIndex) {
    lastIndex = pageIndex;
    // Pages count from 0 and arena keys from 1, so page 0 shows arena 1. The picked arena is what
    // OnClickCreateRoom announces.
    if (const EntryData* arena = Arena(pageIndex + 1)) {
        OneVsOneGameConfig::curEntry = *arena;
        if (title) title->SetText(T(arena->name));
    }
    InitArrow();
}

void HomeSearchWindow::InitArrow() {
    SetUsable(btnLeft, lastIndex > 0);
    SetUsable(btnRight, lastIndex < kArenaPages - 1);
}

void HomeSearchWindow::OnClickLeft() {
    // Clamped, so a click on the first page asks for page 0 again.
    lastIndex = std::max(lastIndex - 1, 0);
    if (page) page->SetCurrentPage(lastIndex);
}

void HomeSearchWindow::OnClickRight() {
    lastIndex = std::min(lastIndex + 1, kArenaPages - 1);
    if (page) page->SetCurrentPage(lastIndex);
}

void HomeSearchWindow::SetPage() {
    if (!page) return;
    const int before = page->currentPageIndex;
    // Goes back to the page from which a room was last hosted. A page that moves reports through
    // OnCurrentChange, which sets arena, title and arrows.
    page->SetCurrentPage(lastEnterIndex);
    if (page->currentPageIndex == before) {
        // The page did not move: the arena stays the one the browser was opened with.
        lastIndex = before;
        if (title) title->SetText(T(OneVsOneGameConfig::curEntry.name));
        InitArrow();
    }
}

void HomeSearchWindow::InitButton() {
    const int64_t coins = UserData::GetInstance()->GetCoin();
    const size_t next = static_cast<size_t>(betIndex) + 1;
    // The next stake has to exist and be affordable. With 3200 coins the button works at stake
    // 500, since 3000 is next, and greys at 3000, since 15000 is next.
    SetUsable(btnAdd, next < bets.size() && coins >= bets[next]);
    SetUsable(btnDecrease, betIndex >= 1);
}

void HomeSearchWindow::OnClickAdd() {
    const int next = std::min(betIndex + 1, static_cast<int>(bets.size()) - 1);
    // The coins are read again here, since the balance may have changed after the button was last
    // set. At the top stake next equals betIndex and nothing moves.
    if (UserData::GetInstance()->GetCoin() >= bets[static_cast<size_t>(next)]) {
        betIndex = next;
        if (betNum) betNum->SetText(Thousands(bets[static_cast<size_t>(betIndex)]));
    }
    InitButton();
}

void HomeSearchWindow::OnClickDecrease() {
    betIndex = std::max(betIndex - 1, 0);
    if (betNum) betNum->SetText(Thousands(bets[static_cast<size_t>(betIndex)]));
    InitButton();
}

void HomeSearchWindow::OnClickBetWindow() {
    // Other phones can only be reached over a local network, so mobile data is turned away here.
    if (engine::Application::internetReachability() != engine::NetworkReachability::ReachableViaLocalAreaNetwork) {
        TipsSingleButtonWindow::Tell(T("wifi_attention"), T("OK"));
        return;
    }
    // Stakes need a login, so without one the panel is skipped and creation starts directly.
    if (!HttpNetWork::isLogin) {
        OnClickCreateRoom();
        return;
    }
    betIndex = 0;
    if (betNum) betNum->SetText(Thousands(bets[0]));
    if (betWindow) betWindow->SetActive(true);
    InitButton();
    SetPage();
}

void HomeSearchWindow::OnClickSureCreate() {
    OnClickCreateRoom();
}

void HomeSearchWindow::OnClickCancelCreate() {
    if (betWindow) betWindow->SetActive(false);
}

// ---------------------------------------------------------------- creating a room

SinglePlayerData HomeSearchWindow::OwnCard(int seat, int32_t bet, int32_t entryId) const {
    const UserData& u = *UserData::GetInstance();
    SinglePlayerData c;
    c.user_id = u.user_id;
    c.user_name = u.user_name;
    c.facebook_id = u.facebook_id;
    c.head = u.selectHead;
    c.device_id = myDeviceId;
    c.bow = u.GetEquipBow();
    c.arrow = u.GetEquipArrow();
    c.sight = u.GetEquipSight();
    c.total_coin = u.GetCoin();
    // The picture address is sent only where WeChat is supported; otherwise the field stays unset.
    if (WechatManager::IsSupportWechat()) c.head_url = WechatManager::GetInstance()->MyWechatData().headimgurl;
    c.player_index = seat;
    c.name = seat == 1 ? "Player1" : "Player2";
    c.bet = bet;
    c.entry_id = entryId;
    return c;
}

void HomeSearchWindow::OnClickCreateRoom() {
    // The flag is set further down, before any reply arrives, so a second tap during the wait does
    // nothing.
    if (isInMyRoom) return;
    RealPVPGameData::my_index = 1;
    RealPVPGameData::other_index = 2;
    myRoomId = myDeviceId;
    // The first advert leaves a full second after the click.
    count = 0.0f;
    if (!UDProom->IsOpen()) UDProom->Open(SDKManager::GetBroadcastIp());
    const EntryData& arena = OneVsOneGameConfig::curEntry;
    my_room = room();
    // A four- or five-digit number to show to players, 1000 to 99999. The room is identified by
    // id, the device id, so two rooms showing the same number stay apart.
    my_room.show_id = std::to_string(engine::Random::Range(1000, 100000));
    my_room.id = myRoomId;
    my_room.entryId = arena.id;
    my_room.entryName = arena.name;
    my_room.head = static_cast<uint8_t>(UserData::GetInstance()->selectHead);
    my_room.name = UserData::GetInstance()->user_name;
    my_room.count = 1;
    my_room.bet = bets[static_cast<size_t>(betIndex)];
    RealPVPGameData::selfData = OwnCard(1, my_room.bet, arena.id);
    isInMyRoom = true;
    waiting_.Begin(kWaitingLimitSeconds);
    // StartBroadcast encodes my_room, so every field has to be filled by now.
    StartBroadcast();
    // The own echo is awaited from here, for a while.
    searcher_->SetAnnouncing(true);
    echoWait_ = 0.0f;
}

void HomeSearchWindow::RequestCreateRoom() {
    // Begun here as well because Retry comes straight to this method after the failed attempt
    // ended the wait.
    waiting_.Begin(kWaitingLimitSeconds);
    HttpNetWork::GetInstance()->CreateRoom(my_room.id, std::to_string(bets[static_cast<size_t>(betIndex)]),
                                           NetCallback(this, [this](NetResponse r) { OnCreateRoom(std::move(r)); }));
}

void HomeSearchWindow::OnCreateRoom(NetResponse reply) {
    NetBaseData answer;
    // A transport error, an unreadable reply and any code other than 200 are treated alike.
    const bool made = !reply.IsError && engine::JsonMapper::TryToObject(reply.Data, answer) && answer.code == "200";
    if (!made) {
        waiting_.End();
        // The dialog can outlive this window. The handle gives null once the window is gone, and
        // the buttons then do nothing.
        engine::Handle<HomeSearchWindow> self(this);
        TipsDoubleButtonWindow::Ask(
            T("wifi_attention"), T("Cancel"), T("Retry"),
            [self] {
                if (HomeSearchWindow* s = self.Get()) s->CancelCreate();
            },
            [self] {
                if (HomeSearchWindow* s = self.Get()) s->RequestCreateRoom();
            });
        return;
    }
    // Remembered so that SetPage opens the creation panel on this arena next time.
    lastEnterIndex = lastIndex;
    // Encodes my_room afresh, now that created is set, and resumes the adverts paused at the echo.
    StartBroadcast();
    if (content) content->SetActive(false);
    if (betWindow) betWindow->SetActive(false);
    ShowRoomPanel();
    waiting_.End();
    engine::Debug::Log("LAN: hosting room " + my_room.show_id);
}

void HomeSearchWindow::CancelCreate() {
    StopBroadcast();
    BackToBrowsing();
    // The server was started before the request that failed, so giving up has to stop it too.
    Send(MessageDefine::Msg_StopServer);
}

void HomeSearchWindow::EchoTimedOut() {
    engine::Debug::LogWarning("LAN: the room advert did not come back; no room is announced");
    // No server needs stopping on this path, because it is started only after the echo.
    StopBroadcast();
    waiting_.End();
    BackToBrowsing();
    TipsSingleButtonWindow::Tell(T("wifi_no_echo"), T("OK"));
}

void HomeSearchWindow::StartBroadcast() {
    // buf is a snapshot: a later change to my_room is not announced until it is encoded again, as
    // UpdateRoomCount does.
    buf = my_room.ToBytes();
    if (!UDProom->IsOpen()) UDProom->Open(SDKManager::GetBroadcastIp());
    startBroadCast = true;
}

void HomeSearchWindow::StopBroadcast() {
    startBroadCast = false;
    if (UDProom) UDProom->Close();
}

void HomeSearchWindow::StopBroadcastWithOutClose() {
    // The socket stays open, so the next StartBroadcast can send without opening it again.
    startBroadCast = false;
}

// ---------------------------------------------------------------- joining a room

void HomeSearchWindow::OnClickJoin(const MsgData& payload) {
    // The pointer form of any_cast gives null for a payload of another type instead of throwing.
    const auto* advert = std::any_cast<room>(&payload);
    if (!advert || isInMyRoom) return;
    RealPVPGameData::my_index = 2;
    RealPVPGameData::other_index = 1;
    if (advert->count == 2) {
        TipsSingleButtonWindow::Tell(T("room_full"), T("OK"));
        return;
    }
    // A room without a stake can be joined without logging in.
    if (advert->bet > 0 && !HttpNetWork::isLogin) {
        engine::Handle<HomeSearchWindow> self(this);
        TipsDoubleButtonWindow::Ask(T("Lose connection,please login!"), T("Cancel"), T("Login"), nullptr, [self] {
            if (HomeSearchWindow* s = self.Get()) s->OnClickLogin();
        });
        return;
    }
    // The player has to be able to cover the whole stake: 2999 coins do not open a room of 3000.
    if (UserData::GetInstance()->GetCoin() < advert->bet) {
        TipsSingleButtonWindow::Tell(T("You don't have enough coin!"), T("OK"));
        return;
    }
    // An advert naming no arena of this game cannot be played.
    const EntryData* arena = Arena(advert->entryId);
    if (!arena) {
        TipsSingleButtonWindow::Tell(T("room_not_exist"), T("OK"));
        return;
    }
    // From here on requests go to the host that sent the advert, so this has to be set before the
    // join request.
    HttpNetWork::localIP = advert->ip;
    my_room = *advert;
    OneVsOneGameConfig::curEntry = *arena;
    waiting_.Begin(kWaitingLimitSeconds);
    RequestJoinRoom();
}

void HomeSearchWindow::RequestJoinRoom() {
    HttpNetWork::GetInstance()->JoinRoom(NetCallback(this, [this](NetResponse r) { OnJoinRoom(std::move(r)); }));
}

void HomeSearchWindow::OnJoinRoom(NetResponse reply) {
    waiting_.End();
    if (reply.IsError) {
        TipsSingleButtonWindow::Tell(T("room_not_exist"), T("OK"));
        return;
    }
    RoomInfoWrapper answer;
    if (!engine::JsonMapper::TryToObject(reply.Data, answer) || answer.success != "true") {
        TipsSingleButtonWindow::Tell(T("room_full"), T("OK"));
        return;
    }
    // A reply can read well and still hold values this game cannot use, so its content is checked
    // before any of it is kept.
    if (!LanReplyCheck::RoomInfoOk(answer.data)) {
        TipsSingleButtonWindow::Tell(T("room_not_exist"), T("OK"));
        return;
    }
    isInMyRoom = true;
    if (content) content->SetActive(false);
    // The stake comes from the host's reply and not from the advert, which may be older than the
    // last change of stake.
    RealPVPGameData::selfData = OwnCard(2, answer.data.bet, my_room.entryId);
    joinedRoom = answer.data;
    ShowRoomPanel();
    engine::Debug::Log("LAN: joined room " + my_room.show_id);
}

void HomeSearchWindow::OnClickLogin() {
    Send(MessageDefine::Msg_ReLogin);
}

void HomeSearchWindow::UpdateRoomCount(const MsgData& payload) {
    const auto* n = std::any_cast<int32_t>(&payload);
    // The heartbeat reports every second, so the advert is encoded again only when the count
    // changes, and only while the room panel is showing.
    if (!n || *n == my_room.count || !myroom || !myroom->activeSelf()) return;
    // The advert tells the other phones whether the room is full.
    my_room.count = *n;
    buf = my_room.ToBytes();
}

// ---------------------------------------------------------------- the room and leaving it

void HomeSearchWindow::ShowRoomPanel() {
    if (!myroom) return;
    if (roomPanel) {
        roomPanel->parentPanel = this;
        // The panel gets its data before it is activated, so anything it does on becoming active
        // finds the new room and not the last one.
        roomPanel->selfData = RealPVPGameData::selfData.value_or(SinglePlayerData());
        roomPanel->roomData = my_room;
        roomPanel->info.reset();
    }
    myroom->SetActive(true);
    // Only a joiner has a reply to show at this point; a host's joinedRoom is empty.
    if (roomPanel && joinedRoom) roomPanel->Fresh(*joinedRoom);
}

void HomeSearchWindow::BackToBrowsing() {
    // Resets the window's own state only. Adverts, heartbeat and server are left to the caller,
    // since each way back has started a different set of them.
    isInMyRoom = false;
    echoWait_ = -1.0f;
    searcher_->SetAnnouncing(false);
    joinedRoom.reset();
    my_room = room();
    my_room.id = myDeviceId;
    if (content) content->SetActive(true);
    if (betWindow) betWindow->SetActive(false);
    if (myroom) myroom->SetActive(false);
}

void HomeSearchWindow::OnQuitRoom() {
    StopBroadcast();
    BackToBrowsing();
    if (empty) empty->SetActive(false);
    // Host and joiner both come through here, so both stops are sent whichever role this phone
    // had.
    Send(MessageDefine::Msg_StopHeartBeat);
    Send(MessageDefine::Msg_StopServer);
}

void HomeSearchWindow::OnClickClose() {
    UIManager* ui = UIManager::Instance();
    // Without a UI manager the window stays open, as there would be nothing to show in its place.
    if (!ui) return;
    ui->Close(WindowName(), true, true);
    ui->Show(UIWindowName::Top);
    // The browser is reached from the Match page, and leads back to it whatever page Home last showed.
    ui->Show(UIWindowName::Home, true, [](BaseWindow* home) { HomePage::Set(home, HomePageEnum::Match); });
}
