/*
 * Keeps exactly one of the three animator bools true after each of Idle, LaKai and Shoot, so the
 * animator sees one state at a time. Sounds and the full-draw signal leave as messages, so this
 * code holds no reference to their receivers. Questions about the arrow, crosshair and camera
 * anchor go on to CombineHand, with zero or null as the answer when there is none.
 */
#include "gameplay/Breath.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "gameplay/CombineHand.h"
#include "gameplay/ModelEffBase.h"
#include "shell/MessageDefine.h"
#include "shell/MicData.h"
#include "shell/UnsafeMsgCenter.h"

namespace {

void PlayEffect(const char* clip) {
    UnsafeMsgCenter::Instance().RunListener(MessageDefine::PLAY_EFFECT, MicData(clip, false));
}

}  // namespace

void Breath::Awake() {
    combine = GetComponent<CombineHand>();
}

void Breath::Start() {
    myTransform = transform();
    handAnim = GetComponent<engine::Animator>();
    Idle();
}

void Breath::Idle() {
    if (!handAnim) return;
    if (bowEffScript) bowEffScript->ResumeEff();
    handAnim->SetBool("idle", true);
    handAnim->SetBool("lakai", false);
    handAnim->SetBool("she", false);
}

void Breath::LaKai(bool pauseEff) {
    // The animator's own bool records a running draw, so repeated calls neither fade the effect
    // nor ask for the pull sound again.
    bool drawing = handAnim && handAnim->GetBool("lakai");
    engine::Debug::Log(std::string("Lakai : ") + (drawing ? "True" : "False"));
    if (!handAnim || drawing) return;
    if (pauseEff && bowEffScript) bowEffScript->FadeOutEff();
    handAnim->SetBool("idle", false);
    handAnim->SetBool("she", false);
    handAnim->SetBool("lakai", true);
    PlayEffect("pull");
}

void Breath::Shoot() {
    if (!handAnim) return;
    handAnim->SetBool("she", true);
    handAnim->SetBool("idle", false);
    handAnim->SetBool("lakai", false);
    PlayEffect("fly");
}

void Breath::OnVertical() {
    UnsafeMsgCenter::Instance().RunListener(MessageDefine::Msg_OnVertical);
}

bool Breath::OnAnimationEvent(const std::string& functionName, const engine::AnimationEvent&) {
    // False tells the caller that the event was not handled here.
    if (functionName != "OnVertical") return false;
    OnVertical();
    return true;
}

void Breath::AddBowEff(engine::Transform* eff) {
    if (!eff) return;
    eff->SetParent(bowEffRoot, false);
    eff->SetLocalPosition(engine::Vector3::zero());
    // Cleared before the search, so an effect without a ModelEffBase component does not leave the
    // previous script in use.
    bowEffScript = nullptr;
    // The first live component that implements ModelEffBase wins; if none does, Idle and LaKai
    // skip the effect.
    for (const auto& c : eff->gameObject()->Components())
        if (auto* e = dynamic_cast<ModelEffBase*>(c.get()); e && c->IsAlive()) {
            bowEffScript = e;
            break;
        }
}

engine::Vector3 Breath::GetHandArrowPos() const {
    return combine ? combine->GetHandArrowPos() : engine::Vector3::zero();
}

engine::Transform* Breath::GetZhunxing() const {
    return combine ? combine->GetZhunxing() : nullptr;
}

engine::Transform* Breath::GetCamera() const {
    return combine ? combine->GetCamera() : nullptr;
}
