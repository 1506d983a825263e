#pragma once
// Runs a piece of saving code in a forked child that is killed (SIGKILL) at its `stopAt`-th save point:
// a write request of engine::File or a step of engine::SaveCommit. Tests of "all or none" run it once to
// count the points, then once per point, and read what the next start finds on disk.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <string>

#include "engine/File.h"
#include "engine/SaveCommit.h"

namespace test_support {

namespace kill_at_point_detail {
inline int stopAt = -1;
inline int points = 0;
inline void Point() {
    if (points++ == stopAt) raise(SIGKILL);
}
}  // namespace kill_at_point_detail

// The points the child passed (it ran to its end; at most 250), or -1 when it was killed. `stopAt` -1
// (or beyond the last point) never kills.
inline int RunKilledAt(int stopAt, const std::function<void()>& work) {
    engine::File::FlushBackgroundWrites();
    pid_t child = fork();
    if (child == 0) {
        namespace d = kill_at_point_detail;
        d::stopAt = stopAt;
        engine::File::SetWriteRequestHookForTests([](const std::string&, const auto&) { d::Point(); });
        engine::SaveCommit::SetStepHookForTests([](const char*) { d::Point(); });
        work();
        engine::File::FlushBackgroundWrites();
        _exit(std::min(d::points, 250));
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace test_support
