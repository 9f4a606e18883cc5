// The hand-over of blocks between a copy's threads: in order, whole, and never a block the taking side
// still reads given to the filling side.
#include "engine/block_ring.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <future>
#include <string>
#include <thread>

namespace {

constexpr std::size_t kBlockSize = 64;

// Block n holds n in every byte it is given, and n % kBlockSize + 1 of them.
std::size_t SizeOf(int n) { return static_cast<std::size_t>(n) % kBlockSize + 1; }

TEST(BlockRing, HandsEveryBlockOverInOrderWithTheEndStatus)
{
    constexpr int kBlocks = 200;
    BlockRing ring(3, kBlockSize);
    std::thread filler([&ring] {
        for (int n = 0; n < kBlocks; ++n) {
            unsigned char* block = ring.Free();
            ASSERT_NE(block, nullptr);
            std::memset(block, n, SizeOf(n));
            ring.Publish(SizeOf(n));
        }
        ring.Finish(-7);
    });
    const unsigned char* data = nullptr;
    std::size_t size = 0;
    int n = 0;
    for (; ring.Next(data, size); ++n) {
        ASSERT_EQ(size, SizeOf(n));
        for (std::size_t i = 0; i < size; ++i)
            ASSERT_EQ(data[i], static_cast<unsigned char>(n)) << "block " << n;
        ring.Release();
    }
    filler.join();
    EXPECT_EQ(n, kBlocks);
    EXPECT_EQ(ring.EndStatus(), -7);
}

// Every block handed over, one of them taken and still being read: the filling side must wait for it.
TEST(BlockRing, TheFillingSideWaitsForTheBlockStillRead)
{
    BlockRing ring(2, kBlockSize);
    for (int n = 0; n < 2; ++n) {
        std::memset(ring.Free(), 'a' + n, kBlockSize);
        ring.Publish(kBlockSize);
    }
    const unsigned char* read = nullptr;
    std::size_t size = 0;
    ASSERT_TRUE(ring.Next(read, size));
    std::atomic<bool> released { false };
    std::promise<bool> freedAfterRelease;
    std::future<bool> freed = freedAfterRelease.get_future();
    std::thread filler([&] {
        unsigned char* block = ring.Free();
        const bool afterRelease = released;
        if (block)
            std::memset(block, 'x', kBlockSize);
        freedAfterRelease.set_value(afterRelease && block == read);
    });
    // However long the reader takes, the filler gets no block: a filler that got one shows within this.
    EXPECT_EQ(freed.wait_for(std::chrono::seconds(1)), std::future_status::timeout)
        << "the filling side got a block while every block was in use";
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(read), kBlockSize), std::string(kBlockSize, 'a'));
    released = true;
    ring.Release();
    ASSERT_EQ(freed.wait_for(std::chrono::minutes(1)), std::future_status::ready);
    EXPECT_TRUE(freed.get()) << "the filling side got a block before the one read was given back";
    filler.join();
}

// A stop ends both sides' waits: the filler's on a full ring and the taker's on an empty one.
TEST(BlockRing, AStopEndsEveryWait)
{
    BlockRing full(1, kBlockSize);
    full.Free();
    full.Publish(1);
    BlockRing empty(1, kBlockSize);
    std::future<unsigned char*> filler = std::async(std::launch::async, [&full] { return full.Free(); });
    std::future<bool> taker = std::async(std::launch::async, [&empty] {
        const unsigned char* data = nullptr;
        std::size_t size = 0;
        return empty.Next(data, size);
    });
    full.Stop();
    empty.Stop();
    ASSERT_EQ(filler.wait_for(std::chrono::minutes(1)), std::future_status::ready);
    ASSERT_EQ(taker.wait_for(std::chrono::minutes(1)), std::future_status::ready);
    EXPECT_EQ(filler.get(), nullptr);
    EXPECT_FALSE(taker.get());
}

} // namespace
