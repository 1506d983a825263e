#pragma once
// The one-more-arrow offer of a campaign level: the arrow for 30 cash, or against a rewarded video, or
// giving up. What the player chose is acted on once the window has fully closed: the granted arrow resumes
// the level ("Msg_ContinueGame"), otherwise the level ends. The video arrow is granted only when the video
// has been watched to its end. SingleMoreArrowWindow and SingleWinMoreArrowWindow fill in the differences.
#include <string>

#include "engine/GameObject.h"
#include "engine/Localization.h"
#include "engine/ui/Button.h"
#include "shell/BaseWindow.h"
#include "shell/WaitingWindow.h"
#include "shell/WindowRegistry.h"
#include "shell/funmsg.h"

class MoreArrowWindow : public BaseWindow {
public:
    static constexpr int kArrowCost = 30;

    // The player took the arrow in this showing.
    bool willContinue = false;
    engine::Button* videoBtn = nullptr;
    engine::GameObject* videoEff = nullptr;

    // A rewarded video was asked for in this showing and has not reported yet.
    bool WaitingForVideo() const { return waitingVideo; }

    void OnClickGiveup();
    void OnClickContinue();
    void OnClickVideo();
    // Takes the cash for the arrow and closes the offer.
    void OnDecrease();

    // The layout both offers share: the price button, the video button with its highlight, and give up.
    template <class W>
    static void BuildTemplate(engine::GameObject* root) {
        auto* w = WindowFactory::MakeWindow<W>(root);
        w->SetFade(0.3f);
        w->SetInteractableByState();
        w->SetWindowLayer(UIWindowLayer::Pop);
        engine::Transform* t =
            WindowFactory::AddImage("Bg", root->transform(), {860, 900}, engine::Color(0.2f, 0.25f, 0.35f, 1))
                ->transform();
        engine::Text* title = WindowFactory::AddText("titleTxt", t, {760, 120}, 52);
        title->rectTransform()->SetAnchoredPosition({0, 330});
        title->SetText(engine::LocalizationManager::GetTranslation("One more arrow?"));
        engine::Button* buy =
            WindowFactory::AddButton("btnContinue", t, {360, 130}, w, [w] { w->OnClickContinue(); });
        buy->rectTransform()->SetAnchoredPosition({0, 60});
        buy->image()->SetColor(engine::Color(0.95f, 0.62f, 0.15f, 1));
        // The price is cash, with the cash picture before it.
        engine::Text* price = WindowFactory::AddText("cashTxt", buy->transform(), {340, 110}, 44);
        price->SetText(std::to_string(kArrowCost));
        WindowFactory::SetLeadingPicture(price, "ui/cash");
        w->videoBtn = WindowFactory::AddButton("videoBtn", t, {360, 130}, w, [w] { w->OnClickVideo(); });
        w->videoBtn->rectTransform()->SetAnchoredPosition({0, -110});
        WindowFactory::SetPicture(w->videoBtn, "ui/video");
        engine::Image* eff = WindowFactory::AddImage("videoEff", w->videoBtn->transform(), {400, 160},
                                                     engine::Color(1, 0.9f, 0.3f, 0.4f));
        eff->SetRaycastTarget(false);
        w->videoEff = eff->gameObject();
        engine::Button* giveUp =
            WindowFactory::AddButton("btnGiveup", t, {300, 110}, w, [w] { w->OnClickGiveup(); });
        giveUp->rectTransform()->SetAnchoredPosition({0, -300});
        giveUp->image()->SetColor(engine::Color(0.55f, 0.6f, 0.68f, 1));
        WindowFactory::AddText("giveupTxt", giveUp->transform(), {280, 100}, 40)
            ->SetText(engine::LocalizationManager::GetTranslation("Give up"));
    }

protected:
    // The rewarded video's location tag of this offer.
    virtual const char* VideoPos() const = 0;
    // The entering step after willContinue is cleared: sound and the video option.
    virtual void PrepareEnter() = 0;
    // Giving up, before the offer closes itself.
    virtual void BeforeGiveUp() {}
    // The end of the level when the arrow was not taken.
    virtual void EndWithoutArrow() = 0;
    virtual bool LogsPurchase() const { return false; }
    // The video option: interactable with its highlight when a video is ready, else disabled.
    void ShowVideoOption();

    void RegisterWindowEvent() override;
    void OnEnter() override;
    void OnDidExit() override;
    void OnBack() override;

private:
    void OnVideoOver(bool finished);
    void CloseSelf();
    bool Closing() const { return curState == UIWindowState::Exit || curState == UIWindowState::None; }

    bool waitingVideo = false;
    WaitingHold waiting_;
};
