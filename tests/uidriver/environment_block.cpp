/*
 * Loads the current environment into a map ordered without regard to case, lays the changes over
 * it, and writes the map out as one string. The map's comparison does both jobs: it makes a change
 * meet the variable it replaces, and it puts the block in the name order Windows expects.
 */
#include "environment_block.h"

#include <windows.h>

#include <map>

namespace uidriver {

namespace {

struct NameLess {
    bool operator()(const std::wstring& a, const std::wstring& b) const
    {
        return ::CompareStringW(LOCALE_INVARIANT, NORM_IGNORECASE, a.c_str(), -1, b.c_str(), -1)
            == CSTR_LESS_THAN;
    }
};

} // namespace

std::wstring MakeEnvironmentBlock(const std::vector<std::pair<std::wstring, std::wstring>>& changes)
{
    std::map<std::wstring, std::wstring, NameLess> variables;
    if (wchar_t* current = ::GetEnvironmentStringsW()) {
        // Entries lie end to end, each with its own NUL, and an empty entry ends the block.
        for (const wchar_t* entry = current; *entry; entry += std::wstring(entry).size() + 1) {
            const std::wstring text = entry;
            // Names may start with '=' (the per-drive current folders).
            const std::size_t equals = text.find(L'=', 1);
            // "=C:=C:\work" splits into the name "=C:" and the value "C:\work"; a search from 0
            // would give an empty name.
            if (equals != std::string::npos)
                variables[text.substr(0, equals)] = text.substr(equals + 1);
        }
        ::FreeEnvironmentStringsW(current);
    }
    // Assigning to a key already present keeps its spelling: a change to "PATH" gives "Path" the
    // new value.
    for (const auto& [name, value] : changes)
        variables[name] = value;
    std::wstring block;
    for (const auto& [name, value] : variables) {
        block += name + L'=' + value;
        block += L'\0';
    }
    block += L'\0';
    return block;
}

} // namespace uidriver
