#pragma once
// The pieces between the workers that pack them and the one writer that writes them in order. Workers take
// pieces in order, but never more than a window ahead of the writer: the memory that packed pieces wait in
// stays bounded whatever the input, and one slow piece holds back at most a window of others.
#include "piece_packing.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <optional>
#include <vector>

class PieceQueue {
public:
    PieceQueue(std::size_t count, std::size_t window);

    // For a worker: the number of the next piece to pack; false once there is none or the run stops.
    [[nodiscard]] bool Take(std::size_t& index);
    void Deliver(std::size_t index, PackedPiece&& piece);
    // For the writer: piece `index` once packed, which frees its place in the window; nothing once the run
    // stops or `interrupted` is set.
    [[nodiscard]] std::optional<PackedPiece> Collect(std::size_t index, const std::atomic<bool>& interrupted);
    // Takes no more pieces out; workers end after the piece in hand.
    void Stop();

private:
    std::mutex mutex_;
    std::condition_variable roomMade_;
    std::condition_variable delivered_;
    std::vector<std::optional<PackedPiece>> pieces_;
    std::size_t window_;
    std::size_t next_ = 0;
    std::size_t collected_ = 0;
    bool stopped_ = false;
};
