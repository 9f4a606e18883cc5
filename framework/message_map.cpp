/*
 * Searches a class's rows in order and then its bases' rows, so a derived row wins over a base
 * row.
 */
#include "framework/message_map.h"

namespace fw {

namespace {

bool Takes(const MessageMapEntry& row, UINT message, WPARAM wParam)
{
    if (row.message != message)
        return false;
    // The high word of wParam carries the notification code, the low word the control id.
    if (message == WM_COMMAND)
        return row.code == HIWORD(wParam) && row.id == LOWORD(wParam);
    return true;
}

} // namespace

MessageHandler FindHandler(const MessageMap* map, UINT message, WPARAM wParam)
{
    for (; map; map = map->base)
        for (std::size_t i = 0; i < map->count; ++i)
            if (Takes(map->entries[i], message, wParam))
                return map->entries[i].handler;
    return nullptr;
}

} // namespace fw
