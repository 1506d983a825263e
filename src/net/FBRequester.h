#pragma once
// One profile-name worker of the background agent. This build has no profile-name lookup, so every
// attempt fails at once and the job ends as failed after `retryLimite` attempts: the worker is free again
// instead of staying busy for the rest of the run.
#include <functional>
#include <string>

#include "engine/Component.h"
#include "net/FBInfo.h"

class FBRequester : public engine::MonoBehaviour {
public:
    using Callback = std::function<void(FBRequester*)>;

    int retryLimite = 3;

    bool IsRequesting() const { return isRequesting; }
    bool RequestSuccess() const { return requestSuccess; }
    const FBInfo& Info() const { return requestedInfo; }
    const std::string& RequestId() const { return requestId; }

    // Takes the job and begins its first attempt; the callback runs once when the job ends.
    void AttachRequestTask(const std::string& id, Callback callback);
    void StartRequest();

private:
    bool isRequesting = false;
    bool requestSuccess = false;
    FBInfo requestedInfo;
    Callback CompleteCallBack;
    std::string requestId;
    int retryCount = 0;
};
