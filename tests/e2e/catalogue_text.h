#pragma once
// The launcher's texts as the tests expect them, in the user-interface language of the run.
#include "text_encoding.h"

#include <windows.h>

#include <string>

inline bool JapaneseUi() { return PRIMARYLANGID(::GetUserDefaultUILanguage()) == LANG_JAPANESE; }

// "ja" or "en": the suffix of the run's screenshots.
inline std::string LanguageTag() { return JapaneseUi() ? "ja" : "en"; }

// A text of the launcher in both languages, as the test's source holds it (UTF-8).
struct CatalogueText {
    const char* japanese;
    const char* english;

    std::string Expected() const
    {
        const auto text = uidriver::AnsiFromUtf8(JapaneseUi() ? japanese : english);
        return text ? *text : std::string("(not representable)");
    }
};

inline const CatalogueText kExtractionFailed { "OFView.qpkの展開に失敗しました。",
    "Failed to extract OFView.qpk." };
inline const CatalogueText kViewerRunning { "ORBIS-FIELDビューアーは既に起動されています。",
    "Orbis Field Processor has already been running." };
