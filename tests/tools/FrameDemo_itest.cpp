// Runs the frame demo and checks its trace and loop lines.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

// Runs the demo through a shell pipe, gathers its standard output until the end, then looks for
// expected lines and for the order of two module messages. Text sent to standard error does not
// come through the pipe.
TEST(FrameDemo, PrintsTheStartUpTraceAndTheLoopFrames) {
    const std::string cmd = std::string(ZINTARO_BINARY_DIR) + "/tools/zintaro-framedemo";
    FILE* pipe = popen(cmd.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char buf[4096];
    // Reads to the end before pclose, so the demo cannot block on a full pipe or lose its reader
    // halfway.
    for (size_t n; (n = fread(buf, 1, sizeof buf, pipe)) > 0;) out.append(buf, n);
    ASSERT_EQ(pclose(pipe), 0) << out;
    // The last two frame lines expect 8 steps for a gap of 5000 ms as well as for 264 ms, so a
    // long pause does not raise the step count.
    for (const char* line : {"Module=[object FSMModule]  name=FSMModule", "Start initialization of LoaderModule module. Version=0.1",
                             "Module PoolManagerModule initialized. Time = ", "All modules already initialized",
                             "Context event \"event.appContext.initialized\"", "frame at    20 ms (+  20): 0 step(s), render factor 0.6061",
                             "frame at  5136 ms (+5000): 8 step(s), render factor 1.0000",
                             "frame at  5416 ms (+ 264): 8 step(s), render factor 1.4848", "DemoFms: Moving -> Idle"})
        EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
    // Strictly sequential: the late module's successors start only after it reports.
    EXPECT_LT(out.find("Module LoaderModule initialized"), out.find("Start initialization of PoolManagerModule"));
}
