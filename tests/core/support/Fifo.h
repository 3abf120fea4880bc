#pragma once
// A named pipe for tests of readers that must refuse one. Should a reader wait on it after all,
// the pipe is opened for writing after a few seconds and closed again: the reader then sees an
// empty file, Released() says so, and the test fails instead of hanging.
#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <stdexcept>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace kv::test {

class Fifo {
public:
    explicit Fifo(std::filesystem::path path, std::chrono::milliseconds patience = std::chrono::seconds(5))
        : path_(std::move(path)) {
        if (::mkfifo(path_.c_str(), 0600) != 0) throw std::runtime_error("mkfifo failed: " + path_.string());
        watchdog_ = std::thread([this, patience] {
            const auto deadline = std::chrono::steady_clock::now() + patience;
            while (!done_) {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                if (std::chrono::steady_clock::now() < deadline) continue;
                // Succeeds only while a reader has the pipe open (or waits to).
                const int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0) {
                    released_ = true;
                    ::close(fd);
                }
            }
        });
    }
    ~Fifo() {
        done_ = true;
        watchdog_.join();
    }
    Fifo(const Fifo&) = delete;
    Fifo& operator=(const Fifo&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string str() const { return path_.string(); }
    // A reader opened the pipe and had to be let go.
    bool Released() const { return released_; }

private:
    std::filesystem::path path_;
    std::atomic<bool> done_{false}, released_{false};
    std::thread watchdog_;
};

} // namespace kv::test
