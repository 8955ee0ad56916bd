#pragma once

// A child process for tests that drive real programs: started from an argument list with a
// few environment variables added, its standard output and error written to a file, waited
// for with a time limit, and never left behind. The child is killed when the test process
// dies (even when it is killed itself) and when the ChildProcess object goes away.
//
//     ChildProcess game({"/path/to/Vortall"}, {.environment = {{"DISPLAY", ":3"}}, .outputFile =
//     "console.txt"}); int status = game.wait(30s);   // exit status, or -1 (killed by a signal or after the
//     timeout)
//
// runCommand runs a short command to its end and returns its exit status and standard output.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>
#include <vector>

extern char** environ;

struct ChildProcessOptions {
    // Set in the child's environment, on top of the test's own.
    std::vector<std::pair<std::string, std::string>> environment;
    // Standard output and error; empty keeps the test's own.
    std::filesystem::path outputFile;
    // Started in this directory; empty keeps the test's.
    std::filesystem::path workingDirectory;
    // A descriptor of the test handed to the child as its descriptor 3 (-1: none).
    int descriptor3 = -1;
    // The child's standard output goes to this descriptor instead of outputFile (-1: none).
    int outputDescriptor = -1;
    // The child's standard input (-1: the test's own).
    int inputDescriptor = -1;
};

class ChildProcess {
public:
    using Options = ChildProcessOptions;

    explicit ChildProcess(const std::vector<std::string>& arguments, const Options& options = {}) {
        // Everything the child needs is prepared before fork: only async-signal-safe calls after it.
        std::vector<std::string> argumentText = arguments;
        std::vector<std::string> environmentText = mergedEnvironment(options.environment);
        std::vector<char*> argv = pointersTo(argumentText);
        std::vector<char*> envp = pointersTo(environmentText);
        const std::string output = options.outputFile.string();
        const std::string directory = options.workingDirectory.string();
        const pid_t parent = getpid();

        processId = fork();
        if (processId == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (getppid() != parent) {
                _exit(127);
            }
            if (options.inputDescriptor >= 0) {
                dup2(options.inputDescriptor, STDIN_FILENO);
            }
            if (options.outputDescriptor >= 0) {
                dup2(options.outputDescriptor, STDOUT_FILENO);
            } else if (!output.empty()) {
                const int file = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
                dup2(file, STDOUT_FILENO);
                dup2(file, STDERR_FILENO);
            }
            if (options.descriptor3 == 3) {
                fcntl(3, F_SETFD, 0);
            } else if (options.descriptor3 >= 0) {
                dup2(options.descriptor3, 3);
            }
            if (!directory.empty() && chdir(directory.c_str()) != 0) {
                _exit(127);
            }
            execvpe(argv[0], argv.data(), envp.data());
            _exit(127);
        }
    }

    ~ChildProcess() {
        if (isRunning()) {
            kill(SIGKILL);
            reap(true);
        }
    }

    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t pid() const { return processId; }

    // True until the process has ended (an ended process is reaped here).
    bool isRunning() {
        if (processId <= 0 || ended) {
            return false;
        }
        return !reap(false);
    }

    void kill(int signalNumber) {
        if (processId > 0 && !ended) {
            ::kill(processId, signalNumber);
        }
    }

    // The exit status; -1 when a signal ended the process or when it had to be killed
    // because it was still running after the timeout.
    int wait(std::chrono::milliseconds timeout) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (isRunning()) {
            if (std::chrono::steady_clock::now() > deadline) {
                kill(SIGKILL);
                reap(true);
                return -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return exitStatus();
    }

    // After the end: the exit status, or -1 when a signal ended the process.
    int exitStatus() const { return ended && WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

    // After the end: the most memory the process ever had resident, in kilobytes.
    long peakResidentKilobytes() const { return ended ? usage.ru_maxrss : 0; }

private:
    static std::vector<std::string>
    mergedEnvironment(const std::vector<std::pair<std::string, std::string>>& added) {
        std::vector<std::string> merged;
        for (char** entry = environ; *entry != nullptr; ++entry) {
            const std::string text(*entry);
            bool replaced = false;
            for (const auto& [name, value] : added) {
                replaced = replaced || text.rfind(name + "=", 0) == 0;
            }
            if (!replaced) {
                merged.push_back(text);
            }
        }
        for (const auto& [name, value] : added) {
            merged.push_back(name + "=" + value);
        }
        return merged;
    }

    static std::vector<char*> pointersTo(std::vector<std::string>& texts) {
        std::vector<char*> pointers;
        for (std::string& text : texts) {
            pointers.push_back(text.data());
        }
        pointers.push_back(nullptr);
        return pointers;
    }

    // True when the process has ended.
    bool reap(bool block) {
        const pid_t result = wait4(processId, &status, block ? 0 : WNOHANG, &usage);
        if (result == processId || result < 0) {
            ended = true;
        }
        return ended;
    }

    pid_t processId = -1;
    int status = 0;
    struct rusage usage {};
    bool ended = false;
};

struct CommandResult {
    int status = -1;    // exit status; -1 after a signal or the timeout
    std::string output; // standard output
};

// Runs a command to its end (killed after the timeout) and collects its standard output;
// its standard error goes to the test's.
inline CommandResult runCommand(const std::vector<std::string>& arguments,
                                const std::vector<std::pair<std::string, std::string>>& environment = {},
                                std::chrono::milliseconds timeout = std::chrono::seconds(20)) {
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
        return {};
    }
    ChildProcess::Options options;
    options.environment = environment;
    options.outputDescriptor = pipeEnds[1];
    ChildProcess child(arguments, options);
    ::close(pipeEnds[1]);

    CommandResult result;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    char chunk[65536];
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            break;
        }
        pollfd readable{pipeEnds[0], POLLIN, 0};
        if (poll(&readable, 1, static_cast<int>(left.count())) <= 0) {
            break;
        }
        const ssize_t count = ::read(pipeEnds[0], chunk, sizeof chunk);
        if (count <= 0) {
            break;
        }
        result.output.append(chunk, static_cast<std::size_t>(count));
    }
    ::close(pipeEnds[0]);
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    result.status = child.wait(std::max(left, std::chrono::milliseconds(0)));
    return result;
}
