#pragma once
// Runs the game's own program in a child process, as an operator or a launcher would, and collects what it
// printed and how it ended.
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <signal.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace Kestrune::App::test {

struct GameRun {
    /// Arguments after the program's name.
    std::vector<std::string> args;
    /// Variables set in the child's environment.
    std::vector<std::pair<std::string, std::string>> environment;
    /// A signal blocked and raised in the child before the program replaces it, so it waits for the program
    /// from its very first instruction (0: none). Deterministic: no timing is involved.
    int pendingSignal = 0;
};

struct GameExit {
    int status = 0;
    std::string out, err;

    bool Exited(int code) const { return WIFEXITED(status) && WEXITSTATUS(status) == code; }
    std::string Describe() const {
        const std::string how = WIFSIGNALED(status) ? "killed by signal " + std::to_string(WTERMSIG(status))
                                                    : "exit " + std::to_string(WEXITSTATUS(status));
        return how + "\n--- stdout\n" + out + "--- stderr\n" + err;
    }
};

inline std::filesystem::path FreshFolder(const std::string& name) {
    auto dir = std::filesystem::temp_directory_path() / (name + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(dir);
    return dir;
}

inline std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

/// Runs KESTRUNE_EXE with `run` and waits for it to end.
inline GameExit RunGame(const GameRun& run) {
    const std::filesystem::path scratch = FreshFolder("kestrune-run-");
    const std::filesystem::path out = scratch / "stdout.txt", err = scratch / "stderr.txt";
    const pid_t child = fork();
    if (child == 0) {
        for (const auto& [name, value] : run.environment) setenv(name.c_str(), value.c_str(), 1);
        if (run.pendingSignal) {
            sigset_t set;
            sigemptyset(&set);
            sigaddset(&set, run.pendingSignal);
            sigprocmask(SIG_BLOCK, &set, nullptr);
            raise(run.pendingSignal);
        }
        std::vector<std::string> args{KESTRUNE_EXE};
        args.insert(args.end(), run.args.begin(), run.args.end());
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (!freopen(out.c_str(), "w", stdout) || !freopen(err.c_str(), "w", stderr)) _exit(126);
        execv(argv[0], argv.data());
        _exit(127);
    }
    GameExit result;
    waitpid(child, &result.status, 0);
    result.out = ReadAll(out);
    result.err = ReadAll(err);
    std::filesystem::remove_all(scratch);
    return result;
}

}  // namespace Kestrune::App::test
