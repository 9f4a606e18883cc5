#pragma once
// Memory for the many small pieces that a walk of a big directory makes and lets go of together (the
// names, the name tree's keys and nodes), taken in blocks large enough that the heap gets each from the
// system, and given back whole. Taken one by one from the process heap, they would stay committed there
// after they are freed for as long as anything allocated meanwhile lies beyond them: Wine's heap never
// gives back the middle of its regions, and the launcher holds that memory while the viewer runs.
#include <algorithm>
#include <cstddef>
#include <memory_resource>
#include <string_view>

class BulkMemory : public std::pmr::monotonic_buffer_resource {
public:
    BulkMemory()
        : std::pmr::monotonic_buffer_resource(kFirstBlockBytes)
    {
    }

    // A copy of `text`, with a terminating zero, that lives as long as this memory.
    template <class Char> const Char* Keep(std::basic_string_view<Char> text)
    {
        auto* kept = static_cast<Char*>(allocate((text.size() + 1) * sizeof(Char), alignof(Char)));
        *std::copy(text.begin(), text.end(), kept) = Char {};
        return kept;
    }

private:
    // Above the largest block either architecture's heap keeps among its own (about 1 MiB on x64).
    static constexpr std::size_t kFirstBlockBytes = std::size_t { 2 } << 20;
};
