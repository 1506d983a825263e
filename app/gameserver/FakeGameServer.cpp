#include "gameserver/FakeGameServer.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <httplib.h>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <functional>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/Log.h"
#include "engine/Settings.h"
#include "engine/WebRequest.h"
#include "net/NetMsgHelper.h"

namespace {

constexpr const char* kBasePath = "/Vantoril/";

using SteadyClock = std::chrono::steady_clock;

std::string Origin(int port) {
    return "http://127.0.0.1:" + std::to_string(port);
}

int PortOf(const sockaddr_storage& a) {
    if (a.ss_family == AF_INET) return ntohs(reinterpret_cast<const sockaddr_in&>(a).sin_port);
    if (a.ss_family == AF_INET6) return ntohs(reinterpret_cast<const sockaddr_in6&>(a).sin6_port);
    return -1;
}

// httplib does not hand the connection to a handler: our accepted socket is found by its two ports.
int FindConnection(int localPort, int remotePort) {
    DIR* dir = opendir("/proc/self/fd");
    if (!dir) return -1;
    int found = -1;
    while (dirent* e = readdir(dir)) {
        int fd = std::atoi(e->d_name);
        if (fd <= 2) continue;
        struct stat st {};
        if (fstat(fd, &st) != 0 || !S_ISSOCK(st.st_mode)) continue;
        sockaddr_storage local{}, peer{};
        socklen_t ll = sizeof local, pl = sizeof peer;
        if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &ll) != 0) continue;
        if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &pl) != 0) continue;
        if (PortOf(local) == localPort && PortOf(peer) == remotePort) {
            found = fd;
            break;
        }
    }
    closedir(dir);
    return found;
}

// Shut down, so the client sees the connection close with no answer at all.
void ShutDownConnection(int localPort, int remotePort) {
    int fd = FindConnection(localPort, remotePort);
    if (fd >= 0) shutdown(fd, SHUT_RDWR);
}

// The client has closed its end (it gave up waiting), or the connection is gone.
bool ConnectionClosed(int localPort, int remotePort) {
    int fd = FindConnection(localPort, remotePort);
    if (fd < 0) return true;
    char byte = 0;
    ssize_t n = recv(fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    if (n > 0) return false;
    if (n == 0) return true;
    return errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR;
}

// The library's pool starts all its workers with the server (one a core). Here a worker is started when a
// connection finds none free, up to the same number: a run sending a request or two at a time starts one
// or two threads, not a dozen, whose starts and ends (each end releases a stack, which every core that ran
// the process must hear of) cost more than the whole conversation.
class WorkersOnDemand : public httplib::TaskQueue {
public:
    explicit WorkersOnDemand(size_t limit) : limit_(std::max<size_t>(1, limit)) {}

    void enqueue(std::function<void()> fn) override {
        std::unique_lock lock(mutex_);
        jobs_.push_back(std::move(fn));
        if (idle_ < jobs_.size() && threads_.size() < limit_) {
            try {
                threads_.emplace_back([this] { Work(); });
                return;
            } catch (const std::system_error&) {
                if (threads_.empty()) {  // no worker at all: the accept loop answers it itself
                    std::function<void()> job = std::move(jobs_.back());
                    jobs_.pop_back();
                    lock.unlock();
                    job();
                    return;
                }
            }
        }
        lock.unlock();
        wake_.notify_one();
    }

    // Queued connections are still served; then every worker ends.
    void shutdown() override {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        for (std::thread& t : threads_) t.join();
    }

private:
    void Work() {
        std::unique_lock lock(mutex_);
        for (;;) {
            ++idle_;
            wake_.wait(lock, [this] { return !jobs_.empty() || stopping_; });
            --idle_;
            if (jobs_.empty()) return;
            std::function<void()> job = std::move(jobs_.front());
            jobs_.pop_front();
            lock.unlock();
            job();
            lock.lock();
        }
    }

    const size_t limit_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    std::vector<std::thread> threads_;
    size_t idle_ = 0;  // workers waiting for a job
    bool stopping_ = false;
};

}  // namespace

struct FakeGameServer::Held {
    int remotePort = 0;
    int delayMs = 0;
    // On the own clock: false until Settle first sees it; its delay starts then.
    bool armed = false;
    double due = 0;
    SteadyClock::time_point wallDue;
    bool released = false;
    bool abandoned = false;
};

FakeGameServer::FakeGameServer(std::string codecKey)
    : key_(codecKey.empty() ? VT::Net::NetMsgHelper::key() : std::move(codecKey)),
      server_(std::make_unique<httplib::Server>()),
      default_(Reply::Json(R"({"code":"200","success":"true"})")) {
    server_->set_keep_alive_max_count(1);
    server_->new_task_queue = [] { return new WorkersOnDemand(CPPHTTPLIB_THREAD_POOL_COUNT); };
    server_->set_tcp_nodelay(true);
    auto handler = [this](const httplib::Request& req, httplib::Response& res) {
        int status = 200;
        std::string body;
        bool drop = false;
        Reply chosen;
        Handle(req.method, req.path, req.get_header_value("Content-Type"), req.body, req.remote_port, status,
               body, drop, chosen);
        if (drop) {
            ShutDownConnection(port_, req.remote_port);
            return;
        }
        res.status = status;
        if (chosen.kind == Reply::Kind::Large) {
            // Streamed piece by piece, so the server never holds the whole body; a client that hangs up
            // ends the stream.
            auto piece = std::make_shared<std::string>(64 * 1024, 'A');
            const size_t total = chosen.largeBytes;
            auto provide = [piece, total](size_t offset, httplib::DataSink& sink) {
                if (offset >= total) {
                    sink.done();
                    return true;
                }
                return sink.write(piece->data(), std::min(piece->size(), total - offset));
            };
            if (chosen.announceLength)
                res.set_content_provider(total, "text/plain",
                                         [provide](size_t offset, size_t, httplib::DataSink& sink) {
                                             return provide(offset, sink);
                                         });
            else
                res.set_chunked_content_provider("text/plain", provide);
            return;
        }
        res.set_content(body, "text/plain");
    };
    server_->Post(".*", handler);
    server_->Get(".*", handler);
    // Bound and listening on return: connections queue until the accept loop runs.
    port_ = server_->bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // stop() does nothing before the accept loop runs, so the destructor could not end it: wait for it.
    for (int i = 0; i < 5000 && !server_->is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

FakeGameServer::~FakeGameServer() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopped_ = true;
    }
    stopping_.notify_all();
    server_->stop();
    if (thread_.joinable()) thread_.join();
}

std::string FakeGameServer::hostUrl() const {
    // The stand-in speaks plain HTTP on loopback, which the client refuses unless a developer allows it.
    engine::Settings::Set("dev_allow_plain_http", "true");
    return Origin(port_);
}

std::string FakeGameServer::baseUrl() const {
    return hostUrl() + kBasePath;
}

std::string FakeGameServer::FullPath(const std::string& path) {
    return !path.empty() && path.front() == '/' ? path : kBasePath + path;
}

void FakeGameServer::SetReply(const std::string& path, Reply reply) {
    std::lock_guard<std::mutex> lock(mutex_);
    replies_[FullPath(path)] = std::move(reply);
}

void FakeGameServer::QueueReply(const std::string& path, Reply reply) {
    std::lock_guard<std::mutex> lock(mutex_);
    queued_[FullPath(path)].push_back(std::move(reply));
}

void FakeGameServer::SetDelay(const std::string& path, int ms) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (ms > 0)
        delays_[FullPath(path)] = ms;
    else
        delays_.erase(FullPath(path));
}

void FakeGameServer::SetDefaultReply(Reply reply) {
    std::lock_guard<std::mutex> lock(mutex_);
    default_ = std::move(reply);
}

void FakeGameServer::SetFallback(Fallback fallback) {
    std::lock_guard<std::mutex> lock(mutex_);
    fallback_ = std::move(fallback);
}

void FakeGameServer::UseClock() {
    std::lock_guard<std::mutex> lock(mutex_);
    ownClock_ = true;
    now_ = 0;
}

void FakeGameServer::SetTime(double seconds) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        now_ = seconds;
        for (auto& h : held_)
            if (h->armed && !h->released && h->due <= now_) h->released = true;
    }
    stopping_.notify_all();
}

size_t FakeGameServer::HeldCountLocked() const {
    size_t n = 0;
    for (const auto& h : held_) {
        if (h->released || h->abandoned) continue;
        if (ConnectionClosed(port_, h->remotePort)) {
            h->abandoned = true;
            continue;
        }
        ++n;
    }
    return n;
}

size_t FakeGameServer::HeldCount() const {
    size_t n = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        n = HeldCountLocked();
    }
    stopping_.notify_all();
    return n;
}

bool FakeGameServer::Settle(int maxWaitMs) {
    // Not hostUrl(): called between every two frames, it would set the setting (and log it) each time.
    const std::string prefix = Origin(port_) + "/";
    const auto deadline = SteadyClock::now() + std::chrono::milliseconds(maxWaitMs);
    bool settled = true;
    for (;;) {
        engine::WebRequest::Poll();
        if (engine::WebRequest::InFlightCount(prefix) <= HeldCount()) break;
        if (SteadyClock::now() >= deadline) {
            engine::Debug::LogWarning("FakeGameServer: requests still unanswered after " +
                                      std::to_string(maxWaitMs) + " ms");
            settled = false;
            break;
        }
        engine::WebRequest::WaitForActivity(2);
    }
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& h : held_) {
        if (h->armed) continue;
        h->armed = true;
        h->due = now_ + h->delayMs / 1000.0;
    }
    return settled;
}

std::vector<FakeGameServer::Request> FakeGameServer::Received() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return received_;
}

size_t FakeGameServer::RequestCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return received_.size();
}

std::vector<FakeGameServer::Request> FakeGameServer::TakeReceived() {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<Request> out;
    out.swap(fresh_);
    return out;
}

std::optional<FakeGameServer::Request> FakeGameServer::Last(const std::string& path) const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::string full = FullPath(path);
    for (auto it = received_.rbegin(); it != received_.rend(); ++it)
        if (it->path == full) return *it;
    return std::nullopt;
}

FakeGameServer::Reply FakeGameServer::Choose(const Request& request) {
    if (auto q = queued_.find(request.path); q != queued_.end() && !q->second.empty()) {
        Reply reply = std::move(q->second.front());
        q->second.erase(q->second.begin());
        return reply;
    }
    if (auto it = replies_.find(request.path); it != replies_.end()) return it->second;
    if (fallback_)
        if (std::optional<Reply> offered = fallback_(request)) return std::move(*offered);
    return default_;
}

bool FakeGameServer::Hold(std::unique_lock<std::mutex>& lock, int delayMs, int remotePort) {
    auto h = std::make_shared<Held>();
    h->remotePort = remotePort;
    h->delayMs = delayMs;
    h->armed = !ownClock_;
    h->wallDue = SteadyClock::now() + std::chrono::milliseconds(delayMs);
    held_.push_back(h);
    while (!stopped_ && !h->released && !h->abandoned) {
        if (ownClock_) {
            stopping_.wait(lock);
        } else if (SteadyClock::now() >= h->wallDue) {
            h->released = true;
        } else {
            stopping_.wait_until(lock, h->wallDue);
        }
    }
    std::erase(held_, h);
    return !h->abandoned;
}

void FakeGameServer::Handle(const std::string& method, const std::string& path,
                            const std::string& contentType, const std::string& body, int remotePort,
                            int& status, std::string& responseBody, bool& drop, Reply& chosen) {
    Request r;
    r.method = method;
    r.path = path;
    r.contentType = contentType;
    r.rawBody = body;
    // The body is "data=" followed by the encoded text, which needs no unescaping.
    const bool codecForm = method == "POST" && body.rfind("data=", 0) == 0;
    if (auto eq = body.find('='); eq != std::string::npos) {
        if (auto json = VT::Net::NetMsgHelper::Decode(std::string_view(body).substr(eq + 1), true, key_)) {
            r.json = std::move(*json);
            r.decoded = true;
        }
    }
    Reply reply;
    {
        std::unique_lock<std::mutex> lock(mutex_);
        received_.push_back(r);
        fresh_.push_back(r);
        reply = Choose(r);
        int delay = reply.delayMs;
        if (delay <= 0)
            if (auto d = delays_.find(path); d != delays_.end()) delay = d->second;
        if (delay > 0 && !Hold(lock, delay, remotePort)) {
            drop = true;
            return;
        }
    }
    status = reply.status;
    switch (reply.kind) {
        case Reply::Kind::Json:
            responseBody = codecForm ? VT::Net::NetMsgHelper::Encode(reply.body, true, key_) : reply.body;
            break;
        case Reply::Kind::Raw:
            responseBody = reply.body;
            break;
        case Reply::Kind::Garbled: {
            // Valid Base64 alphabet, but not a gzip stream after the cipher.
            std::string good = VT::Net::NetMsgHelper::Encode(R"({"code":"200"})", true, key_);
            responseBody = std::string(good.size() / 4 * 4, 'A');
            break;
        }
        case Reply::Kind::Drop:
            drop = true;
            break;
        case Reply::Kind::Large:
            break;
    }
    chosen = reply;
}
