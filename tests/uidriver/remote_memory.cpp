/*
 * Allocates a buffer in another process and copies bytes to and from it, so that a window message
 * can carry an address valid there. The constructor opens the process and commits the memory;
 * Write, the message with Address and Read then work on that one block until the destructor
 * releases it.
 */
#include "remote_memory.h"

#include "last_error.h"

#include <stdexcept>

namespace uidriver {

RemoteMemory::RemoteMemory(DWORD processId, std::size_t size)
    : process_(::OpenProcess(
        PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE,
        processId))
    , size_(size)
{
    if (!process_)
        throw std::runtime_error("OpenProcess " + std::to_string(processId) + ": " + LastErrorText());
    base_ = ::VirtualAllocEx(process_.Get(), nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    // A throw here skips the destructor, as the object was never complete; the process handle is
    // still released, being an already constructed member.
    if (!base_)
        throw std::runtime_error("VirtualAllocEx: " + LastErrorText());
}

// The body runs before the members are destroyed, so the process handle is still open for this
// call. MEM_RELEASE demands a size of 0 and frees the whole reservation.
RemoteMemory::~RemoteMemory() { ::VirtualFreeEx(process_.Get(), base_, 0, MEM_RELEASE); }

LPARAM RemoteMemory::Address(std::size_t offset) const
{
    return reinterpret_cast<LPARAM>(static_cast<char*>(base_) + offset);
}

bool RemoteMemory::HasNarrowerPointers() const
{
#ifdef _WIN64
    BOOL wow64 = FALSE;
    return ::IsWow64Process(process_.Get(), &wow64) && wow64;
#else
    return false;
#endif
}

void RemoteMemory::Write(std::size_t offset, const void* data, std::size_t size) const
{
    SIZE_T written = 0;
    // The range is tested first: with a buffer of 100 bytes, 20 bytes at offset 90 end at 110 and
    // are refused before the other process is touched.
    if (offset + size > size_
        || !::WriteProcessMemory(process_.Get(), static_cast<char*>(base_) + offset, data, size, &written)
        || written != size)
        throw std::runtime_error("WriteProcessMemory: " + LastErrorText());
}

void RemoteMemory::Read(std::size_t offset, void* data, std::size_t size) const
{
    SIZE_T read = 0;
    if (offset + size > size_
        || !::ReadProcessMemory(process_.Get(), static_cast<char*>(base_) + offset, data, size, &read)
        || read != size)
        throw std::runtime_error("ReadProcessMemory: " + LastErrorText());
}

} // namespace uidriver
