/*
 * Reads a list box by asking for the line count, then for the length and text of each line.
 */
#include "list_box.h"

#include "messages.h"
#include "text_encoding.h"

namespace uidriver {

std::vector<std::string> ListBoxLines(HWND listBox)
{
    std::vector<std::string> lines;
    const LRESULT count = Send(listBox, LB_GETCOUNT);
    for (LRESULT i = 0; i < count; ++i) {
        const LRESULT length = SendWide(listBox, LB_GETTEXTLEN, i);
        // The length leaves out the terminating NUL that LB_GETTEXT also writes, hence the extra
        // character.
        std::wstring line(length > 0 ? static_cast<std::size_t>(length) + 1 : 1, L'\0');
        const LRESULT copied = SendWide(listBox, LB_GETTEXT, i, reinterpret_cast<LPARAM>(line.data()));
        // Drops that NUL; an error (negative) or no answer (0) gives an empty line, so indexes
        // still match.
        line.resize(copied > 0 ? static_cast<std::size_t>(copied) : 0);
        lines.push_back(AnsiFromWide(line));
    }
    return lines;
}

int ListBoxSelection(HWND listBox) { return static_cast<int>(Send(listBox, LB_GETCURSEL)); }

} // namespace uidriver
