/*
 * Runs HTTP requests through one shared curl multi handle, so the caller does not block while an
 * answer is on its way. SendWebRequest checks the address, builds an easy handle and enters the
 * request in the running map, which holds a reference to it until the transfer ends. Pump expires
 * overdue requests, advances curl and passes finished transfers to Finish, while curl hands body
 * bytes to WriteBody from inside multi_perform. Completion, time-out and abort all end in Finish,
 * which releases the curl handle before marking the request done. The shared state has no lock, so
 * calls must stay on one thread.
 */
#include "engine/WebRequest.h"

#include <algorithm>
#include <cctype>
#include <unordered_map>
#include <vector>

#include "engine/CurlLibrary.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Settings.h"

namespace engine {

struct WebRequest::Impl {
    CURLM* multi = nullptr;
    // Keeps each request alive while its transfer runs.
    std::unordered_map<CURL*, std::shared_ptr<WebRequest>> running;
    bool loopbackOnly = false;
    int systemId = 0;
    // Empty means curl times the request itself through CURLOPT_TIMEOUT_MS; otherwise
    // ExpireOverdue compares deadlines with this clock.
    std::function<double()> timeoutClock;

    // Transfers still looking up their host when the process ends are left to the end of the process (a
    // clean-up would wait for the look-up), so the state is never destroyed and stays reachable.
    std::vector<CURL*> abandoned;

    static Impl& Get() {
        static Impl& impl = *new Impl;
        return impl;
    }

    // The library's functions, set once a request started it.
    const CurlLibrary* curl = nullptr;

    // False when the transfer library cannot be loaded: every request then fails.
    bool EnsureStarted() {
        // A non-null multi marks a completed start, so the system and the reset hook are
        // registered once. After a failed load it stays null and the next request tries again.
        if (multi) return true;
        curl = Curl();
        if (!curl) return false;
        curl->global_init(CURL_GLOBAL_DEFAULT);
        multi = curl->multi_init();
        if (!multi) return false;
        systemId = Engine::AddSystem(SystemPhase::Early, [] { Get().Pump(); });
        Engine::AddResetHook([] { Get().AbortAll(); });
        return true;
    }

    void Pump() {
        // Also covers a Poll before any request was sent: curl and multi are still null then, and
        // an empty map keeps them from being used.
        if (running.empty()) return;
        ExpireOverdue();
        if (running.empty()) return;
        int still = 0;
        curl->multi_perform(multi, &still);
        int left = 0;
        while (CURLMsg* msg = curl->multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            // The message belongs to curl and becomes invalid once its handle is removed, which
            // Finish does, so handle and result are copied first.
            CURL* easy = msg->easy_handle;
            CURLcode result = msg->data.result;
            auto it = running.find(easy);
            if (it == running.end()) continue;
            // Taking the reference out before the erase keeps the request alive through Finish,
            // even when the caller has dropped its own pointer.
            std::shared_ptr<WebRequest> req = std::move(it->second);
            running.erase(it);
            long code = 0;
            curl->InfoLong(easy, CURLINFO_RESPONSE_CODE, &code);
            // Any HTTP status counts as success here, 404 included. When WriteBody refuses a
            // chunk, curl reports a plain write error, so the answerTooLarge_ flag is what
            // identifies that case; an announced length over the bound has its own result code.
            if (result == CURLE_OK) {
                req->Finish(false, "", code);
            } else if (req->answerTooLarge_ || result == CURLE_FILESIZE_EXCEEDED) {
                // Nothing of an oversized answer is kept.
                std::string().swap(req->download_.body_);
                Debug::LogWarning("WebRequest: an answer passed " + std::to_string(req->answerLimit_) +
                                  " bytes and was refused");
                req->Finish(true, "The answer is larger than " + std::to_string(req->answerLimit_) + " bytes",
                            0);
            } else {
                // The error buffer holds the more detailed text but may stay empty, in which case
                // curl's general text for the code is used.
                std::string text = req->errorBuffer_.empty() || req->errorBuffer_[0] == '\0'
                                       ? curl->easy_strerror(result)
                                       : std::string(req->errorBuffer_.data());
                req->Finish(true, std::move(text), 0);
            }
        }
    }

    // Time-outs on the time-out clock; curl keeps those on the wall clock itself.
    void ExpireOverdue() {
        if (!timeoutClock) return;
        const double now = timeoutClock();
        // Overdue requests leave the map first and are finished afterwards; the vector holds the
        // references that keep them alive in between.
        std::vector<std::shared_ptr<WebRequest>> overdue;
        for (auto it = running.begin(); it != running.end();) {
            if (it->second->deadline_ >= 0 && now >= it->second->deadline_) {
                overdue.push_back(std::move(it->second));
                it = running.erase(it);
            } else {
                ++it;
            }
        }
        for (auto& req : overdue) {
            req->download_.body_.clear();
            req->Finish(true, "Request timeout", 0);
        }
    }

    // Releases the curl side of a request. Both Finish and the destructor call it, and the null
    // easy_ makes the second call do nothing. The handle leaves the multi handle before it is
    // cleaned up, and the header list is freed last because curl keeps only a pointer to it.
    void Detach(WebRequest* req) {
        if (!req->easy_) return;
        CURL* easy = static_cast<CURL*>(req->easy_);
        if (multi) curl->multi_remove_handle(multi, easy);
        curl->easy_cleanup(easy);
        req->easy_ = nullptr;
        curl->slist_free_all(static_cast<curl_slist*>(req->headerList_));
        req->headerList_ = nullptr;
    }

    void AbortAll() {
        // Abort erases from running, which would upset a loop over that same map, so the entries
        // are moved to a local map that also holds the references.
        auto all = std::move(running);
        running.clear();
        for (auto& [easy, req] : all) req->Abort();
    }
};

namespace {

// Lets curl parse the address, so the scheme is read by the same rules the transfer follows. An
// address that does not parse, such as one without a scheme, gives an empty string.
std::string SchemeOf(const CurlLibrary& curl, const std::string& url) {
    CURLU* u = curl.url();
    if (!u) return "";
    std::string scheme;
    if (curl.url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
        char* part = nullptr;
        if (curl.url_get(u, CURLUPART_SCHEME, &part, 0) == CURLUE_OK && part) {
            scheme = part;
            curl.free(part);
        }
    }
    curl.url_cleanup(u);
    return scheme;
}

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Compares the parsed host as a whole, not a prefix of the address, so a loopback name in the user
// part before an @ does not match. Case is ignored, and an address that cannot be parsed counts as
// not loopback.
bool IsLoopbackHost(const CurlLibrary& curl, const std::string& url) {
    CURLU* u = curl.url();
    if (!u) return false;
    bool ok = false;
    if (curl.url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
        char* host = nullptr;
        if (curl.url_get(u, CURLUPART_HOST, &host, 0) == CURLUE_OK && host) {
            std::string h = Lower(host);
            ok = h == "127.0.0.1" || h == "localhost" || h == "[::1]" || h == "::1";
            curl.free(host);
        }
    }
    curl.url_cleanup(u);
    return ok;
}

}  // namespace

size_t WebRequest::DefaultMaxAnswerBytes() {
    int bytes = Settings::GetInt("http_max_answer_bytes", static_cast<int>(kDefaultMaxAnswerBytes));
    // Zero or a negative setting falls back to the built-in 4194304 bytes, so the bound cannot be
    // switched off this way.
    return bytes > 0 ? static_cast<size_t>(bytes) : kDefaultMaxAnswerBytes;
}

// The body grows only up to the request's bound; returning less than was handed in stops the transfer.
size_t WebRequest::WriteBody(char* ptr, size_t size, size_t count, void* user) {
    auto* req = static_cast<WebRequest*>(user);
    size_t n = size * count;
    // The body never exceeds the limit, so the subtraction cannot wrap, whereas adding n to the
    // size could. With a limit of 4194304 and 4190000 bytes stored, 4304 are left and a chunk of
    // 16384 is refused whole.
    if (n > req->answerLimit_ - req->download_.body_.size()) {
        req->answerTooLarge_ = true;
        return 0;
    }
    req->download_.body_.append(ptr, n);
    return n;
}

bool WebRequestAsyncOperation::isDone() const {
    return !request_ || request_->isDone();
}

WebRequest::WebRequest(std::string url, std::string method)
    : url_(std::move(url)), method_(std::move(method)) {}

WebRequest::~WebRequest() {
    Impl::Get().Detach(this);
}

// The constructor is private, so requests come from Get and Post already owned by a shared_ptr,
// which shared_from_this in SendWebRequest depends on.
std::shared_ptr<WebRequest> WebRequest::Get(const std::string& url) {
    return std::shared_ptr<WebRequest>(new WebRequest(url, "GET"));
}

std::shared_ptr<WebRequest> WebRequest::Post(const std::string& url, std::string body,
                                             const std::string& contentType) {
    std::shared_ptr<WebRequest> req(new WebRequest(url, "POST"));
    req->body_ = std::move(body);
    if (!contentType.empty()) req->SetRequestHeader("Content-Type", contentType);
    return req;
}

void WebRequest::SetRequestHeader(const std::string& name, const std::string& value) {
    if (sent_) return;
    for (auto& [n, v] : headers_) {
        // Header names compare without regard to case: setting "content-type" after Post replaces
        // the value but keeps the first spelling of the name.
        if (Lower(n) == Lower(name)) {
            v = value;
            return;
        }
    }
    headers_.emplace_back(name, value);
}

std::shared_ptr<WebRequestAsyncOperation> WebRequest::SendWebRequest() {
    auto operation = std::make_shared<WebRequestAsyncOperation>(shared_from_this());
    // Repeated calls get a fresh operation object on the same request, and no second transfer
    // starts.
    if (sent_) return operation;
    sent_ = true;
    Impl& impl = Impl::Get();
    if (!impl.EnsureStarted()) {
        Finish(true, "Cannot load the transfer library", 0);
        return operation;
    }
    const CurlLibrary& curl = *impl.curl;

    if (impl.loopbackOnly && !IsLoopbackHost(curl, url_)) {
        Finish(true, "Cannot connect to destination host", 0);
        return operation;
    }
    // Used twice: for the early refusal with its own message, and for the protocol list given to
    // curl, which also covers addresses whose scheme could not be read.
    const bool plainAllowed = allowPlainHttp || Settings::GetBool("dev_allow_plain_http", false);
    if (Lower(SchemeOf(curl, url_)) == "http" && !plainAllowed) {
        // The address may carry tokens in its query: only the rule is logged.
        Debug::LogWarning("WebRequest: a plain http address was refused (https only)");
        Finish(true, "Plain http is refused: the address must use https", 0);
        return operation;
    }
    answerLimit_ = maxAnswerBytes > 0 ? maxAnswerBytes : DefaultMaxAnswerBytes();
    CURL* easy = curl.easy_init();
    if (!easy) {
        Finish(true, "Cannot create the transfer", 0);
        return operation;
    }
    easy_ = easy;
    // curl writes into this buffer during the transfer, so it is sized before its pointer is
    // handed over and must not be resized while the handle lives.
    errorBuffer_.assign(CURL_ERROR_SIZE, '\0');
    curl.SetPointer(easy, CURLOPT_URL, url_.c_str());
    curl.SetPointer(easy, CURLOPT_PROTOCOLS_STR, plainAllowed ? "http,https" : "https");
    curl.SetLong(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl.SetLong(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    // Keeps curl from using signals for its time-outs, which do not mix with a process that runs
    // several threads.
    curl.SetLong(easy, CURLOPT_NOSIGNAL, 1L);
    curl.SetPointer(easy, CURLOPT_ERRORBUFFER, errorBuffer_.data());
    curl.SetWriter(easy, CURLOPT_WRITEFUNCTION, &WebRequest::WriteBody);
    curl.SetPointer(easy, CURLOPT_WRITEDATA, this);
    // An announced length past the bound is refused before any of the body is read.
    curl.SetOffset(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(answerLimit_));
    if (timeout > 0 && impl.timeoutClock)
        deadline_ = impl.timeoutClock() + timeout;
    else if (timeout > 0)
        curl.SetLong(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout) * 1000L);
    // The asterisk matches every host, so proxies set in the environment are not used either.
    if (impl.loopbackOnly) curl.SetPointer(easy, CURLOPT_NOPROXY, "*");
    if (method_ == "POST") {
        curl.SetLong(easy, CURLOPT_POST, 1L);
        // curl does not copy the body, so body_ must stay unchanged until the transfer ends. The
        // explicit size lets it contain zero bytes.
        curl.SetPointer(easy, CURLOPT_POSTFIELDS, body_.data());
        curl.SetOffset(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body_.size()));
    }
    curl_slist* list = nullptr;
    for (const auto& [n, v] : headers_) list = curl.slist_append(list, (n + ": " + v).c_str());
    // No "Expect: 100-continue" round trip before larger bodies.
    list = curl.slist_append(list, "Expect:");
    headerList_ = list;
    curl.SetPointer(easy, CURLOPT_HTTPHEADER, list);

    if (curl.multi_add_handle(impl.multi, easy) != CURLM_OK) {
        Finish(true, "Cannot start the transfer", 0);
        return operation;
    }
    impl.running.emplace(easy, shared_from_this());
    // Starts connecting at once rather than at the next frame.
    int still = 0;
    // Completion messages are not read here, so a transfer that ends during this first step is
    // still finished by the next Pump.
    curl.multi_perform(impl.multi, &still);
    return operation;
}

void WebRequest::Finish(bool networkError, std::string error, int64_t code) {
    Impl::Get().Detach(this);
    done_ = true;
    networkError_ = networkError;
    error_ = std::move(error);
    responseCode_ = code;
    // An HTTP error is not a network error: a 404 leaves networkError_ false, sets the text
    // "HTTP/1.1 404" and keeps the received body.
    if (!networkError_ && responseCode_ >= 400) error_ = "HTTP/1.1 " + std::to_string(responseCode_);
}

void WebRequest::Abort() {
    if (done_) return;
    Impl& impl = Impl::Get();
    // The map may hold the last reference, and erasing it would destroy this object in the middle
    // of the method. Under AbortAll the map is already empty and the caller's local map holds the
    // reference.
    std::shared_ptr<WebRequest> keep;
    if (easy_) {
        auto it = impl.running.find(static_cast<CURL*>(easy_));
        if (it != impl.running.end()) {
            keep = std::move(it->second);
            impl.running.erase(it);
        }
    }
    download_.body_.clear();
    Finish(true, "Request aborted", 0);
}

size_t WebRequest::InFlightCount() {
    return Impl::Get().running.size();
}

size_t WebRequest::InFlightCount(std::string_view urlPrefix) {
    size_t n = 0;
    for (const auto& [easy, req] : Impl::Get().running) n += req->url_.starts_with(urlPrefix) ? 1 : 0;
    return n;
}

void WebRequest::Poll() {
    Impl::Get().Pump();
}

void WebRequest::AbandonInFlight() {
    Impl& impl = Impl::Get();
    auto all = std::move(impl.running);
    impl.running.clear();
    for (auto& [easy, req] : all) {
        // No transfer step runs after this, so nothing of the request is touched again.
        impl.abandoned.push_back(easy);
        // With easy_ null, Finish skips the curl clean-up that could wait for the host look-up.
        req->easy_ = nullptr;
        req->download_.body_.clear();
        req->Finish(true, "Request aborted", 0);
    }
}

void WebRequest::SetTimeoutClock(std::function<double()> seconds) {
    Impl::Get().timeoutClock = std::move(seconds);
}

void WebRequest::WaitForActivity(int milliseconds) {
    Impl& impl = Impl::Get();
    if (impl.running.empty() || milliseconds <= 0) return;
    // Only waits for the sockets; the transfers move on at the next Pump or Poll.
    impl.curl->multi_poll(impl.multi, nullptr, 0, milliseconds, nullptr);
}

void WebRequest::SetLoopbackOnly(bool on) {
    Impl::Get().loopbackOnly = on;
}

bool WebRequest::LoopbackOnly() {
    return Impl::Get().loopbackOnly;
}

}  // namespace engine
