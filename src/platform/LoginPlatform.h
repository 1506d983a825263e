#pragma once
// Channel logins: on the OPPO and TOLVA channels the store's own account is logged in through the platform
// bridge before the game logs in on its server. Every login attempt ends in exactly one
// "Msg_PlatformLoginResult" (boxed bool).
//
// The login window tries again 0.5 s after a failure, and only while CanRetry() holds: a channel that keeps
// refusing gets at most the setting "platform_login_retries" (default 3) retries in a row.
#include <string>

class LoginPlatform {
public:
    static constexpr int kDefaultRetryLimit = 3;

    // Failures since the last success.
    static inline int failedAttempts = 0;

    // OPPO and TOLVA ask their platform; every other channel succeeds at once.
    static void Login();
    static void LoginSuccess();
    static void LoginFailed();
    static int RetryLimit();
    static bool CanRetry();
    static void ResetForTests();
};

// OPPO: login, then the account id; success once the id arrives, failure on a refused login, a refused id,
// or when the platform gives no answer within the setting "oppo_login_timeout" (real seconds, default 10).
class LoginOPPO {
public:
    enum class Step { None, Login, Id };
    static constexpr float kDefaultTimeout = 10.0f;

    static inline Step step = Step::None;

    static void Login();
    static void GetOppoID();
    static void GetOppoIdSuccess();
    static void GetOppoIdFailed();

    // The bridge's OPPO answers ("Msg_OppoLoginResult" and "Msg_OnGetOppoID" are sent by the bridge).
    static void OnLoginResult(bool ok);
    static void OnIdResult(bool ok);
    static float Timeout();
    static void ResetForTests();

private:
    static void Wait(Step next);
    static void Finish();
};

class LoginTOLVA {
public:
    static void Login();
    static void LoginSuccess();
    static void LoginFailed();
};
