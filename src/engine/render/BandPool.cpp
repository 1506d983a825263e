#include "engine/render/BandPool.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace engine::render {

namespace {
// Bands are at least this many rows, so a small picture is not split finer than it is worth.
constexpr int kMinBandRows = 32;
// A thread is woken for about this many pixels of work: below it the wake-up and the hand-off cost more
// than the thread saves.
constexpr long long kPixelsPerThread = 96 * 1024;
thread_local bool insideBand = false;

// Even band edges, each moved out of any range of `whole` it falls strictly inside.
void Edges(int count, int bands, const std::vector<std::pair<int, int>>& whole, std::vector<int>& edges) {
    edges.resize(static_cast<size_t>(bands) + 1);
    for (int b = 0; b <= bands; ++b) edges[b] = static_cast<int>(static_cast<long long>(count) * b / bands);
    if (whole.empty()) return;
    // The ranges merged, so an edge moved out of one cannot land inside another.
    std::vector<std::pair<int, int>> merged;
    merged.reserve(whole.size());
    for (auto [a, b] : whole) {
        a = std::max(a, 0), b = std::min(b, count);
        if (b - a > 1) merged.emplace_back(a, b);
    }
    std::sort(merged.begin(), merged.end());
    size_t n = 0;
    for (const auto& r : merged) {
        if (n > 0 && r.first < merged[n - 1].second)
            merged[n - 1].second = std::max(merged[n - 1].second, r.second);
        else
            merged[n++] = r;
    }
    merged.resize(n);
    for (int b = 1; b < bands; ++b) {
        int& e = edges[b];
        auto it = std::upper_bound(merged.begin(), merged.end(), std::pair{e, count + 1});
        if (it != merged.begin()) {
            const auto& r = *(it - 1);
            // The nearer end, unless that leaves the band before it empty.
            if (r.first < e && e < r.second)
                e = e - r.first <= r.second - e && r.first > edges[b - 1] ? r.first : r.second;
        }
        e = std::max(e, edges[b - 1]);
    }
}
}  // namespace

struct BandPool::State {
    std::mutex mutex;
    std::condition_variable wake, done;
    std::vector<std::thread> workers;
    int wanted = 0;  // threads asked for, 0 = the default
    bool stopping = false;
    // The job under way: bands are taken in turn by whoever is free. A worker joins only while the job is
    // open; the caller closes it once every band is drawn and no worker is still inside.
    unsigned long generation = 0;
    bool open = false;
    const std::function<void(int, int)>* draw = nullptr;
    int bands = 0;
    std::vector<int> edges;  // band b covers rows edges[b] .. edges[b + 1] - 1
    std::atomic<int> next{0}, finished{0};
    int inside = 0;  // workers that joined the job and have not left it

    void Work(int from, int to) {
        insideBand = true;
        (*draw)(from, to);
        insideBand = false;
    }
    void TakeBands() {
        for (int b; (b = next.fetch_add(1)) < bands;) {
            Work(edges[b], edges[b + 1]);
            finished.fetch_add(1);
        }
    }
    bool Settled() const { return inside == 0 && finished.load() >= bands; }
    void Loop() {
        unsigned long seen = 0;
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait(lock, [&] { return stopping || (open && generation != seen); });
            if (stopping) return;
            seen = generation;
            ++inside;
            lock.unlock();
            TakeBands();
            lock.lock();
            --inside;
            if (Settled()) done.notify_one();
        }
    }
    void Stop() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        wake.notify_all();
        for (std::thread& t : workers) t.join();
        workers.clear();
        stopping = false;
    }
};

BandPool& BandPool::Shared() {
    static BandPool pool;
    return pool;
}

BandPool::BandPool() : state_(new State) {}

BandPool::~BandPool() {
    state_->Stop();
    delete state_;
}

int BandPool::DefaultThreads() {
    // Asked once: the library reads the count from the system's files each time.
    static const int threads = std::clamp(static_cast<int>(std::thread::hardware_concurrency()) - 1, 1, 16);
    return threads;
}

void BandPool::SetThreads(int count) {
    State& s = *Shared().state_;
    const int wanted = std::clamp(count, 0, 16);
    if (wanted == s.wanted) return;
    s.Stop();
    s.wanted = wanted;
}

int BandPool::threads() const {
    return state_->wanted > 0 ? state_->wanted : DefaultThreads();
}

int BandPool::ThreadsFor(long long pixels) const {
    if (pixels < 0) return threads();
    return static_cast<int>(std::clamp<long long>(pixels / kPixelsPerThread, 1, threads()));
}

void BandPool::Rows(int count, const std::function<void(int, int)>& draw, long long pixels,
                    const std::vector<std::pair<int, int>>& whole) {
    if (count <= 0) return;
    State& s = *state_;
    const int use = insideBand ? 1 : std::min(ThreadsFor(pixels), std::max(1, count / kMinBandRows));
    if (use <= 1) {
        draw(0, count);
        return;
    }
    // Two bands a thread even out bands of unequal cost.
    const int bands = std::min(use * 2, std::max(1, count / kMinBandRows));
    if (static_cast<int>(s.workers.size()) != threads() - 1)
        for (int i = static_cast<int>(s.workers.size()); i < threads() - 1; ++i)
            s.workers.emplace_back([&s] { s.Loop(); });
    {
        std::lock_guard lock(s.mutex);
        s.draw = &draw;
        Edges(count, bands, whole, s.edges);
        s.bands = bands;
        s.next.store(0);
        s.finished.store(0);
        s.open = true;
        ++s.generation;
    }
    // Only as many workers as the job is worth are woken; one that wakes anyway just helps.
    for (int i = 1; i < use; ++i) s.wake.notify_one();
    s.TakeBands();
    std::unique_lock lock(s.mutex);
    s.done.wait(lock, [&] { return s.Settled(); });
    s.open = false;
    s.draw = nullptr;
}

}  // namespace engine::render
