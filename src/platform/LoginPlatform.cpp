/*
 * Picks the login for the app's channel and reports its outcome as one message. LoginPlatform
 * counts failures in a row, and both channel classes end in its LoginSuccess or LoginFailed. The
 * OPPO login is a small state machine: Wait enters a step and starts its timeout, the bridge's
 * answers move it on, and Finish returns it to None before the outcome is reported.
 */
#include "platform/LoginPlatform.h"

#include <any>

#include "data/GameData.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "platform/SDKManager.h"
#include "shell/MessageDefine.h"
#include "shell/UnsafeMsgCenter.h"

namespace {

constexpr const char* kTimeoutCall = "OppoLoginTimeOut";

void SendResult(bool ok) {
    UnsafeMsgCenter::Instance().RunListener(MessageDefine::Msg_PlatformLoginResult, MsgData(ok));
}

}  // namespace

void LoginPlatform::Login() {
    switch (GameData::GetInstance()->GetChannel()) {
        case AppChannel::OPPO:
            LoginOPPO::Login();
            break;
        case AppChannel::TOLVA:
            LoginTOLVA::Login();
            break;
        default:
            LoginSuccess();
            break;
    }
}

void LoginPlatform::LoginSuccess() {
    failedAttempts = 0;
    SendResult(true);
}

void LoginPlatform::LoginFailed() {
    // Counted before the message goes out, so a listener asking CanRetry() sees this failure
    // included.
    ++failedAttempts;
    SendResult(false);
}

int LoginPlatform::RetryLimit() {
    // A negative setting falls back to the default; 0 is kept and allows no retry.
    int limit = engine::Settings::GetInt("platform_login_retries", kDefaultRetryLimit);
    return limit >= 0 ? limit : kDefaultRetryLimit;
}

bool LoginPlatform::CanRetry() {
    // With a limit of 3, failures 1 to 3 allow another try and the fourth does not: one first
    // attempt and three retries.
    return failedAttempts <= RetryLimit();
}

void LoginPlatform::ResetForTests() {
    failedAttempts = 0;
    LoginOPPO::ResetForTests();
}

void LoginOPPO::Login() {
    // Set before the bridge is called, so an answer that arrives during the call is not ignored.
    Wait(Step::Login);
    SDKManager::LoginOppo();
}

void LoginOPPO::GetOppoID() {
    Wait(Step::Id);
    SDKManager::GetOppoId();
}

void LoginOPPO::GetOppoIdSuccess() {
    // Must come first: a listener may start a new login on the result, and finishing afterwards
    // would wipe out its step.
    Finish();
    LoginPlatform::LoginSuccess();
}

void LoginOPPO::GetOppoIdFailed() {
    Finish();
    LoginPlatform::LoginFailed();
}

void LoginOPPO::OnLoginResult(bool ok) {
    if (step != Step::Login) {
        engine::Debug::LogWarning("LoginOPPO: a login result with no login waiting; ignored");
        return;
    }
    if (ok) {
        GetOppoID();
    } else {
        engine::Debug::LogWarning("LoginOPPO: the OPPO login was refused");
        GetOppoIdFailed();
    }
}

void LoginOPPO::OnIdResult(bool ok) {
    // Some platform versions report the id together with the login result, before it.
    if (step == Step::None) {
        engine::Debug::LogWarning("LoginOPPO: an account id with no login waiting; ignored");
        return;
    }
    if (ok) {
        GetOppoIdSuccess();
    } else {
        engine::Debug::LogWarning("LoginOPPO: the OPPO account id was refused");
        GetOppoIdFailed();
    }
}

float LoginOPPO::Timeout() {
    float t = engine::Settings::GetFloat("oppo_login_timeout", kDefaultTimeout);
    return t > 0 ? t : kDefaultTimeout;
}

void LoginOPPO::ResetForTests() {
    step = Step::None;
}

void LoginOPPO::Wait(Step next) {
    step = next;
    SDKManager* bridge = SDKManager::GetInstance();
    // Stops the previous step's timer, so each step gets its full timeout: up to twice Timeout()
    // for the whole login.
    bridge->CancelInvoke(kTimeoutCall);
    bridge->Invoke(kTimeoutCall, Timeout(), [] {
        if (step == Step::None) return;
        engine::Debug::LogWarning("LoginOPPO: the platform did not answer the OPPO login in time");
        GetOppoIdFailed();
    });
}

void LoginOPPO::Finish() {
    step = Step::None;
    if (SDKManager* bridge = SDKManager::GetInstance()) bridge->CancelInvoke(kTimeoutCall);
}

// Keeps no step and no timeout; the result goes out when LoginSuccess or LoginFailed is called.
void LoginTOLVA::Login() {
    SDKManager::LoginTolVa();
}

void LoginTOLVA::LoginSuccess() {
    LoginPlatform::LoginSuccess();
}

void LoginTOLVA::LoginFailed() {
    LoginPlatform::LoginFailed();
}
