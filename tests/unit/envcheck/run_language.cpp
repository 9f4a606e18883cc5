#include "run_language.h"

#include "base/resources.h"

#include <windows.h>

bool IsJapaneseRun() { return PRIMARYLANGID(::GetUserDefaultUILanguage()) == LANG_JAPANESE; }

std::string Ansi(const char* utf8)
{
    const int wideLength = ::MultiByteToWideChar(CP_UTF8, 0, utf8, -1, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(wideLength), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8, -1, &wide[0], wideLength);
    const int length = ::WideCharToMultiByte(CP_ACP, 0, wide.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(length), '\0');
    ::WideCharToMultiByte(CP_ACP, 0, wide.c_str(), -1, &narrow[0], length, nullptr, nullptr);
    // A source length of -1 makes both conversions count the terminating zero, which is dropped
    // here.
    narrow.pop_back();
    return narrow;
}

void UseOwnResources() { fw::SetInstanceHandle(::GetModuleHandleW(nullptr)); }
