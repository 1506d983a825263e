#pragma once
// The matchmaking screen between an arena card and a duel against a recorded opponent (window Match = 45).
// Nothing is searched: after 3 s the window picks one of the twenty recordings ("matchplayer" + 1..20),
// completes it as the match state's resData, dresses the opponent with a random head (1..22) and frame
// (0..6, drawn when the window is made, kept in the preference "OppFrame"), takes the fee unless the match
// is free, and flies both stakes into the pot. The first "Msg_AllArrive" of the two flights starts the duel
// one second later; the second is ignored. Cancel is possible only during the search, so it never costs.
//
// The caller has checked the balance and set curEntry and pvpEntry of OneVsOneGameConfig; it sets FreeMatch
// in the Show callback. Messages handled while shown: "Msg_FirstArrive", "Msg_AllArrive". Sent:
// "Msg_EnableBg" ("match" when shown, "normal" after exit), "CLOSE_MENU" when leaving for the duel.
#include <memory>

#include "engine/Audio.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "shell/BaseWindow.h"
#include "shell/NumberChange.h"
#include "shell/UICoinAnimation.h"

class MatchWindow : public BaseWindow {
public:
    static constexpr float kSearchSeconds = 3.0f;
    static constexpr int kRecordings = 20;
    static constexpr int kHeads = 22;
    static constexpr int kFrames = 7;

    engine::Text* CoinN = nullptr;
    engine::Text* CashN = nullptr;
    engine::Text* selfFee = nullptr;
    engine::Text* oppFee = nullptr;
    engine::Text* totalFee = nullptr;
    engine::Text* oppName = nullptr;
    engine::Text* dotTxt = nullptr;
    engine::Image* selfImg = nullptr;
    engine::Image* oppHead = nullptr;
    engine::Image* oppCountry = nullptr;
    engine::Image* oppFrame = nullptr;
    std::shared_ptr<engine::Sprite> coinSp;
    std::shared_ptr<engine::Sprite> freeSp;
    std::shared_ptr<engine::Sprite> coinSprite;
    engine::GameObject* matchText = nullptr;
    engine::GameObject* totalObj = nullptr;
    engine::GameObject* searching = nullptr;
    engine::GameObject* searchOver = nullptr;
    engine::Button* cancelObj = nullptr;
    UICoinAnimation* selfCoinAnim = nullptr;
    UICoinAnimation* oppCoinAnim = nullptr;
    // Where the stakes land, and the window's own sound.
    engine::RectTransform* potTarget = nullptr;
    engine::AudioSource* audio = nullptr;

    // The duel was entered by a rewarded video: no fee is taken.
    bool FreeMatch = false;
    // The move to the duel has started.
    bool GotoPvp = false;
    // The recording drawn (1..20), 0 before the match is found.
    int recording = 0;

    void OnCancel();
    // The flag sprite of a recording's country, as this device shows it.
    static std::string FlagPath(const std::string& country);

    void Awake() override;
    void Start() override;

protected:
    void RegisterWindowEvent() override;
    void OnEnter() override;
    engine::Routine EnterAnimatoion() override;
    void OnDidEnter() override;
    void OnExit() override;
    void OnDidExit() override;
    void OnBack() override;

private:
    engine::Routine DotRoutine();
    engine::Routine SearchRoutine();
    engine::Routine GoToDuel();
    void MatchFound();
    void OnFirstArrive(float spread);
    void OnAllArrive(const MsgData& data);
    void Loop(const char* clip);

    bool searchingDots_ = false;
};
