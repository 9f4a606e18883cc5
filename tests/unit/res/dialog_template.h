#pragma once
// An extended dialog template (DIALOGEX) read back from its resource bytes.
#include <windows.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

// A field that holds either an ordinal (0xFFFF followed by a number) or a string.
struct NameOrOrdinal {
    WORD ordinal = 0;
    std::wstring name;
};
bool operator==(const NameOrOrdinal& a, const NameOrOrdinal& b);
std::ostream& operator<<(std::ostream& out, const NameOrOrdinal& value);

struct DialogRect {
    short x, y, cx, cy;
};
bool operator==(const DialogRect& a, const DialogRect& b);
std::ostream& operator<<(std::ostream& out, const DialogRect& r);

struct DialogControl {
    DWORD helpId = 0;
    DWORD exStyle = 0;
    DWORD style = 0;
    DialogRect rect {};
    DWORD id = 0;
    NameOrOrdinal windowClass;
    NameOrOrdinal text;
    std::vector<BYTE> creationData;
};

struct DialogTemplate {
    WORD version = 0;
    WORD signature = 0;
    DWORD helpId = 0;
    DWORD exStyle = 0;
    DWORD style = 0;
    DialogRect rect {};
    NameOrOrdinal menu;
    NameOrOrdinal windowClass;
    std::wstring caption;
    WORD pointSize = 0;
    WORD weight = 0;
    BYTE italic = 0;
    BYTE charset = 0;
    std::wstring typeface;
    std::vector<DialogControl> controls;
};

// Empty if the bytes are not a complete extended template.
std::optional<DialogTemplate> ParseDialogTemplate(const std::vector<BYTE>& bytes);
