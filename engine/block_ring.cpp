/*
 * Passes blocks through a circular buffer whose counters are guarded by one mutex. The filling
 * side calls Free then Publish, the taking side Next then Release, and block contents are used
 * outside the lock, so each side must be a single thread. Stop abandons the blocks still waiting,
 * whereas Finish lets them drain first.
 */
#include "engine/block_ring.h"

BlockRing::BlockRing(std::size_t blocks, std::size_t blockSize)
    : blockSize_(blockSize)
    , memory_(blocks * blockSize)
    , sizes_(blocks)
{
}

unsigned char* BlockRing::Free()
{
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return stopped_ || published_ < sizes_.size(); });
    return stopped_ ? nullptr : memory_.data() + fill_ * blockSize_;
}

void BlockRing::Publish(std::size_t size)
{
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        sizes_[fill_] = size;
        // With 4 blocks, index 3 is followed by 0.
        fill_ = (fill_ + 1) % sizes_.size();
        ++published_;
        ++waiting_;
    }
    changed_.notify_all();
}

void BlockRing::Finish(int status)
{
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        finished_ = true;
        status_ = status;
    }
    changed_.notify_all();
}

bool BlockRing::Next(const unsigned char*& data, std::size_t& size)
{
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return stopped_ || finished_ || waiting_ != 0; });
    if (stopped_ || waiting_ == 0)
        return false;
    data = memory_.data() + take_ * blockSize_;
    size = sizes_[take_];
    // published_ still counts this block until Release, so Free cannot hand it out while the
    // taking side reads it.
    --waiting_;
    return true;
}

void BlockRing::Release()
{
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        take_ = (take_ + 1) % sizes_.size();
        --published_;
    }
    changed_.notify_all();
}

int BlockRing::EndStatus()
{
    const std::lock_guard<std::mutex> lock(mutex_);
    return status_;
}

void BlockRing::Stop()
{
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        stopped_ = true;
    }
    changed_.notify_all();
}

bool BlockRing::Stopped()
{
    const std::lock_guard<std::mutex> lock(mutex_);
    return stopped_;
}
