/*
 * Runs the two-arrow tutorial as a conversation of messages with GuideWindow. The controller loads
 * the scene, target, hand and arrow in turn, flies the camera in and opens the window, whose first
 * step makes the shooter ready. When Msg_Ready comes back, the secondArrow flag decides between a
 * windy second arrow and the end dialog. Wind, target and Breath live in SingleGameConfig, so they
 * are set before the arrow or message that depends on them.
 */
#include "campaign/GuideGame.h"

#include <memory>

#include "campaign/CampaignScene.h"
#include "campaign/SingleGameConfig.h"
#include "data/UserData.h"
#include "engine/Log.h"
#include "gameplay/ArrowCotrl.h"
#include "gameplay/Breath.h"
#include "gameplay/CombineHand.h"
#include "gameplay/DistanceBar.h"
#include "gameplay/FollowTarget.h"
#include "gameplay/GameShare.h"
#include "gameplay/SingleHeroContrl.h"
#include "gameplay/Target.h"
#include "shell/MessageDefine.h"
#include "shell/MicData.h"
#include "shell/UIManager.h"
#include "shell/UnsafeMsgCenter.h"

using engine::Vector3;

namespace {


using Asset = std::shared_ptr<engine::Asset>;

// An empty pointer also gives false, so a failed load and an asset of the wrong kind take the same
// path in the loaders.
bool IsTemplate(const Asset& asset) {
    return std::dynamic_pointer_cast<engine::GameObjectTemplate>(asset) != nullptr;
}

}  // namespace

const char* GuideGame::CloseMessage() const {
    return MessageDefine::CLOSE_SINGLE;
}

void GuideGame::Awake() {
    ShotModeController::Awake();

    // A record made for the tutorial carries its own distance, and nextConfig is cleared so that
    // no campaign level is lined up behind it.
    auto record = std::make_shared<LevelInfo>();
    record->TargetDistance = kDistance;
    SingleGameConfig::config = record;
    SingleGameConfig::nextConfig.reset();
    SingleGameConfig::CurTarget.Reset();
    // A previous game's mode, wind or bought aim item must not reach the tutorial's arrows.
    GameShare::CurMode = 1;
    SingleGameConfig* rules = SingleGameConfig::GetInstance();
    rules->Wind = 0.0f;
    rules->WindDir = 1;
    rules->HaveAim = false;
    SingleGameConfig::InstallShotRules();

    Listen(MessageDefine::Msg_Ready, &GuideGame::OnReady);
    Listen(MessageDefine::Msg_GuideAgain, &GuideGame::GuideAgain);
    Listen(MessageDefine::Msg_GameUIEnter, &GuideGame::OnGameUIEnter);
    Listen(MessageDefine::Msg_WindAnimOver, &GuideGame::windOver);
}

void GuideGame::Start() {
    RecordCameraPos();
    // The camera is placed from StartPos, so the positions have to be recorded first.
    ResetCameraPos();
    ShotModeController::Start();
}

void GuideGame::RecordCameraPos() {
    StartPos = Vector3(6.95f, 1.25f, -1.01f);
    ReadyPos = Vector3(0.04f, 1.6917f, -0.3627f);
    SightPos = Vector3(-0.65f, 1.49f, -3.15f);
}

void GuideGame::ResetCameraPos() {
    PlaceCameraAtStart(StartPos);
}

// ---- loading ----

void GuideGame::StartLoading() {
    StartCoroutine(LoadAssets());
}

engine::Routine GuideGame::LoadAssets() {
    // The steps run strictly one after another, and the arrow comes last because PlaceArrow reads
    // the target and Breath that the earlier steps stored. A step that finds no template returns
    // by itself, so the chain still reaches LoadOver.
    co_await LoadCJ();
    co_await LoadTarget();
    co_await LoadDistance();
    co_await LoadMan();
    co_await LoadHand();
    co_await LoadArrow();
    LoadOver();
}

engine::Routine GuideGame::LoadCJ() {
    const char* path = UserData::GetInstance()->useOldScene ? "prefab/cj/scene-1-old" : "prefab/cj/scene-1";
    // The holder is shared with LoadInto, which fills it while this routine is suspended. The
    // other loaders use the same pattern.
    auto asset = std::make_shared<Asset>();
    co_await LoadInto(path, asset);
    if (IsTemplate(*asset))
        cj = engine::Instantiate(*asset, transform(), true);
    else
        engine::Debug::LogWarning(std::string("GuideGame: no range ") + path);
}

engine::Routine GuideGame::LoadTarget() {
    // The previous target goes first, so loading again cannot leave two targets standing.
    UnloadJianBa();
    auto asset = std::make_shared<Asset>();
    co_await LoadInto("prefab/Target/Target_Basic", asset);
    if (!IsTemplate(*asset)) {
        engine::Debug::LogError("GuideGame: no target template");
        co_return;
    }
    engine::GameObject* target = engine::Instantiate(*asset, transform(), true);
    if (!target) co_return;
    // The distance is added to the template's own position: one authored at z 0 ends up at z 12,
    // one at z 0.5 at 12.5.
    target->transform()->SetPosition(target->transform()->position() + Vector3(0.0f, 0.0f, kDistance));
    jianBa_ = target;
    SingleGameConfig::CurTarget = target->GetComponent<Target>();
}

engine::Routine GuideGame::LoadDistance() {
    auto asset = std::make_shared<Asset>();
    co_await LoadInto("prefab/Target/DistanceBar", asset);
    if (!IsTemplate(*asset)) co_return;
    engine::GameObject* sign = engine::Instantiate(*asset, transform(), true);
    if (!sign) co_return;
    if (auto* bar = sign->GetComponent<DistanceBar>()) bar->SetMeter(static_cast<int>(kDistance));
    // The sign reads 12 but stands nearer: with both templates authored at the origin it is at z
    // 9, three metres before the target and 0.9 to the side.
    sign->transform()->SetPosition(sign->transform()->position() + Vector3(0.9f, 0.0f, 9.0f));
}

engine::Routine GuideGame::LoadMan() {
    UnloadMan();
    // No figure is loaded for the tutorial; the step removes a former one and gives up a frame.
    co_await engine::NextFrame();
}

engine::Routine GuideGame::LoadHand() {
    auto asset = std::make_shared<Asset>();
    co_await LoadInto("prefab/hero/bones", asset);
    // Without a rig contrl stays empty, which is why the later handlers test it before use.
    engine::GameObject* rig = IsTemplate(*asset) ? engine::Instantiate(*asset, nullptr, true) : nullptr;
    if (!rig) {
        engine::Debug::LogError("GuideGame: no hand rig; the tutorial cannot be shot");
        co_return;
    }
    CombineHand* skinner = nullptr;
    // The rig sits at ReadyPos, the same local point Ruchang gives the camera, so the view ends up
    // at the hands.
    contrl = CampaignScene::SetUpHand(rig, transform(), ReadyPos, &skinner);
    combine = skinner;
}

engine::Routine GuideGame::LoadArrow() {
    auto asset = std::make_shared<Asset>();
    co_await LoadInto(CampaignScene::ArrowPath(), asset);
    ArrowCotrl* arrow = CampaignScene::PlaceArrow(*asset, transform());
    arrows = arrow ? arrow->gameObject() : nullptr;
}

void GuideGame::SetArrow() {
    // A waiting arrow that was not shot is destroyed before the handle is reset, otherwise it
    // would stay in the scene with nothing pointing to it.
    if (engine::GameObject* waiting = arrows.Get()) engine::Object::Destroy(waiting);
    arrows.Reset();
    ArrowCotrl* arrow =
        CampaignScene::PlaceArrow(engine::Resources::Load(CampaignScene::ArrowPath()), transform());
    if (arrow) arrows = arrow->gameObject();
}

void GuideGame::UnloadJianBa() {
    if (engine::GameObject* target = jianBa_.Get()) engine::Object::Destroy(target);
    jianBa_.Reset();
    // The shared target is dropped together with the object, so PlaceArrow does not hand out one
    // that is being destroyed.
    SingleGameConfig::CurTarget.Reset();
}

void GuideGame::UnloadMan() {
    if (engine::GameObject* figure = Hero.Get()) engine::Object::Destroy(figure);
    Hero.Reset();
    HeroAnimator.Reset();
}

// ---- play ----

void GuideGame::BeginPlay() {
    engine::Debug::Log("Mode: " + gameObject()->name() + " begins");
    UnsafeMsgCenter::Send(MessageDefine::PLAY_IngameBGM, MicData("BG1", true));
    Sight();
    if (UIManager* ui = UIManager::Instance()) ui->Show(UIWindowName::Guide);
}

void GuideGame::Sight() {
    // The flight ends some frames later; the handle turns the callback into nothing if the
    // controller is gone by then.
    engine::Handle<GuideGame> self(this);
    FlyIn(SightPos, [self] {
        if (GuideGame* g = self.Get()) g->Ruchang();
    });
}

void GuideGame::Ruchang() {
    if (engine::Transform* cam = ShootCamera.Get()) {
        cam->SetLocalPosition(ReadyPos);
        cam->SetLocalEulerAngles(Vector3::zero());
    }
    if (engine::GameObject* figure = Hero.Get()) figure->SetActive(false);
    if (SingleHeroContrl* shooter = contrl.Get()) shooter->gameObject()->SetActive(true);
}

void GuideGame::OnGameUIEnter(const MsgData&) {
    // Reached from the window's Step1, both on the first run and after "TRY AGAIN".
    if (SingleHeroContrl* shooter = contrl.Get()) shooter->Ready();
}

void GuideGame::OnReady(const MsgData&) {
    // The camera stops following the arrow before it is put back, so the follow does not pull it
    // away again.
    if (FollowTarget* follow = ShotCamera()) {
        follow->StopLook();
        follow->ResetPos();
    }
    if (SingleHeroContrl* shooter = contrl.Get()) {
        shooter->ResetPos();
        shooter->UnReady();
    }
    // After the first arrow the flag is true: a new arrow is set, the wind becomes 2 and the flag
    // is cleared. After the second it is false, so the end dialog is asked for instead.
    if (secondArrow) {
        SetArrow();
        SingleGameConfig* rules = SingleGameConfig::GetInstance();
        rules->WindDir = 1;
        // Set before Msg_ShowWindAnim, since the window takes its banner text from this value.
        rules->Wind = kSecondWind;
        UnsafeMsgCenter::Send(MessageDefine::Msg_ShowWindAnim);
        secondArrow = false;
        return;
    }
    UnsafeMsgCenter::Send(MessageDefine::Msg_ShowGuideOver);
}

void GuideGame::windOver(const MsgData&) {
    // The shooter was made unready in OnReady and stays so during the wind banner; this is where
    // the second arrow can be drawn.
    if (SingleHeroContrl* shooter = contrl.Get()) shooter->Ready();
    UnsafeMsgCenter::Send(MessageDefine::Msg_ShowStep4);
}

void GuideGame::GuideAgain(const MsgData&) {
    // Puts the flag back to its starting value, so the next Msg_Ready takes the windy branch
    // again.
    secondArrow = true;
    SingleGameConfig* rules = SingleGameConfig::GetInstance();
    rules->WindDir = 1;
    rules->Wind = 0.0f;
    SetArrow();
    // Sent last, because Step1 answers with Msg_GameUIEnter, which readies the shooter; the calm
    // wind and the fresh arrow must be there by then.
    UnsafeMsgCenter::Send(MessageDefine::Msg_ShowStep1);
}

namespace {

REGISTER_MODE(GuideGame, GuideGame::TemplatePath, "guideGame");

}  // namespace
