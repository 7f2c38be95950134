#pragma once
// Runs a piece of a test in a forked child: to kill it at a chosen moment, or to give it a
// file size limit (a full disk) without touching the test process. The child's engine-log
// messages come back through a pipe.
#include <csignal>
#include <functional>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/Log.h"

namespace reliability {

struct ChildResult {
    bool exitedNormally = false;        // returned from the body, no signal, no sanitizer report
    std::vector<std::string> messages;  // the child's engine-log messages, in order

    int count(const std::string& text) const
    {
        int n = 0;
        for (const std::string& m : messages)
            n += m == text;
        return n;
    }
    int countContaining(const std::string& text) const
    {
        int n = 0;
        for (const std::string& m : messages)
            n += m.find(text) != std::string::npos;
        return n;
    }
};

// Starts `body` in a child whose engine log has no callbacks of the parent. Returns its pid.
inline pid_t startChild(const std::function<void()>& body)
{
    pid_t pid = fork();
    if (pid == 0) {
        engine::Log::clearCallbacks();
        body();
        _exit(0);
    }
    return pid;
}

// Runs `body` in a child that may write at most `fileSizeLimit` bytes into any one file (writes
// beyond fail with EFBIG, as on a full disk; no limit when negative) and waits for it.
inline ChildResult runInChild(const std::function<void()>& body, long fileSizeLimit = -1)
{
    int fds[2];
    if (pipe(fds) != 0)
        return {};
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        engine::Log::clearCallbacks();
        engine::Log::addCallback([fd = fds[1]](const std::string& condition, const std::string&, engine::LogType) {
            std::string record = std::to_string(condition.size()) + ":" + condition;
            for (std::size_t done = 0; done < record.size();) {
                ssize_t n = write(fd, record.data() + done, record.size() - done);
                if (n <= 0)
                    _exit(3);
                done += static_cast<std::size_t>(n);
            }
        });
        if (fileSizeLimit >= 0) {
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit limit{};
            getrlimit(RLIMIT_FSIZE, &limit);
            limit.rlim_cur = static_cast<rlim_t>(fileSizeLimit);
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        body();
        engine::Log::clearCallbacks();
        _exit(0);
    }
    close(fds[1]);
    std::string bytes;
    char buffer[4096];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);

    ChildResult result;
    result.exitedNormally = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    for (std::size_t pos = 0; pos < bytes.size();) {
        std::size_t colon = bytes.find(':', pos);
        if (colon == std::string::npos)
            break;
        std::size_t size = std::stoul(bytes.substr(pos, colon - pos));
        result.messages.push_back(bytes.substr(colon + 1, size));
        pos = colon + 1 + size;
    }
    return result;
}

// Lets a limited child raise its file size limit again (to the hard limit) or lower it.
inline void setFileSizeLimit(long bytes)
{
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = bytes < 0 ? limit.rlim_max : static_cast<rlim_t>(bytes);
    setrlimit(RLIMIT_FSIZE, &limit);
}

}  // namespace reliability
