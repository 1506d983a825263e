#include "net/FBRequester.h"

#include <algorithm>

#include "engine/Log.h"

void FBRequester::AttachRequestTask(const std::string& id, Callback callback) {
    CompleteCallBack = std::move(callback);
    requestId = id;
    retryCount = 0;
    requestSuccess = false;
    StartRequest();
}

void FBRequester::StartRequest() {
    // Nothing can be asked, so every attempt left fails at once and the job ends as failed.
    retryCount = std::max(retryCount, retryLimite) + 1;
    isRequesting = false;
    engine::Debug::Log("FBRequester: no profile-name lookup; the job of " + requestId + " failed");
    Callback callback = std::move(CompleteCallBack);
    CompleteCallBack = nullptr;
    if (callback) callback(this);
}
