#pragma once
// The end of a LAN duel on both phones (window WifiOver = 78): both cards, each set's totals with a cup for
// the set's winner, the shoot-off distances when there was one, the winner's highlight and, for a
// logged-in player whose result the host settled with different set points, the stake that changed hands.
// It reads only what the duel left in OneVsOneGameConfig and RealPVPGameData. The reveal (TextAnimation,
// with the "get_cup" sound per row) and the highlight (DOwinAnim) are started by the template's timeline.
// Back leads to Home; Again to the room browser, where the host at once creates a new room.
#include <array>
#include <functional>
#include <string>

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "engine/ui/Text.h"
#include "shell/BaseWindow.h"

class WifiPlayerInfoComponent;
class OneShotData;

class WifiOverWindow : public BaseWindow {
public:
    std::array<engine::GameObject*, 3> selfCups{};
    std::array<engine::GameObject*, 3> oppCups{};
    std::array<engine::GameObject*, 3> selfNoCups{};
    std::array<engine::GameObject*, 3> oppNoCups{};
    std::array<engine::GameObject*, 3> selfEff{};
    std::array<engine::GameObject*, 3> oppEff{};
    std::array<engine::Text*, 4> selfScore{};
    std::array<engine::Text*, 4> oppScore{};
    WifiPlayerInfoComponent* selfComp = nullptr;
    WifiPlayerInfoComponent* oppComp = nullptr;
    engine::GameObject* selfWin = nullptr;
    engine::GameObject* oppWin = nullptr;
    engine::Text* selfCoin = nullptr;
    engine::Text* oppCoin = nullptr;
    engine::GameObject* set3 = nullptr;
    engine::GameObject* set4 = nullptr;
    engine::GameObject* eff = nullptr;
    engine::Color winTxtColor{1.0f, 0.85f, 0.25f, 1.0f};
    engine::Color loseTxtColor{0.6f, 0.6f, 0.65f, 1.0f};
    // The template's timeline: what the window's enter animation calls, and when.
    std::function<void(WifiOverWindow*)> enterTimeline;

    void OnClickBack();
    void OnClickAgain();
    void DoTextAnimation();
    void DoBoxAnim();
    void DOwinAnim();

    // "12.34 cm" for a valid shoot-off arrow 0.1234 from the centre, "-- cm" otherwise.
    static std::string ShootOffText(const OneShotData* shot);
    // A set's total as shown: -1 (nothing shot) shows as 0.
    static std::string TotalText(int total);

protected:
    void OnEnter() override;
    void OnDidEnter() override;
    void OnBack() override;

private:
    void Init();
    engine::Routine TextAnimation();
    void RevealRow(size_t row);
    void Leave(bool again);
};
