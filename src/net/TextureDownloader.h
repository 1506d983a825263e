#pragma once
// One picture worker of the background agent: downloads a job's PNG picture, at most `retryLimite`
// attempts 2 seconds apart, and reports the end of the job once through its callback.
//
// Only https addresses are fetched; any other address fails the job at once. Pictures that decoded are
// kept in the persistent folder ("heads/", named by a digest of the address), so a later job for the same
// address is served from there without a download.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "engine/Component.h"
#include "engine/Resources.h"
#include "engine/Routine.h"
#include "net/TextureDownloadUnit.h"

namespace engine {
class WebRequest;
}

class TextureDownloader : public engine::MonoBehaviour {
public:
    using Callback = std::function<void(TextureDownloader*)>;

    static constexpr int kTimeoutSeconds = 30;
    static constexpr float kRetryDelay = 2.0f;
    // Pictures wider or taller than this are refused.
    static constexpr int kMaxPictureSide = 4096;

    int retryLimite = 2;

    bool IsDownloading() const { return isDownloading; }
    bool DownloadSuccess() const { return downloadSuccess; }
    const std::shared_ptr<engine::Texture2D>& Tex() const { return tex; }
    const std::shared_ptr<TextureDownloadUnit>& DownloadingUnit() const { return downloadingUnit; }

    // Takes the job and begins its first attempt.
    void AttachDownloadTask(std::shared_ptr<TextureDownloadUnit> unit, Callback callback);
    // Begins the next attempt, or ends the job as failed when no attempt is left.
    void StartDownd();

    // A PNG file as an RGBA picture (rows from the bottom up); null when it is not a PNG or too large.
    static std::shared_ptr<engine::Texture2D> DecodePng(std::span<const uint8_t> bytes,
                                                        const std::string& name);
    // Where the picture of an address is kept.
    static std::string CachePath(const std::string& url);
    // Tests: also fetch http addresses of 127.0.0.1.
    static void AllowLoopbackHttpForTests(bool on);
    static bool IsFetchable(const std::string& url);

    void OnDestroy() override;

private:
    engine::Routine Download(std::shared_ptr<TextureDownloadUnit> unit);
    void Succeed(std::shared_ptr<engine::Texture2D> picture);
    void FailAttempt(const std::string& error, int64_t status);
    void Finish();
    void ReleaseRequest();

    bool isDownloading = false;
    bool downloadSuccess = false;
    std::shared_ptr<engine::Texture2D> tex;
    std::shared_ptr<TextureDownloadUnit> downloadingUnit;
    Callback CompleteCallBack;
    std::shared_ptr<engine::WebRequest> request;
    int retryCount = 0;
};
