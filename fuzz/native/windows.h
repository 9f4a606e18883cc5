#pragma once
// The native build's stand-in for the few platform calls the ZIP format and the name rules make: the
// code page's conversions, its lead bytes and the invariant upper-casing (windows_seam.cpp), and the
// types and handle closers the framework's headers name. Nothing here is Windows' own text.
#include <cstdint>

using BYTE = unsigned char;
using BOOL = int;
using UINT = unsigned int;
using DWORD = std::uint32_t;
using LONG = std::int32_t;
using LONGLONG = std::int64_t;
using ULONGLONG = std::uint64_t;
using HANDLE = void*;
using HMODULE = void*;
using HGDIOBJ = void*;
using HKEY = void*;
using HDC = void*;
using HWND = void*;
using HICON = void*;

#define WINAPI
#define FALSE 0
#define TRUE 1
#define MAX_PATH 260
#define CP_ACP 0u
#define CP_UTF8 65001u
#define MB_ERR_INVALID_CHARS 0x8u
#define WC_NO_BEST_FIT_CHARS 0x400u
#define LOCALE_INVARIANT 0x7Fu
#define LCMAP_UPPERCASE 0x200u
#define INVALID_HANDLE_VALUE (reinterpret_cast<HANDLE>(-1))

// The ANSI code page the native calls answer for: 932 or 1252.
void SetNativeCodePage(UINT codePage);

UINT GetACP();
BOOL IsDBCSLeadByte(BYTE byte);
int MultiByteToWideChar(UINT codePage, DWORD flags, const char* text, int length, wchar_t* wide, int size);
int WideCharToMultiByte(UINT codePage, DWORD flags, const wchar_t* wide, int length, char* text, int size,
    const char* defaultChar, BOOL* usedDefault);
int LCMapStringW(DWORD locale, DWORD flags, const wchar_t* source, int length, wchar_t* target, int size);
DWORD GetShortPathNameW(const wchar_t* path, wchar_t* shortPath, DWORD size);
int lstrcmpiA(const char* a, const char* b);
DWORD GetLastError();
void SetLastError(DWORD error);

// Declared for the framework's handle guards, which the native build never closes.
BOOL CloseHandle(HANDLE handle);
BOOL FindClose(HANDLE handle);
BOOL FreeLibrary(HMODULE module);
BOOL DeleteObject(HGDIOBJ object);
long RegCloseKey(HKEY key);
BOOL DeleteDC(HDC dc);
BOOL DestroyWindow(HWND window);
BOOL DestroyIcon(HICON icon);
HDC GetDC(HWND window);
int ReleaseDC(HWND window, HDC dc);
