// zintaro-webservice as maintainers run it: serve in one process, call plans
// against it from another.
#include <gtest/gtest.h>
#include <signal.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "platform/data/Value.h"

using platform::data::Value;

// Runs the built command-line tool as real processes and checks what it prints and how it exits. A
// Serve object starts "serve" in the background with its output going to files, and waits for the
// line that gives its address. That address goes into call(), which runs one "call" through the
// shell to its end and returns its status and both outputs. Tests then search the raw text or read
// the JSON lines out of it. The server's log is read after stop(), when the process has ended and
// can write no more.
extern char** environ;

namespace {

// Used as is by posix_spawn, which does no PATH search, and pasted unquoted into a shell command
// by call().
const std::string TOOL = std::string(ZINTARO_BINARY_DIR) + "/tools/zintaro-webservice/zintaro-webservice";

// A file that is missing or empty gives an empty string, so Serve can poll its output file without
// a separate check.
std::string slurp(const std::string& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The pid keeps test processes that run side by side apart. Within one process the same name gives
// the same path.
std::string scratch(const std::string& name) {
    return std::string(ZINTARO_BINARY_DIR) + "/webservice_itest_" + std::to_string(::getpid()) + "_" + name;
}

// Keeps the lines that begin with '{' and skips the rest, such as the server's "listening" line,
// so plain text may stand between the JSON records.
std::vector<Value> jsonLines(const std::string& text) {
    std::vector<Value> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] == '{') out.push_back(Value::parse(line));
    return out;
}

// A running "serve", stopped with SIGTERM.
struct Serve {
    // Above 0 while there is a child to stop and reap, -1 once it has been reaped.
    pid_t pid = -1;
    std::string out = scratch("serve.out"), err = scratch("serve.err");
    // Stays empty when the server exits early or gives no address in time; tests check this before
    // they use it.
    std::string url;

    explicit Serve(std::vector<std::string> args) {
        // Must come before the pointers are taken: argv points into these strings, and inserting
        // moves them.
        args.insert(args.begin(), {TOOL, "serve"});
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        // Truncating matters: a "listening" line left by an earlier server at the same path could
        // otherwise be taken for this one's.
        posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&files, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        EXPECT_EQ(posix_spawn(&pid, TOOL.c_str(), &files, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&files);
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < limit) {
            const std::string text = slurp(out);
            // The newline is required because the file may be read while the line is half written,
            // which would cut the address short.
            if (text.rfind("listening ", 0) == 0 && text.find('\n') != std::string::npos) {
                url = text.substr(10, text.find('\n') - 10);
                break;
            }
            int status = 0;
            // A server that refuses its options ends here at once instead of using up the 10
            // seconds. This wait reaps the child, so pid is cleared to keep stop() from signalling
            // or waiting for it again.
            if (waitpid(pid, &status, WNOHANG) == pid) {
                pid = -1;
                exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    // Returns the exit code, or -1 if a signal killed the process, so 0 shows that the server
    // handled SIGTERM and left normally. A repeated call returns the stored status.
    int stop() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            int status = 0;
            waitpid(pid, &status, 0);
            exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            pid = -1;
        }
        return exitStatus;
    }
    ~Serve() {
        stop();
        std::remove(out.c_str());
        std::remove(err.c_str());
    }
    // Set by whichever reaps the child: the constructor on an early exit, or stop().
    int exitStatus = -1;
};

struct ToolRun {
    int status;
    std::string out, err;
};

// The shell splits args at spaces, so values and paths in it must hold none. Status is -1 when the
// command did not exit normally.
ToolRun call(const std::string& args) {
    const std::string out = scratch("call.out"), err = scratch("call.err");
    const int raw = std::system((TOOL + " call " + args + " >" + out + " 2>" + err).c_str());
    ToolRun r{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, slurp(out), slurp(err)};
    std::remove(out.c_str());
    std::remove(err.c_str());
    return r;
}

}  // namespace

TEST(WebServiceTool, ServeAndCallRunAPlanOverEveryCluster) {
    // The salt, token and login given here must match the md5Sign, userAuthToken and login
    // parameters of the call below.
    Serve serve({"--salt", "s4lt", "--tenant", "ten-ant", "--session", "tok-secret-77=ann", "--game-data", "levels/version=7",
                 "--game-data", "levels/count=25"});
    ASSERT_FALSE(serve.url.empty()) << slurp(serve.err);
    const std::string plan = std::string(ZINTARO_TESTS_DIR) + "/tools/fixtures/webservice-plan.json";
    const ToolRun r = call("--url " + serve.url + " --param saldorKey=ten-ant --param md5Sign=s4lt --param userAuthToken=tok-secret-77 "
                       "--param login=ann --param fb_app_accesstoken=ann --timeout 20000 " + plan);
    EXPECT_EQ(r.status, 0) << r.err;
    std::map<int64_t, Value> results;
    std::vector<std::string> events;
    for (const Value& line : jsonLines(r.out)) {
        if (line.has("step")) results[line["step"].asInt()] = line["result"];
        if (line.has("event")) events.push_back(line["service"].str() + " " + line["event"].str());
    }
    // Step 8 is left out because its expected result is null, with no "ErrorCode" to read; it is
    // checked after the loop.
    for (int64_t step : {1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 14, 15, 16}) {
        ASSERT_TRUE(results.count(step)) << "step " << step << "\n" << r.out;
        EXPECT_EQ(results[step]["ErrorCode"], Value(0)) << "step " << step << ": " << results[step].dump();
    }
    // count comes first because operator[] would add an entry for a step that was not reported.
    EXPECT_TRUE(results.count(8) && results[8].isNull()) << "the page purchase ends without a page";
    EXPECT_EQ(results[9]["Result"], Value::parse(R"([{"Key":"coins","PrivatePayload":null,"Quantity":15},
                                                    {"Key":"gems","PrivatePayload":null,"Quantity":2}])"));
    EXPECT_NE(std::find(events.begin(), events.end(), "common networkManagerInitiated"), events.end());
    EXPECT_NE(std::find(events.begin(), events.end(), "auth socialNetworkAuthComplete"), events.end());
    // The secrets never reach the client's output.
    EXPECT_EQ(r.out.find("s4lt"), std::string::npos);
    EXPECT_EQ(r.err.find("s4lt"), std::string::npos);
    EXPECT_EQ(serve.stop(), 0);
    const std::string served = slurp(serve.out);
    EXPECT_EQ(served.find("tok-secret-77"), std::string::npos) << "tokens show only as (secret)";
    EXPECT_EQ(served.find("session-1"), std::string::npos);
    // Shows that the log does record the field in masked form, so the searches above did not pass
    // just because the log was empty.
    EXPECT_NE(served.find(R"x("userSessionKey":"(secret)")x"), std::string::npos);
    const auto lines = jsonLines(served);
    std::map<std::string, int> applied;
    for (const Value& l : lines)
        if (l["applied"].isTrue()) ++applied[l["method"].str()];
    // An absent method counts as 0, so these checks fail on a lost write as well as on one applied
    // twice.
    EXPECT_EQ(applied["Store/Buy"], 1);
    EXPECT_EQ(applied["Store/GetFree"], 1);
    EXPECT_EQ(applied["User/Inventory/SaveList"], 1);
    EXPECT_EQ(applied["UniversalLeaderboard/SavePoints"], 1);
}

TEST(WebServiceTool, BadPlansOptionsAndFaultFilesAreRefusedByName) {
    const std::string bad = scratch("bad-plan.json");
    struct Case {
        std::string plan, message;
    };
    for (const Case& c : std::vector<Case>{
             {R"([{"op":"gameData.callGameDataGet","args":["a","b"]},{"op":"store.nothing"}])", "step 1: unknown operation \"store.nothing\""},
             {R"({"op":"auth"})", "the plan must be a JSON list of steps"},
             {R"([{"op":"wait"}])", "step 0: \"wait\" needs \"ms\" >= 0"},
             {"[{", "is not JSON"},
         }) {
        // The temporary stream closes at the end of this statement, so the plan is fully on disk
        // before the tool reads it.
        std::ofstream(bad) << c.plan;
        // No server is needed. An unreachable address alone still gives status 0, as the last test
        // shows, so status 1 here comes from the plan.
        const ToolRun r = call("--url http://127.0.0.1:1 --timeout 2000 " + bad);
        EXPECT_EQ(r.status, 1) << c.plan;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.plan << "\n" << r.err;
    }
    std::ofstream(bad) << R"([{"op":"gameData.callGameDataGet","args":[5]}])";
    Serve serve({});
    const ToolRun typed = call("--url " + serve.url + " --timeout 5000 " + bad);
    EXPECT_EQ(typed.status, 1);
    EXPECT_NE(typed.err.find("step 0 (gameData.callGameDataGet): argument gameDivision must be a text or null"), std::string::npos)
        << typed.err;
    EXPECT_EQ(call("--flush -1 " + bad).status, 1);
    // The shell takes the redirections out of the arguments, so "--url" really is last and has no
    // value.
    EXPECT_EQ(call("--url").status, 1);

    const std::string faults = scratch("faults.json");
    // A fault the server accepts must take effect: one that means nothing for its method is refused.
    for (const auto& [text, why] : std::vector<std::pair<std::string, std::string>>{
             {R"([{"method":"Store/Buy","fault":"melt"}])", "unknown fault \"melt\""},
             {R"([{"method":"No/Such","fault":"cut"}])", "unknown method \"No/Such\""},
             {R"([{"method":"Store/Buy","fault":"code"}])", "needs a whole \"code\""},
             {R"({"method":"Store/Buy"})", "must be a JSON list"},
             {R"([{"method":"Store/Buy","fault":"short"}])", "fault \"short\" applies to Misc/BatchExecute only"},
             {R"([{"method":"Store/Buy","fault":"badsign"}])", "fault \"badsign\" applies to a method with signed answers"},
             {R"([{"method":"User/Inventory/GetAll","fault":"short"}])", "fault \"short\" applies to Misc/BatchExecute only"},
         }) {
        std::ofstream(faults) << text;
        Serve refused({"--faults", faults});
        // The constructor has already seen the exit, so the status can be checked without stop().
        EXPECT_TRUE(refused.url.empty()) << text;
        EXPECT_EQ(refused.exitStatus, 1) << text;
        // Must be read while refused is in scope, since its destructor deletes the file.
        const std::string err = slurp(refused.err);
        EXPECT_NE(err.find("fault file " + faults), std::string::npos) << err;
        EXPECT_NE(err.find(why), std::string::npos) << err;
    }
    std::remove(bad.c_str());
    std::remove(faults.c_str());
}

TEST(WebServiceTool, APlanEndsAtItsTimeOutOrWhenTheServerIsGone) {
    const std::string plan = scratch("one-step.json");
    std::ofstream(plan) << R"([{"op":"gameData.callGameDataGet","args":["a","b"]}])";
    // Nothing listens on port 1: the probe and the step fail at once.
    ToolRun r = call("--url http://127.0.0.1:1 --timeout 20000 " + plan);
    // A failed step does not fail the run: the tool exits with 0 and reports the error in the
    // step's result.
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find(R"("event":"networkManagerInitiated","data":null)"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(R"("step":0,"result":{"ErrorCode":1004)"), std::string::npos) << r.out;
    // A step the server never answers: at the time-out the services go and the callback gets null.
    const std::string faults = scratch("hang.json");
    std::ofstream(faults) << R"([{"method":"GameData/Get","nth":1,"fault":"hang"}])";
    Serve serve({"--faults", faults});
    r = call("--url " + serve.url + " --timeout 1500 " + plan);
    EXPECT_EQ(r.status, 0) << r.err;
    // Null tells a step cut off by the time-out from one that failed to connect, which gave
    // ErrorCode 1004 above.
    EXPECT_NE(r.out.find(R"("step":0,"result":null)"), std::string::npos) << r.out;
    // The server must still end normally on SIGTERM after a request it was told to leave hanging.
    EXPECT_EQ(serve.stop(), 0);
    std::remove(plan.c_str());
    std::remove(faults.c_str());
}
