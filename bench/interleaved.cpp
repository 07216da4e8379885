// Times several commands run by run, in turn, so that the load of a shared machine drifting over
// the minutes falls on all of them alike (run one after the other, each command's batch met a
// different load and the ratios between them swung by a third).
// Usage: bench_interleaved ROUNDS CSV NAME COMMAND [ARG...] [-- NAME COMMAND [ARG...]]...
// Each round runs every command once, from a different one each round, output to /dev/null.
// Writes CSV rows "name,mean,stddev,median" in seconds (the columns of hyperfine's export).
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Command {
    std::string name;
    std::vector<char*> argv;
    std::vector<double> seconds;
};

double Now() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

bool RunOnce(Command& command) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    const double start = Now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, command.argv[0], &actions, nullptr, command.argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return false;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return false;
    command.seconds.push_back(Now() - start);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: %s ROUNDS CSV NAME COMMAND [ARG...] [-- NAME COMMAND [ARG...]]...\n", argv[0]);
        return 2;
    }
    const int rounds = std::atoi(argv[1]);
    const char* csv = argv[2];
    std::vector<Command> commands(1);
    for (int i = 3; i < argc; ++i) {
        if (std::string(argv[i]) == "--") {
            commands.emplace_back();
            continue;
        }
        if (commands.back().name.empty()) commands.back().name = argv[i];
        else commands.back().argv.push_back(argv[i]);
    }
    for (Command& command : commands) {
        if (command.argv.empty()) {
            std::fprintf(stderr, "bench_interleaved: %s names no program\n", command.name.c_str());
            return 2;
        }
        command.argv.push_back(nullptr);
    }
    const size_t n = commands.size();
    for (size_t i = 0; i < n; ++i) RunOnce(commands[i]);  // warm the caches
    for (Command& command : commands) command.seconds.clear();
    for (int round = 0; round < rounds; ++round)
        for (size_t k = 0; k < n; ++k)
            if (!RunOnce(commands[(size_t(round) + k) % n])) {
                std::fprintf(stderr, "bench_interleaved: %s failed\n", commands[(size_t(round) + k) % n].name.c_str());
                return 1;
            }
    FILE* out = std::fopen(csv, "w");
    if (!out) return 2;
    std::fprintf(out, "command,mean,stddev,median\n");
    for (Command& command : commands) {
        std::vector<double>& s = command.seconds;
        double sum = 0;
        for (double x : s) sum += x;
        const double mean = sum / double(s.size());
        double squares = 0;
        for (double x : s) squares += (x - mean) * (x - mean);
        std::sort(s.begin(), s.end());
        const double median = s.size() % 2 ? s[s.size() / 2] : (s[s.size() / 2 - 1] + s[s.size() / 2]) / 2;
        std::fprintf(out, "%s,%.6f,%.6f,%.6f\n", command.name.c_str(), mean,
                     std::sqrt(squares / double(std::max<size_t>(s.size() - 1, 1))), median);
        std::printf("  %-12s median %8.2f ms  mean %8.2f ms  (%zu runs)\n", command.name.c_str(), median * 1e3,
                    mean * 1e3, s.size());
    }
    std::fclose(out);
    return 0;
}
