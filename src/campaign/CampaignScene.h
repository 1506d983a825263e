#pragma once
// What the campaign and tutorial controllers share: the main camera, the hand rig and arrow set-up, the
// touch that starts play, and the way back to the lobby.
#include <functional>
#include <memory>
#include <string>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Resources.h"
#include "engine/Routine.h"
#include "shell/UIWindowName.h"

class ArrowCotrl;
class CombineHand;
class FollowTarget;
class SingleHeroContrl;

class CampaignScene {
public:
    // The camera pose before the fly-in.
    static constexpr engine::Vector3 kStartEuler{9.88f, -15.7f, 0.0f};

    // The camera tagged "MainCamera"; made (and kept over scene changes) when the scene has none.
    static engine::Camera* MainCamera();

    // The shot camera before the fly-in: at `startPos`, turned by kStartEuler.
    static void PlaceCameraAtStart(engine::Transform* cam, const engine::Vector3& startPos);
    // The 1.5 s fly-in to `sightPos`, turning to face +z; `done` runs when the turn ends.
    static void FlyIn(engine::Transform* cam, const engine::Vector3& sightPos, std::function<void()> done);
    // The shot camera given back when a controller ends: its tweens killed and its follower removed.
    static void ReleaseCamera(engine::Handle<engine::Transform>& cam, engine::Handle<FollowTarget>& follow);

    // Mouse button 0 went down this frame, or the first touch is in its began phase.
    static bool IsTouchDown();

    // An asynchronous load by path; the asset (or null) lands in `*into`.
    static engine::Routine LoadInto(std::string path, std::shared_ptr<std::shared_ptr<engine::Asset>> into);

    // The hand rig set up on `rig` for the equipped bow, sight and arrow: the campaign shooter added, the
    // rig's root parented to `parent` at `readyPos`, the rig's Breath in SingleGameConfig::HandBreath and its
    // root in SingleGameConfig::Hand, the skinner given the equipped models. Returns the shooter.
    static SingleHeroContrl* SetUpHand(engine::GameObject* rig, engine::Transform* parent,
                                       const engine::Vector3& readyPos, CombineHand** combine);

    // "prefab/arrow/arrow_<equipped id>".
    static std::string ArrowPath();
    // A waiting arrow of the template under `parent`, out of sight at (0, -5, 0), given the rig's Breath and
    // the level's target. Null when the template is missing.
    static ArrowCotrl* PlaceArrow(const std::shared_ptr<engine::Asset>& asset, engine::Transform* parent);

    // Leaving a level or the tutorial: "CLOSE_SINGLE", every window closed and destroyed, Bg, then Loading
    // whose set-up makes the lobby controller opening `view`; a level number in `gotoLevel` also makes the
    // map open that level's info.
    static void LeaveToLobby(UIWindowName view, int gotoLevel = 0);
};
