/*
 * Starts a program with posix_spawn in a chosen working directory, with its standard input from
 * /dev/null and its standard output and error sent into two pipes. It then polls both pipes,
 * appending what arrives to the result, until each reaches end of file, and finally waits for the
 * child and records how it ended. When onTick is given, the poll wakes every 2 ms and onTick gets
 * the child's pid. InterruptOnceFileHolds builds such an onTick, one that sends SIGINT once a
 * watched file holds a given text.
 */
#include "ChildProcess.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <poll.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

CChildResult RunChild(const std::vector<std::string>& args, const std::string& workingDir,
                      const std::function<void(int)>& onTick) {
    int out[2];
    int err[2];
    if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) {
        throw std::runtime_error("pipe failed");
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addchdir_np(&actions, workingDir.c_str());
    std::vector<char*> argv;
    for (const auto& arg : args) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    // The parent's write ends must be closed, or the pipes would never reach end of file and the
    // loop below would never end.
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    ::close(err[1]);
    if (spawned != 0) {
        ::close(out[0]);
        ::close(err[0]);
        throw std::runtime_error("cannot start " + args[0]);
    }
    CChildResult result;
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    int open = 2;
    while (open > 0) {
        // With onTick, a 2 ms timeout makes the tick run even while the child is silent; an
        // interrupted poll is retried, and any other failure stops reading and goes straight to
        // waitpid.
        if (::poll(fds, 2, onTick ? 2 : -1) < 0 && errno != EINTR) {
            break;
        }
        if (onTick) {
            onTick(pid);
        }
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0) {
                continue;
            }
            char buffer[4096];
            const ssize_t got = ::read(fds[i].fd, buffer, sizeof buffer);
            // Zero is end of file: the descriptor is closed and set to -1, which poll then
            // ignores.
            if (got <= 0) {
                ::close(fds[i].fd);
                fds[i].fd = -1;
                --open;
                continue;
            }
            std::string& target = i == 0 ? result.m_strStdout : result.m_strStderr;
            target.append(buffer, static_cast<std::size_t>(got));
        }
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // An end by signal is folded into one number, as shells do: SIGINT gives 130 and SIGKILL 137.
    result.m_nExitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

std::function<void(int)> InterruptOnceFileHolds(std::string path, std::string text, bool& signalled) {
    // signalled is held by reference, so the caller's bool must outlive every call; the file is
    // reread whole on each tick, and a missing file reads as empty, so nothing is sent.
    return [path = std::move(path), text = std::move(text), &signalled](int pid) {
        if (signalled) {
            return;
        }
        std::ifstream in(path, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        if (bytes.find(text) != std::string::npos) {
            signalled = true;
            ::kill(pid, SIGINT);
        }
    };
}
