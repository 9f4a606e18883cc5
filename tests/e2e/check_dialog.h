#pragma once
// The launcher's check dialog as the end-to-end tests find and read it, and the texts of its OpenGL
// findings.
#include "catalogue_text.h"

#include <windows.h>

#include <string>
#include <vector>

inline const CatalogueText kGLInsufficient {
    "・以下のいずれかの要因で、OpenGLが必要環境（バージョン3.0以上）を満たしていません。",
    "-OpenGL does not fulfill the required environment (Later than version 3.0) because of any of the "
    "following factors."
};
inline const CatalogueText kGLAdapter { "\u3000ディスプレイアダプターがOpenGL3.0以上に対応していません。",
    " The display adaptor does not support the OpenGL3.0 or later." };
inline const CatalogueText kGLDriver { "\u3000グラフィックドライバーが古い可能性があります。",
    " Graphics driver is old." };
inline const CatalogueText kAcquireFailed { "取得に失敗しました。", "Failed to acquire." };

inline constexpr LPARAM kRowWarning = 98;
inline constexpr LPARAM kRowError = 99;

// The check dialog is the launcher's dialog with the message list; null when none came within a run's
// time-out.
HWND WaitForCheckDialog(DWORD launcher);

// What the check dialog shows.
struct CheckDialogReport {
    std::vector<std::vector<std::string>> rows;
    std::vector<LPARAM> marks;
    std::vector<std::string> lines;
    bool startVisible = false;
};

CheckDialogReport ReadCheckDialog(HWND dialog);

// The lines the texts make in the run's language; a text the language leaves empty makes none.
std::vector<std::string> Expected(const std::vector<const CatalogueText*>& texts);
