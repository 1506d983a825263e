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
#include "lan/RoomCell.h"
#include "net/HttpNetWork.h"
#include "platform/SDKManager.h"
#include "platform/WechatManager.h"
#include "shell/MessageDefine.h"
#include "shell/TipsDoubleButtonWindow.h"
#include "shell/TipsSingleButtonWindow.h"
#include "shell/UIManager.h"
#include "shell/UIPageView.h"
#include "shell/UnsafeMsgCenter.h"
#include "shell/WindowRegistry.h"

namespace {

constexpr float kCellHeight = 170.0f;

std::string T(const std::string& term) {
    return engine::LocalizationManager::GetTranslation(term);
}

void Send(const char* id, const MsgData& data = MsgData()) {
    UnsafeMsgCenter::Instance().RunListener(id, data);
}

std::shared_ptr<engine::Material> GrayMaterial(bool gray) {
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

const EntryData* Arena(int key) {
    auto& arenas = GameData::GetInstance()->MatchDic;
    auto it = arenas.find(key);
    return it != arenas.end() ? &it->second.entry : nullptr;
}

}  // namespace

// ---------------------------------------------------------------- life cycle

void HomeSearchWindow::Awake() {
    BaseWindow::Awake();
    bets = WifiPvp::GameController::kBetSteps;
    RealPVPGameData::gameStarted = false;
    GameShare::CurMode = 4;
    myDeviceId = SDKManager::GetDeviceId();
    my_room = room();
    my_room.id = myDeviceId;
    // The host component lives on its own object from here through the LAN duel.
    HttpServer::GetInstance();
    RoomSearcher::Options o;
    o.port = engine::Settings::GetInt("lan_udp_port", 8687);
    o.httpPort = engine::Settings::GetInt("lan_http_port", 8088);
    searcher_ = std::make_unique<RoomSearcher>(o);
    searcher_->SetMyDeviceId(myDeviceId);
    UDProom = std::make_unique<RoomBroadcaster>(o.port);
}

void HomeSearchWindow::Start() {
    BaseWindow::Start();
    if (page) page->OnCurrentChange = [this](int p) { OnCurrentChange(p); };
    Send(MessageDefine::Msg_StopHeartBeat);
    Send(MessageDefine::Msg_StopServer);
    Init();
}

void HomeSearchWindow::RegisterWindowEvent() {
    Listen(MessageDefine::Msg_JoinRoom, &HomeSearchWindow::OnClickJoin);
    Listen(MessageDefine::Msg_UpdateRoomPlayer, &HomeSearchWindow::UpdateRoomCount);
}

void HomeSearchWindow::OnDidEnter() {
    StartReceive();
}

void HomeSearchWindow::OnDidExit() {
    StopReceive();
    StopBroadcast();
    BaseWindow::OnDidExit();
}

void HomeSearchWindow::OnBack() {
    if (myroom && myroom->activeSelf()) {
        OnQuitRoom();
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
        AutoCreateRoom = false;
        OnClickBetWindow();
    }
}

// ---------------------------------------------------------------- every frame

void HomeSearchWindow::Update() {
    const float dt = engine::Time::deltaTime();
    if (startBroadCast) {
        count += dt;
        if (count >= 1.0f) {
            count -= 1.0f;
            UDProom->Send(buf);
        }
    }
    if (echoWait_ >= 0.0f) {
        echoWait_ += dt;
        if (echoWait_ >= kEchoTimeoutSeconds) EchoTimedOut();
    }
    if (std::optional<std::string> echo = searcher_->TakeEcho()) {
        // The own advert came back: this phone's address is known, the room can be made.
        echoWait_ = -1.0f;
        my_room.created = true;
        startBroadCast = false;
        HttpNetWork::localIP = *echo;
        startCreate = true;
    }
    if (startCreate) {
        startCreate = false;
        Send(MessageDefine::Msg_StartServer);
        RequestCreateRoom();
    }
    checkCount += dt;
    if (checkCount >= 1.0f) {
        checkCount -= 1.0f;
        CheckRoomList();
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
    const bool none = searcher_->Expire(3);
    if (empty) empty->SetActive(none);
}

void HomeSearchWindow::CheckRoom() {
    searcher_->WithTables([this](std::map<std::string, room>& roomList, std::map<std::string, room>&) {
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
            if (it != roomList.end()) cell->Refresh(it->second);
        }
        for (auto& [id, advert] : newRoomList) {
            if (!cellTemplate || !root) break;
            engine::GameObject* go = engine::Instantiate(*cellTemplate, root, false);
            if (!go) break;
            go->SetActive(true);
            auto* cell = go->GetComponent<RoomCell>();
            cell->roomData = advert;
            roomList[id] = advert;
            rooms.push_back(cell);
        }
        newRoomList.clear();
    });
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
    SetUsable(btnAdd, next < bets.size() && coins >= bets[next]);
    SetUsable(btnDecrease, betIndex >= 1);
}

void HomeSearchWindow::OnClickAdd() {
    const int next = std::min(betIndex + 1, static_cast<int>(bets.size()) - 1);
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
    if (engine::Application::internetReachability() != engine::NetworkReachability::ReachableViaLocalAreaNetwork) {
        ShowSingleTip("wifi_attention");
        return;
    }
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
    if (WechatManager::IsSupportWechat()) c.head_url = WechatManager::GetInstance()->MyWechatData().headimgurl;
    c.player_index = seat;
    c.name = seat == 1 ? "Player1" : "Player2";
    c.bet = bet;
    c.entry_id = entryId;
    return c;
}

void HomeSearchWindow::OnClickCreateRoom() {
    if (isInMyRoom) return;
    RealPVPGameData::my_index = 1;
    RealPVPGameData::other_index = 2;
    myRoomId = myDeviceId;
    count = 0.0f;
    if (!UDProom->IsOpen()) UDProom->Open(SDKManager::GetBroadcastIp());
    const EntryData& arena = OneVsOneGameConfig::curEntry;
    my_room = room();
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
    ShowWaiting(true);
    StartBroadcast();
    // The own echo is awaited from here, for a while.
    searcher_->SetAnnouncing(true);
    echoWait_ = 0.0f;
}

void HomeSearchWindow::RequestCreateRoom() {
    ShowWaiting(true);
    HttpNetWork::GetInstance()->CreateRoom(my_room.id, std::to_string(bets[static_cast<size_t>(betIndex)]),
                                           NetCallback(this, [this](NetResponse r) { OnCreateRoom(std::move(r)); }));
}

void HomeSearchWindow::OnCreateRoom(NetResponse reply) {
    NetBaseData answer;
    const bool made = !reply.IsError && engine::JsonMapper::TryToObject(reply.Data, answer) && answer.code == "200";
    if (!made) {
        ShowWaiting(false);
        UIManager* ui = UIManager::Instance();
        if (!ui) return;
        engine::Handle<HomeSearchWindow> self(this);
        ui->Show(UIWindowName::TipsDoubleButton, true, [self](BaseWindow* w) {
            auto* tip = dynamic_cast<TipsDoubleButtonWindow*>(w);
            if (!tip) return;
            tip->SetTipInfo(T("wifi_attention"), T("Cancel"), T("Retry"));
            tip->OnClickLeftButton = [self] {
                if (HomeSearchWindow* s = self.Get()) s->CancelCreate();
            };
            tip->OnClickRightButton = [self] {
                if (HomeSearchWindow* s = self.Get()) s->RequestCreateRoom();
            };
        });
        return;
    }
    lastEnterIndex = lastIndex;
    StartBroadcast();
    if (content) content->SetActive(false);
    if (betWindow) betWindow->SetActive(false);
    ShowRoomPanel();
    ShowWaiting(false);
    engine::Debug::Log("LAN: hosting room " + my_room.show_id);
}

void HomeSearchWindow::CancelCreate() {
    StopBroadcast();
    BackToBrowsing();
    Send(MessageDefine::Msg_StopServer);
}

void HomeSearchWindow::EchoTimedOut() {
    engine::Debug::LogWarning("LAN: the room advert did not come back; no room is announced");
    StopBroadcast();
    ShowWaiting(false);
    BackToBrowsing();
    ShowSingleTip("wifi_no_echo");
}

void HomeSearchWindow::StartBroadcast() {
    buf = my_room.ToBytes();
    if (!UDProom->IsOpen()) UDProom->Open(SDKManager::GetBroadcastIp());
    startBroadCast = true;
}

void HomeSearchWindow::StopBroadcast() {
    startBroadCast = false;
    if (UDProom) UDProom->Close();
}

void HomeSearchWindow::StopBroadcastWithOutClose() {
    startBroadCast = false;
}

// ---------------------------------------------------------------- joining a room

void HomeSearchWindow::OnClickJoin(const MsgData& payload) {
    const auto* advert = std::any_cast<room>(&payload);
    if (!advert || isInMyRoom) return;
    RealPVPGameData::my_index = 2;
    RealPVPGameData::other_index = 1;
    if (advert->count == 2) {
        ShowSingleTip("room_full");
        return;
    }
    if (advert->bet > 0 && !HttpNetWork::isLogin) {
        UIManager* ui = UIManager::Instance();
        if (!ui) return;
        engine::Handle<HomeSearchWindow> self(this);
        ui->Show(UIWindowName::TipsDoubleButton, true, [self](BaseWindow* w) {
            auto* tip = dynamic_cast<TipsDoubleButtonWindow*>(w);
            if (!tip) return;
            tip->SetTipInfo(T("Lose connection,please login!"), T("Cancel"), T("Login"));
            tip->OnClickLeftButton = nullptr;
            tip->OnClickRightButton = [self] {
                if (HomeSearchWindow* s = self.Get()) s->OnClickLogin();
            };
        });
        return;
    }
    if (UserData::GetInstance()->GetCoin() < advert->bet) {
        ShowSingleTip("You don't have enough coin!");
        return;
    }
    // An advert naming no arena of this game cannot be played.
    const EntryData* arena = Arena(advert->entryId);
    if (!arena) {
        ShowSingleTip("room_not_exist");
        return;
    }
    HttpNetWork::localIP = advert->ip;
    my_room = *advert;
    OneVsOneGameConfig::curEntry = *arena;
    ShowWaiting(true);
    RequestJoinRoom();
}

void HomeSearchWindow::RequestJoinRoom() {
    HttpNetWork::GetInstance()->JoinRoom(NetCallback(this, [this](NetResponse r) { OnJoinRoom(std::move(r)); }));
}

void HomeSearchWindow::OnJoinRoom(NetResponse reply) {
    ShowWaiting(false);
    if (reply.IsError) {
        ShowSingleTip("room_not_exist");
        return;
    }
    RoomInfoWrapper answer;
    if (!engine::JsonMapper::TryToObject(reply.Data, answer) || answer.success != "true") {
        ShowSingleTip("room_full");
        return;
    }
    isInMyRoom = true;
    if (content) content->SetActive(false);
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
    if (!n || *n == my_room.count || !myroom || !myroom->activeSelf()) return;
    my_room.count = *n;
    buf = my_room.ToBytes();
    if (roomPlayers) roomPlayers->SetText(std::to_string(*n) + "/2");
    if (roomWaiting) roomWaiting->SetActive(*n <= 1);
}

// ---------------------------------------------------------------- the room and leaving it

void HomeSearchWindow::ShowRoomPanel() {
    if (!myroom) return;
    myroom->SetActive(true);
    if (roomNumber) roomNumber->SetText(T("room_number") + my_room.show_id);
    if (roomArena) roomArena->SetText(T(OneVsOneGameConfig::curEntry.name));
    if (roomBet) {
        roomBet->gameObject()->SetActive(HttpNetWork::isLogin);
        roomBet->SetText(T("ENTRY FEE:") + Thousands(joinedRoom ? joinedRoom->bet : my_room.bet));
    }
    const int players = joinedRoom ? joinedRoom->player_count : my_room.count;
    if (roomPlayers) roomPlayers->SetText(std::to_string(players) + "/2");
    if (roomWaiting) roomWaiting->SetActive(players <= 1);
}

void HomeSearchWindow::BackToBrowsing() {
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
    Send(MessageDefine::Msg_StopHeartBeat);
    Send(MessageDefine::Msg_StopServer);
}

void HomeSearchWindow::OnClickClose() {
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    ui->Close(WindowName(), true, true);
    ui->Show(UIWindowName::Top);
    // Home opens on its Match page.
    ui->Show(UIWindowName::Home);
}

void HomeSearchWindow::ShowSingleTip(const std::string& term) {
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    ui->Show(UIWindowName::TipsSingleButton, true, [term](BaseWindow* w) {
        if (auto* tip = dynamic_cast<TipsSingleButtonWindow*>(w)) tip->SetTipInfo(T(term), T("OK"));
    });
}

void HomeSearchWindow::ShowWaiting(bool on) {
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    if (on) {
        ui->Show(UIWindowName::Waiting);
    } else {
        ui->Close(UIWindowName::Waiting, true, false);
    }
}

// ---------------------------------------------------------------- template

namespace {

engine::Text* Label(const std::string& name, engine::Transform* parent, const engine::Vector2& size, int fontSize,
                    const std::string& text, const engine::Vector2& at,
                    engine::TextAnchor anchor = engine::TextAnchor::MiddleCenter) {
    engine::Text* t = WindowFactory::AddText(name, parent, size, fontSize, anchor);
    t->rectTransform()->SetAnchoredPosition(at);
    t->SetRaycastTarget(false);
    if (!text.empty()) t->SetText(text);
    return t;
}

engine::Button* LabelledButton(const std::string& name, engine::Transform* parent, const engine::Vector2& size,
                               const engine::Object* owner, std::function<void()> onClick, const std::string& text,
                               const engine::Vector2& at, const engine::Color& color) {
    engine::Button* b = WindowFactory::AddButton(name, parent, size, owner, std::move(onClick));
    b->rectTransform()->SetAnchoredPosition(at);
    b->GetComponent<engine::Image>()->SetColor(color);
    if (!text.empty()) Label(name + "Txt", b->transform(), {size.x - 20, size.y - 10}, 40, text, {0, 0});
    return b;
}

void BuildRoomCell(engine::GameObject* go) {
    auto* rt = dynamic_cast<engine::RectTransform*>(go->transform());
    if (rt) {
        rt->SetAnchorMin({0.5f, 1});
        rt->SetAnchorMax({0.5f, 1});
        rt->SetSizeDelta({940, kCellHeight - 14});
    }
    go->AddComponent<engine::Image>()->SetColor(engine::Color(0.93f, 0.9f, 0.8f, 1));
    auto* cell = go->AddComponent<RoomCell>();
    engine::Transform* t = go->transform();
    cell->arana = Label("arana", t, {420, 60}, 42, "", {-230, 30}, engine::TextAnchor::MiddleLeft);
    cell->bet = Label("bet", t, {420, 50}, 34, "", {-230, -35}, engine::TextAnchor::MiddleLeft);
    cell->owner = Label("owner", t, {260, 50}, 34, "", {110, 30}, engine::TextAnchor::MiddleLeft);
    cell->playerCount = Label("playerCount", t, {260, 50}, 34, "", {110, -35}, engine::TextAnchor::MiddleLeft);
    LabelledButton("btnJoin", t, {190, 100}, cell, [cell] { cell->OnClickJoin(); }, T("wifi_join"), {355, 0},
                   engine::Color(0.25f, 0.65f, 0.3f, 1));
}

void BuildHomeSearch(engine::GameObject* rootObject) {
    auto* w = WindowFactory::MakeWindow<HomeSearchWindow>(rootObject);
    w->SetFade(0.3f);
    w->SetInteractableByState();
    w->SetWindowLayer(UIWindowLayer::Normal);
    w->SetCacheLevel(CacheImportance::Short);
    engine::Transform* t = rootObject->transform();
    const engine::Color panel(0.16f, 0.22f, 0.3f, 0.96f);
    const engine::Color action(0.95f, 0.62f, 0.15f, 1);
    WindowFactory::AddFullScreenImage("bg", t, engine::Color(0.1f, 0.18f, 0.26f, 1));

    Label("titleTxt", t, {700, 100}, 60, T("wifi_title"), {0, 850});
    LabelledButton("btnClose", t, {120, 120}, w, [w] { w->OnClickClose(); }, "", {-450, 850},
                   engine::Color(0.85f, 0.3f, 0.25f, 1));

    // The arena picture.
    w->sceneImg = WindowFactory::AddImage("sceneImg", t, {1000, 380}, engine::Color(0.35f, 0.55f, 0.35f, 1));
    w->sceneImg->rectTransform()->SetAnchoredPosition({0, 580});
    w->sceneImg->SetRaycastTarget(false);
    w->oldTex = engine::Resources::Load<engine::Sprite>("arena/scene_old");
    w->newTex = engine::Resources::Load<engine::Sprite>("arena/arena_1");

    // The room list.
    engine::Image* list = WindowFactory::AddImage("content", t, {1000, 1160}, panel);
    list->rectTransform()->SetAnchoredPosition({0, -210});
    w->content = list->gameObject();
    Label("listTitle", list->transform(), {900, 80}, 46, T("wifi_rooms"), {0, 530});
    engine::RectTransform* view = WindowFactory::AddRect("scroll", list->transform(), {960, 860});
    view->SetAnchoredPosition({0, 40});
    view->gameObject()->AddComponent<engine::Image>()->SetColor(engine::Color(0, 0, 0, 0));
    view->gameObject()->AddComponent<engine::RectMask2D>();
    auto* scroll = view->gameObject()->AddComponent<engine::ScrollRect>();
    scroll->SetHorizontal(false);
    scroll->SetMovementType(engine::ScrollRect::MovementType::Clamped);
    w->root = engine::UI::CreateObject("root", view);
    w->root->SetAnchorMin({0, 1});
    w->root->SetAnchorMax({1, 1});
    w->root->SetPivot({0.5f, 1});
    w->root->SetSizeDelta({0, 0});
    w->root->SetAnchoredPosition({0, 0});
    scroll->SetContent(w->root);
    w->cellTemplate = std::make_shared<engine::GameObjectTemplate>("RoomCell", BuildRoomCell, [](const std::string& n) {
        return engine::GameObject::CreateWith<engine::RectTransform>(n, nullptr);
    });
    w->empty = Label("empty", list->transform(), {900, 120}, 40, T("wifi_no_room"), {0, 200})->gameObject();
    LabelledButton("btnCreate", list->transform(), {520, 130}, w, [w] { w->OnClickBetWindow(); }, T("wifi_create"),
                   {0, -490}, action);

    // The creation panel: six arena pages and the bet stepper.
    engine::Image* bw = WindowFactory::AddImage("betWindow", t, {1000, 1240}, engine::Color(0.2f, 0.28f, 0.38f, 1));
    bw->rectTransform()->SetAnchoredPosition({0, -160});
    w->betWindow = bw->gameObject();
    engine::Transform* b = bw->transform();
    w->title = Label("title", b, {700, 90}, 50, "", {0, 520});
    engine::RectTransform* pv = WindowFactory::AddRect("page", b, {700, 440});
    pv->SetAnchoredPosition({0, 200});
    pv->gameObject()->AddComponent<engine::RectMask2D>();
    engine::RectTransform* pages = engine::UI::CreateObject("pages", pv);
    pages->SetAnchorMin({0, 0.5f});
    pages->SetAnchorMax({0, 0.5f});
    pages->SetPivot({0, 0.5f});
    pages->SetSizeDelta({700, 440});
    pages->SetAnchoredPosition({0, 0});
    auto pageTemplate = std::make_shared<engine::GameObjectTemplate>(
        "ArenaPage",
        [](engine::GameObject* go) {
            if (auto* r = dynamic_cast<engine::RectTransform*>(go->transform())) r->SetSizeDelta({640, 420});
        },
        [](const std::string& n) { return engine::GameObject::CreateWith<engine::RectTransform>(n, nullptr); });
    const engine::Color arenaColors[HomeSearchWindow::kArenaPages] = {
        {0.4f, 0.62f, 0.35f, 1}, {0.25f, 0.45f, 0.25f, 1}, {0.8f, 0.65f, 0.4f, 1},
        {0.85f, 0.9f, 0.95f, 1}, {0.55f, 0.5f, 0.5f, 1},   {0.75f, 0.5f, 0.2f, 1}};
    for (int i = 0; i < HomeSearchWindow::kArenaPages; ++i) {
        engine::GameObject* p = engine::Instantiate(*pageTemplate, pages, false);
        p->SetName("arena_" + std::to_string(i + 1));
        auto* r = static_cast<engine::RectTransform*>(p->transform());
        r->SetAnchorMin({0, 0.5f});
        r->SetAnchorMax({0, 0.5f});
        p->AddComponent<engine::Image>()->SetColor(arenaColors[i]);
        const EntryData* arena = Arena(i + 1);
        Label("name", r, {600, 80}, 44, arena ? T(arena->name) : "", {0, -160});
    }
    w->page = pv->gameObject()->AddComponent<UIPageView>();
    w->page->SetContent(pages);
    w->page->SetVertical(false);
    w->page->prefab = pageTemplate;
    w->btnLeft = LabelledButton("btnLeft", b, {110, 150}, w, [w] { w->OnClickLeft(); }, "<", {-425, 200},
                                engine::Color(0.9f, 0.9f, 0.9f, 1));
    w->btnRight = LabelledButton("btnRight", b, {110, 150}, w, [w] { w->OnClickRight(); }, ">", {425, 200},
                                 engine::Color(0.9f, 0.9f, 0.9f, 1));
    Label("betTitle", b, {700, 70}, 40, T("ENTRY FEE:"), {0, -90});
    w->betNum = Label("betNum", b, {360, 100}, 56, "0", {0, -190});
    w->btnDecrease = LabelledButton("btnDecrease", b, {130, 130}, w, [w] { w->OnClickDecrease(); }, "-",
                                    {-290, -190}, engine::Color(0.9f, 0.9f, 0.9f, 1));
    w->btnAdd = LabelledButton("btnAdd", b, {130, 130}, w, [w] { w->OnClickAdd(); }, "+", {290, -190},
                               engine::Color(0.9f, 0.9f, 0.9f, 1));
    LabelledButton("btnCancel", b, {380, 130}, w, [w] { w->OnClickCancelCreate(); }, T("Cancel"), {-220, -480},
                   engine::Color(0.6f, 0.6f, 0.65f, 1));
    LabelledButton("btnSure", b, {380, 130}, w, [w] { w->OnClickSureCreate(); }, T("wifi_create"), {220, -480},
                   action);

    // The room panel.
    engine::Image* mr = WindowFactory::AddImage("myroom", t, {1000, 1000}, panel);
    mr->rectTransform()->SetAnchoredPosition({0, -160});
    w->myroom = mr->gameObject();
    engine::Transform* m = mr->transform();
    w->roomNumber = Label("roomId", m, {900, 90}, 54, "", {0, 380});
    w->roomArena = Label("arena", m, {900, 80}, 46, "", {0, 260});
    w->roomBet = Label("betNum", m, {900, 80}, 44, "", {0, 150});
    w->roomPlayers = Label("players", m, {900, 80}, 44, "", {0, 20});
    w->roomWaiting = Label("waitingTxt", m, {900, 80}, 38, T("wifi_waiting"), {0, -120})->gameObject();
    LabelledButton("btnQuit", m, {420, 130}, w, [w] { w->OnQuitRoom(); }, T("Cancel"), {0, -380},
                   engine::Color(0.6f, 0.6f, 0.65f, 1));
}

}  // namespace

REGISTER_WINDOW(HomeSearch, BuildHomeSearch);
