/*
 * Merges the caller's environment with the changes in a map, then writes the map out as one block.
 * The changes go in last, so they win, and the map's order gives the sorting by name that Windows
 * expects.
 */
#include "environment_block.h"

#include <windows.h>

#include <map>

namespace uidriver {

namespace {

struct NameLess {
    bool operator()(const std::string& a, const std::string& b) const
    {
        return ::CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, a.c_str(), -1, b.c_str(), -1)
            == CSTR_LESS_THAN;
    }
};

} // namespace

std::string MakeEnvironmentBlock(const std::vector<std::pair<std::string, std::string>>& changes)
{
    std::map<std::string, std::string, NameLess> variables;
    if (char* current = ::GetEnvironmentStringsA()) {
        for (const char* entry = current; *entry; entry += std::string(entry).size() + 1) {
            const std::string text = entry;
            // Names may start with '=' (the per-drive current folders).
            const std::size_t equals = text.find('=', 1);
            // For "=C:=C:\work" the search from 1 stops at the second '=': name "=C:", value
            // "C:\work".
            if (equals != std::string::npos)
                variables[text.substr(0, equals)] = text.substr(equals + 1);
        }
        ::FreeEnvironmentStringsA(current);
    }
    // An existing key keeps its spelling: a change to "PATH" over "Path" writes "Path=" with the
    // new value.
    for (const auto& [name, value] : changes)
        variables[name] = value;
    std::string block;
    for (const auto& [name, value] : variables) {
        block += name + '=' + value;
        block += '\0';
    }
    block += '\0';
    return block;
}

} // namespace uidriver
