/*
 * Extends a menu by two appends, both skipped for a null or empty text.
 */
#include "ui/system_menu.h"

void AppendAboutItem(HMENU menu, UINT id, const char* text)
{
    if (!text || !*text)
        return;
    ::AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    ::AppendMenuA(menu, MF_STRING, id, text);
}
