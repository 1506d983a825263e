#pragma once
// The report of a duel forfeited by staying away from the app: a one-time verification code
// ("verificationCode"), then the loss ("battle/result/upload": the arena id, lost, the sets played), and
// in every case the way back to the login through "Msg_BreakConnect". A network error offers Retry and
// Cancel, a refused upload a tip with Continue; Cancel and Continue go to the login without the report.
//
// The Waiting window lies on the top layer and takes every touch, so it is closed before each tip and shown
// again on Retry. The scene is gone by then: the report uses only the match state, the server client and
// the window manager.
class DuelForfeitReport {
public:
    // Shows Waiting and asks for the code.
    static void Start();

private:
    static void RequestCode();
    static void Upload();
};
