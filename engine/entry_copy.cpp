#include "engine/entry_copy.h"

#include "engine/block_ring.h"
#include "zipformat/entry_decoder.h"
#include "zipformat/packed_entry.h"

#include <unzip.h>

#include <algorithm>
#include <exception>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

namespace {

// A pipeline's blocks: large enough that handing one over costs nothing beside its work, few enough
// that a pipeline holds about 2 MB.
constexpr std::size_t kPipelineBlock = 256 * 1024;
constexpr std::size_t kPipelineBlocks = 4;

EntryCopy Verdict(const EntryDecoder& decoder, int& status)
{
    status = decoder.Error();
    if (status != Z_OK || !decoder.Whole())
        return EntryCopy::ReadFailed;
    return decoder.CrcMatches() ? EntryCopy::Complete : EntryCopy::CrcMismatch;
}

std::size_t BlockFor(std::uint64_t size)
{
    return static_cast<std::size_t>(std::clamp<std::uint64_t>(size, 1, kCopyBlock));
}

// One thread alone reads, decodes and writes in turn, in blocks no larger than the entry needs: a package
// may hold a hundred thousand small entries.
EntryCopy CopyInTurn(
    PackedEntry& packed, EntryDecoder& decoder, std::uint64_t size, const EntryWrite& write, int& status)
{
    const std::size_t packedSize = BlockFor(packed.Left());
    const std::size_t plainSize = BlockFor(size);
    const std::unique_ptr<unsigned char[]> blocks(new unsigned char[packedSize + plainSize]);
    unsigned char* const packedBlock = blocks.get();
    unsigned char* const plainBlock = packedBlock + packedSize;
    while (!decoder.Done()) {
        if (decoder.NeedsInput()) {
            const int read = packed.Read(packedBlock, packedSize);
            if (read < 0) {
                status = read;
                return EntryCopy::ReadFailed;
            }
            if (read == 0)
                decoder.EndOfInput();
            else
                decoder.SetInput(packedBlock, static_cast<std::size_t>(read));
            continue;
        }
        const std::size_t made = decoder.Decode(plainBlock, plainSize);
        if (made != 0 && !write(reinterpret_cast<const char*>(plainBlock), static_cast<unsigned>(made)))
            return EntryCopy::WriteFailed;
    }
    return Verdict(decoder, status);
}

// Reading and decrypting on one thread, inflating and the CRC-32 on the caller's, writing on a third.
// Every failure stops both rings, which ends every wait; the threads are joined before the copy answers.
class EntryPipeline {
public:
    EntryPipeline(PackedEntry& packed, const EntryWrite& write)
        : packed_(packed)
        , write_(write)
        , packedRing_(kPipelineBlocks, kPipelineBlock)
        , plainRing_(kPipelineBlocks, kPipelineBlock)
    {
    }
    EntryPipeline(const EntryPipeline&) = delete;
    EntryPipeline& operator=(const EntryPipeline&) = delete;
    ~EntryPipeline()
    {
        StopAll();
        Join();
    }

    // False when the system gives no thread: then nothing has been read yet.
    bool Start()
    {
        try {
            writer_ = std::thread([this] { RunStage(&EntryPipeline::WriteBlocks); });
            reader_ = std::thread([this] { RunStage(&EntryPipeline::ReadBlocks); });
            return true;
        } catch (const std::system_error&) {
            StopAll();
            Join();
            return false;
        }
    }

    EntryCopy Run(EntryDecoder& decoder, int& status)
    {
        const int readStatus = Decode(decoder);
        plainRing_.Finish();
        // The reading thread may be ahead of what the decoder needed.
        packedRing_.Stop();
        Join();
        if (error_)
            std::rethrow_exception(error_);
        if (writeFailed_)
            return EntryCopy::WriteFailed;
        if (readStatus < 0) {
            status = readStatus;
            return EntryCopy::ReadFailed;
        }
        return Verdict(decoder, status);
    }

private:
    // The zip library's status of a failed read, if the decoder came to it.
    int Decode(EntryDecoder& decoder)
    {
        bool holding = false;
        while (!decoder.Done()) {
            if (decoder.NeedsInput()) {
                if (holding)
                    packedRing_.Release();
                const unsigned char* data = nullptr;
                std::size_t size = 0;
                holding = packedRing_.Next(data, size);
                if (holding)
                    decoder.SetInput(data, size);
                else if (packedRing_.Stopped())
                    return 0;
                else if (packedRing_.EndStatus() < 0)
                    return packedRing_.EndStatus();
                else
                    decoder.EndOfInput();
                continue;
            }
            unsigned char* out = plainRing_.Free();
            if (!out)
                return 0;
            const std::size_t made = decoder.Decode(out, plainRing_.BlockSize());
            if (made != 0)
                plainRing_.Publish(made);
        }
        return 0;
    }

    void ReadBlocks()
    {
        for (;;) {
            unsigned char* block = packedRing_.Free();
            if (!block)
                return;
            const int read = packed_.Read(block, packedRing_.BlockSize());
            if (read <= 0) {
                packedRing_.Finish(read);
                return;
            }
            packedRing_.Publish(static_cast<std::size_t>(read));
        }
    }

    void WriteBlocks()
    {
        const unsigned char* data = nullptr;
        std::size_t size = 0;
        while (plainRing_.Next(data, size)) {
            if (!write_(reinterpret_cast<const char*>(data), static_cast<unsigned>(size))) {
                writeFailed_ = true;
                StopAll();
                return;
            }
            plainRing_.Release();
        }
    }

    // No exception may leave a thread: the first one stops the pipeline and reaches the caller.
    void RunStage(void (EntryPipeline::*stage)()) noexcept
    {
        try {
            (this->*stage)();
        } catch (...) {
            {
                const std::lock_guard<std::mutex> lock(errorMutex_);
                if (!error_)
                    error_ = std::current_exception();
            }
            StopAll();
        }
    }

    void StopAll()
    {
        packedRing_.Stop();
        plainRing_.Stop();
    }

    void Join()
    {
        for (std::thread* thread : { &reader_, &writer_ })
            if (thread->joinable())
                thread->join();
    }

    PackedEntry& packed_;
    const EntryWrite& write_;
    BlockRing packedRing_;
    BlockRing plainRing_;
    std::mutex errorMutex_;
    std::exception_ptr error_;
    // Written by the writing thread, read once it has been joined.
    bool writeFailed_ = false;
    std::thread reader_;
    std::thread writer_;
};

// Stored, deflated and bzip2 (passed through, and failing its CRC-32): the methods the zip library opens.
bool IsOpenedMethod(std::uint16_t method)
{
    return method == 0 || method == Z_DEFLATED || method == Z_BZIP2ED;
}

EntryCopy Copy(const ArchiveRead& archive, const char* password, const EntryRecord& record,
    std::uint64_t dataStart, const EntryWrite& write, int& status, std::uint64_t pipelinedFrom)
{
    if (!IsOpenedMethod(record.method)) {
        status = UNZ_BADZIPFILE;
        return EntryCopy::NotOpened;
    }
    PackedEntry packed(archive, password, record, dataStart);
    EntryDecoder decoder(record.method, record.size, record.crc);
    if (record.size >= pipelinedFrom) {
        // Without a thread nothing has been read yet, and the copy runs in turn.
        EntryPipeline pipeline(packed, write);
        if (pipeline.Start())
            return pipeline.Run(decoder, status);
    }
    return CopyInTurn(packed, decoder, record.size, write, status);
}

} // namespace

EntryCopy CopyEntry(const ArchiveRead& archive, const char* password, const EntryRecord& record,
    std::uint64_t dataStart, const EntryWrite& write, int* zipStatus, std::uint64_t pipelinedFrom)
{
    int status = UNZ_OK;
    const EntryCopy copy = Copy(archive, password, record, dataStart, write, status, pipelinedFrom);
    if (zipStatus)
        *zipStatus = status;
    return copy;
}
