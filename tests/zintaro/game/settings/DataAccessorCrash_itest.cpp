// A game killed at any moment while it saves never leaves a damaged record:
// each restart loads the last record that was committed (or, when the kill
// fell inside a commit, the one committed just before it).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <random>
#include <vector>

#include "core/storage/StorageManagerLocalStore.h"
#include "platform/log/Log.h"
#include "support/TempDir.h"
#include "zintaro/game/settings/DataAccessor.h"

using zintaro::game::settings::DataAccessor;

namespace {
// Starts the game data on the store in `dir`; the coin balance is the number
// of the save that wrote the record.
DataAccessor& startGameData(core::storage::StorageManagerLocalStore& store) {
    DataAccessor::resetInstance();
    DataAccessor& data = DataAccessor::instance();
    data.initialize(DataAccessor::Services{&store, nullptr, {}});
    return data;
}

// The child: saves records 1, 2, 3, ... after the loaded one, reporting each
// committed number on `out`, until it is killed.
[[noreturn]] void saveForever(const std::filesystem::path& dir, int out) {
    platform::log::setSink([](const platform::log::Entry&) {});
    core::storage::StorageManagerLocalStore store("zintaroSO", "/", dir);
    DataAccessor& data = startGameData(store);
    for (int32_t n = data.playerData()->numCurrency() + 1;; ++n) {
        data.playerData()->setNumCurrency(n);
        if (!data.save()) _exit(3);
        if (write(out, &n, sizeof n) != sizeof n) _exit(4);
    }
}
}  // namespace

TEST(GameDataCrashSafety, KilledWhileSavingNeverLeavesADamagedRecord) {
    testsupport::TempDir dir;
    {
        core::storage::StorageManagerLocalStore store("zintaroSO", "/", dir.path());
        DataAccessor& data = startGameData(store);
        data.playerData()->setNumCurrency(0);
        ASSERT_TRUE(data.save());
    }
    std::mt19937 random(20261227);
    std::uniform_int_distribution<int> killAfterUs(0, 15000);
    int32_t committed = 0;
    int recordsAdvanced = 0;
    for (int run = 0; run < 50; ++run) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            saveForever(dir.path(), fds[1]);
        }
        close(fds[1]);
        usleep(useconds_t(killAfterUs(random)));
        ASSERT_EQ(kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saver stopped by itself with " << WEXITSTATUS(status);
        int32_t n = 0;
        int32_t reported = committed;
        while (read(fds[0], &n, sizeof n) == sizeof n) reported = n;
        close(fds[0]);

        platform::log::Capture log;
        core::storage::StorageManagerLocalStore store("zintaroSO", "/", dir.path());
        ASSERT_TRUE(store.isPersistent());
        DataAccessor& data = startGameData(store);
        const int32_t loaded = data.playerData()->numCurrency();
        EXPECT_TRUE(loaded == reported || loaded == reported + 1)
            << "run " << run << ": loaded " << loaded << ", last reported " << reported;
        EXPECT_FALSE(log.contains("damaged")) << "run " << run;
        EXPECT_TRUE(store.loadData(DataAccessor::DAMAGED_STORE_KEY).isNull());
        if (loaded > committed) ++recordsAdvanced;
        committed = loaded;
    }
    DataAccessor::resetInstance();
    EXPECT_GT(recordsAdvanced, 0);
}
