#pragma once
// The Rank page of the home screen: three tabs (the national board, the global board and the ladder) and
// the countdown line to the weekly reset above them, refreshed once a second. Enabling the page while a
// daily lucky box is on offer shows the random gift (53). A board answer ("Msg_RequestNationalInfoComplete",
// "Msg_RequestGlobalInfoComplete") sets the line at once.
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "shell/Subscriptions.h"

class RankNationalPage;
class RankPage;

class RankWindow : public engine::MonoBehaviour, public Subscriptions {
public:
    float limite = 1.0f;
    engine::Toggle* nationalToggle = nullptr;
    engine::Toggle* globalToggle = nullptr;
    engine::Toggle* rankToggle = nullptr;
    engine::GameObject* nationalPanel = nullptr;
    engine::GameObject* globalPanel = nullptr;
    engine::GameObject* rankPanel = nullptr;
    engine::GameObject* nationalOnTxt = nullptr;
    engine::GameObject* nationalOffTxt = nullptr;
    engine::GameObject* globalOnTxt = nullptr;
    engine::GameObject* globalOffTxt = nullptr;
    engine::GameObject* rankOnTxt = nullptr;
    engine::GameObject* rankOffTxt = nullptr;
    engine::Text* resetTime = nullptr;
    engine::GameObject* resetTimeObj = nullptr;
    float count = 0.0f;
    int day = 0, hour = 0, minutes = 0, innerDaySec = 0;

    void OnNationalToggleChange(bool on);
    void OnGlobalToggleChange(bool on);
    void OnRankToggleChange(bool on);
    // The back key on the Rank page: true when the active tab took it.
    bool OnBack();
    void Init() {}
    // The countdown line for `seconds` left (rounded up to whole seconds).
    void ShowResetTime(float seconds);
    // The time left on the board countdown now (the one-second step may not have run since an answer).
    static float TimeLeft();

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void Update() override;

private:
    void OnBoardAnswer(const MsgData&);
    void Switch(engine::Toggle* toggle, engine::GameObject* panel, engine::GameObject* onTxt,
                engine::GameObject* offTxt, bool on);
};
