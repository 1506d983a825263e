#pragma once
// The campaign map (window Map = 44): a vertical scroll list of the 240 level buttons under the star
// progress bar with up to three star boxes. An unlocked level opens its info window; the level after the
// newest can be unlocked by a rewarded video; a reached star box is claimed from the server and its content
// shown in the chest window. The window is cached when it closes and its buttons are reused.
//
// MapWindow.cpp holds the life cycle, the answers and the level path; MapWindowStars.cpp the star bar and
// its boxes; MapWindowTemplate.cpp the window's template.
#include <memory>
#include <vector>

#include "campaign/SingleLevel.h"
#include "engine/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "net/NetResponse.h"
#include "shell/BaseWindow.h"
#include "shell/WaitingWindow.h"
#include "shell/funmsg.h"

namespace engine {
class Coroutine;
}

enum class HomePageEnum;

class MapWindow : public BaseWindow {
public:
    // The remembered vertical scroll position (0 bottom, 1 top); below -900 while there is none.
    static inline float verPos = -999.0f;
    // A level whose info window the map opens when it is built; 0 for none.
    static inline int GotoLevel = 0;
    // Real seconds the map waits for the answer to the upload after a video unlock: the server time-out and
    // a margin.
    static float UploadWaitSeconds();
    // The level path in the scroll content: the first button's distance from the top, and the step down.
    static constexpr float kPathTop = 150.0f;
    static constexpr float kPathStep = 200.0f;

    // The level buttons, index = level - 1.
    std::vector<SingleLevel*> levels;
    int MaxLevel = 240;
    int newestLevel = 1;
    engine::RectTransform* root = nullptr;
    std::shared_ptr<engine::GameObjectTemplate> buttonTemplate;
    engine::Text* starNum = nullptr;
    engine::Image* progressBar = nullptr;
    engine::Button* box1 = nullptr;
    engine::Button* box2 = nullptr;
    engine::Button* box3 = nullptr;
    engine::Text* num1 = nullptr;
    engine::Text* num2 = nullptr;
    engine::Text* num3 = nullptr;
    engine::Image* img1 = nullptr;
    engine::Image* img2 = nullptr;
    engine::Image* img3 = nullptr;
    // Closed and open chest pictures, index = chest quality - 1.
    std::vector<std::shared_ptr<engine::Sprite>> sps;
    std::vector<std::shared_ptr<engine::Sprite>> spsOpen;
    int box1Level = 0;
    int box2Level = 0;
    int box3Level = 0;
    int getBoxIndex = 0;
    engine::ScrollRect* scroll = nullptr;
    int tryTime = 0;
    bool getStarInfo = false;
    // How often a failed level or star answer is asked again in one showing.
    static constexpr int kAnswerRetries = 5;
    bool gotoShop = false;
    bool createComplete = false;
    bool justVideo = false;
    float counter = 0.0f;

    // The first unclaimed box number among all but the last box; the last box's number when those are all
    // claimed; 0 without boxes.
    int GennrateMiniLevel() const;
    void InitStarProgress();
    void GenerateNewPos();
    // Whether the newest level's button lies wholly inside the scroll view at that vertical position.
    bool NewestLevelInView(float position) const;

    void OnClickBack();
    void OnClickBox1();
    void OnClickBox2();
    void OnClickBox3();
    // The answer of a box claim.
    void OnGetReward(NetResponse response);

    void Update() override;

protected:
    void RegisterWindowEvent() override;
    void OnEnter() override;
    void OnDidEnter() override;
    void OnExit() override;
    void OnDidExit() override;
    void OnBack() override;

private:
    // The Waiting window while one of this object's requests is under way.
    WaitingHold waiting_;
    void OnShowShop(HomePageEnum page);
    void OnGetLevelInfo(bool ok);
    void OnGetStarInfo(bool ok);
    void OnVideoOver(bool finished);
    void OnUploadComplete(const MsgData& data);

    void RequestLevelInfo();
    void RequestLevel();
    void RequestStarInfo();
    void StartBuild();
    engine::Routine CreateLevels();
    engine::Routine WaitForUpload();
    void FinishVideoUnlock();
    void InitLevel(int level);
    void ClaimBox(int box);
    void RequestReward();
    // Star threshold and chest quality of a box number (0 when the table has no row).
    int Threshold(int box) const;
    int Quality(int box) const;
    bool Claimed(int box) const;
    void PaintBox(engine::Button* box, engine::Image* img, int boxNumber, bool reached);

    std::shared_ptr<engine::Coroutine> build_;
    // Failed answers asked again this showing; a few, a second apart.
    int levelTries_ = 0;
    int starTries_ = 0;
};
