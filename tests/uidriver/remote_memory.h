#pragma once
// A buffer inside another process, for messages whose parameters Windows does not carry across
// processes (list-view items, the folder chooser's selection): the pointer in the message must be an
// address of the receiving process.
#include "base/unique_handle.h"

#include <windows.h>

#include <cstddef>
#include <string>

namespace uidriver {

class RemoteMemory {
public:
    // Throws std::runtime_error when the process cannot be opened or has no room.
    RemoteMemory(DWORD processId, std::size_t size);
    ~RemoteMemory();
    RemoteMemory(const RemoteMemory&) = delete;
    RemoteMemory& operator=(const RemoteMemory&) = delete;

    // The buffer's address (plus offset) as the other process sees it, ready for an LPARAM.
    LPARAM Address(std::size_t offset = 0) const;

    // The other process lays structures out for 32 bits while this one does not: Windows does not
    // translate the structures of these messages between the two.
    bool HasNarrowerPointers() const;

    // Throw std::runtime_error on failure.
    void Write(std::size_t offset, const void* data, std::size_t size) const;
    void Read(std::size_t offset, void* data, std::size_t size) const;

private:
    fw::UniqueKernelHandle process_;
    void* base_ = nullptr;
    std::size_t size_ = 0;
};

} // namespace uidriver
