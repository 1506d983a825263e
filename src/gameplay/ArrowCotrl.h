#pragma once
// The flying arrow. It takes the shot's hit point and fixes its grade on "Msg_HitPos", launches on
// "Msg_Shoot" (starting the shot camera), flies straight to the hit point while spinning, and on reaching
// the target's plane books the grade, sticks into the face ("Msg_ShowScoreAnim") and shakes; a missing
// arrow flies past or drops to the ground. A finished arrow ignores every further message.
#include <memory>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/tween/Tween.h"
#include "shell/Subscriptions.h"

class Breath;
class FollowTarget;
class Target;

class ArrowCotrl : public engine::MonoBehaviour, public Subscriptions {
public:
    // World units per second.
    float speed = 20.0f;
    // The grade fixed at release.
    int result = -1;
    // The camera mode of this arrow: 1 Normal, 2 CloseUp.
    int mode = 1;
    // From the arrow's origin to its tip.
    float arrowLengh = 0.663f;
    int PlayerIndex = 1;
    engine::Transform* myTransform = nullptr;
    engine::Transform* rotateTrans = nullptr;
    engine::Transform* followCamera = nullptr;
    FollowTarget* followCameraScript = nullptr;
    engine::Vector3 hitPos;
    engine::Vector3 originPos;
    engine::Vector3 dir;
    bool shoot = false;
    bool stay = false;
    bool shake = false;
    engine::GameObject* eff = nullptr;
    engine::Vector3 temp;
    engine::Transform* Head = nullptr;
    float relativeDis = 0.0f;
    bool enterOutBranch = false;

    ::Target* CurTarget() const { return cur_target_.Get(); }
    void SetCurTarget(::Target* target) { cur_target_ = target; }
    Breath* HandBreath() const { return hand_breath_.Get(); }
    void SetHandBreath(Breath* breath) { hand_breath_ = breath; }

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void OnHitPos(const engine::Vector3& point);
    void OnShoot(const MsgData& data);
    bool OnTurn() const;
    FollowTarget* Camera();
    void FlyGraded(const engine::Vector3& step);
    void FlyMissing(const engine::Vector3& step);
    void Book();
    void Stick();
    // Places the arrow so that its head sits at the stick point turned by the shake offset; offset zero
    // is the pose the arrow stuck in.
    void ApplyShake(const engine::Vector3& euler);

    engine::Handle<::Target> cur_target_;
    engine::Handle<Breath> hand_breath_;
    engine::Handle<FollowTarget> camera_;
    engine::Vector3 stuck_position_;
    engine::Quaternion stuck_rotation_;
    engine::Vector3 stuck_head_;
    engine::Vector3 shake_euler_;
    std::shared_ptr<engine::Tweener> shake_tween_;
};
