#pragma once
// What the campaign and tutorial controllers share beyond the shot modes' frame (ShotModeController.h): the
// hand rig and arrow set-up over the campaign rules, and the way back to the lobby.
#include <memory>
#include <string>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Resources.h"
#include "shell/UIWindowName.h"

class ArrowCotrl;
class CombineHand;
class SingleHeroContrl;

class CampaignScene {
public:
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
