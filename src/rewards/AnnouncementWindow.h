#pragma once
// The server notice (window Announcement = 5): one text from the announcement answer kept in
// RewardCache::announcementData, in one of two forms. The normal form has OK, which closes the window for
// good and then sends "Msg_AnnouncementClose" (Home's pop-up chain goes on). The stop form, for a stopped
// server, has Exit (the game ends) and Offline, which closes the window and sends "Msg_LoginContinue". The
// back key closes it (cached) and sends nothing. It is filled on every showing, so a cached window never
// shows an older notice.
#include "engine/GameObject.h"
#include "engine/ui/Text.h"
#include "shell/BaseWindow.h"

class AnnouncementWindow : public BaseWindow {
public:
    engine::Text* content = nullptr;
    engine::GameObject* btnOK = nullptr;
    engine::GameObject* btnExit = nullptr;
    engine::GameObject* btnOffline = nullptr;

    void OnClickOK();
    void OnClickOffline();
    void OnClickExit();

protected:
    void OnEnter() override;
    void OnDidExit() override;
    void OnBack() override;

private:
    void Fill();
    // What the close that is under way sends once the window has gone.
    const char* sendOnExit_ = nullptr;
};
