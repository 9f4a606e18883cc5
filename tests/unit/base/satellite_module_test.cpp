#include "base/resources.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// The abbreviation the platform gives the user-interface language of the run.
const wchar_t* LanguageAbbreviation()
{
    return PRIMARYLANGID(::GetUserDefaultUILanguage()) == LANG_JAPANESE ? L"JPN" : L"ENU";
}

// A fresh folder holding copies of the probe modules under the names a case asks for.
class SatelliteFolder {
public:
    SatelliteFolder()
    {
        wchar_t temporary[MAX_PATH];
        wchar_t name[MAX_PATH];
        ::GetTempPathW(MAX_PATH, temporary);
        ::GetTempFileNameW(temporary, L"sat", 0, name);
        ::DeleteFileW(name);
        ::CreateDirectoryW(name, nullptr);
        folder_ = name;
    }
    ~SatelliteFolder()
    {
        for (const std::wstring& file : files_)
            ::DeleteFileW(file.c_str());
        ::RemoveDirectoryW(folder_.c_str());
    }
    SatelliteFolder(const SatelliteFolder&) = delete;
    SatelliteFolder& operator=(const SatelliteFolder&) = delete;

    std::wstring Executable() const { return folder_ + L"\\launcher.exe"; }

    void Add(const std::wstring& suffix, const std::wstring& source)
    {
        files_.push_back(folder_ + L"\\launcher" + suffix + L".dll");
        ASSERT_TRUE(::CopyFileW(source.c_str(), files_.back().c_str(), TRUE));
    }
    void AddBroken(const std::wstring& suffix)
    {
        files_.push_back(folder_ + L"\\launcher" + suffix + L".dll");
        const HANDLE file
            = ::CreateFileW(files_.back().c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        DWORD written = 0;
        ::WriteFile(file, "not a module", 12, &written, nullptr);
        ::CloseHandle(file);
    }

private:
    std::wstring folder_;
    std::vector<std::wstring> files_;
};

std::wstring Widen(const char* path)
{
    return std::wstring(path, path + std::char_traits<char>::length(path));
}

TEST(SatelliteModule, ChoiceByLanguageThenLoc)
{
    const std::wstring language = LanguageAbbreviation();
    const std::wstring languageProbe = Widen(LANGUAGE_PROBE_DLL);
    const std::wstring locProbe = Widen(LOC_PROBE_DLL);
    struct Case {
        const char* name;
        bool withLanguage;
        bool brokenLanguage;
        bool withLoc;
        const char* expected; // the probe's string, or null for no module
    };
    const Case cases[] = {
        { "none", false, false, false, nullptr },
        { "language only", true, false, false, "language" },
        { "LOC only", false, false, true, "LOC" },
        { "language before LOC", true, false, true, "language" },
        { "unloadable language file", false, true, true, "LOC" },
    };
    for (const Case& c : cases) {
        SatelliteFolder folder;
        if (c.withLanguage)
            folder.Add(language, languageProbe);
        if (c.brokenLanguage)
            folder.AddBroken(language);
        if (c.withLoc)
            folder.Add(L"LOC", locProbe);
        const fw::UniqueModule module = fw::LoadSatelliteResourceModule(folder.Executable());
        if (!c.expected) {
            EXPECT_FALSE(module) << c.name;
            continue;
        }
        ASSERT_TRUE(module) << c.name;
        EXPECT_EQ(LoadResourceString(module.Get(), 1), c.expected) << c.name;
    }
}

} // namespace
