/*
 * Runs the built game as a child process and reads back what it leaves behind. runGame() blocks
 * until the child has ended, and only then reads its log. Event files are parsed line by line, and
 * the typed readers filter that list.
 */
#include "support/GameProcess.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <sstream>

extern char** environ;

namespace testsupport {

GameOutcome runGame(const std::vector<std::string>& args, const TempDir& dir, const std::string& logName,
                    const std::vector<std::string>& unsetEnv) {
    const std::string exe = std::string(ZINTARO_BINARY_DIR) + "/zintaro";
    const std::string log = (dir / logName).string();
    std::vector<std::string> all{exe};
    all.insert(all.end(), args.begin(), args.end());
    // These pointers lead into the strings of `all`, which must not change again before the spawn.
    // The list has to end with a null pointer, as does the environment below.
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<char*> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        bool drop = false;
        // The "=" makes the whole name match: unsetting "HOME" drops "HOME=/x" but keeps
        // "HOMEDIR=/x".
        for (const auto& name : unsetEnv) drop = drop || entry.rfind(name + "=", 0) == 0;
        if (!drop) env.push_back(*e);
    }
    env.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Standard output is opened first and standard error then duplicated from it, so both share
    // one file position. In the other order, errors would go to the parent's output.
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    GameOutcome out;
    if (posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), env.data()) == 0) {
        int status = 0;
        // Waits without a time limit; a game that never exits holds the test here.
        waitpid(pid, &status, 0);
        // A child ended by a signal has no exit code and counts as -1, the same as a failed spawn.
        out.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    out.output = readFile(log);
    return out;
}

std::vector<platform::data::Value> readEvents(const std::filesystem::path& file) {
    std::vector<platform::data::Value> out;
    std::istringstream in(readFile(file));
    // Blank lines are skipped, so they add no events.
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) out.push_back(platform::data::Value::parse(line));
    return out;
}

std::vector<platform::data::Value> ofType(const std::vector<platform::data::Value>& events, const std::string& type) {
    std::vector<platform::data::Value> out;
    for (const auto& e : events)
        if (e["type"].str() == type) out.push_back(e);
    return out;
}

std::vector<platform::data::Value> readEvents(const std::filesystem::path& file, const std::string& type) {
    return ofType(readEvents(file), type);
}

// A purse of 120 coins and 5 lives reads "120/5".
std::vector<std::string> readPurses(const std::filesystem::path& file) {
    std::vector<std::string> out;
    for (const auto& e : readEvents(file, "purse"))
        out.push_back(std::to_string(e["coins"].asInt()) + "/" + std::to_string(e["lives"].asInt()));
    return out;
}

}  // namespace testsupport
