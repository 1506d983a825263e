#pragma once
// The hand rig's draw animation: drives the animator's bools "idle", "lakai" (drawing) and "she"
// (release), asks for the "pull" and "fly" sounds, fades the bow effect while drawing, and turns the draw
// clip's full-draw event "OnVertical" into the message "Msg_OnVertical".
#include <string>

#include "engine/Animator.h"
#include "engine/Component.h"
#include "engine/Math.h"

class CombineHand;
class ModelEffBase;

class Breath : public engine::MonoBehaviour, public engine::IAnimationEventReceiver {
public:
    engine::Transform* myTransform = nullptr;
    engine::Animator* handAnim = nullptr;
    CombineHand* combine = nullptr;
    // Where a bow effect hangs; set on the template.
    engine::Transform* bowEffRoot = nullptr;
    ModelEffBase* bowEffScript = nullptr;

    // Each does nothing before the rig's first frame (no animator yet).
    void Idle();
    // Starts the draw unless it is running; pauseEff fades the bow effect.
    void LaKai(bool pauseEff);
    void Shoot();
    // Called by the draw clip's event at full draw.
    void OnVertical();
    // Hangs an effect object under bowEffRoot (local pose from its template, position zero).
    void AddBowEff(engine::Transform* eff);

    engine::Vector3 GetHandArrowPos() const;
    engine::Transform* GetZhunxing() const;
    engine::Transform* GetCamera() const;

    void Awake() override;
    void Start() override;
    bool OnAnimationEvent(const std::string& functionName, const engine::AnimationEvent& event) override;
};
