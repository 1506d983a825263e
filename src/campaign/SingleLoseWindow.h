#pragma once
// The end of a lost campaign run (window SingleLose = 61): the score and the three tasks, Retry (the level
// again in place) and Menu (the map).
#include "engine/ui/Text.h"
#include "shell/BaseWindow.h"

class SingleLoseWindow : public BaseWindow {
public:
    engine::Text* score = nullptr;
    engine::Text* task1 = nullptr;
    engine::Text* task2 = nullptr;
    engine::Text* task3 = nullptr;
    engine::Text* task1Num = nullptr;
    engine::Text* task2Num = nullptr;
    engine::Text* task3Num = nullptr;

    void OnClickMenu();
    void OnClickRetry();

protected:
    void OnEnter() override;
    void OnBack() override;

private:
    void Init();
};
