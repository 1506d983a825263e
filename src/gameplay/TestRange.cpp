/*
 * Assembles a working shooting scene in the constructor and keeps it going through messages.
 * Equipment rows are chosen and written to the shared data first, then the shot rules, camera,
 * target and shooter are set up, and the first arrow is made last because it needs the breath and
 * the target. After that, the director turns each Msg_Ready into a call of NextArrow and records
 * hit points through callbacks into the range.
 */
#include "gameplay/TestRange.h"

#include <functional>
#include <string>
#include <utility>

#include "data/GameData.h"
#include "data/UserData.h"
#include "engine/Resources.h"
#include "gameplay/CombineHand.h"
#include "gameplay/GameShare.h"
#include "shell/MessageDefine.h"
#include "shell/Subscriptions.h"
#include "shell/UnsafeMsgCenter.h"

using engine::GameObject;
using engine::Vector3;

namespace {

// The mode's and the HUD's part of the shot protocol.
class TestRangeDirector : public engine::MonoBehaviour, public Subscriptions {
public:
    float popup = 2.0f;
    std::function<void()> onReady;
    std::function<void(const Vector3&)> onHitPos;

    void Awake() override {
        Listen(MessageDefine::Msg_ShowScoreAnim, &TestRangeDirector::OnScore);
        Listen(MessageDefine::Msg_Ready, &TestRangeDirector::OnReady);
        Listen(MessageDefine::Msg_HitPos, &TestRangeDirector::OnHitPos);
    }

private:
    void OnScore(const MsgData&) {
        // The delay stands for the time the score stays on screen; only then is the camera told to
        // go back.
        Invoke("CameraGoBack", popup,
               [] { UnsafeMsgCenter::Instance().RunListener(MessageDefine::Msg_CameraGoBack); });
    }
    void OnReady(const MsgData&) {
        // The callback is empty until the range sets it and again after the range is destroyed, so
        // messages may arrive at either time.
        if (onReady) onReady();
    }
    void OnHitPos(const Vector3& point) {
        if (onHitPos) onHitPos(point);
    }
};

}  // namespace

void TestRange::LoadEquipment() {
    GameData* data = GameData::GetInstance();
    // The bow table stands for all of them: if it has any row, none of the tables is read.
    if (data->BowLevelDic.empty()) {
        data->ReadCateData();
        data->ReadBowData();
        data->ReadArrowData();
        data->ReadSightData();
    }
}

TestRange::TestRange(const TestRangeOptions& options) : options_(options) {
    // Must come before the rows are stored below. Adding a bow to an empty table would make it
    // look loaded, and the real tables would then be skipped.
    LoadEquipment();
    GameData* data = GameData::GetInstance();
    // A cate_id of 0 marks a row the caller left unset, so the table's row for that item is used.
    BowLevel bow = options.bowLevel.cate_id ? options.bowLevel : data->GetBowLevelPrimery(options.bow);
    ArrowLevel arrow =
        options.arrowLevel.cate_id ? options.arrowLevel : data->GetArrowLevelPrimery(options.arrow);
    SightLevel sight =
        options.sightLevel.cate_id ? options.sightLevel : data->GetSightLevelPrimery(options.sight);
    // The player owns and wears what is shot with, so the shooter reads the same rows from the player data.
    for (auto [category, row] :
         {std::pair{options.bow, bow.id}, {options.arrow, arrow.id}, {options.sight, sight.id}})
        data->OwnItemDic[category] = OwnItem{row, 0, category};
    // Puts a caller's own row where lookups by id find it, replacing any row with the same id.
    // GameData is shared, so the change outlasts this range.
    data->BowLevelDic[bow.id] = bow;
    data->ArrowLevelDic[arrow.id] = arrow;
    data->SightLevelDic[sight.id] = sight;
    UserData* user = UserData::GetInstance();
    user->EquipedBowId = options.bow;
    user->EquipedArrowId = options.arrow;
    user->EquipedSightId = options.sight;

    GameShare::CurMode = 1;
    rules_ = std::make_shared<PracticeShotRules>();
    rules_->targetDistance = options.distance;
    rules_->wind = options.wind;
    rules_->windDir = options.windDir;
    ShotRules::Use(rules_);

    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    camera_ = cam->AddComponent<engine::Camera>();
    shot_camera_ = cam->AddComponent<FollowTarget>();
    cam->transform()->SetPosition(shot_camera_->ReadyPos);

    root_ = GameObject::Create("SingleGame");
    auto* director = root_->AddComponent<TestRangeDirector>();
    director->popup = options.scorePopup;
    director->onReady = [this] { NextArrow(); };
    director->onHitPos = [this](const Vector3& p) { last_hit_pos_ = p; };
    director_ = director;

    GameObject* targetObject =
        engine::Instantiate(engine::Resources::Load("prefab/Target/Target_Basic"), root_->transform(), true);
    // Adds to the position the target already has, so only its z changes.
    targetObject->transform()->SetPosition(targetObject->transform()->position() +
                                           Vector3(0, 0, options.distance));
    target_ = targetObject->GetComponent<Target>();
    // The rules are already in use, but rules_ shares the same object, so the target set here is
    // seen there too.
    rules_->target = target_;

    GameObject* hand =
        engine::Instantiate(engine::Resources::Load("prefab/hero/bones"), root_->transform(), true);
    shooter_ = hand->AddComponent<SingleHeroContrl>();
    shooter_->SetEquipInfo(bow, sight, arrow);
    hand->transform()->SetLocalEulerAngles(Vector3::zero());
    hand->transform()->SetLocalPosition(shot_camera_->ReadyPos);
    hand->transform()->SetLocalScale(Vector3::one());
    // The hand prefab must have a child named "bones"; Breath and CombineHand are looked up on it.
    GameObject* rig = hand->transform()->Find("bones")->gameObject();
    breath_ = rig->GetComponent<Breath>();
    auto* combine = rig->GetComponent<CombineHand>();
    combine->SetArrowSkin("prefab/arrow/arrow_" + std::to_string(options.arrow));
    combine->SetBowSkin("prefab/bow/gong_" + std::to_string(options.bow));
    combine->SetSightSkin("prefab/miaozhun/maozhun_" + std::to_string(options.sight));

    MakeArrow();
    shooter_->Ready();
}

TestRange::~TestRange() {
    // The callbacks capture this range, so they are cleared before it goes. The handle is tested
    // because the director may have been removed with the scene already.
    if (auto* director = static_cast<TestRangeDirector*>(director_.Get())) {
        director->onReady = nullptr;
        director->onHitPos = nullptr;
    }
}

ArrowCotrl* TestRange::MakeArrow() {
    GameObject* go = engine::Instantiate(
        engine::Resources::Load("prefab/arrow/arrow_" + std::to_string(options_.arrow)), root_->transform());
    auto* arrow = go->AddComponent<ArrowCotrl>();
    arrow->SetHandBreath(breath_);
    arrow->SetCurTarget(target_);
    // Parks the waiting arrow five units below the root, out of the scene's way.
    go->transform()->SetLocalPosition(Vector3(0.0f, -5.0f, 0.0f));
    arrow_ = arrow;
    arrows_.emplace_back(arrow);
    return arrow;
}

void TestRange::NextArrow() {
    // Counts messages, not arrows. The constructor makes the first arrow itself, so after two
    // Msg_Ready the count is 2 and arrows_ holds 3.
    ++ready_count_;
    shot_camera_->StopLook();
    shot_camera_->ResetPos();
    shooter_->ResetPos();
    MakeArrow();
    shooter_->Ready();
}
