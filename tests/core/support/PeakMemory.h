#pragma once
// How much memory a piece of code takes at its peak: it runs in a child process, whose peak
// resident size starts at what the parent holds, so earlier tests do not hide a new peak.
#include <functional>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kv::test {

struct PeakMemory {
    bool ok = false;       // what `f` returned (false too when the child failed)
    long long growth = -1; // the growth of the peak resident size while `f` ran, in bytes
};

inline PeakMemory PeakMemoryGrowth(const std::function<bool()>& f) {
    int fds[2];
    if (::pipe(fds) != 0) return {};
    const pid_t child = ::fork();
    if (child < 0) return {};
    if (child == 0) {
        ::close(fds[0]);
        rusage before{}, after{};
        ::getrusage(RUSAGE_SELF, &before);
        PeakMemory result;
        result.ok = f();
        ::getrusage(RUSAGE_SELF, &after);
        result.growth = (static_cast<long long>(after.ru_maxrss) - before.ru_maxrss) * 1024;
        (void)!::write(fds[1], &result, sizeof result);
        ::_exit(0);
    }
    ::close(fds[1]);
    PeakMemory result;
    if (::read(fds[0], &result, sizeof result) != sizeof result) result = {};
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return result;
}

} // namespace kv::test
