#include "piece_queue.h"

#include <chrono>

PieceQueue::PieceQueue(std::size_t count, std::size_t window)
    : pieces_(count)
    , window_(window)
{
}

bool PieceQueue::Take(std::size_t& index)
{
    std::unique_lock<std::mutex> lock(mutex_);
    roomMade_.wait(lock, [&] { return stopped_ || next_ >= pieces_.size() || next_ < collected_ + window_; });
    if (stopped_ || next_ >= pieces_.size())
        return false;
    index = next_++;
    return true;
}

void PieceQueue::Deliver(std::size_t index, PackedPiece&& piece)
{
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        pieces_[index].emplace(std::move(piece));
    }
    delivered_.notify_one();
}

std::optional<PackedPiece> PieceQueue::Collect(std::size_t index, const std::atomic<bool>& interrupted)
{
    std::optional<PackedPiece> piece;
    {
        std::unique_lock<std::mutex> lock(mutex_);
        // Woken now and then to see an interruption, which comes from outside.
        while (!stopped_ && !interrupted && !pieces_[index])
            delivered_.wait_for(lock, std::chrono::milliseconds(100));
        if (stopped_ || interrupted)
            return piece;
        piece.swap(pieces_[index]);
        collected_ = index + 1;
    }
    roomMade_.notify_all();
    return piece;
}

void PieceQueue::Stop()
{
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        stopped_ = true;
    }
    roomMade_.notify_all();
    delivered_.notify_all();
}
