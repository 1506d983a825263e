/*
 * Serves the room's POST routes over httplib, one request per connection. The accept thread hands
 * each socket to a bounded pool, whose worker runs Impl::Serve: it applies the connection limits,
 * wraps the socket in a stream with a deadline and a byte cap, and lets httplib parse the request
 * and call OnRoute. OnRoute decodes the body, asks the ServerHandler and approves the reply;
 * without that approval the stream writes no answer. Setup builds handler, listener and accept
 * thread in that order, and Stop takes them down in reverse, so request threads find a live
 * handler.
 */
#include "lan/MyHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <httplib.h>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "engine/Log.h"
#include "lan/LanCodec.h"
#include "net/NetMsgHelper.h"
#include "net/WebRequest.h"

namespace {

using SteadyClock = std::chrono::steady_clock;

// One connection being served: whether a route approved the reply now being written.
struct Connection {
    // Set by OnRoute and read by ConnectionStream::write on the same worker thread, so it needs no
    // lock.
    bool approved = false;
};

// Points at the Connection on Serve's stack while httplib processes the request. Route callbacks
// get only the request and response, so this is how OnRoute reaches the connection it is
// answering.
thread_local Connection* tConnection = nullptr;
// Set while the accept thread runs a job the pool had no room for: the connection is closed at once.
thread_local bool tRejectInline = false;

// An address of another family gives an empty text and port -1.
std::string AddressOf(const sockaddr_storage& a, int& port) {
    char text[INET6_ADDRSTRLEN] = {};
    port = -1;
    if (a.ss_family == AF_INET) {
        const auto& in = reinterpret_cast<const sockaddr_in&>(a);
        inet_ntop(AF_INET, &in.sin_addr, text, sizeof text);
        port = ntohs(in.sin_port);
    } else if (a.ss_family == AF_INET6) {
        const auto& in = reinterpret_cast<const sockaddr_in6&>(a);
        inet_ntop(AF_INET6, &in.sin6_addr, text, sizeof text);
        port = ntohs(in.sin6_port);
    }
    return text;
}

// Clamped at 0 because poll takes a negative timeout as waiting without end.
int RemainingMs(SteadyClock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now()).count();
    return left <= 0 ? 0 : static_cast<int>(left);
}

// Waits for the socket until the deadline; true when it is ready for `events`.
bool WaitReady(int fd, short events, SteadyClock::time_point deadline) {
    for (;;) {
        pollfd p{fd, events, 0};
        int r = poll(&p, 1, RemainingMs(deadline));
        // A signal only restarts the wait; the time left is computed again from the deadline, so
        // interruptions do not lengthen it.
        if (r < 0 && errno == EINTR) continue;
        // A hang-up or error counts as ready too, so the recv or send that follows reports it at
        // once instead of the wait running out.
        return r > 0 && (p.revents & (events | POLLHUP | POLLERR)) != 0;
    }
}

// The connection as httplib reads and writes it: every read is bound by one deadline for the whole
// request and by a byte cap, and nothing is written unless a route approved the reply (an interim
// "100 Continue" aside), so a refused request ends with the connection closed and no answer.
class ConnectionStream : public httplib::Stream {
public:
    ConnectionStream(int fd, std::string peer, int peerPort, SteadyClock::time_point readDeadline,
                     size_t maxRead, int writeTimeoutMs, const Connection& connection)
        : fd_(fd),
          peer_(std::move(peer)),
          peerPort_(peerPort),
          readDeadline_(readDeadline),
          maxRead_(maxRead),
          writeTimeoutMs_(writeTimeoutMs),
          connection_(connection) {}

    bool is_readable() const override {
        // Bytes already buffered count as readable even when the socket has nothing more or the
        // deadline has passed.
        return begin_ < end_ || WaitReady(fd_, POLLIN, readDeadline_);
    }
    bool is_writable() const override {
        return WaitReady(fd_, POLLOUT, SteadyClock::now() + std::chrono::milliseconds(writeTimeoutMs_));
    }

    ssize_t read(char* ptr, size_t size) override {
        if (begin_ == end_) {
            // The cap and the deadline are tested only when the buffer is empty, so bytes already
            // received are still handed out. With a cap of 10000, the largest receives are 4096,
            // 4096 and 1808 bytes, and the next refill fails.
            if (received_ >= maxRead_ || !WaitReady(fd_, POLLIN, readDeadline_)) return -1;
            size_t room = std::min(buffer_.size(), maxRead_ - received_);
            ssize_t n;
            do {
                n = ::recv(fd_, buffer_.data(), room, 0);
            } while (n < 0 && errno == EINTR);
            // 0 means the peer closed its side and a negative value is an error; both go to
            // httplib unchanged.
            if (n <= 0) return n;
            received_ += static_cast<size_t>(n);
            begin_ = 0;
            end_ = static_cast<size_t>(n);
        }
        size_t n = std::min(size, end_ - begin_);
        std::memcpy(ptr, buffer_.data() + begin_, n);
        begin_ += n;
        return static_cast<ssize_t>(n);
    }

    ssize_t write(const char* ptr, size_t size) override {
        static constexpr std::string_view kContinue = "HTTP/1.1 100 ";
        // The prefix is compared with the start of this one write, so the interim line must arrive
        // as the beginning of a chunk. Other output fails until the approval is set.
        if (!connection_.approved && std::string_view(ptr, size).substr(0, kContinue.size()) != kContinue)
            return -1;
        // One deadline covers the whole call, so a peer that drains a few bytes at a time cannot
        // renew the timeout with each partial send.
        const auto deadline = SteadyClock::now() + std::chrono::milliseconds(writeTimeoutMs_);
        size_t sent = 0;
        while (sent < size) {
            if (!WaitReady(fd_, POLLOUT, deadline)) return -1;
            // Without MSG_NOSIGNAL, sending to a connection the peer has closed would raise
            // SIGPIPE, which ends the process by default.
            ssize_t n = ::send(fd_, ptr + sent, size - sent, MSG_NOSIGNAL);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return -1;
            sent += static_cast<size_t>(n);
        }
        return static_cast<ssize_t>(sent);
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        ip = peer_;
        port = peerPort_;
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override {
        sockaddr_storage a{};
        socklen_t len = sizeof a;
        if (getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len) == 0) {
            ip = AddressOf(a, port);
        } else {
            ip.clear();
            port = -1;
        }
    }
    socket_t socket() const override { return fd_; }

private:
    int fd_;
    std::string peer_;
    int peerPort_;
    SteadyClock::time_point readDeadline_;
    size_t maxRead_;
    int writeTimeoutMs_;
    // A reference, not a copy, because the approval comes after the stream is built. The
    // Connection must outlive the stream; Serve declares it first.
    const Connection& connection_;
    std::array<char, 4096> buffer_;
    size_t begin_ = 0;
    size_t end_ = 0;
    size_t received_ = 0;
};

// A fixed set of worker threads; a connection that finds every slot taken for a moment is closed on the
// accept thread instead of waiting in an unbounded queue.
class BoundedPool : public httplib::TaskQueue {
public:
    // The workers start in the constructor body, when the mutex, conditions and counters they use
    // already exist. Zero threads or zero capacity is raised to one.
    BoundedPool(size_t threads, size_t capacity) : capacity_(std::max<size_t>(1, capacity)) {
        for (size_t i = 0; i < std::max<size_t>(1, threads); ++i) workers_.emplace_back([this] { Work(); });
    }

    void enqueue(std::function<void()> fn) override {
        {
            // A slot that is just being given back is waited for briefly; the accept thread holds the next
            // connections back meanwhile.
            std::unique_lock lock(mutex_);
            // Queued and running jobs share the capacity: with 8 slots, 6 running and 2 queued is
            // full. The wait ends early when a worker finishes a job or the pool stops.
            freed_.wait_for(lock, kSlotWait, [this] { return stopping_ || jobs_.size() + busy_ < capacity_; });
            if (!stopping_ && jobs_.size() + busy_ < capacity_) {
                jobs_.push_back(std::move(fn));
                cond_.notify_one();
                return;
            }
        }
        // The job still has to run, because it owns the accepted socket. The flag makes Serve
        // close it straight away, so the accept thread does not get stuck serving a request.
        tRejectInline = true;
        fn();
        tRejectInline = false;
    }

    // The mutex is released before the joins, since the workers need it to leave Work.
    void shutdown() override {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        cond_.notify_all();
        for (auto& t : workers_) t.join();
        workers_.clear();
    }

private:
    void Work() {
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock lock(mutex_);
                cond_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
                // Tested after the wait, so jobs queued before the shutdown are still run and
                // their sockets closed; a worker leaves only once the queue is empty.
                if (jobs_.empty()) return;
                job = std::move(jobs_.front());
                jobs_.pop_front();
                ++busy_;
            }
            job();
            // The job ran without the lock so that others could work meanwhile. The count drops
            // under it again, so the test in enqueue cannot miss a freed slot.
            std::lock_guard lock(mutex_);
            --busy_;
            freed_.notify_one();
        }
    }

    static constexpr std::chrono::milliseconds kSlotWait{100};
    const size_t capacity_;
    std::mutex mutex_;
    std::condition_variable cond_;
    std::condition_variable freed_;
    std::deque<std::function<void()>> jobs_;
    std::vector<std::thread> workers_;
    size_t busy_ = 0;
    bool stopping_ = false;
};

}  // namespace

// The state behind one MyHttpServer. A non-null httpListener means it is serving. connectionsLock
// guards open, unseated, peak and stopping, which the workers share with Stop and stats; the
// counters outside it are atomic.
struct MyHttpServer::Impl {
    class Listener : public httplib::Server {
    public:
        explicit Listener(Impl& impl) : impl_(impl) {}
        // One request on the stream, then the connection is closed.
        bool ServeOne(httplib::Stream& stream, bool& closed) { return process_request(stream, true, closed, nullptr); }

    private:
        // httplib calls this for each accepted socket and leaves closing it to the override, so
        // every path through Serve must close it exactly once.
        bool process_and_close_socket(socket_t sock) override { return impl_.Serve(sock); }
        Impl& impl_;
    };

    Options options;
    std::string key;
    std::unique_ptr<Listener> httpListener;
    std::thread ThrednHttpPostRequest;
    std::unique_ptr<WifiPvp::ServerHandler> handler;
    int boundPort = 0;
    std::atomic<uint64_t> serial{0};

    mutable std::mutex connectionsLock;
    std::set<int> open;
    size_t unseated = 0;
    size_t peak = 0;
    bool stopping = false;
    std::atomic<uint64_t> refused{0};
    std::atomic<uint64_t> answered{0};

    // Serve calls this both with and without connectionsLock held, so it must not take that lock
    // itself: a std::mutex cannot be locked twice by one thread.
    void Refuse(int sock) {
        ++refused;
        if (handler) handler->NoteRefusal(WifiPvp::ServerHandler::Refusal::ConnectionLimit);
        ::close(sock);
    }

    bool Serve(int sock) {
        if (tRejectInline) {
            Refuse(sock);
            return false;
        }
        sockaddr_storage peerAddr{};
        socklen_t len = sizeof peerAddr;
        int peerPort = -1;
        std::string peer;
        if (getpeername(sock, reinterpret_cast<sockaddr*>(&peerAddr), &len) == 0) peer = AddressOf(peerAddr, peerPort);
        // Asked once and kept for the whole request. If the peer took a seat in the meantime, a
        // second lookup could differ and the decrement of unseated would no longer match its
        // increment.
        const bool seated = handler->IsSeatAddress(peer);
        {
            // The stopping test and the insertion share one lock. Stop therefore either finds this
            // socket in open and shuts it down, or has set stopping first and the connection is
            // refused here.
            std::lock_guard lock(connectionsLock);
            if (stopping || (!seated && unseated >= options.limits.maxUnseatedConnections)) {
                Refuse(sock);
                return false;
            }
            if (!seated) ++unseated;
            open.insert(sock);
            peak = std::max(peak, open.size());
        }
        // Turns off Nagle's delay, so small replies leave at once.
        int yes = 1;
        setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);

        Connection connection;
        // A fixed point in time for the whole request, headers and body together, rather than a
        // timeout that restarts with each read.
        const auto deadline = SteadyClock::now() + std::chrono::milliseconds(options.limits.readTimeoutMs);
        // The body cap plus room for the request line and headers.
        const size_t maxRead = options.limits.maxBody + CPPHTTPLIB_HEADER_MAX_LENGTH + CPPHTTPLIB_REQUEST_URI_MAX_LENGTH;
        ConnectionStream stream(sock, peer, peerPort, deadline, maxRead, options.limits.writeTimeoutMs, connection);
        tConnection = &connection;
        bool closed = false;
        httpListener->ServeOne(stream, closed);
        tConnection = nullptr;

        {
            std::lock_guard lock(connectionsLock);
            // Taken out of the set before the close below. The system may reuse a closed
            // descriptor number, and Stop could then shut down an unrelated socket.
            open.erase(sock);
            if (!seated) --unseated;
        }
        ::shutdown(sock, SHUT_RDWR);
        ::close(sock);
        return true;
    }

    // Runs on a worker, inside ServeOne. A body that has no value, does not decode or gets no
    // reply from the handler returns early with the connection unapproved, so the peer sees it
    // close without an answer.
    void OnRoute(const httplib::Request& req, httplib::Response& res) {
        const std::string_view path = req.target;
        // The body "data=abc" yields "abc"; the name before the first "=" is not checked.
        std::optional<std::string_view> value = LanCodec::FormValue(req.body);
        if (!value) {
            handler->NoteRefusal(WifiPvp::ServerHandler::Refusal::BadBody);
            return;
        }
        std::optional<std::string> json = LanCodec::DecodeRequest(*value, key, options.limits.maxInflated);
        if (!json) {
            handler->NoteRefusal(WifiPvp::ServerHandler::Refusal::Undecodable);
            return;
        }
        const bool quiet = WifiPvp::ServerHandler::IsQuietRoute(path);
        if (!quiet) engine::Debug::Log("LAN: " + std::string(path) + " " + VT::Net::LoggedLength(*json));
        std::optional<std::string> reply = handler->Handle(path, req.remote_addr, *json);
        if (!reply) return;
        if (!quiet) engine::Debug::Log("Rsp: " + std::string(path) + " " + VT::Net::LoggedLength(*reply));
        res.status = 200;
        res.set_content(LanCodec::EncodeReply(*reply, key), "application/json; charset=utf-8");
        ++answered;
        // Last, once the status and the encoded content are in place, since it opens the stream
        // for httplib's write after this callback.
        if (tConnection) tConnection->approved = true;
    }
};

MyHttpServer& MyHttpServer::Instance() {
    static MyHttpServer instance;
    return instance;
}

MyHttpServer::MyHttpServer() : impl_(std::make_unique<Impl>()) {}

MyHttpServer::~MyHttpServer() {
    Stop();
}

// Returns false, with nothing serving, when a server already runs or the port cannot be bound. A
// running server has to be stopped before new options apply.
bool MyHttpServer::Setup(Options options) {
    Impl& m = *impl_;
    if (m.httpListener) {
        engine::Debug::LogError("LAN: the server is already serving");
        return false;
    }
    m.options = std::move(options);
    // Settled once for each start, so requests and replies of one run use the same key.
    m.key = m.options.codecKey.empty() ? VT::Net::NetMsgHelper::key() : m.options.codecKey;
    // Must exist before the accept thread starts, because Serve uses it without a null test.
    m.handler = std::make_unique<WifiPvp::ServerHandler>(m.options.handler);
    m.handler->Init();
    {
        std::lock_guard lock(m.connectionsLock);
        m.stopping = false;
        m.unseated = 0;
        m.peak = 0;
    }

    auto listener = std::make_unique<Impl::Listener>(m);
    const Limits limits = m.options.limits;
    // httplib calls this when listening begins and owns the pool it returns. The limits are
    // captured by value, as the accept thread makes the call. With as many slots as threads, an
    // admitted connection has a worker for it.
    listener->new_task_queue = [limits] { return new BoundedPool(limits.maxConnections, limits.maxConnections); };
    listener->set_keep_alive_max_count(1);
    listener->set_payload_max_length(limits.maxBody);
    // Address reuse lets a new room listen on the port while the old one's connections linger; the port
    // is not shared with other sockets.
    listener->set_socket_options([](socket_t sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    // Decides from the method and target alone, before the body is read. "Handled" ends the
    // request here, and since nothing approved it, the response httplib prepares is not sent.
    listener->set_pre_routing_handler([&m](const httplib::Request& req, httplib::Response&) {
        if (req.method == "POST" && WifiPvp::ServerHandler::HasRoute(req.target))
            return httplib::Server::HandlerResponse::Unhandled;
        m.handler->NoteRefusal(WifiPvp::ServerHandler::Refusal::UnknownPath);
        return httplib::Server::HandlerResponse::Handled;
    });
    // Lets a client that waits for permission send its body; this interim line is the one write
    // allowed before approval.
    listener->set_expect_100_continue_handler([](const httplib::Request&, httplib::Response&) { return 100; });
    for (std::string_view route : WifiPvp::ServerHandler::Routes())
        listener->Post(std::string(route), [&m](const httplib::Request& req, httplib::Response& res) {
            m.OnRoute(req, res);
        });

    int port = m.options.port;
    bool bound = false;
    // Port 0 lets the system pick a free port, which port() then reports.
    if (port == 0) {
        port = listener->bind_to_any_port(m.options.address);
        bound = port > 0;
    } else {
        bound = listener->bind_to_port(m.options.address, port);
    }
    if (!bound) {
        engine::Debug::LogError("LAN: cannot listen on port " + std::to_string(m.options.port));
        m.handler.reset();
        return false;
    }
    m.boundPort = port;
    // Stored before the thread starts, because Serve reaches the listener through this member as
    // soon as a connection comes in.
    m.httpListener = std::move(listener);
    Impl::Listener* running = m.httpListener.get();
    m.ThrednHttpPostRequest = std::thread([running] { running->listen_after_bind(); });
    // stop() only acts once the accept loop runs.
    for (int i = 0; i < 5000 && !running->is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Counts successful starts, so a number noted during one run does not match a later run.
    ++m.serial;
    engine::Debug::Log("LAN: serving on port " + std::to_string(port));
    return true;
}

// Does nothing when not serving, so the destructor may call it again. It blocks until the request
// threads are done and must not be called from one of them, which would wait for itself.
void MyHttpServer::Stop() {
    Impl& m = *impl_;
    if (!m.httpListener) return;
    {
        std::lock_guard lock(m.connectionsLock);
        m.stopping = true;
        // Shutting down wakes a worker blocked in poll or recv, so the join need not wait for its
        // deadline. The descriptor is not closed here: Serve still owns it.
        for (int fd : m.open) ::shutdown(fd, SHUT_RDWR);
    }
    m.httpListener->stop();
    // httplib shuts its task queue down before listening returns, so this join also waits for the
    // workers. Only then can the listener and handler be destroyed.
    if (m.ThrednHttpPostRequest.joinable()) m.ThrednHttpPostRequest.join();
    m.httpListener.reset();
    if (m.handler) m.handler->Stop();
    m.handler.reset();
    m.boundPort = 0;
    engine::Debug::Log("LAN: server stopped");
}

bool MyHttpServer::IsServing() const {
    return impl_->httpListener != nullptr;
}

int MyHttpServer::port() const {
    return impl_->boundPort;
}

const std::string& MyHttpServer::address() const {
    // The options outlive Stop, so this still gives the last address when port() is back to 0.
    return impl_->options.address;
}

WifiPvp::ServerHandler* MyHttpServer::serverHandler() {
    // Borrowed: the pointer is valid only until Stop, and null while not serving.
    return impl_->httpListener ? impl_->handler.get() : nullptr;
}

uint64_t MyHttpServer::serial() const {
    return impl_->serial.load();
}

// The active and peak figures are read together under the lock. The refused and answered totals
// run on across restarts, while Setup resets the peak.
MyHttpServer::Stats MyHttpServer::stats() const {
    Stats s;
    std::lock_guard lock(impl_->connectionsLock);
    s.activeConnections = impl_->open.size();
    s.peakConnections = impl_->peak;
    s.refusedConnections = impl_->refused.load();
    s.answered = impl_->answered.load();
    return s;
}

// Needs no running server. A text that does not decode gives the kDecodeFailure text, so a caller
// must compare with that rather than test for empty.
std::string MyHttpServer::GetData(std::string_view text, std::string_view key, size_t maxInflated) {
    std::optional<std::string> json = LanCodec::DecodeRequest(text, key, maxInflated);
    return json ? *json : std::string(VT::Net::WebRequest::kDecodeFailure);
}
