#pragma once
// Paths the system gives in UTF-16, handed to narrow code in a spelling the ANSI code page carries. A
// folder named in another script ("点群データ" under code page 1252, "Müller" under 932) would otherwise
// reach the narrow calls with '?' in place of every character the code page lacks.
#include "framework/cstring.h"

#include <optional>
#include <string>

namespace fw {

// A path in the ANSI code page and whether it names what the UTF-16 form named.
struct AnsiConversion {
    CString text;
    bool lossless = false;
};

// path in the ANSI code page; lossy when a character had to be replaced, best fits included ("ü" as "u").
AnsiConversion ToAnsi(const std::wstring& path);

// The spelling narrow code gets: the path itself when the code page carries it, else its short (8.3)
// form, which needs none of the missing characters; nothing when neither converts without loss (short
// names switched off on that volume) or the spelling would not fit a MAX_PATH buffer.
// shortForm: nothing when the system gave no short form.
std::optional<CString> ChooseAnsiSpelling(
    const AnsiConversion& path, const std::optional<AnsiConversion>& shortForm);

// The spelling of an existing file or folder's path, as ChooseAnsiSpelling decides.
std::optional<CString> AnsiPath(const std::wstring& path);

} // namespace fw
