/*
 * Sends the loss in two chained requests: Start opens the Waiting window and runs RequestCode,
 * whose answer stores the code and calls Upload. Both steps hand a network error to RetryOrCancel
 * together with themselves as the step to repeat, so a failed upload is sent again with the stored
 * code instead of fetching a new one. The steps share no object: the code, the arena id and the
 * set number are read from static state when each request is made.
 */
#include "duel/DuelForfeitReport.h"

#include <functional>
#include <string>

#include "duel/OneVsOneGameConfig.h"
#include "engine/Json.h"
#include "engine/Localization.h"
#include "net/AcceptedAnswer.h"
#include "net/HttpNetWork.h"
#include "net/NetResponse.h"
#include "net/VertificationCondom.h"
#include "shell/MessageDefine.h"
#include "shell/TipsDoubleButtonWindow.h"
#include "shell/TipsSingleButtonWindow.h"
#include "shell/UIManager.h"
#include "shell/UnsafeMsgCenter.h"
#include "shell/WaitingWindow.h"

using engine::LocalizationManager;

namespace {

// The receiver of the report's answers: the report outlives the scene, so nothing of it is engine-owned.
const int kReceiver = 0;

void BreakConnect() {
    UnsafeMsgCenter::Instance().RunListener(MessageDefine::Msg_BreakConnect);
}

// The report outlives the duel's windows, so its Waiting hold is its own.
WaitingHold& Waiting() {
    // Built on first use and shared by all steps, so an End in a later callback closes what Start
    // opened.
    static WaitingHold hold;
    return hold;
}

void RetryOrCancel(const std::string& error, std::function<void()> retry) {
    Waiting().End();
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    TipsDoubleButtonWindow::Ask(error, LocalizationManager::GetTranslation("Retry"),
                    LocalizationManager::GetTranslation("Cancel"), [retry] {
        Waiting().Begin(WaitingHold::kRequestLimitSeconds);
        retry();
    }, BreakConnect);
}

}  // namespace

void DuelForfeitReport::Start() {
    Waiting().Begin(WaitingHold::kRequestLimitSeconds);
    RequestCode();
}

void DuelForfeitReport::RequestCode() {
    HttpNetWork::GetInstance()->GetVertificationCode(NetCallback(&kReceiver, [](const NetResponse& r) {
        if (r.IsError) {
            RetryOrCancel(r.Error, RequestCode);
            return;
        }
        VertificationCondom answer;
        engine::JsonUtility::TryFromJson(r.Data, answer);
        HttpNetWork::vertificationCode = answer.data.code;
        Upload();
    }));
}

void DuelForfeitReport::Upload() {
    // round is the set in progress, counted from 1, so that set is left out: leaving during set 3
    // reports 2 sets played.
    const int played = OneVsOneGameConfig::round - 1;
    HttpNetWork::GetInstance()->UploadPvpResult(
        HttpNetWork::vertificationCode, std::to_string(OneVsOneGameConfig::curEntry.id), false,
        std::to_string(played), NetCallback(&kReceiver, [](const NetResponse& r) {
            if (r.IsError) {
                RetryOrCancel(r.Error, Upload);
                return;
            }
            // The answer arrived but the server did not accept it, so no Retry is offered here,
            // only the way to the login.
            if (!AcceptedAnswer::Check(r, "DuelForfeitReport: the lost duel")) {
                Waiting().End();
                UIManager* ui = UIManager::Instance();
                if (!ui) return;
                const std::string error =
                    r.Error.empty() ? LocalizationManager::GetTranslation("Connection error") : r.Error;
                TipsSingleButtonWindow::Tell(error, LocalizationManager::GetTranslation("Continue"), BreakConnect);
                return;
            }
            BreakConnect();
        }));
}
