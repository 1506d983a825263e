#pragma once
// One level button of the campaign map: the level number, the newest-level marker, the lock or video-unlock
// cover and the level's stars. Every fifth level shows the special picture.
#include <memory>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class SingleLevel : public engine::MonoBehaviour {
public:
    int MaxLevel = 240;
    engine::Text* levelTxt = nullptr;
    engine::GameObject* current = nullptr;
    engine::GameObject* locked = nullptr;
    engine::GameObject* videoLocked = nullptr;
    engine::GameObject* star1 = nullptr;
    engine::GameObject* star2 = nullptr;
    engine::GameObject* star3 = nullptr;
    std::shared_ptr<engine::Sprite> special;
    engine::Image* self = nullptr;
    engine::Image* lockImg = nullptr;
    engine::Image* videoImg = nullptr;
    // The 1-based level number, set by the map when it makes the button.
    int Level = 0;

    // Takes the images and fills the button.
    void Start() override;
    // Fills the button from the level progress.
    void Init();
    // The lock cover again, offering the video unlock without asking the player data whether the map may.
    void InitVideo();
    // Unlocked: the level's info window. Behind the video cover: the rewarded video that unlocks it.
    void OnClickSelf();

private:
    void ShowLockCover(bool videoAllowed);
    void TakeImages();
};
