/*
 * Dresses a hand rig with the player's equipped bow, sight and arrow, and places waiting arrows
 * beside it. The two steps are tied through the statics of SingleGameConfig: the rig step stores
 * the Breath that the arrow step hands to each arrow, together with the current target. The last
 * method takes the player back to the lobby through the Loading window.
 */
#include "campaign/CampaignScene.h"

#include "campaign/MapWindow.h"
#include "campaign/SingleGameConfig.h"
#include "data/UserData.h"
#include "engine/Log.h"
#include "gameplay/ArrowCotrl.h"
#include "gameplay/Breath.h"
#include "gameplay/CombineHand.h"
#include "gameplay/SingleHeroContrl.h"
#include "gameplay/Target.h"
#include "shell/ManagerScene.h"
#include "shell/MessageDefine.h"
#include "shell/UIManager.h"
#include "shell/UnsafeMsgCenter.h"

SingleHeroContrl* CampaignScene::SetUpHand(engine::GameObject* rig, engine::Transform* parent,
                                           const engine::Vector3& readyPos, CombineHand** combine) {
    UserData* user = UserData::GetInstance();
    auto* contrl = rig->AddComponent<SingleHeroContrl>();
    contrl->SetEquipInfo(user->GetEquipBowData(), user->GetEquipSightData(), user->GetEquipArrowData());
    engine::Transform* root = rig->transform();
    SingleGameConfig::Hand = root;
    // Parenting comes first and the local pose is written after it, so whatever pose the rig had
    // in the world is overwritten by readyPos, no rotation and unit scale.
    root->SetParent(parent, true);
    root->SetLocalEulerAngles(engine::Vector3::zero());
    root->SetLocalPosition(readyPos);
    root->SetLocalScale(engine::Vector3::one());
    // A rig without "bones" still gets its shooter, but *combine is then left untouched, so
    // callers should set it to null beforehand.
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
    // The cast rejects a null asset as well as one that is not an object template.
    if (!std::dynamic_pointer_cast<engine::GameObjectTemplate>(asset)) return nullptr;
    engine::GameObject* go = engine::Instantiate(asset, parent, false);
    if (!go) return nullptr;
    auto* arrow = go->AddComponent<ArrowCotrl>();
    // Breath and target are read once, here, so the rig and the target must be in place before the
    // arrow is made.
    arrow->SetHandBreath(SingleGameConfig::HandBreath.Get());
    arrow->SetCurTarget(SingleGameConfig::CurTarget.Get());
    go->transform()->SetLocalPosition(engine::Vector3(0.0f, -5.0f, 0.0f));
    return arrow;
}

void CampaignScene::LeaveToLobby(UIWindowName view, int gotoLevel) {
    // Sent before the UIManager check, so a running mode hears of the close even when there is no
    // window manager.
    UnsafeMsgCenter::Instance().RunListener(MessageDefine::CLOSE_SINGLE);
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    ui->CloseAllWindow(false, true);
    ui->Show(UIWindowName::Bg);
    // The lobby is made inside Loading's callback, after the old windows were told to close. A
    // gotoLevel of 12 is passed on to the map, while the default 0 leaves MapWindow::GotoLevel as
    // it was.
    ui->Show(UIWindowName::Loading, true, [view, gotoLevel](BaseWindow*) {
        ManagerScene::CreateLobby(view);
        if (gotoLevel > 0) MapWindow::GotoLevel = gotoLevel;
    });
}
