// Closing through a short-lived holder: the descriptor is closed here at
// once, and the holder lets its copy go by itself.
#include "cedb/close_elsewhere.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

TEST(CloseElsewhere, ClosesHereAndTheHolderLetsGo) {
    for (int round = 0; round < 3; ++round) {  // later rounds reap the earlier holders
        int pipeFds[2];
        ASSERT_EQ(pipe2(pipeFds, O_CLOEXEC), 0);
        daybrite::cedb::CloseElsewhere(pipeFds[1]);
        EXPECT_EQ(fcntl(pipeFds[1], F_GETFD), -1);

        // Every writer gone, the holder's copy too: the reader sees the end.
        pollfd reader{pipeFds[0], POLLIN, 0};
        ASSERT_EQ(poll(&reader, 1, 10000), 1);
        char byte;
        EXPECT_EQ(read(pipeFds[0], &byte, 1), 0);
        close(pipeFds[0]);
    }
}

}  // namespace
