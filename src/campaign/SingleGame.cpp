/*
 * Runs one campaign level from loading to its result. LoadAssets builds the scene piece by piece,
 * BeginPlay flies the camera in and opens the game window, and the first touch after that window
 * has entered starts play through Ruchang. From then on a wind is drawn, a shot is taken, and the
 * ready message leads to OnReady, which goes on, offers one more arrow or opens the win or lose
 * window. Scene objects are held by handles and tested before use, as they can be destroyed in
 * between. The level record and the shot rules live in SingleGameConfig.
 */
#include "campaign/SingleGame.h"

#include <algorithm>

#include "campaign/CampaignScene.h"
#include "campaign/CampaignVideo.h"
#include "campaign/SingleGameConfig.h"
#include "data/UserData.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "gameplay/ArrowCotrl.h"
#include "gameplay/Breath.h"
#include "gameplay/CombineHand.h"
#include "gameplay/DistanceBar.h"
#include "gameplay/FollowTarget.h"
#include "gameplay/SingleHeroContrl.h"
#include "gameplay/Target.h"
#include "net/HttpNetWork.h"
#include "platform/InterstitialController.h"
#include "platform/SDKManager.h"
#include "platform/Statistics.h"
#include "shell/MSGCenter.h"
#include "shell/MessageDefine.h"
#include "shell/MicData.h"
#include "shell/MsgDefine.h"
#include "shell/ResourcesManager.h"
#include "shell/TipsSingleButtonWindow.h"
#include "shell/UIManager.h"
#include "shell/UnsafeMsgCenter.h"

using engine::Vector3;

namespace {


using Asset = std::shared_ptr<engine::Asset>;

// An empty holder that LoadInto fills while the calling coroutine waits. Shared ownership keeps it
// valid for whichever of the two ends last.
std::shared_ptr<Asset> Slot() {
    return std::make_shared<Asset>();
}

// Casting a null pointer gives null, so this one test covers both a load that brought nothing and
// an asset of the wrong kind.
bool IsTemplate(const Asset& asset) {
    return std::dynamic_pointer_cast<engine::GameObjectTemplate>(asset) != nullptr;
}

}  // namespace

const char* SingleGame::CloseMessage() const {
    return MessageDefine::CLOSE_SINGLE;
}

void SingleGame::Awake() {
    engine::Debug::Log("Awake Called");
    SDKManager::SetChallengeEnable(false);
    UserData::GetInstance()->ClearTextureCacha();
    ResourcesManager::RemoveAll();
    inVideo = false;
    // Comes before the base class's Awake, so the campaign's shot rules are already in place for
    // whatever that sets up.
    SingleGameConfig::InstallShotRules();
    ShotModeController::Awake();
    Listen(MessageDefine::Msg_GameUIEnter, &SingleGame::OnGameUIEnter);
    Listen(MessageDefine::Msg_WindAnimOver, &SingleGame::OnWindAnimOver);
    Listen(MessageDefine::Msg_Shoot, &SingleGame::OnShoot);
    Listen(MessageDefine::Msg_Ready, &SingleGame::OnReady);
    Listen(MessageDefine::Msg_Retry, &SingleGame::ReTry);
    Listen(MessageDefine::Msg_ContinueGame, &SingleGame::ContinueGame);
}

void SingleGame::Start() {
    engine::Debug::Log("Start Called");
    // The stored key lets this event go out only on the first level started. OnReady does the same
    // with its own key when a level first ends.
    if (!engine::PlayerPrefs::HasKey("startFirstSingle")) {
        engine::PlayerPrefs::SetInt("startFirstSingle", 1);
        Statistics::FastGuideEvent(16);
    }
    // Must come before ResetCameraPos, which reads StartPos; LoadHand takes ReadyPos from here as
    // well.
    RecordCameraPos();
    ResetCameraPos();
    SingleGameConfig::GetInstance()->InitCurData();
    ShotModeController::Start();
}

void SingleGame::Update() {
    // Waits for the game window to have entered, so a touch during the camera's flight does not
    // start play early. Ruchang sets the first flag, which keeps later touches from starting it
    // again.
    if (!ruchang && canRuchang && IsTouchDown()) Ruchang();
}

// ---- loading ----

void SingleGame::StartLoading() {
    StartCoroutine(LoadAssets());
}

// Loads one piece after another. A missing target or hand rig ends the level, while a missing
// range or distance sign is passed over. The loaders return no result, so success is read from the
// handles they fill.
engine::Routine SingleGame::LoadAssets() {
    if (!SingleGameConfig::config) {
        // Gives up a frame first, so that StartLoading has returned before Abort leaves the scene.
        co_await engine::NextFrame();
        Abort("no level record");
        co_return;
    }
    co_await LoadCJ();
    co_await LoadTarget();
    if (!jianBa_.Get()) {
        Abort("no target " + SingleGameConfig::GetInstance()->JianBa());
        co_return;
    }
    co_await LoadDistance();
    co_await LoadMan();
    co_await LoadHand();
    if (!contrl.Get()) {
        Abort("no hand rig");
        co_return;
    }
    co_await LoadArrow();
    LoadOver();
}

engine::Routine SingleGame::LoadCJ() {
    auto asset = Slot();
    co_await LoadInto(SingleGameConfig::GetInstance()->SelectCJ(), asset);
    if (!IsTemplate(*asset)) {
        engine::Debug::LogWarning("SingleGame: no range " + SingleGameConfig::GetInstance()->SelectCJ());
        co_return;
    }
    cj = engine::Instantiate(*asset, transform(), true);
}

// Shared by LoadTarget and SetJianBa, which both unload the old target first. An object without a
// Target component is destroyed at once, so jianBa_ and CurTarget are either both set or both
// empty. The level record must exist, as it is read without a test.
bool SingleGame::PlaceTarget(engine::GameObject* target) {
    if (!target) return false;
    Target* face = target->GetComponent<Target>();
    if (!face) {
        engine::Object::Destroy(target);
        return false;
    }
    const LevelInfo& level = *SingleGameConfig::config;
    // The level's offset and distance are added to the prefab's own position: a prefab at z = 1
    // with a distance of 20 ends up at 21.
    target->transform()->SetPosition(target->transform()->position() +
                                     Vector3(level.TargetOffset, 0.0f, level.TargetDistance));
    jianBa_ = target;
    SingleGameConfig::CurTarget = face;
    return true;
}

engine::Routine SingleGame::LoadTarget() {
    // Removed before the load, so a failed one leaves the handle empty and LoadAssets stops
    // instead of playing on with the old target.
    UnloadJianBa();
    auto asset = Slot();
    co_await LoadInto(SingleGameConfig::GetInstance()->JianBa(), asset);
    if (IsTemplate(*asset)) PlaceTarget(engine::Instantiate(*asset, transform(), true));
}

engine::Routine SingleGame::LoadDistance() {
    auto asset = Slot();
    co_await LoadInto("prefab/Target/DistanceBar", asset);
    if (!IsTemplate(*asset)) co_return;
    engine::GameObject* sign = engine::Instantiate(*asset, transform(), true);
    if (!sign) co_return;
    const LevelInfo& level = *SingleGameConfig::config;
    // Cut to whole metres for both the figure and the place: 18.7 shows 18 and moves the sign 15
    // along z, 3 short of the whole distance and 1.5 to the side of the target.
    const int whole = static_cast<int>(level.TargetDistance);
    if (auto* bar = sign->GetComponent<DistanceBar>()) bar->SetMeter(whole);
    sign->transform()->SetPosition(sign->transform()->position() + Vector3(level.TargetOffset + 1.5f, 0.0f,
                                                                           static_cast<float>(whole) - 3.0f));
}

// Loads no figure; it only clears an earlier one and lets a frame pass.
engine::Routine SingleGame::LoadMan() {
    UnloadMan();
    co_await engine::NextFrame();
}

engine::Routine SingleGame::LoadHand() {
    auto asset = Slot();
    co_await LoadInto("prefab/hero/bones", asset);
    if (!IsTemplate(*asset)) co_return;
    engine::GameObject* rig = engine::Instantiate(*asset, nullptr, true);
    if (!rig) co_return;
    CombineHand* skinner = nullptr;
    // SetUpHand reports the skinner through the pointer. If it yields no controller, contrl stays
    // empty and LoadAssets aborts.
    contrl = CampaignScene::SetUpHand(rig, transform(), ReadyPos, &skinner);
    combine = skinner;
}

engine::Routine SingleGame::LoadArrow() {
    auto asset = Slot();
    co_await LoadInto(CampaignScene::ArrowPath(), asset);
    AddArrow(CampaignScene::PlaceArrow(*asset, transform()));
}

// Ignores null, so an arrow that could not be placed leaves no empty entry in the list.
void SingleGame::AddArrow(ArrowCotrl* arrow) {
    if (arrow) arrows.emplace_back(arrow->gameObject());
}

void SingleGame::SetArrow() {
    // Loads at once instead of waiting as LoadArrow does, because callers such as OnReady carry on
    // in the same call.
    AddArrow(CampaignScene::PlaceArrow(engine::Resources::Load(CampaignScene::ArrowPath()), transform()));
}

void SingleGame::ChangeArrow(const MsgData&) {
    if (!arrows.empty()) {
        engine::GameObject* last = arrows.back().Get();
        // Only an arrow still attached to this object is replaced. One that has moved to another
        // parent stays in the scene and in the list, so UnloadArrow can still remove it.
        if (last && last->transform()->parent() == transform()) {
            engine::Object::Destroy(last);
            arrows.pop_back();
        }
    }
    SetArrow();
}

void SingleGame::UnloadJianBa() {
    if (engine::GameObject* target = jianBa_.Get()) engine::Object::Destroy(target);
    jianBa_.Reset();
    // A target of an earlier level is never this level's.
    SingleGameConfig::CurTarget.Reset();
}

void SingleGame::SetJianBa() {
    UnloadJianBa();
    std::shared_ptr<engine::Asset> asset = engine::Resources::Load(SingleGameConfig::GetInstance()->JianBa());
    // The record is tested here because PlaceTarget reads it without asking; LoadTarget has that
    // test from LoadAssets.
    if (IsTemplate(asset) && SingleGameConfig::config)
        PlaceTarget(engine::Instantiate(asset, transform(), true));
}

void SingleGame::UnloadMan() {
    if (engine::GameObject* figure = Hero.Get()) engine::Object::Destroy(figure);
    Hero.Reset();
    HeroAnimator.Reset();
}

void SingleGame::UnloadArrow() {
    // An arrow may already have been destroyed elsewhere; its handle then gives null and is simply
    // dropped with the list.
    for (auto& arrow : arrows)
        if (engine::GameObject* go = arrow.Get()) engine::Object::Destroy(go);
    arrows.clear();
}

void SingleGame::Abort(const std::string& why) {
    // Lets only the first failure through, so the lobby is entered and the message shown once. The
    // same flag keeps BeginPlay from starting a level that was given up.
    if (aborted_) return;
    aborted_ = true;
    engine::Debug::LogError("SingleGame: the level cannot be played: " + why);
    CampaignScene::LeaveToLobby(UIWindowName::Map);
    TipsSingleButtonWindow::Tell(
                engine::LocalizationManager::GetTranslation("This level can not be played now!"),
                engine::LocalizationManager::GetTranslation("OK"));
}

// ---- play ----

void SingleGame::RecordCameraPos() {
    // SightPos and ReadyPos hold the same point: the flight ends where Ruchang then puts the
    // camera. Changing only one of them would make the view jump at the first touch.
    StartPos = Vector3(6.95f, 1.25f, -1.01f);
    SightPos = Vector3(0.04f, 1.6917f, -0.3627f);
    ReadyPos = Vector3(0.04f, 1.6917f, -0.3627f);
}

void SingleGame::ResetCameraPos() {
    PlaceCameraAtStart(StartPos);
}

void SingleGame::BeginPlay() {
    if (aborted_ || !SingleGameConfig::config) return;
    engine::Debug::Log("StartGame Called");
    engine::Debug::Log("Mode: " + gameObject()->name() + " begins");
    // The track's name comes from the scene number, so scene 3 plays "BG3".
    UnsafeMsgCenter::Send(MessageDefine::PLAY_IngameBGM,
         MicData("BG" + std::to_string(SingleGameConfig::config->sceneId), true));
    Sight();
}

void SingleGame::Sight() {
    // The level can be left before the flight ends, so the callback holds a handle and opens no
    // window for a level that is gone.
    engine::Handle<SingleGame> self(this);
    FlyIn(SightPos, [self] {
        if (!self.Get()) return;
        engine::Debug::Log("Push Single");
        if (UIManager* ui = UIManager::Instance()) ui->Show(UIWindowName::SingleGame);
    });
}

void SingleGame::OnGameUIEnter(const MsgData&) {
    canRuchang = true;
}

void SingleGame::Ruchang() {
    engine::Debug::Log("Ruchang");
    if (engine::Transform* cam = ShootCamera.Get()) {
        cam->SetLocalPosition(ReadyPos);
        cam->SetLocalEulerAngles(Vector3::zero());
    }
    if (SingleHeroContrl* shooter = contrl.Get()) {
        shooter->gameObject()->SetActive(true);
        shooter->Ready();
    }
    CalWind();
    ruchang = true;
    MSGCenter::GetInstance()->RunListener(MsgDefine::Msg_EnableBlank, true);
    // The counters may not exist yet, in which case this play is not counted.
    if (auto& counters = InterstitialController::OpData) counters->singleRecord += 1;
    InterstitialController::ReFresh();
    InterstitialController::Begin(InterstitialController::SingleGame);
}

void SingleGame::CalWind() {
    SingleGameConfig* rules = SingleGameConfig::GetInstance();
    const LevelInfo* level = SingleGameConfig::config.get();
    // A level without a positive maximum has no wind. The direction is still drawn and the
    // animation still asked for, since OnWindAnimOver readies the shooter.
    if (!level || level->WindMax <= 0.0f) {
        rules->Wind = 0.0f;
    } else {
        // The lowest wind lies 0.1 above the level's minimum, and both it and the result stop at
        // 5. A level from 2 to 8 draws between 2.1 and 8, and everything above 5 becomes 5, so the
        // strongest wind comes up often.
        float r = engine::Random::Range(std::min(level->WindMin + 0.1f, 5.0f), level->WindMax);
        rules->Wind = std::min(r, 5.0f);
    }
    // The upper bound of a whole-number range is left out, so this gives 0 or 1.
    rules->WindDir = engine::Random::Range(0, 2);
    // Cleared before the message is sent, because the end of the animation it starts is judged by
    // this flag.
    shotSinceWind_ = false;
    UnsafeMsgCenter::Send(MessageDefine::Msg_ShowWindAnim);
}

void SingleGame::OnWindAnimOver(const MsgData&) {
    // A shot may be taken while the wind animation still runs. Its late end must not ready the
    // shooter again in the middle of that shot.
    if (shotSinceWind_) return;
    if (SingleHeroContrl* shooter = contrl.Get()) shooter->Ready();
}

void SingleGame::OnShoot(const MsgData&) {
    shotSinceWind_ = true;
}

void SingleGame::ShowPromisedVideo() {
    if (!inVideo) return;
    // Cleared before the video starts, so one promise shows one video.
    inVideo = false;
    CampaignVideo::Show();
}

// Runs when a shot is over: camera and shooter are put back first, then the rules decide how the
// level goes on.
void SingleGame::OnReady(const MsgData&) {
    if (FollowTarget* follow = ShotCamera()) {
        follow->StopLook();
        follow->ResetPos();
    }
    if (SingleHeroContrl* shooter = contrl.Get()) {
        shooter->ResetPos();
        shooter->UnReady();
    }
    // Placed whatever comes next. When the player takes the extra arrow, ContinueGame only draws a
    // new wind and counts on this arrow being there.
    SetArrow();
    SingleGameConfig* rules = SingleGameConfig::GetInstance();
    if (rules->CanShoot()) {
        ContinueGame(MsgData());
        return;
    }
    UIManager* ui = UIManager::Instance();
    if (rules->AllComplete()) {
        // Worked out before the win window is opened, so the result is there when the window
        // enters.
        rules->CalResult();
        ShowPromisedVideo();
        if (ui) {
            ui->Close(UIWindowName::SingleGame, false, true);
            ui->Show(UIWindowName::SingleWin);
        }
    } else if (canshowMoreArrow && HttpNetWork::isLogin) {
        // Cleared as the offer is made, so running out again after the extra arrow leads to the
        // lose window.
        canshowMoreArrow = false;
        if (ui) ui->Show(UIWindowName::SingleMoreArrow);
        // The level is still undecided while the offer is open, so the mark for a first finished
        // level below is not reached.
        return;
    } else {
        ShowPromisedVideo();
        if (ui) {
            ui->Close(UIWindowName::SingleGame, false, true);
            ui->Show(UIWindowName::SingleLose);
        }
    }
    if (!engine::PlayerPrefs::HasKey("finishFirstSingle")) {
        engine::PlayerPrefs::SetInt("finishFirstSingle", 1);
        Statistics::FastGuideEvent(17);
    }
}

// Reached straight from OnReady while shots remain, and by message once the extra arrow has been
// granted.
void SingleGame::ContinueGame(const MsgData&) {
    UnsafeMsgCenter::Send(MessageDefine::Msg_EnablePasue, true);
    CalWind();
}

void SingleGame::ReTry(const MsgData&) {
    SingleGameConfig::GetInstance()->InitCurData();
    ResetCameraPos();
    if (SingleHeroContrl* shooter = contrl.Get()) shooter->UnReady();
    // Both flags go back, so play again waits for the game window to enter and for a fresh touch
    // after it.
    ruchang = false;
    canRuchang = false;
    // The old arrows go before the new one is placed, as unloading clears the whole list. Target
    // and hand rig are kept, so a retry loads nothing but the arrow.
    UnloadArrow();
    SetArrow();
    Sight();
}

namespace {

REGISTER_MODE(SingleGame, SingleGame::TemplatePath, "SingleGame");

}  // namespace
