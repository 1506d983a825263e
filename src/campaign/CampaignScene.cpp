#include "campaign/CampaignScene.h"

#include "campaign/MapWindow.h"
#include "campaign/SingleGameConfig.h"
#include "data/UserData.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenExtensions.h"
#include "gameplay/ArrowCotrl.h"
#include "gameplay/Breath.h"
#include "gameplay/CombineHand.h"
#include "gameplay/FollowTarget.h"
#include "gameplay/SingleHeroContrl.h"
#include "gameplay/Target.h"
#include "shell/ManagerScene.h"
#include "shell/MessageDefine.h"
#include "shell/UIManager.h"
#include "shell/UnsafeMsgCenter.h"

engine::Camera* CampaignScene::MainCamera() {
    if (engine::Camera* cam = engine::Camera::main()) return cam;
    engine::GameObject* go = engine::GameObject::Create("Main Camera");
    go->SetTag("MainCamera");
    engine::Object::DontDestroyOnLoad(go);
    return go->AddComponent<engine::Camera>();
}

void CampaignScene::PlaceCameraAtStart(engine::Transform* cam, const engine::Vector3& startPos) {
    if (!cam) return;
    cam->SetPosition(startPos);
    cam->SetLocalEulerAngles(kStartEuler);
}

void CampaignScene::FlyIn(engine::Transform* cam, const engine::Vector3& sightPos,
                          std::function<void()> done) {
    if (!cam) return;
    constexpr float kFlyInTime = 1.5f;
    engine::DOMove(cam, sightPos, kFlyInTime)->SetEase(engine::Ease::OutSine);
    engine::DORotate(cam, engine::Vector3::zero(), kFlyInTime, engine::RotateMode::Fast)
        ->SetEase(engine::Ease::OutSine)
        ->OnComplete(std::move(done));
}

void CampaignScene::ReleaseCamera(engine::Handle<engine::Transform>& cam,
                                  engine::Handle<FollowTarget>& follow) {
    if (engine::Transform* t = cam.Get()) engine::DOKill(t);
    if (FollowTarget* f = follow.Get()) engine::Object::Destroy(f);
    follow.Reset();
}

bool CampaignScene::IsTouchDown() {
    if (engine::Input::GetMouseButtonDown(0)) return true;
    return engine::Input::touchCount() > 0 && engine::Input::GetTouch(0).phase == engine::TouchPhase::Began;
}

engine::Routine CampaignScene::LoadInto(std::string path,
                                        std::shared_ptr<std::shared_ptr<engine::Asset>> into) {
    auto request = engine::Resources::LoadAsync(path);
    co_await engine::WaitFor(request);
    *into = request->asset();
}

SingleHeroContrl* CampaignScene::SetUpHand(engine::GameObject* rig, engine::Transform* parent,
                                           const engine::Vector3& readyPos, CombineHand** combine) {
    UserData* user = UserData::GetInstance();
    auto* contrl = rig->AddComponent<SingleHeroContrl>();
    contrl->SetEquipInfo(user->GetEquipBowData(), user->GetEquipSightData(), user->GetEquipArrowData());
    engine::Transform* root = rig->transform();
    SingleGameConfig::Hand = root;
    root->SetParent(parent, true);
    root->SetLocalEulerAngles(engine::Vector3::zero());
    root->SetLocalPosition(readyPos);
    root->SetLocalScale(engine::Vector3::one());
    if (engine::Transform* bones = root->Find("bones")) {
        SingleGameConfig::HandBreath = bones->gameObject()->GetComponent<Breath>();
        if (auto* skinner = bones->gameObject()->GetComponent<CombineHand>()) {
            skinner->SetArrowSkin(ArrowPath());
            skinner->SetBowSkin("prefab/bow/gong_" + std::to_string(user->GetEquipBow()));
            skinner->SetSightSkin("prefab/miaozhun/maozhun_" + std::to_string(user->GetEquipSight()));
            if (combine) *combine = skinner;
        }
    }
    rig->SetActive(true);
    return contrl;
}

std::string CampaignScene::ArrowPath() {
    return "prefab/arrow/arrow_" + std::to_string(UserData::GetInstance()->GetEquipArrow());
}

ArrowCotrl* CampaignScene::PlaceArrow(const std::shared_ptr<engine::Asset>& asset,
                                      engine::Transform* parent) {
    if (!std::dynamic_pointer_cast<engine::GameObjectTemplate>(asset)) return nullptr;
    engine::GameObject* go = engine::Instantiate(asset, parent, false);
    if (!go) return nullptr;
    auto* arrow = go->AddComponent<ArrowCotrl>();
    arrow->SetHandBreath(SingleGameConfig::HandBreath.Get());
    arrow->SetCurTarget(SingleGameConfig::CurTarget.Get());
    go->transform()->SetLocalPosition(engine::Vector3(0.0f, -5.0f, 0.0f));
    return arrow;
}

void CampaignScene::LeaveToLobby(UIWindowName view, int gotoLevel) {
    UnsafeMsgCenter::Instance().RunListener(MessageDefine::CLOSE_SINGLE);
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    ui->CloseAllWindow(false, true);
    ui->Show(UIWindowName::Bg);
    ui->Show(UIWindowName::Loading, true, [view, gotoLevel](BaseWindow*) {
        ManagerScene::CreateLobby(view);
        if (gotoLevel > 0) MapWindow::GotoLevel = gotoLevel;
    });
}
