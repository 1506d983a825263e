/*
 * Runs a duel of alternating turns on two targets, the local player's on the left and the
 * opponent's on the right. The scene is loaded part by part, then the camera flies in and the HUD
 * opens. From there messages carry a turn: its announcement, the wind, the shot clock, the shot or
 * time-out, and Msg_Ready, which leads to the next one. Turn, round, clock and the current targets
 * and hands are static state of OneVsOneGameConfig, shared with other classes. Side 1 or 2 means
 * left or right here, while a seat is an index compared with Config::turn.
 */
#include "duel/OneVsOneGame.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "data/GameData.h"
#include "data/UserData.h"
#include "duel/DuelForfeitReport.h"
#include "duel/DuelShotRules.h"
#include "duel/OneVsOneGameConfig.h"
#include "duel/OneVsOneHeroContrl.h"
#include "duel/RealPVPGameData.h"
#include "engine/Clock.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "engine/Renderer.h"
#include "engine/Time.h"
#include "engine/tween/TweenExtensions.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "gameplay/ArrowCotrl.h"
#include "gameplay/Breath.h"
#include "gameplay/CombineHand.h"
#include "gameplay/DistanceBar.h"
#include "gameplay/FollowTarget.h"
#include "gameplay/GameShare.h"
#include "gameplay/ShotRules.h"
#include "gameplay/SingleHeroContrl.h"
#include "gameplay/Target.h"
#include "gameplay/TemplateParts.h"
#include "platform/SDKManager.h"
#include "platform/Statistics.h"
#include "shell/MessageDefine.h"
#include "shell/MicData.h"
#include "shell/ResourcesManager.h"
#include "shell/SoundManager.h"
#include "shell/TimeManager.h"
#include "shell/UIManager.h"
#include "shell/UnsafeMsgCenter.h"

using Config = OneVsOneGameConfig;
using engine::Vector3;

namespace {

// The faces stand at x = -7 and x = 7, one on either side of the middle.
constexpr float kSeatX = 7.0f;
constexpr float kWarnSeconds = 5.0f;


using Asset = std::shared_ptr<engine::Asset>;

// Makes the holder through which LoadInto hands back its asset. It is shared, so the loading
// coroutine and the waiting one can both keep it alive.
std::shared_ptr<Asset> Slot() {
    return std::make_shared<Asset>();
}

// False for an empty asset too, since casting a null pointer gives null. One test therefore covers
// a failed load and an asset of the wrong kind.
bool IsTemplate(const Asset& asset) {
    return std::dynamic_pointer_cast<engine::GameObjectTemplate>(asset) != nullptr;
}

// A category id the configuration knows, else the first of its kind.
int KnownOr(int id, int fallback) {
    return GameData::GetInstance()->ItemData.count(id) ? id : fallback;
}

template <class Row>
Row LevelOne(const std::map<int, Row>& table, int category) {
    // Level rows are keyed by category * 100 + level, so category 105 at level 1 is row 10501. A
    // missing row gives a default-built one instead of an error.
    auto it = table.find(category * 100 + 1);
    return it != table.end() ? it->second : Row{};
}

// A blue board saying "You" over the local player's face, so that of the two faces side by side the player
// knows which one counts. It stands clear above the frame's highest part and takes no arrow.
void MarkOwnFace(engine::GameObject* target) {
    engine::Transform* t = target->transform();
    // The height used when the target has no mesh parts. The first part found replaces it instead
    // of being compared with it, so a frame lower than 2.5 still gets its board close above it.
    float top = t->position().y + 2.5f;
    bool any = false;
    for (engine::MeshRenderer* part : target->GetComponentsInChildren<engine::MeshRenderer>(true)) {
        const float y = part->bounds().max().y;
        top = any ? std::max(top, y) : y;
        any = true;
    }
    const engine::Color blue(0.16f, 0.46f, 0.92f);
    engine::GameObject* mark =
        TemplateParts::Node("ownMark", t, Vector3(0.0f, top - t->position().y + 0.55f, -0.05f));
    TemplateParts::Paint(TemplateParts::Node("board", mark->transform(), Vector3::zero(), Vector3(1.5f, 0.6f, 0.04f)),
                         engine::PrimitiveType::Cube, blue);
    // A square turned by 45 degrees, whose upper half disappears in the board. Its lower corner
    // lies about 0.18 below its centre, at -0.54, and so ends just short of the frame's top at
    // -0.55.
    TemplateParts::Paint(TemplateParts::Node("tip", mark->transform(), Vector3(0.0f, -0.36f, 0.0f),
                                             Vector3(0.26f, 0.26f, 0.04f), Vector3(0.0f, 0.0f, 45.0f)),
                         engine::PrimitiveType::Cube, blue);
    engine::GameObject* label = engine::GameObject::CreateWith<engine::RectTransform>("label", mark->transform());
    auto* rect = static_cast<engine::RectTransform*>(label->transform());
    rect->SetSizeDelta(engine::Vector2(120, 46));
    rect->SetLocalPosition(Vector3(0.0f, 0.0f, -0.03f));
    // Shrinks the 120 by 46 text box to 1.44 by 0.55, which fits the board of 1.5 by 0.6. Its z of
    // -0.03 lies in front of the board's face at -0.02.
    rect->SetLocalScale(Vector3(0.012f, 0.012f, 0.012f));
    auto* text = label->AddComponent<engine::Text>();
    text->SetFontSize(34);
    text->SetAlignment(engine::TextAnchor::MiddleCenter);
    text->SetColor(engine::Color::white());
    text->SetText(engine::LocalizationManager::GetTranslation("You"));
}

}  // namespace

const char* OneVsOneGame::CloseMessage() const {
    return MessageDefine::CLOSE_ONEVSONE;
}

void OneVsOneGame::Awake() {
    inst_ = this;
    // The opponent's gear is drawn once per duel, with exclusive upper bounds (101 to 128 for the
    // bow). SetUpOpponentGear runs again on later turns and must find the same numbers, or the
    // arrows would change in mid-match.
    NewRandomBow = engine::Random::Range(101, 129);
    NewRndomArrow = engine::Random::Range(201, 220);
    NewRndomSight = engine::Random::Range(301, 320);
    AwakeCommon();
}

void OneVsOneGame::AwakeCommon() {
    SDKManager::SetChallengeEnable(false);
    UserData::GetInstance()->ClearTextureCacha();
    ResourcesManager::RemoveAll();
    DuelShotRules::Install();
    ShotModeController::Awake();
    // No step of a turn polls for the one before it: the end message of an animation calls the
    // next handler. If such a message doesn't come, the turn stays where it is.
    Listen(MessageDefine::Msg_GameUIEnter, &OneVsOneGame::OnGameUIEnter);
    Listen(MessageDefine::Msg_TurnAnimOver, &OneVsOneGame::CalWind);
    Listen(MessageDefine::Msg_WindAnimOver, &OneVsOneGame::OnWindAnimOver);
    Listen(MessageDefine::Msg_Shoot, &OneVsOneGame::OnShoot);
    Listen(MessageDefine::Msg_Ready, &OneVsOneGame::OnReady);
}

void OneVsOneGame::Start() {
    // The key is written at once, so the guide event is sent for the first duel and not again
    // while the preference exists.
    if (!engine::PlayerPrefs::HasKey("startFirstMatch")) {
        engine::PlayerPrefs::SetInt("startFirstMatch", 1);
        Statistics::FastGuideEvent(13);
    }
    RecordCameraPos();
    // Needs the StartPos and StartEuler that RecordCameraPos has just filled in.
    ResetCameraPos();
    // A preset openingSeat decides one match and is then cleared; otherwise Range(1, 3) draws seat
    // 1 or 2.
    RealPVPGameData::first_index = openingSeat ? *openingSeat : engine::Random::Range(1, 3);
    openingSeat.reset();
    RealPVPGameData::my_index = 1;
    RealPVPGameData::other_index = 2;
    Config::Init();
    ShotModeController::Start();
}

void OneVsOneGame::OnDestroy() {
    ShotModeController::OnDestroy();
    // Awake of a newer duel may already have put itself into inst_; the comparison keeps the old
    // one from erasing it.
    if (inst_.Raw() == this) inst_.Reset();
}

// ReadyPos1 and ReadyPos2 serve both the camera and the hand rigs placed in LoadHands, so changing
// one moves the view and the archer together.
void OneVsOneGame::RecordCameraPos() {
    StartPos = Vector3(12.0f, 5.0f, -1.01f);
    StartEuler = Vector3(9.88f, -4.0f, 0.0f);
    ReadyPos1 = Vector3(-6.96f, 1.6917f, -0.3627f);
    ReadyPos2 = Vector3(6.83f, 1.7f, -0.24f);
}

void OneVsOneGame::ResetCameraPos() {
    if (engine::Transform* cam = ShootCamera.Get()) {
        cam->SetPosition(StartPos);
        cam->SetLocalEulerAngles(StartEuler);
    }
}

// ---- loading ----

void OneVsOneGame::StartLoading() {
    StartCoroutine(LoadAssets());
}

// The parts load one after another, and the order matters: PlaceArrow needs the targets from
// LoadTarget and the breath components from LoadHands. LoadOver comes last, when the scene is
// complete.
engine::Routine OneVsOneGame::LoadAssets() {
    co_await LoadCJ();
    co_await LoadTarget();
    co_await LoadDistance();
    co_await LoadMan();
    co_await LoadHands();
    co_await LoadArrow();
    LoadOver();
}

engine::Routine OneVsOneGame::LoadCJ() {
    const int arena = Config::curEntry.id;
    std::string path = "prefab/cj/scene-" + std::to_string(arena);
    // The old scene exists as a choice for arena 1 alone; the flag has no effect in other arenas.
    if (UserData::GetInstance()->useOldScene && arena == 1) path = "prefab/cj/scene-1-old";
    auto asset = Slot();
    co_await LoadInto(path, asset);
    // A missing range is no reason to stop: the warning is logged, and LoadAssets goes on with the
    // targets.
    if (!IsTemplate(*asset)) {
        engine::Debug::LogWarning("OneVsOneGame: no range " + path);
        co_return;
    }
    cj = engine::Instantiate(*asset, transform(), true);
}

TargetData* OneVsOneGame::MatchTarget() {
    return Config::resData ? &Config::resData->data.target : nullptr;
}

// Has a side effect: the target's speed goes into GameShare::moveSpeed. Without match data the
// basic target is used and the speed stays as it was.
std::string OneVsOneGame::TargetName() {
    TargetData* target = MatchTarget();
    if (!target) return "Target_Basic";
    GameShare::moveSpeed = target->speed;
    return target->name;
}

// Turns the seat that is shooting into a side: 1 when it is the local player's, otherwise 2.
int OneVsOneGame::SideOnTurn() {
    return Config::turn == RealPVPGameData::my_index ? 1 : 2;
}

engine::Routine OneVsOneGame::LoadMan() {
    // This scene shows no figures of the archers; their place in the load is kept.
    co_await engine::NextFrame();
}

std::string OneVsOneGame::MusicName() const {
    return "BG" + std::to_string(Config::pvpEntry);
}

UIWindowName OneVsOneGame::HudWindow() const {
    return UIWindowName::OneVsOneGame;
}

engine::Routine OneVsOneGame::LoadTarget() {
    const float d = Config::GetTargetDistance();
    std::string name = TargetName();
    engine::Debug::Log(name);
    auto asset = Slot();
    co_await LoadInto("prefab/Target/" + name, asset);
    if (!IsTemplate(*asset)) {
        engine::Debug::LogError("加载不存在的靶子：" + name);
        // The basic target takes the place of one that can't be loaded. Its name is also written
        // back to the match data, so a later call of TargetName agrees with what is on the range.
        name = "Target_Basic";
        if (TargetData* target = MatchTarget()) target->name = name;
        co_await LoadInto("prefab/Target/" + name, asset);
    }
    if (!IsTemplate(*asset)) co_return;
    // Side 1 is the local player's, on the left, whichever seat it holds.
    for (int seat : {1, 2}) {
        engine::GameObject* go = engine::Instantiate(*asset, transform(), true);
        if (!go) continue;
        engine::Transform* t = go->transform();
        // Keeps the height stored in the template; x picks the side and z is the shooting
        // distance.
        t->SetPosition(Vector3(seat == 1 ? -kSeatX : kSeatX, t->position().y, d));
        Target* target = go->GetComponent<Target>();
        // The target carries the seat, not the side, so that it can be matched with the turn.
        if (target) target->PlayerIndex = seat == 1 ? RealPVPGameData::my_index : RealPVPGameData::other_index;
        (seat == 1 ? jianBa1_ : jianBa2_) = go;
        (seat == 1 ? Config::CurTarget1 : Config::CurTarget2) = target;
        if (seat == 1) MarkOwnFace(go);
    }
}

engine::Routine OneVsOneGame::LoadDistance() {
    auto asset = Slot();
    co_await LoadInto("prefab/Target/DistanceBar", asset);
    if (!IsTemplate(*asset)) co_return;
    // Cuts off the fraction: a distance of 18.5 is shown as 18, and the sign is placed by that
    // whole number as well.
    const int m = static_cast<int>(Config::GetTargetDistance());
    for (int seat : {1, 2}) {
        engine::GameObject* sign = engine::Instantiate(*asset, transform(), true);
        if (!sign) continue;
        if (auto* bar = sign->GetComponent<DistanceBar>()) bar->Meter(m);
        engine::Transform* t = sign->transform();
        // Added to the template's own position. The offsets -5.5 and 8.5 are 1.5 to the right of
        // the faces at -7 and 7, and the sign stands 3 units nearer than the target.
        t->SetPosition(t->position() + Vector3(seat == 1 ? -5.5f : 8.5f, 0.0f, static_cast<float>(m) - 3.0f));
        (seat == 1 ? disBar1_ : disBar2_) = sign;
    }
}

// Refreshes the gear in the match data before reading it, so callers get the drawn ids and not the
// recording's. Without match data the result is a default Gear.
OneVsOneGame::Gear OneVsOneGame::OpponentGear() {
    SetUpOpponentGear();
    Gear gear;
    if (!Config::resData) return gear;
    const OppInfoData& opp = Config::resData->data.opp_info;
    return {opp.equip_bow, opp.equip_arrow, opp.equip_sight};
}

void OneVsOneGame::SetUpOpponentGear() {
    if (!Config::resData) return;
    OppInfoData& opp = Config::resData->data.opp_info;
    // A drawn id that isn't in ItemData falls back to the first of its kind: 115, if unknown,
    // becomes 101. Repeating the call changes nothing, since the draws are fixed in Awake.
    opp.equip_bow = KnownOr(NewRandomBow, 101);
    opp.equip_arrow = KnownOr(NewRndomArrow, 201);
    opp.equip_sight = KnownOr(NewRndomSight, 301);
}

engine::Routine OneVsOneGame::LoadHands() {
    auto asset = Slot();
    co_await LoadInto("prefab/hero/bones", asset);
    if (!IsTemplate(*asset)) {
        engine::Debug::LogError("OneVsOneGame: no hand template");
        co_return;
    }
    UserData* user = UserData::GetInstance();
    GameData* game = GameData::GetInstance();
    // Taken once ahead of the loop, so that the level data and the skins of the opponent's rig
    // come from the same ids.
    const Gear g = OpponentGear();
    OppInfoData opp;
    opp.equip_bow = g.bow;
    opp.equip_arrow = g.arrow;
    opp.equip_sight = g.sight;
    for (int seat : {1, 2}) {
        engine::GameObject* rig = engine::Instantiate(*asset, nullptr, true);
        if (!rig) continue;
        if (seat == 1) {
            // The two rigs come from one template and differ in their controller: the left one
            // gets the user's own equipment data, the right one level 1 rows of the opponent's
            // categories.
            auto* shooter = rig->AddComponent<SingleHeroContrl>();
            shooter->SetEquipInfo(user->GetEquipBowData(), user->GetEquipSightData(), user->GetEquipArrowData());
            contrl1 = shooter;
        } else {
            auto* opponent = rig->AddComponent<OneVsOneHeroContrl>();
            opponent->SetEquipInfo(LevelOne(game->BowLevelDic, opp.equip_bow),
                                   LevelOne(game->SightLevelDic, opp.equip_sight),
                                   LevelOne(game->ArrowLevelDic, opp.equip_arrow));
            contrl2 = opponent;
        }
        engine::Transform* root = rig->transform();
        // The rig is created without a parent and attached here; the local rotation, position and
        // scale are then set outright, so nothing of its earlier pose remains.
        root->SetParent(transform(), true);
        root->SetLocalEulerAngles(Vector3::zero());
        root->SetLocalPosition(seat == 1 ? ReadyPos1 : ReadyPos2);
        root->SetLocalScale(Vector3::one());
        (seat == 1 ? Config::Hand1 : Config::Hand2) = root;
        (seat == 1 ? hand1_ : hand2_) = rig;
        // Breath and skins sit on the child "bones". Without it the rig still gets its controller,
        // but Config keeps no new breath component for PlaceArrow to pass on.
        if (engine::Transform* bones = root->Find("bones")) {
            (seat == 1 ? Config::HandBreath1 : Config::HandBreath2) = bones->gameObject()->GetComponent<Breath>();
            if (auto* skinner = bones->gameObject()->GetComponent<CombineHand>()) {
                const int arrow = seat == 1 ? user->GetEquipArrow() : opp.equip_arrow;
                const int bow = seat == 1 ? user->GetEquipBow() : opp.equip_bow;
                const int sight = seat == 1 ? user->GetEquipSight() : opp.equip_sight;
                skinner->SetArrowSkin("prefab/arrow/arrow_" + std::to_string(arrow));
                skinner->SetBowSkin("prefab/bow/gong_" + std::to_string(bow));
                skinner->SetSightSkin("prefab/miaozhun/maozhun_" + std::to_string(sight));
                (seat == 1 ? combine1 : combine2) = skinner;
            }
        }
        // The rigs wait out of sight until OnGameUIEnter calls ShowHands.
        rig->SetActive(false);
    }
}

// Loads the first arrow as part of the loading sequence. Later turns use SetArrow, which picks the
// arrow in the same way but loads it in a single call.
engine::Routine OneVsOneGame::LoadArrow() {
    const int side = SideOnTurn();
    const int arrow = side == 1 ? UserData::GetInstance()->GetEquipArrow() : OpponentGear().arrow;
    auto asset = Slot();
    co_await LoadInto("prefab/arrow/arrow_" + std::to_string(arrow), asset);
    PlaceArrow(*asset, side);
}

void OneVsOneGame::SetArrow() {
    const int side = SideOnTurn();
    const int arrow = side == 1 ? UserData::GetInstance()->GetEquipArrow() : OpponentGear().arrow;
    PlaceArrow(engine::Resources::Load("prefab/arrow/arrow_" + std::to_string(arrow)), side);
}

void OneVsOneGame::PlaceArrow(const std::shared_ptr<engine::Asset>& asset, int side) {
    // With no usable template the turn gets no arrow and the list stays unchanged.
    if (!IsTemplate(asset)) return;
    engine::GameObject* go = engine::Instantiate(asset, transform(), false);
    if (!go) return;
    auto* arrow = go->AddComponent<ArrowCotrl>();
    // Breath, target and seat have to belong to the same side, because the arrow is tied to one
    // archer and one face.
    arrow->SetHandBreath((side == 1 ? Config::HandBreath1 : Config::HandBreath2).Get());
    arrow->SetCurTarget((side == 1 ? Config::CurTarget1 : Config::CurTarget2).Get());
    arrow->PlayerIndex = side == 1 ? RealPVPGameData::my_index : RealPVPGameData::other_index;
    (side == 1 ? arrows1 : arrows2).emplace_back(go);
    // Parks the new arrow well below the hands, which are at a height of about 1.7.
    go->transform()->SetLocalPosition(Vector3(0.0f, -5.0f, 0.0f));
}

// ---- the entrance ----

void OneVsOneGame::BeginPlay() {
    engine::Debug::Log("Mode: " + gameObject()->name() + " begins");
    UnsafeMsgCenter::Send(MessageDefine::PLAY_IngameBGM, MicData(MusicName(), true));
    const bool mineFirst = Config::IsMyTurn();
    const UIWindowName hud = HudWindow();
    // The HUD opens when the flight is over, and its entrance leads to OnGameUIEnter. The lambda
    // keeps its own copy of the window name, since it runs after this method has returned.
    FlyIn(mineFirst ? ReadyPos1 : ReadyPos2, mineFirst ? Vector3::zero() : ReadyEuler2, [hud] {
        if (UIManager* ui = UIManager::Instance()) ui->Show(hud, true);
    });
}

void OneVsOneGame::ShowHands(bool on) {
    for (auto* rig : {hand1_.Get(), hand2_.Get()})
        if (rig) rig->SetActive(on);
}

void OneVsOneGame::OnGameUIEnter(const MsgData&) {
    if (engine::Transform* cam = ShootCamera.Get()) {
        const bool mineFirst = Config::IsMyTurn();
        // Sets the pose that FlyIn was heading for, so the first turn starts from exact values
        // wherever the flight stopped.
        cam->SetLocalPosition(mineFirst ? ReadyPos1 : ReadyPos2);
        cam->SetLocalEulerAngles(mineFirst ? Vector3::zero() : ReadyEuler2);
    }
    ShowHands(true);
    UnsafeMsgCenter::Send(MessageDefine::Msg_ShowTurnAnim, Config::turn);
}

// ---- one turn ----

void OneVsOneGame::CalWind(const MsgData&) {
    // The round's speed carries the direction in its sign: -1.5 becomes Wind 1.5 with WindDir 0,
    // and 1.5 the same strength with WindDir 1. A round without a state has no wind.
    const std::optional<OneRoundState> state = Config::RoundState(Config::round);
    const float s = state ? state->speed : 0.0f;
    OneVsOneGameConfig* config = Config::GetInstance();
    config->Wind = std::fabs(s);
    config->WindDir = s > 0.0f ? 1 : 0;
    UnsafeMsgCenter::Send(MessageDefine::Msg_ShowWindAnim);
}

void OneVsOneGame::OnWindAnimOver(const MsgData&) {
    // Arms the low-time warning for this turn; Update clears it after the first blink.
    playClock = true;
    SingleHeroContrl* mine = contrl1.Get();
    OneVsOneHeroContrl* theirs = contrl2.Get();
    // Exactly one side is readied and the other stood down, so the archer who is waiting can't
    // act.
    if (Config::IsMyTurn()) {
        RestOnOwnFace();
        if (mine) mine->Ready();
        if (theirs) theirs->UnReady();
    } else {
        if (theirs) theirs->Ready();
        if (mine) mine->UnReady();
    }
    // Clears what the last shot left behind, hit flag, grade and struck surfaces, so that it can't
    // count for the new one.
    GameShare::HitCollider = false;
    Config::CurGrade = 0;
    Config::ownArrowOnOtherFace = false;
    for (Target* t : {Config::CurTarget1.Get(), Config::CurTarget2.Get()})
        if (t) t->HitSurface = nullptr;
    // The clock is filled before startCount lets Update run it; the other way round could end the
    // turn on an old value.
    Config::counter = Config::limite;
    startCount = true;
    UnsafeMsgCenter::Send(MessageDefine::Msg_StartCount);
}

// A face that walks a path does so about a point higher than the sight's straight line: the archer and the
// waiting view turn to rest on that point, so the player's own face is in the middle of the aim view.
void OneVsOneGame::RestOnOwnFace() {
    SingleHeroContrl* mine = contrl1.Get();
    Target* own = Config::CurTarget1.Get();
    if (!mine || !own) return;
    const std::optional<Vector3> centre = own->PathCentre();
    if (!centre) return;
    const Vector3 sight = ShotRules::Current().ZoomPosition(mine->ZoomPos);
    const Vector3 to = *centre - sight;
    // Sight and centre closer than 0.001 give no usable direction, so the archer keeps the rest
    // aim it has.
    if (to.sqrMagnitude() < 1e-6f) return;
    const engine::Quaternion aim = engine::Quaternion::LookRotation(to.normalized());
    mine->SetRestAim(aim);
    // The camera gets the same rotation as the archer, so the view doesn't jump when aiming
    // begins.
    if (FollowTarget* follow = ShotCamera()) follow->transform()->SetRotation(aim);
}

void OneVsOneGame::OnShoot(const MsgData&) {
    // Stops the clock at the release; otherwise it could run out while the arrow is in flight and
    // end the turn a second time.
    startCount = false;
}

void OneVsOneGame::Update() {
    if (!startCount) return;
    // Unscaled time keeps the clock at real speed even when the game's time scale is changed.
    Config::counter -= engine::Time::unscaledDeltaTime();
    if (Config::counter < 0.0f) {
        // Cleared before the time-out is handled, so it happens once per turn and not again on the
        // next frame.
        startCount = false;
        Config::counter = Config::limite;
        if (Config::IsMyTurn())
            SelfTimeOut();
        else
            OppClockOut();
        UnsafeMsgCenter::Send(MessageDefine::Msg_StopCount);
        UnsafeMsgCenter::Send(MessageDefine::Msg_DisableAim);
        return;
    }
    // The warning is for the local player alone and comes once, on the first frame with five
    // seconds or less left.
    if (Config::counter <= kWarnSeconds && playClock && Config::IsMyTurn()) {
        playClock = false;
        UnsafeMsgCenter::Send(MessageDefine::Msg_ScreenBlink, true);
    }
}

void OneVsOneGame::SelfTimeOut() {
    engine::Debug::Log("OneVsOneGame: the shot clock ran out");
    if (SingleHeroContrl* mine = contrl1.Get()) {
        mine->UnReady();
        mine->TimeOut();
    }
    if (OneVsOneHeroContrl* theirs = contrl2.Get()) theirs->UnReady();
    // The arrow prepared for this turn was not shot and is removed. The entry is dropped even when
    // its object is already gone, so the list doesn't keep an empty handle.
    if (!arrows1.empty()) {
        if (engine::GameObject* arrow = arrows1.back().Get()) engine::Object::Destroy(arrow);
        arrows1.pop_back();
    }
    // A missed turn is recorded like a shot, but with valid false and -1 in the other fields, so
    // it can be told apart from an arrow that scored 0.
    auto none = std::make_shared<OneShotData>();
    none->valid = false;
    none->result = -1;
    none->distance = -1.0f;
    none->angle = -1.0f;
    Config::SetCurrentGrade(none);
    if (FollowTarget* follow = ShotCamera()) follow->TimeOutMove();
}

void OneVsOneGame::OnReady(const MsgData&) {
    if (FollowTarget* follow = ShotCamera()) {
        follow->StopLook();
        follow->ResetPos();
    }
    if (SingleHeroContrl* mine = contrl1.Get()) mine->ResetPos();
    if (OneVsOneHeroContrl* theirs = contrl2.Get()) theirs->ResetPos();
    // Camera and archers go back to their places even after the last shot; just the step to a new
    // turn is skipped.
    if (Config::pvpover) return;
    NextTurn();
    Config::counter = Config::limite;
    // Asked again because NextTurn may have ended the match. The arrow comes after it, since
    // SetArrow chooses the side by the turn that is then current.
    if (!Config::pvpover) SetArrow();
}

void OneVsOneGame::NextTurn() {
    // The set change is announced up to and including round kShootOff; later rounds pass without
    // the message.
    if (Config::AdvanceTurn() && Config::round <= Config::kShootOff) UnsafeMsgCenter::Send(MessageDefine::Msg_SetChange);
    // A decided match returns before the turn animation is sent, and so the chain of messages ends
    // here.
    if (Config::roundIncreaed && Config::DecideAfterSet()) {
        engine::Debug::Log("OneVsOneGame: the match is decided " + std::to_string(Config::Player1WonSet) + ":" +
                           std::to_string(Config::Player2WonSet));
        return;
    }
    if (Config::pvpover) return;
    // Cleared once the new round has been dealt with, so the next turn in the same round doesn't
    // ask for a decision again.
    Config::roundIncreaed = false;
    UnsafeMsgCenter::Send(MessageDefine::Msg_ShowTurnAnim, Config::turn);
    // The distance can differ from round to round, so the targets and signs already in the scene
    // are moved instead of being loaded anew.
    if (Config::round <= Config::kShootOff) PlaceTargets();
}

void OneVsOneGame::PlaceTargets() {
    const float d = Config::GetTargetDistance();
    for (engine::GameObject* target : {jianBa1_.Get(), jianBa2_.Get()}) {
        if (!target) continue;
        Vector3 p = target->transform()->position();
        target->transform()->SetPosition(Vector3(p.x, p.y, d));
    }
    for (engine::GameObject* sign : {disBar1_.Get(), disBar2_.Get()}) {
        if (!sign) continue;
        Vector3 p = sign->transform()->position();
        // The sign keeps its x and stands 3 units in front of the face: at a distance of 30 it
        // goes to z = 27.
        sign->transform()->SetPosition(Vector3(p.x, 0.0f, d - 3.0f));
        if (auto* bar = sign->GetComponent<DistanceBar>()) bar->SetMeter(static_cast<int>(d));
    }
}

// ---- leaving the app ----

void OneVsOneGame::OnApplicationPause(bool paused) {
    // Counts departures, while OnApplicationFocus counts returns. After a real absence the two are
    // equal again, and that is what AwayCheck tests.
    if (paused) ++outIndex;
}

void OneVsOneGame::OnApplicationFocus(bool hasFocus) {
    if (!hasFocus) return;
    ++enterIndex;
    StartCoroutine(AwayCheck());
}

engine::Routine OneVsOneGame::AwayCheck() {
    // From 0 and 0, a focus without a pause gives 0 against 1. Both are reset, so that the next
    // real absence is counted correctly.
    if (outIndex != enterIndex) {
        // Focus came back without a pause before it (a system dialog, the start-up).
        outIndex = enterIndex = 0;
        co_return;
    }
    co_await engine::NextFrame();
    engine::Debug::Log("DELAY ~");
    co_await engine::NextFrame();
    // Read two frames after the return. An absence shorter than kAwayForfeit, or one after the end
    // of the match, has no consequence.
    if (Config::pvpover || TimeManager::time2Last < kAwayForfeit) co_return;
    // Both times are copied before ShowBreak closes the duel and are logged afterwards.
    const int away = TimeManager::OfflineTime.Second();
    const int back = TimeManager::OnlineTime.Second();
    ShowBreak();
    engine::Debug::LogError("匹配断线：UserID: " + UserData::GetInstance()->user_id + " 切出时间：" +
                            std::to_string(away) + " 切回时间：" + std::to_string(back));
}

void OneVsOneGame::ShowBreak() {
    if (UIManager* ui = UIManager::Instance()) {
        // The windows are cleared and the background is shown before the close message goes out,
        // so there is something on screen when the duel disappears. The forfeit report starts
        // last.
        ui->CloseAllWindow(false, true);
        ui->Show(UIWindowName::Bg, true);
    }
    UnsafeMsgCenter::Send(MessageDefine::CLOSE_ONEVSONE);
    if (SoundManager* sound = SoundManager::GetInstance()) sound->PauseBGM();
    DuelForfeitReport::Start();
}

void OneVsOneGame::OnClose() {
    ShotModeController::OnClose();
    // Gives up the instance already on closing, without waiting for OnDestroy, so that a duel
    // being taken down is no longer found through inst_.
    if (inst_.Raw() == this) inst_.Reset();
}

namespace {

REGISTER_MODE(OneVsOneGame, OneVsOneGame::TemplatePath, "OneVsOneGame");

}  // namespace
