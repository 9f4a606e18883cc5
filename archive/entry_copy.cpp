#include "archive/entry_copy.h"

#include "archive/block_ring.h"
#include "archive/entry_decoder.h"

#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

namespace {

// A pipeline's blocks: large enough that handing one over costs nothing beside its work, few enough
// that a pipeline holds about 2 MB.
constexpr std::size_t kPipelineBlock = 256 * 1024;
constexpr std::size_t kPipelineBlocks = 4;

// The reader's current entry opened for its packed bytes: decrypted by the zip library, not inflated, no
// CRC-32 checked (the decoder does both). Every entry is decrypted whatever its flag says, as the zip
// library's own read does.
class PackedEntryReader {
public:
    PackedEntryReader(unzFile reader, const char* password)
        : reader_(reader)
        , status_(
              unzOpenCurrentFile3(reader, &method_, nullptr, 1, password && *password ? password : nullptr))
    {
    }
    PackedEntryReader(const PackedEntryReader&) = delete;
    PackedEntryReader& operator=(const PackedEntryReader&) = delete;
    ~PackedEntryReader()
    {
        if (Opened())
            unzCloseCurrentFile(reader_);
    }

    bool Opened() const { return status_ == UNZ_OK; }
    int OpenStatus() const { return status_; }
    int Method() const { return method_; }
    // The count of bytes read, 0 at the end, or the zip library's negative status.
    int Read(unsigned char* block, std::size_t capacity)
    {
        return unzReadCurrentFile(reader_, block, static_cast<unsigned>(capacity));
    }

private:
    unzFile reader_;
    int method_ = 0;
    int status_;
};

EntryCopy Verdict(const EntryDecoder& decoder, int& status)
{
    status = decoder.Error();
    if (status != Z_OK || !decoder.Whole())
        return EntryCopy::ReadFailed;
    return decoder.CrcMatches() ? EntryCopy::Complete : EntryCopy::CrcMismatch;
}

// One thread alone: the zip library decrypts, inflates and checks the CRC-32 as it reads, at the least
// cost per byte.
EntryCopy CopyInTurn(
    unzFile reader, const char* password, std::uint64_t size, const EntryWrite& write, int& status)
{
    status
        = password && *password ? unzOpenCurrentFilePassword(reader, password) : unzOpenCurrentFile(reader);
    if (status != UNZ_OK)
        return EntryCopy::NotOpened;
    const std::unique_ptr<char[]> buffer(new char[kCopyBlock]);
    EntryCopy result = EntryCopy::Complete;
    std::uint64_t copied = 0;
    for (;;) {
        const int read = unzReadCurrentFile(reader, buffer.get(), kCopyBlock);
        if (read == 0) {
            // A damaged stream may end early; the zip library then skips the CRC-32 check.
            if (copied != size)
                result = EntryCopy::ReadFailed;
            break;
        }
        if (read < 0) {
            status = read;
            result = EntryCopy::ReadFailed;
            break;
        }
        if (!write(buffer.get(), static_cast<unsigned>(read))) {
            result = EntryCopy::WriteFailed;
            break;
        }
        copied += static_cast<std::uint64_t>(read);
    }
    const bool crcMatched = unzCloseCurrentFile(reader) != UNZ_CRCERROR;
    return result == EntryCopy::Complete && !crcMatched ? EntryCopy::CrcMismatch : result;
}

// Reading and decrypting on one thread, inflating and the CRC-32 on the caller's, writing on a third.
// Every failure stops both rings, which ends every wait; the threads are joined before the copy answers.
class EntryPipeline {
public:
    EntryPipeline(PackedEntryReader& packed, const EntryWrite& write)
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

    PackedEntryReader& packed_;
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

// None when the system gives no thread: then nothing has been read yet.
std::optional<EntryCopy> CopyPipelined(
    unzFile reader, const char* password, const unz_file_info64& info, const EntryWrite& write, int& status)
{
    PackedEntryReader packed(reader, password);
    status = packed.OpenStatus();
    if (!packed.Opened())
        return EntryCopy::NotOpened;
    EntryDecoder decoder(packed.Method(), info.uncompressed_size, static_cast<std::uint32_t>(info.crc));
    EntryPipeline pipeline(packed, write);
    if (!pipeline.Start())
        return std::nullopt;
    return pipeline.Run(decoder, status);
}

EntryCopy Copy(unzFile reader, const char* password, const unz_file_info64& info, const EntryWrite& write,
    int& status, std::uint64_t pipelinedFrom)
{
    if (info.uncompressed_size >= pipelinedFrom)
        if (const std::optional<EntryCopy> copy = CopyPipelined(reader, password, info, write, status))
            return *copy;
    return CopyInTurn(reader, password, info.uncompressed_size, write, status);
}

} // namespace

EntryCopy CopyCurrentEntry(unzFile reader, const char* password, const unz_file_info64& info,
    const EntryWrite& write, int* zipStatus, std::uint64_t pipelinedFrom)
{
    int status = UNZ_OK;
    const EntryCopy copy = Copy(reader, password, info, write, status, pipelinedFrom);
    if (zipStatus)
        *zipStatus = status;
    return copy;
}
