#pragma once
// Runs irg2008-cli as a process with a given environment, feeding standard
// input and collecting standard output, standard error and the exit status.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/TestLocale.h"

namespace clitest {

struct Outcome {
    int status = -1; // exit status, or 128 + signal
    std::string out;
    std::string err;
};

// Runs the tool with `args`, feeding `input` on standard input. With
// stdoutPath, standard output goes to that file instead of a pipe.
inline Outcome RunCli(const std::vector<std::string>& args, std::string_view input = {},
           const std::vector<std::string>& env = {"LC_ALL=C"}, const char* stdoutPath = nullptr,
                      const char* program = IRG2008_CLI) {
    ::signal(SIGPIPE, SIG_IGN);
    int in[2], out[2], err[2];
    if (::pipe(in) != 0 || ::pipe(out) != 0 || ::pipe(err) != 0)
        ADD_FAILURE() << "pipe: " << std::strerror(errno);

    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program));
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const auto& e : env)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);

    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(in[0], 0);
        if (stdoutPath != nullptr) {
            const int fd = ::open(stdoutPath, O_WRONLY);
            ::dup2(fd, 1);
        } else {
            ::dup2(out[1], 1);
        }
        ::dup2(err[1], 2);
        for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]})
            ::close(fd);
        ::execve(program, argv.data(), envp.data());
        ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    ::close(err[1]);
    ::fcntl(in[1], F_SETFL, O_NONBLOCK);

    Outcome run;
    std::size_t written = 0;
    if (input.empty()) {
        ::close(in[1]);
        in[1] = -1;
    }
    bool outOpen = true, errOpen = true;
    while (outOpen || errOpen) {
        pollfd fds[3] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}, {in[1], POLLOUT, 0}};
        fds[0].fd = outOpen ? out[0] : -1;
        fds[1].fd = errOpen ? err[0] : -1;
        if (::poll(fds, 3, -1) < 0 && errno != EINTR)
            break;
        char buffer[65536];
        for (int k = 0; k < 2; ++k) {
            if (fds[k].revents == 0)
                continue;
            const ssize_t n = ::read(fds[k].fd, buffer, sizeof buffer);
            if (n > 0) {
                (k == 0 ? run.out : run.err).append(buffer, static_cast<std::size_t>(n));
            } else {
                (k == 0 ? outOpen : errOpen) = false;
            }
        }
        if (in[1] >= 0 && fds[2].revents != 0) {
            const ssize_t n = ::write(in[1], input.data() + written, input.size() - written);
            if (n > 0)
                written += static_cast<std::size_t>(n);
            if (n < 0 || written == input.size()) {
                ::close(in[1]);
                in[1] = -1;
            }
        }
    }
    if (in[1] >= 0)
        ::close(in[1]);
    ::close(out[0]);
    ::close(err[0]);
    int wstatus = 0;
    ::waitpid(pid, &wstatus, 0);
    run.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
    return run;
}

} // namespace clitest

namespace clitest {

// A French locale (radix ',', messages fr) built into a private directory,
// since a fresh machine may have none. Empty when localedef cannot build it.
inline std::string FrenchLocaleDir() {
    const std::string dir = std::string(IRG2008_CLI_TEST_DIR) + "/locales";
    const bool built = support::BuildTestLocale(dir, "fr_FR");
    return built && ::access((dir + "/fr_FR.UTF-8/LC_MESSAGES").c_str(), F_OK) == 0 ? dir : std::string();
}

// The environment of a French user, with the build tree's catalogues.
inline std::vector<std::string> FrenchEnvironment(const std::string& locales) {
    return {"LOCPATH=" + locales, "LANG=fr_FR.UTF-8", "IRG2008_LOCALEDIR=" IRG2008_LOCALEDIR};
}

// A row name for a set of arguments: each one in brackets, so that empty and
// blank arguments show.
inline std::string ArgsName(const std::vector<std::string>& args) {
    std::string name;
    for (const auto& a : args)
        name += "[" + a + "]";
    return name;
}

} // namespace clitest
