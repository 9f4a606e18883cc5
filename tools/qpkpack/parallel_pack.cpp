#include "parallel_pack.h"

#include "entry_output.h"
#include "piece_queue.h"
#include "progress_meter.h"
#include "total_size.h"

#include <algorithm>
#include <cstdint>
#include <system_error>
#include <thread>

namespace {

// Pieces ahead of the writer: enough for every worker to have one in hand and one done while the writer
// writes, and at most this many, each holding at most its data and their deflated bytes (8 MiB): the
// memory stays near half a gigabyte on a machine of any size.
constexpr std::size_t kWindowLimit = 64;

// The workers, each taking pieces until the queue has none; stopped and joined whatever way the writer
// leaves.
class Workers {
public:
    Workers(PieceQueue& queue, const std::vector<PlannedEntry>& entries, const std::vector<Piece>& pieces,
        const PackSettings& settings, unsigned count)
        : queue_(queue)
    {
        for (unsigned i = 0; i < count; ++i) {
            try {
                Start(entries, pieces, settings);
            } catch (const std::system_error&) {
                // Fewer workers do the same work; none at all cannot.
                if (threads_.empty())
                    throw;
                break;
            }
        }
    }
    ~Workers()
    {
        queue_.Stop();
        for (std::thread& thread : threads_)
            thread.join();
    }
    Workers(const Workers&) = delete;
    Workers& operator=(const Workers&) = delete;

private:
    void Start(const std::vector<PlannedEntry>& entries, const std::vector<Piece>& pieces,
        const PackSettings& settings)
    {
        PieceQueue& queue = queue_;
        threads_.emplace_back([&queue, &entries, &pieces, &settings] {
            try {
                for (std::size_t index = 0; queue.Take(index);) {
                    const Piece& piece = pieces[index];
                    queue.Deliver(index, PackPiece(entries[piece.entry], piece, settings));
                }
            } catch (const std::exception&) {
                // A lock the system could not take: the writer hears of it as a stopped queue.
                queue.Stop();
            }
        });
    }

    PieceQueue& queue_;
    std::vector<std::thread> threads_;
};

unsigned WorkerCount() { return std::max(1u, std::thread::hardware_concurrency()); }

} // namespace

bool PackEntries(const std::vector<PlannedEntry>& entries, const PackSettings& settings, const PackRun& run,
    std::vector<WrittenEntry>& written, PackFailure& failure)
{
    const std::vector<Piece> pieces = CutIntoPieces(entries);
    const unsigned workers = WorkerCount();
    PieceQueue queue(
        pieces.size(), std::min<std::size_t>(3 * static_cast<std::size_t>(workers), kWindowLimit));
    EntryOutput output(run.writer, settings, run.scratchPath);
    ProgressMeter meter(run.progress, "packed", TotalSize(entries));
    std::uint64_t done = 0;
    const Workers working(queue, entries, pieces, settings, workers);
    for (std::size_t index = 0; index < pieces.size(); ++index) {
        const std::optional<PackedPiece> packed = queue.Collect(index, run.interrupted);
        if (!packed) {
            if (!run.interrupted)
                failure = { "cannot pack", entries[pieces[index].entry].path, ERROR_NOT_ENOUGH_MEMORY };
            return false;
        }
        const Piece& piece = pieces[index];
        const PlannedEntry& entry = entries[piece.entry];
        if (packed->error != 0) {
            failure = { "cannot read", entry.path, packed->error };
            return false;
        }
        if (!output.Add(entry, piece, *packed)) {
            DWORD error = output.ScratchError() != 0 ? output.ScratchError() : run.package.Error();
            if (error == 0)
                error = ERROR_WRITE_FAULT; // the zip library failed without a system call failing
            failure = { "cannot write the package while adding", entry.path, error };
            return false;
        }
        done += piece.size;
        meter.Show(done, entry.name);
        if (piece.last)
            written.push_back({ entry.name, entry.size, output.EntryCrc() });
    }
    return true;
}
