/*
 * Checks that a SingleInstanceLock on a file path turns a second holder away until the first
 * releases it. It also checks that a path whose folder cannot be used gives Failed rather than
 * HeldElsewhere.
 */
#include "app/single_instance_lock.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace lumo {
namespace {

namespace fs = std::filesystem;

TEST(SingleInstanceLockTest, SecondHolderIsTurnedAwayUntilTheFirstReleases) {
    const std::string path = (fs::temp_directory_path() / "lumo_instance_test.lock").string();
    SingleInstanceLock first;
    SingleInstanceLock second;
    ASSERT_EQ(first.acquire(path), SingleInstanceLock::Result::Acquired);
    // Both objects run in one process, so the refusal comes from the lock on the path, not from a
    // process check.
    EXPECT_EQ(second.acquire(path), SingleInstanceLock::Result::HeldElsewhere);
    first.release();
    // The same object that was refused can succeed once the path is freed.
    EXPECT_EQ(second.acquire(path), SingleInstanceLock::Result::Acquired);
    EXPECT_EQ(SingleInstanceLock().acquire("/nonexistent-folder/x.lock"),
              SingleInstanceLock::Result::Failed);
}

}  // namespace
}  // namespace lumo
