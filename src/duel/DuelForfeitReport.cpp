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

using engine::LocalizationManager;

namespace {

// The receiver of the report's answers: the report outlives the scene, so nothing of it is engine-owned.
const int kReceiver = 0;

void BreakConnect() {
    UnsafeMsgCenter::Instance().RunListener(MessageDefine::Msg_BreakConnect);
}

void ShowWaiting() {
    if (UIManager* ui = UIManager::Instance()) ui->Show(UIWindowName::Waiting, false);
}

void CloseWaiting() {
    if (UIManager* ui = UIManager::Instance()) ui->Close(UIWindowName::Waiting, false, true);
}

void RetryOrCancel(const std::string& error, std::function<void()> retry) {
    CloseWaiting();
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    ui->Show(UIWindowName::TipsDoubleButton, true, [error, retry](BaseWindow* w) {
        auto* tip = dynamic_cast<TipsDoubleButtonWindow*>(w);
        if (!tip) return;
        tip->SetTipInfo(error, LocalizationManager::GetTranslation("Retry"),
                        LocalizationManager::GetTranslation("Cancel"));
        tip->OnClickLeftButton = [retry] {
            ShowWaiting();
            retry();
        };
        tip->OnClickRightButton = BreakConnect;
    });
}

}  // namespace

void DuelForfeitReport::Start() {
    ShowWaiting();
    RequestCode();
}

void DuelForfeitReport::RequestCode() {
    HttpNetWork::GetInstance()->GetVertificationCode(NetCallback(&kReceiver, [](const NetResponse& r) {
        if (r.IsError) {
            RetryOrCancel(AcceptedAnswer::RefusalText(r), RequestCode);
            return;
        }
        VertificationCondom answer;
        engine::JsonUtility::TryFromJson(r.Data, answer);
        HttpNetWork::vertificationCode = answer.data.code;
        Upload();
    }));
}

void DuelForfeitReport::Upload() {
    const int played = OneVsOneGameConfig::round - 1;
    HttpNetWork::GetInstance()->UploadPvpResult(
        HttpNetWork::vertificationCode, std::to_string(OneVsOneGameConfig::curEntry.id), false,
        std::to_string(played), NetCallback(&kReceiver, [](const NetResponse& r) {
            if (r.IsError) {
                RetryOrCancel(AcceptedAnswer::RefusalText(r), Upload);
                return;
            }
            if (!AcceptedAnswer::Check(r, "DuelForfeitReport: the lost duel")) {
                CloseWaiting();
                UIManager* ui = UIManager::Instance();
                if (!ui) return;
                const std::string error =
                    r.Error.empty() ? LocalizationManager::GetTranslation("Connection error") : r.Error;
                ui->Show(UIWindowName::TipsSingleButton, true, [error](BaseWindow* w) {
                    auto* tip = dynamic_cast<TipsSingleButtonWindow*>(w);
                    if (!tip) return;
                    tip->SetTipInfo(error, LocalizationManager::GetTranslation("Continue"));
                    tip->OnClickButton = BreakConnect;
                });
                return;
            }
            BreakConnect();
        }));
}
