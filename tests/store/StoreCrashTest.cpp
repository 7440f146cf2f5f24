// A writer killed at a random moment must lose no write that had returned, and never
// leave half a transaction or a damaged file.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "tests/store/StoreTestSupport.h"

namespace jp::test {
namespace {

// Runs in the forked child until killed. Each round: a transaction writing the same
// number to two keys, then a plain write of the counter, then a report of it.
[[noreturn]] void WriteUntilKilled(const fs::path& file, int reportFd) {
  auto store = SettingsStore::OpenFile(file, {});
  if (store->File().empty()) _exit(2);
  for (int i = store->GetInt("Counter", 0) + 1;; ++i) {
    auto pair = store->Begin();
    store->SetInt("PairA", i);
    store->SetInt("PairB", i);
    if (!pair.Commit()) _exit(3);
    store->SetInt("Counter", i);
    if (write(reportFd, &i, sizeof i) != sizeof i) _exit(4);
  }
}

TEST_F(StoreDirTest, KilledWriterKeepsEveryReturnedWrite) {
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE(testing::Message() << "seed " << seed);
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> killAfterMs(0, 150);
  int reported = 0;  // the highest value any child reported, over all rounds

  for (int round = 0; round < 6; ++round) {
    SCOPED_TRACE(testing::Message() << "round " << round);
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      WriteUntilKilled(file_, fds[1]);
    }
    close(fds[1]);
    std::this_thread::sleep_for(std::chrono::milliseconds(killAfterMs(random)));
    ASSERT_EQ(kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "writer stopped by itself with " << WEXITSTATUS(status);
    int value = 0;
    while (read(fds[0], &value, sizeof value) == sizeof value) reported = value;
    close(fds[0]);

    auto store = Open();
    EXPECT_TRUE(warnings_.empty()) << warnings_.front();
    const int counter = store->GetInt("Counter", 0);
    const int a = store->GetInt("PairA", 0);
    // At most one write may have landed without being reported.
    EXPECT_GE(counter, reported);
    EXPECT_LE(counter, reported + 1);
    EXPECT_EQ(a, store->GetInt("PairB", 0));
    EXPECT_GE(a, counter);
    EXPECT_LE(a, counter + 1);
    reported = counter;
  }
}

}  // namespace
}  // namespace jp::test
