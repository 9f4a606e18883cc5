#pragma once
// A bounded hand-over of filled blocks from one thread to another, in order: the filling side waits while
// every block is full, the taking side while none is. Either side can stop it, which ends both sides'
// waits at once.
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <vector>

class BlockRing {
public:
    BlockRing(std::size_t blocks, std::size_t blockSize);
    BlockRing(const BlockRing&) = delete;
    BlockRing& operator=(const BlockRing&) = delete;

    std::size_t BlockSize() const { return blockSize_; }

    // Filling side: the next block to fill, waiting until one is free; null once stopped.
    unsigned char* Free();
    // Filling side: hands over the block Free gave with `size` bytes.
    void Publish(std::size_t size);
    // Filling side: no block follows; `status` (0, or a failure's) is what the taking side learns.
    void Finish(int status = 0);

    // Taking side: the next filled block, waiting until one is there; false at the end or once stopped.
    bool Next(const unsigned char*& data, std::size_t& size);
    // Taking side: gives back the block Next gave.
    void Release();
    // Once Next answered false: the status Finish gave.
    int EndStatus();

    // Either side: no block will be filled or taken any more.
    void Stop();
    bool Stopped();

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    const std::size_t blockSize_;
    std::vector<unsigned char> memory_;
    std::vector<std::size_t> sizes_;
    std::size_t fill_ = 0; // the block Free gives
    std::size_t take_ = 0; // the block Next gives
    std::size_t published_ = 0; // handed over and not yet given back
    std::size_t waiting_ = 0; // handed over and not yet taken
    bool finished_ = false;
    bool stopped_ = false;
    int status_ = 0;
};
