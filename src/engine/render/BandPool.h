#pragma once
// A fixed set of worker threads that fill a picture in horizontal bands. The threads are made once, on the
// first frame that needs them, and live as long as the process; the calling thread draws a band too, so a
// pool of one thread draws everything on the caller. A band's work must touch only its own rows: the picture
// is then the same whatever the number of threads.
#include <functional>
#include <utility>
#include <vector>

namespace engine::render {

class BandPool {
public:
    // The pool every renderer shares.
    static BandPool& Shared();

    // How many threads draw (the caller included): 0 restores the default, the cores less one (at least
    // one, at most 16). Takes effect at the next call of Rows; main thread only, never during a frame.
    static void SetThreads(int count);
    static int DefaultThreads();
    int threads() const;

    // Runs draw(from, to) over rows 0 .. count - 1 split into bands and returns when every band is drawn.
    // `pixels` is about how many pixels the job touches (-1: all of them): a small job wakes fewer threads,
    // or none, since waking a thread costs more than a few thousand pixels. Called from inside a band, it
    // draws everything on the calling thread.
    //
    // `whole` lists row ranges [first, last) that no band edge may split (a band that reads rows it then
    // draws over needs every row it reads to be its own): an edge that would fall inside one moves to the
    // nearer end of it, so bands may come out uneven, or empty (an empty band is still called).
    void Rows(int count, const std::function<void(int, int)>& draw, long long pixels = -1,
              const std::vector<std::pair<int, int>>& whole = {});
    // How many threads a job touching `pixels` pixels is worth (1 = the caller alone).
    int ThreadsFor(long long pixels) const;

    ~BandPool();

private:
    BandPool();
    struct State;
    State* state_;
};

}  // namespace engine::render
