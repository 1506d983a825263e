#pragma once
// The pop-up of one campaign level (window LevelInfo = 38): its number and three tasks with their targets.
// Play is the way into a campaign level: it leaves the lobby, hands the level's record to the campaign
// rules and makes the campaign controller behind the Loading window. The opener sets `Level` in the Show
// callback.
#include <memory>

#include "data/LevelInfo.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "shell/BaseWindow.h"

class LevelInfoWindow : public BaseWindow {
public:
    engine::RectTransform* Bg = nullptr;
    engine::CanvasGroup* childPanelCanvas = nullptr;
    engine::Text* level = nullptr;
    engine::Text* task1 = nullptr;
    engine::Text* task2 = nullptr;
    engine::Text* task3 = nullptr;
    engine::Text* task1Num = nullptr;
    engine::Text* task2Num = nullptr;
    engine::Text* task3Num = nullptr;
    // The 1-based number of the level to show.
    int Level = 1;

    void OnClickClose();
    void OnClickPlay();

protected:
    void OnEnter() override;
    engine::Routine EnterAnimatoion() override;
    engine::Routine ExitAnimatoion() override;
    void OnBack() override;

private:
    void Init();
    // The record of `Level` in the table of the mode being served; null when there is none.
    std::shared_ptr<LevelInfo> Record() const;
};
