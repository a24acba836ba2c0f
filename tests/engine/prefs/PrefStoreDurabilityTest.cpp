#include "engine/prefs/PrefStore.h"
#include "tests/engine/prefs/PrefsTestSupport.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

namespace ash::test {
namespace {

// The values one Save writes together for commit number n. Big enough that a commit spans pages.
std::string Payload(int32_t n) { return std::to_string(n) + ":" + std::string(3000 + n % 97, 'p'); }

// Child: commits n = stored + 1, stored + 2, ... forever, each as one Save of four keys, and reports
// every n whose Save returned on `progress`.
[[noreturn]] void CommitForever(const std::filesystem::path& file, int progress) {
    auto* store = new PrefStore(file);  // killed, never destroyed
    int32_t n = store->GetInt("a", 0);
    if (::write(progress, &n, sizeof n) != sizeof n) ::_exit(2);
    for (int i = 0; i < 1000000; ++i) {
        ++n;
        store->SetInt("a", n);
        store->SetString("payload", Payload(n));
        store->SetFloat("half", static_cast<float>(n) * 0.5f);
        store->SetInt("b", n);
        if (!store->Save()) ::_exit(3);
        if (::write(progress, &n, sizeof n) != sizeof n) ::_exit(2);
    }
    ::_exit(4);
}

TEST(PrefStoreDurability, AKilledWriterLeavesTheLastCommittedStateWhole) {
    ScratchDir dir;
    const auto file = dir / "prefs.db";
    // How many commits to let through before the kill; 0 kills around the store's creation.
    const int killAfter[] = {0, 1, 2, 5, 13, 30, 3, 8, 0, 21, 1, 4, 9, 2, 17, 6};
    int32_t previous = 0;
    for (int commits : killAfter) {
        SCOPED_TRACE("kill after " + std::to_string(commits) + " commits");
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(pipeFds[0]);
            CommitForever(file, pipeFds[1]);
        }
        ::close(pipeFds[1]);

        // The first report is the value found at open; then one per commit.
        int32_t reported = -1;
        int32_t value = 0;
        for (int received = 0; received <= commits && ::read(pipeFds[0], &value, sizeof value) == sizeof value;
             ++received)
            reported = value;
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "writer ended by itself with status " << status;
        // Reports written before the kill are still in the pipe.
        while (::read(pipeFds[0], &value, sizeof value) == sizeof value) reported = value;
        ::close(pipeFds[0]);
        ASSERT_GE(reported, previous);

        PrefStore store(file);
        ASSERT_EQ(store.State(), PrefStore::OpenState::Opened);
        const int32_t a = store.GetInt("a", 0);
        // Every reported commit is durable; the one in flight at the kill may or may not be.
        EXPECT_GE(a, reported);
        EXPECT_LE(a, reported + 1);
        EXPECT_EQ(store.GetInt("b", 0), a);
        if (a > 0) {
            EXPECT_EQ(store.GetString("payload"), Payload(a));
            EXPECT_EQ(store.GetFloat("half"), static_cast<float>(a) * 0.5f);
        } else {
            EXPECT_FALSE(store.HasKey("payload"));
        }
        previous = a;
    }
    EXPECT_GT(previous, 30);
}

}  // namespace
}  // namespace ash::test
