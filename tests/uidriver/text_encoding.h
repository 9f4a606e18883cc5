#pragma once
#include <optional>
#include <string>

namespace uidriver {

// UTF-8 text (as the test sources hold it) in the ANSI code page the programs under test use, or nothing
// when that code page cannot represent it (Japanese under code page 1252).
std::optional<std::string> AnsiFromUtf8(const std::string& utf8);

// UTF-16 text of UTF-8 or of the ANSI code page.
std::wstring WideFromUtf8(const std::string& utf8);
std::wstring WideFromAnsi(const std::string& ansi);

std::string Utf8FromWide(const std::wstring& wide);

// UTF-16 text in the ANSI code page; characters it cannot hold become '?'.
std::string AnsiFromWide(const std::wstring& wide);

} // namespace uidriver
