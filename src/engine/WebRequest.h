#pragma once
// HTTP(S) requests over libcurl's multi interface. Transfers advance in the frame's Early phase, so a
// request finishes on the main thread and a routine can wait for it:
//
//   auto req = engine::WebRequest::Post(url, body, "application/x-www-form-urlencoded");
//   req->timeout = 15;
//   co_await engine::WaitFor<engine::WebRequestAsyncOperation>(req->SendWebRequest());
//   if (!req->isNetworkError()) Use(req->responseCode(), req->downloadHandler().text());
//
// Only https is spoken; certificates and host names are always verified. A plain http address fails as a
// network error before any connection is made, unless the request allows it (`allowPlainHttp`: the LAN
// exchange between two phones) or the developer setting "dev_allow_plain_http" is on (a local test
// server). An answer is bounded: past `maxAnswerBytes` (0: the setting "http_max_answer_bytes", 4 MiB by
// default) the transfer stops as a network error and what came is dropped. Redirects are not followed.
// Main thread only. Engine::Reset aborts every transfer in flight.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class WebRequest;

// The received body.
class DownloadHandler {
public:
    const std::string& text() const { return body_; }
    std::span<const uint8_t> data() const {
        return {reinterpret_cast<const uint8_t*>(body_.data()), body_.size()};
    }

private:
    friend class WebRequest;
    std::string body_;
};

// What SendWebRequest returns; done when the request is.
class WebRequestAsyncOperation {
public:
    explicit WebRequestAsyncOperation(std::shared_ptr<WebRequest> request) : request_(std::move(request)) {}
    bool isDone() const;
    const std::shared_ptr<WebRequest>& webRequest() const { return request_; }

private:
    std::shared_ptr<WebRequest> request_;
};

class WebRequest : public std::enable_shared_from_this<WebRequest> {
public:
    static std::shared_ptr<WebRequest> Get(const std::string& url);
    // The body goes out exactly as given.
    static std::shared_ptr<WebRequest> Post(const std::string& url, std::string body,
                                            const std::string& contentType);

    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;
    ~WebRequest();

    static constexpr size_t kDefaultMaxAnswerBytes = 4 * 1024 * 1024;

    // Whole seconds for the whole exchange; 0 waits without limit. Read when the request is sent.
    int timeout = 0;
    // Read when the request is sent (see the header comment).
    bool allowPlainHttp = false;
    size_t maxAnswerBytes = 0;

    // The bound in force for a request whose maxAnswerBytes is 0.
    static size_t DefaultMaxAnswerBytes();

    // Replaces a header of the same name. Ignored once sent.
    void SetRequestHeader(const std::string& name, const std::string& value);

    // Starts the transfer; a later call returns an operation on the same transfer.
    std::shared_ptr<WebRequestAsyncOperation> SendWebRequest();

    const std::string& url() const { return url_; }
    const std::string& method() const { return method_; }
    bool isDone() const { return done_; }
    // No HTTP answer: connection failure, time-out, abort, refused address.
    bool isNetworkError() const { return networkError_; }
    // An answer with a status of 400 or more.
    bool isHttpError() const { return done_ && !networkError_ && responseCode_ >= 400; }
    const std::string& error() const { return error_; }
    int64_t responseCode() const { return responseCode_; }
    const DownloadHandler& downloadHandler() const { return download_; }

    // Ends the transfer at once as a network error ("Request aborted"); nothing when already done.
    void Abort();

    // Transfers in flight; of those, the ones whose address begins with `urlPrefix`.
    static size_t InFlightCount();
    static size_t InFlightCount(std::string_view urlPrefix);
    // Advances the transfers in flight and finishes those that are over, as the frame's Early phase does.
    // A driver that steps frames itself calls it between frames to have every answer that is already on
    // its way in before the next frame.
    static void Poll();
    // Ends every transfer under way as aborted without waiting on it (a host look-up in progress cannot be
    // cut short): for the end of the process only, as no transfer runs afterwards.
    static void AbandonInFlight();
    // Measures time-outs on this clock (seconds) instead of the wall clock, for runs whose frames are not
    // paced by the wall clock; an empty function goes back to the wall clock. Read when a request is sent.
    static void SetTimeoutClock(std::function<double()> seconds);
    // Waits at most `milliseconds` for socket activity of the transfers in flight; returns at once when
    // there are none. Frame loops of tests use it so they wait on the sockets, not on a timer.
    static void WaitForActivity(int milliseconds);

    // When on, every host other than 127.0.0.1, localhost and ::1 fails as a network error before any
    // connection is made, and proxies are bypassed. Tests turn it on.
    static void SetLoopbackOnly(bool on);
    static bool LoopbackOnly();

    struct Impl;

private:
    WebRequest(std::string url, std::string method);
    void Finish(bool networkError, std::string error, int64_t code);
    static size_t WriteBody(char* ptr, size_t size, size_t count, void* user);
    friend struct Impl;

    std::string url_;
    std::string method_;
    std::string body_;
    std::vector<std::pair<std::string, std::string>> headers_;
    bool sent_ = false;
    double deadline_ = -1;  // on the time-out clock; -1: none
    void* easy_ = nullptr;
    void* headerList_ = nullptr;
    bool done_ = false;
    bool networkError_ = false;
    std::string error_;
    int64_t responseCode_ = 0;
    DownloadHandler download_;
    std::vector<char> errorBuffer_;
    size_t answerLimit_ = 0;
    bool answerTooLarge_ = false;
};

}  // namespace engine
