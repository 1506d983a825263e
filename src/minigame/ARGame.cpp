/*
 * Brings the balloon mode to life from two independent starts and then runs it by messages. Start
 * launches the loading coroutines, which set canStart, while Msg_ARStart sets arStart; whichever
 * comes second calls GameStart. From then on GameStart, and OnReady after each shot, nocks an
 * arrow through SetArrow and lets the archer take touches. The balloon window reaches the loaded
 * hand through static handles in ARGameConfig, which OnClose clears. The builders at the end
 * assemble the scene in code and register it under the path Enter uses.
 */
#include "minigame/ARGame.h"

#include <string>

#include "data/UserData.h"
#include "engine/Log.h"
#include "engine/ParticleSystem.h"
#include "engine/Random.h"
#include "engine/Renderer.h"
#include "engine/Resources.h"
#include "engine/Settings.h"
#include "gameplay/Breath.h"
#include "gameplay/CombineHand.h"
#include "gameplay/TemplateParts.h"
#include "minigame/ARArrowCotrl.h"
#include "minigame/ARGameConfig.h"
#include "minigame/ARHeroContrl.h"
#include "minigame/ArrowPool.h"
#include "minigame/Qiqiu.h"
#include "minigame/QiqiuPool.h"
#include "platform/SDKManager.h"
#include "shell/ManagerScene.h"
#include "shell/MessageDefine.h"
#include "shell/ResourcesManager.h"
#include "shell/UIManager.h"
#include "shell/UnsafeMsgCenter.h"

using engine::Vector3;

namespace {

// Serves both as the camera node's height and, in Place, as the eye point when no camera was
// found.
constexpr float kCameraHeight = 1.6f;

}  // namespace

const char* ARGame::CloseMessage() const {
    return MessageDefine::CLOSE_ONEVSONE;
}

void ARGame::Enter() {
    UnsafeMsgCenter::Instance().RunListener(MessageDefine::CLOSE_MENU);
    UIManager* ui = UIManager::Instance();
    if (ui) ui->CloseAllWindow(false, true);
    if (!ManagerScene::CreateSceneController(TemplatePath, true)) return;
    if (ui) ui->Show(UIWindowName::AR);
}

void ARGame::OnClickAR() {
    if (engine::Settings::GetBool(EnabledSetting, false)) Enter();
}

void ARGame::Awake() {
    SDKManager::SetChallengeEnable(false);
    UserData::GetInstance()->ClearTextureCacha();
    ResourcesManager::RemoveAll();
    if (engine::Transform* cam = transform()->Find("arcamera")) ShootCamera = cam;
    // The mode sees through its own camera while it runs.
    engine::Camera* own = ShootCamera ? ShootCamera->gameObject()->GetComponent<engine::Camera>() : nullptr;
    // Only the first enabled camera that draws to the screen is switched off and remembered, so
    // OnClose can give it back; cameras rendering into a texture keep running.
    for (engine::Camera* c : engine::Camera::allCameras())
        if (c != own && c->enabled() && !c->targetTexture) {
            otherCamera_ = c;
            c->SetEnabled(false);
            break;
        }
    GameModeController::Awake();
    Listen(MessageDefine::Msg_Ready, &ARGame::OnReady);
    Listen(MessageDefine::Msg_Shoot, &ARGame::OnShoot);
    Listen(MessageDefine::Msg_ARStart, &ARGame::OnARStart);
    Listen(MessageDefine::Msg_QiqiuDie, &ARGame::ChargeOneQiqiu);
    Listen(MessageDefine::Msg_GameOver, &ARGame::GameOver);
    Listen(MessageDefine::Msg_Retry, &ARGame::ReTry);
}

void ARGame::Start() {
    // No Loading window: the mode loads at once and never reports load-over.
    ARGameConfig::Init();
    if (aPool) aPool->balloons = qPool;
    StartCoroutine(LoadAssets());
}

// LoadHand may end early without a hand, yet canStart is still set: GameStart and the message
// handlers test their handles, so the game then runs without an archer.
engine::Routine ARGame::LoadAssets() {
    co_await LoadHand();
    co_await LoadArrow();
    canStart = true;
    if (arStart) GameStart();
}

engine::Routine ARGame::LoadHand() {
    auto request = engine::Resources::LoadAsync("prefab/hero/bones");
    co_await engine::WaitFor<engine::ResourceRequest>(request);
    auto asset = request->asset();
    if (!std::dynamic_pointer_cast<engine::GameObjectTemplate>(asset) || !ShootCamera) {
        engine::Debug::LogError("ARGame: no hand");
        co_return;
    }
    engine::GameObject* rig = engine::Instantiate(asset, nullptr, false);
    if (!rig) co_return;
    UserData* user = UserData::GetInstance();
    auto* c = rig->AddComponent<ARHeroContrl>();
    // These must be in place before ARHeroContrl::Start, which reads equipBow for the pull speed
    // and the bow effect.
    c->equipBow = user->GetEquipBowData();
    c->equipSight = user->GetEquipSightData();
    c->equipArrow = user->GetEquipArrowData();
    contrl1 = c;
    engine::Transform* t = rig->transform();
    t->SetParent(ShootCamera, false);
    t->SetLocalEulerAngles(Vector3::zero());
    t->SetLocalPosition(Vector3::zero());
    t->SetLocalScale(Vector3::one());
    ARGameConfig::Hand1 = t;
    if (engine::Transform* bones = t->Find("bones")) {
        ARGameConfig::HandBreath1 = bones->gameObject()->GetComponent<Breath>();
        if (auto* skin = bones->gameObject()->GetComponent<CombineHand>()) {
            skin->SetArrowSkin("prefab/arrow/arrow_" + std::to_string(user->GetEquipArrow()));
            skin->SetBowSkin("prefab/bow/gong_" + std::to_string(user->GetEquipBow()));
            skin->SetSightSkin("prefab/miaozhun/maozhun_" + std::to_string(user->GetEquipSight()));
            combine1 = skin;
        }
    }
    // Hidden until GameStart, since loading may finish while the ready panel is still up.
    rig->SetActive(false);
}

engine::Routine ARGame::LoadArrow() {
    if (aPool) aPool->LoadTemplate("prefab/arrow/arrow_" + std::to_string(UserData::GetInstance()->GetEquipArrow()));
    // canStart waits for this second too; a Play pressed meanwhile is kept in arStart and served
    // by LoadAssets.
    co_await engine::WaitForSeconds(1.0f);
}

void ARGame::OnARStart(const MsgData&) {
    arStart = true;
    StartCoroutine(LoadQiqiu());
    if (canStart) GameStart();
}

// One launch per frame spreads the work of the nine balloons over nine frames.
engine::Routine ARGame::LoadQiqiu() {
    for (int i = 0; i < kBalloons; ++i) {
        Launch(25.0f);
        co_await engine::NextFrame();
    }
}

// Begin comes after Place, so the balloon starts from the spot just drawn. When the pool gives
// none, nothing is launched.
void ARGame::Launch(float farthest) {
    if (!qPool) return;
    Qiqiu* q = qPool->GetQiqiu();
    if (!q) return;
    const float distance = engine::Random::Range(4.0f, farthest);
    const float height = engine::Random::Range(1.0f, 5.0f);
    Place(q, distance, height);
    q->Begin();
}

void ARGame::Place(Qiqiu* q, float distance, float height) {
    // Sideways within a third of the view's half width, up or down within a fifth of the distance, so that
    // every balloon and its bobbing stay in view.
    const float side = engine::Random::Range(-0.22f, 0.22f) * distance;
    // At distance 20 a height draw of 5 gives (5 - 3) * 0.1 * 20 = 4 units up, a draw of 1 gives 4
    // down, and side stays within 4.4.
    const float up = (height - 3.0f) * 0.1f * distance;
    // Only the camera's position counts, not its rotation, so balloons keep to the same area along
    // +z however far the view has been turned.
    const Vector3 base = ShootCamera ? ShootCamera->position() : Vector3(0.0f, kCameraHeight, 0.0f);
    q->transform()->SetPosition(base + Vector3(side, up, distance));
}

void ARGame::ChargeOneQiqiu(const MsgData&) {
    Launch(30.0f);
}

void ARGame::GameStart() {
    if (engine::Transform* hand = ARGameConfig::Hand1.Get()) hand->gameObject()->SetActive(true);
    SetArrow();
    if (ARHeroContrl* c = contrl1.Get()) c->Ready();
}

// Replaces the arrow pointer without retiring the old arrow: after a shot that one is still flying
// and returns by itself. At 20 units a second its 50 units take 2.5 s, while Msg_Ready comes after
// 1 s, so the two overlap.
void ARGame::SetArrow() {
    if (!aPool) return;
    arrow = aPool->GetArrow();
    if (!arrow) return;
    arrow->HandBreath = ARGameConfig::HandBreath1.Get();
    arrow->Ready();
}

// Only an arrow that is out of the pool and not yet shot is sent back; one already flying is just
// forgotten here and ends its own flight.
void ARGame::RetireArrow() {
    // The nocked arrow has not flown: back to the pool, so a later shot fires exactly one arrow.
    if (arrow && !arrow->die && !arrow->shoot) arrow->Die();
    arrow = nullptr;
}

// ResetPos brings the hand back from the aiming pose to its origin; Ready then reopens the input
// that the archer closed when it shot.
void ARGame::OnReady(const MsgData&) {
    ARHeroContrl* c = contrl1.Get();
    if (!c) return;
    c->ResetPos();
    c->Ready();
    SetArrow();
}

void ARGame::GameOver(const MsgData&) {
    if (ARHeroContrl* c = contrl1.Get()) {
        // Off first, so a full-draw message arriving from here on cannot arm another shot.
        c->canOp = false;
        c->ResetPos(true);
    }
    if (engine::Transform* hand = ARGameConfig::Hand1.Get()) hand->gameObject()->SetActive(false);
    RetireArrow();
    if (qPool) qPool->UnuseAll();
}

void ARGame::ReTry(const MsgData&) {
    ARGameConfig::Init();
    if (ARHeroContrl* c = contrl1.Get()) c->ResetPos(true);
    if (engine::Transform* hand = ARGameConfig::Hand1.Get()) {
        hand->SetLocalEulerAngles(Vector3::zero());
        hand->SetLocalPosition(Vector3::zero());
        hand->SetLocalScale(Vector3::one());
    }
    // Must come before GameStart, whose SetArrow would replace the pointer and leave the old arrow
    // nocked.
    RetireArrow();
    StartCoroutine(LoadQiqiu());
    if (canStart) GameStart();
}

void ARGame::OnClose() {
    // Counting down keeps the remaining indexes valid even if a destroyed child leaves the list at
    // once.
    if (ShootCamera)
        for (int i = ShootCamera->childCount() - 1; i >= 0; --i)
            engine::Object::Destroy(ShootCamera->GetChild(i)->gameObject());
    if (engine::Camera* c = otherCamera_.Get()) c->SetEnabled(true);
    // These handles are static and outlive the scene, so they are emptied here.
    ARGameConfig::Hand1.Reset();
    ARGameConfig::HandBreath1.Reset();
}

namespace {

using TemplateParts::Node;
using TemplateParts::Paint;

// A balloon: the coloured body on a string, a burst of pieces shown for a second, and the hit radius of
// Qiqiu (the arrows test their path against it).
void BuildQiqiu(engine::GameObject* root) {
    auto* q = root->AddComponent<Qiqiu>();
    engine::Transform* t = root->transform();
    q->renderObj = Node("render", t);
    engine::GameObject* body = Node("body", q->renderObj->transform(), Vector3::zero(), Vector3(0.7f, 0.85f, 0.7f));
    Paint(body, engine::PrimitiveType::Sphere, q->mBlue);
    q->mesh = body->GetComponent<engine::MeshRenderer>();
    Paint(Node("string", q->renderObj->transform(), Vector3(0, -0.75f, 0), Vector3(0.01f, 0.6f, 0.01f)),
          engine::PrimitiveType::Cylinder, engine::Color(0.9f, 0.9f, 0.9f));
    q->effObj = Node("burst", t);
    for (int i = 0; i < 6; ++i) {
        // Six steps of 1.047 rad, about 60 degrees, close the ring: piece 3 sits at 3.141 rad,
        // about (-0.4, 0).
        const float a = static_cast<float>(i) * 1.047f;
        Paint(Node("piece", q->effObj->transform(), Vector3(std::cos(a) * 0.4f, std::sin(a) * 0.4f, 0),
                   Vector3(0.12f, 0.12f, 0.12f)),
              engine::PrimitiveType::Cube, engine::Color(1.0f, 0.95f, 0.6f));
    }
    q->effObj->AddComponent<engine::ParticleSystem>();
    q->effObj->SetActive(false);
}

void BuildARGame(engine::GameObject* root) {
    auto* game = root->AddComponent<ARGame>();
    engine::GameObject* cam = Node("arcamera", root->transform(), Vector3(0.0f, kCameraHeight, 0.0f));
    cam->SetTag("MainCamera");
    cam->AddComponent<engine::Camera>();
    engine::GameObject* balloons = Node("QiqiuPool", root->transform());
    game->qPool = balloons->AddComponent<QiqiuPool>();
    game->qPool->qiqiuTemplate = std::make_shared<engine::GameObjectTemplate>("Qiqiu", BuildQiqiu);
    game->aPool = Node("ArrowPool", root->transform())->AddComponent<ArrowPool>();
    // Where the balloons float: grass, and a sky-blue backdrop far behind them.
    Paint(Node("ground", root->transform(), Vector3(0, -0.05f, 20), Vector3(60, 0.1f, 60)), engine::PrimitiveType::Cube,
          engine::Color(0.45f, 0.65f, 0.35f));
    Paint(Node("sky", root->transform(), Vector3(0, 15, 60), Vector3(120, 40, 0.5f)), engine::PrimitiveType::Cube,
          engine::Color(0.6f, 0.8f, 0.98f));
}

// Initialized at program start for its side effect, so the template is registered before Enter
// asks for it by path.
[[maybe_unused]] const bool kRegistered = [] {
    engine::Resources::RegisterTemplate(ARGame::TemplatePath, "ARGame", BuildARGame);
    return true;
}();

}  // namespace
