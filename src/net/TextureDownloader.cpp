/*
 * Turns a picture address into a texture, one job at a time, from the disk cache if possible and
 * otherwise over the network. A job goes from AttachDownloadTask through StartDownd into the
 * Download coroutine, which leads to Succeed, to FailAttempt (which schedules StartDownd again)
 * or, for a refused address, straight to Finish. The attempts share the job, the request and the
 * attempt counter, so attaching a new job first stops the old job's timer and request.
 */
#include "net/TextureDownloader.h"

#include <openssl/evp.h>
#include <png.h>

#include <cstdio>
#include <vector>

#include "engine/Application.h"
#include "engine/File.h"
#include "engine/Log.h"
#include "engine/WebRequest.h"

using engine::Debug;

namespace {

bool g_allowLoopbackHttp = false;

bool StartsWith(const std::string& text, const char* prefix) {
    return text.rfind(prefix, 0) == 0;
}

std::string Sha256Hex(const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!EVP_Digest(text.data(), text.size(), digest, &length, EVP_sha256(), nullptr)) return "";
    std::string hex;
    char pair[3];
    for (unsigned int i = 0; i < length; ++i) {
        std::snprintf(pair, sizeof pair, "%02x", digest[i]);
        hex += pair;
    }
    return hex;
}

}  // namespace

void TextureDownloader::AllowLoopbackHttpForTests(bool on) {
    g_allowLoopbackHttp = on;
}

bool TextureDownloader::IsFetchable(const std::string& url) {
    if (StartsWith(url, "https://")) return true;
    return g_allowLoopbackHttp &&
           (StartsWith(url, "http://127.0.0.1:") || StartsWith(url, "http://127.0.0.1/"));
}

std::string TextureDownloader::CachePath(const std::string& url) {
    return engine::Application::persistentDataPath() + "/heads/" + Sha256Hex(url) + ".png";
}

std::shared_ptr<engine::Texture2D> TextureDownloader::DecodePng(std::span<const uint8_t> bytes,
                                                                const std::string& name) {
    if (bytes.empty()) return nullptr;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return nullptr;
    // Checked before the pixels are allocated: the largest accepted picture, 4096 x 4096 at 4
    // bytes a pixel, takes 64 MiB.
    if (image.width == 0 || image.height == 0 || image.width > kMaxPictureSide ||
        image.height > kMaxPictureSide) {
        png_image_free(&image);
        return nullptr;
    }
    // Set before the stride is computed, because the row macro takes the bytes per pixel from the
    // format: a width of 100 gives 400, passed on as -400.
    image.format = PNG_FORMAT_RGBA;
    auto texture = std::make_shared<engine::Texture2D>(static_cast<int>(image.width),
                                                       static_cast<int>(image.height), name);
    // A negative stride stores the rows bottom up, as Texture2D keeps them.
    auto stride = -static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(image));
    if (!png_image_finish_read(&image, nullptr, texture->pixels().data(), stride, nullptr)) {
        png_image_free(&image);
        return nullptr;
    }
    return texture;
}

void TextureDownloader::AttachDownloadTask(std::shared_ptr<TextureDownloadUnit> unit, Callback callback) {
    Debug::Log("DDDDDD_DownloadPath----" + (unit ? unit->path : std::string()));
    // A retry of the previous job may still be waiting and would use up an attempt of the new one.
    // The previous callback is replaced without being called, and tex is not cleared, so
    // downloadSuccess tells whether tex belongs to the current job.
    CancelInvoke("StartDownd");
    ReleaseRequest();
    downloadingUnit = std::move(unit);
    CompleteCallBack = std::move(callback);
    retryCount = 0;
    downloadSuccess = false;
    StartDownd();
}

// With retryLimite 2 the counter goes 1, 2, 3: two attempts, then the third call ends the job, so
// a failure is reported one retry delay after the last attempt. A null job ends on the first call.
void TextureDownloader::StartDownd() {
    ++retryCount;
    if (retryCount <= retryLimite && downloadingUnit) {
        isDownloading = true;
        StartCoroutine(Download(downloadingUnit));
    } else {
        isDownloading = false;
        Finish();
    }
}

engine::Routine TextureDownloader::Download(std::shared_ptr<TextureDownloadUnit> unit) {
    const std::string url = unit->path;
    const std::string cached = CachePath(url);
    std::vector<uint8_t> bytes;
    if (engine::File::Exists(cached) && engine::File::ReadAllBytes(cached, bytes)) {
        if (auto picture = DecodePng(bytes, unit->id)) {
            Succeed(std::move(picture));
            co_return;
        }
        engine::File::Delete(cached);
    }
    if (!IsFetchable(url)) {
        Debug::LogWarning("DDDDDD_FAIL----" + url);
        Debug::LogWarning("DDDDDD_ERROR----only https addresses are fetched---code----0");
        // Another attempt would be refused the same way.
        isDownloading = false;
        Finish();
        co_return;
    }

    request = engine::WebRequest::Get(url);
    request->timeout = kTimeoutSeconds;
    co_await engine::WaitFor<engine::WebRequestAsyncOperation>(request->SendWebRequest());
    std::shared_ptr<engine::WebRequest> done = request;
    // ReleaseRequest emptied the member during the wait, so this attempt ends without a retry or a
    // callback.
    if (!done) co_return;
    if (done->isNetworkError() || done->responseCode() != 200) {
        FailAttempt(done->error(), done->responseCode());
        co_return;
    }
    auto body = done->downloadHandler().data();
    auto picture = DecodePng(body, unit->id);
    if (!picture) {
        FailAttempt("not a PNG picture", done->responseCode());
        co_return;
    }
    // The bytes are stored as received, and only after they decoded; the job succeeds even if the
    // folder cannot be created.
    if (engine::File::CreateDirectory(engine::Application::persistentDataPath() + "/heads"))
        engine::File::WriteAllBytes(cached, std::vector<uint8_t>(body.begin(), body.end()));
    Succeed(std::move(picture));
}

void TextureDownloader::Succeed(std::shared_ptr<engine::Texture2D> picture) {
    tex = std::move(picture);
    tex->SetWrapMode(engine::TextureWrapMode::Clamp);
    tex->Apply();
    Debug::Log("DDDDDD_SUCCESS----" + (downloadingUnit ? downloadingUnit->path : std::string()));
    isDownloading = false;
    downloadSuccess = true;
    ReleaseRequest();
    Finish();
}

void TextureDownloader::FailAttempt(const std::string& error, int64_t status) {
    Debug::LogWarning("DDDDDD_FAIL----" + (downloadingUnit ? downloadingUnit->path : std::string()));
    Debug::LogWarning("DDDDDD_ERROR----" + error + "---code----" + std::to_string(status));
    ReleaseRequest();
    // isDownloading stays true through the delay. The name must match the one AttachDownloadTask
    // cancels.
    Invoke("StartDownd", kRetryDelay, [this] { StartDownd(); });
}

void TextureDownloader::Finish() {
    // Moved out first, because the callback may attach the next job, whose own callback must not
    // be wiped afterwards.
    Callback callback = std::move(CompleteCallBack);
    CompleteCallBack = nullptr;
    if (callback) callback(this);
}

void TextureDownloader::ReleaseRequest() {
    if (!request) return;
    // The member is emptied before Abort, so a coroutine resumed by it finds no request and stops.
    std::shared_ptr<engine::WebRequest> r = std::move(request);
    request.reset();
    r->Abort();
}

void TextureDownloader::OnDestroy() {
    ReleaseRequest();
}
