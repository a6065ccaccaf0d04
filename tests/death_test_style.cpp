// Death tests run their statement in a child process. Earlier tests of the same run leave threads
// behind (the software renderer's, the sound device's) that a plain fork() would not carry over,
// so the child re-runs the test binary for that one test instead.

#include <gtest/gtest.h>

namespace {
class ThreadsafeDeathTests final : public ::testing::Environment {
  public:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

[[maybe_unused]] ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new ThreadsafeDeathTests);
}  // namespace
