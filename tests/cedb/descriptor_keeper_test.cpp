// The keeper behind the change watcher holds a descriptor after ours is
// closed, and lets it go when released.
#include "cedb/descriptor_keeper.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

TEST(DescriptorKeeper, HoldsADescriptorUntilReleased) {
    int pipeFds[2];
    ASSERT_EQ(pipe2(pipeFds, O_CLOEXEC), 0);
    daybrite::cedb::DescriptorKeeper keeper;
    ASSERT_TRUE(keeper.Keep(pipeFds[1]));
    close(pipeFds[1]);

    // The keeper still holds the writing end: no end of file.
    pollfd reader{pipeFds[0], POLLIN, 0};
    EXPECT_EQ(poll(&reader, 1, 100), 0);

    keeper.Release();
    // It exits on noticing, and the last writer goes with it.
    ASSERT_EQ(poll(&reader, 1, 10000), 1);
    char byte;
    EXPECT_EQ(read(pipeFds[0], &byte, 1), 0);
    close(pipeFds[0]);
}

}  // namespace
