// The message catalogue of the built launcher, loaded through the framework's lookup in the language of
// the run (LANG=ja_JP.UTF-8: code page 932 bytes; LANG=en_US.UTF-8: the English texts).
#include "exe_resources.h"
#include "base/resources.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// One catalogue entry with the text expected in each language.
struct Message {
    UINT id;
    const char* japanese; // UTF-8
    const char* english;
};

// "\n" is one line feed; the leading blank of several Japanese texts is the ideographic space U+3000.
const Message kMessages[] = {
    { 28701, u8"ORBIS-FIELDビューアーは既に起動されています。",
        "Orbis Field Processor has already been running." },
    { 28702, u8"OFView.qpkが存在しません。\nアプリケーションを終了します。",
        "OFView.qpk does not exist. \nExit the application." },
    { 28703, u8"OFView.qpkが不正です。アプリケーションを終了します。",
        "OFView.qpk is invalid. Exit the application." },
    { 28704, u8"展開先の指定", "Specify the extraction location" },
    { 28705,
        u8"指定したフォルダーには展開できません。\n以下の条件に当てはまっていないかご確認ください。\n"
        u8"・ローカルドライブ以外を指定している。\n・ハードディスク容量が少ないドライブを指定している。",
        "Can not extract to the specified folder. \nPlease confirm that the conditions do not match the "
        "following. \n"
        "-Other than local drive is specified. \n-Specifying the drive with little capacity." },
    { 28706, u8"OFView.qpkの展開に失敗しました。", "Failed to extract OFView.qpk." },
    { 28707, u8"バージョン情報 OFViewOpen(&A)...", "Version Information OFViewOpen(&A)..." },
    { 28708, u8" (64ビット) ", " (64 bit) " },
    { 28709, u8" (32ビット) ", " (32 bit) " },
    { 28710, u8"・以下のOS以外での動作を保証しておりません。",
        "-Performance is not guaranteed for other than the following operation systems." },
    { 28711, u8"\u3000Windows 7 SP1, 8.1, 10", "  Windows 7 SP1, 8.1, 10" },
    { 28712, u8"ディスク容量(C)", "Disk capacity(C)" },
    { 28713, u8"Windowsドライブが必要容量を満たしていません。",
        "The Windows drive does not fulfill required capacity." },
    { 28714, u8"取得に失敗しました。", "Failed to acquire." },
    { 28715, u8"ベンダー", "Vendor" },
    { 28716, u8"レンダラー", "Renderer" },
    { 28717, u8"OpenGL バージョン", "OpenGL version" },
    { 28718, u8"・以下のいずれかの要因で、OpenGLが必要環境（バージョン3.0以上）を満たしていません。",
        "-OpenGL does not fulfill the required environment (Later than version 3.0) because of any of the "
        "following "
        "factors." },
    { 28719, u8"\u3000ディスプレイアダプターがOpenGL3.0以上に対応していません。",
        " The display adaptor does not support the OpenGL3.0 or later." },
    { 28720, u8"\u3000グラフィックドライバーが古い可能性があります。", " Graphics driver is old." },
    { 28721, u8"ORBIS-FIELDが正常に動作する環境です。",
        "Orbis Field Processor is the environment that this application works properly." },
    { 28722, u8"タイトル", "Title" },
    { 28723, u8"情報", "Information" },
    { 28724, u8"以前の Micrsoft Windows", "Former Microsoft Windows" },
    { 28725, u8"未知の Micrsoft Windows Server", "Unknown Microsoft Windows Server" },
    { 28726, u8"未知の Micrsoft Windows", "Unknown Microsoft Windows" },
    { 28727, u8"フォルダーの選択", "Select folder" },
    { 28728, u8"パスが指定されていません。", "Path is not specified." },
    { 28729, u8"ネットワークドライブには指定できません。", "Can not be specified to network drive." },
    { 28730, u8"指定されたドライブには変更できません。", "Can not change to the specified drive." },
    { 28731, u8"指定したパスには、不正な文字が含まれています。",
        "Invalid characters are included in the specified path." },
    { 28732, u8"ORBIS-FIELD 動作環境の確認", "Confirm operating environment of Orbis Field Processor" },
    { 28733, u8"閉じる", "Close" },
    { 28734, u8"メッセージ", "Message" },
    { 28735,
        u8"・以下の理由により動作が安定しない可能性があります。\n\u300064ビット版のOSで動作させることを推奨し"
        u8"ます。",
        "**" },
    { 28736, u8"・以下の動作制限を超えているため起動できません。\n\u300064ビット版のOSで動作させてください。",
        "**" },
    { 28737, u8"\u3000\u3000- 本データの点群数が%d億点以上", "**" },
    { 28738, u8"\u3000\u3000- 本データに三角網、メッシュまたは画像データが存在", "**" },
    { 28739,
        u8"\u3000\u3000- 利用可能な空きメモリが%dGB以下\n\u3000\u3000 "
        u8"(不要なアプリケーションを終了させるなど空メモリを増やしてください)",
        "**" },
    { 28740, u8"ビューアーの起動に失敗しました。\n%s原因は以下のファイルに記録されています。\n%s",
        "Failed to start the viewer.\n%sThe reason is recorded in the following file.\n%s" },
    { 28741, u8"ビューアー用に展開したファイルを削除しています。",
        "Deleting the files extracted for the viewer." },
};

enum class RunLanguage { Japanese, English };

// The run's language as the test bench set it; without LANG, the user-interface language decides.
RunLanguage LanguageOfRun()
{
    const char* lang = std::getenv("LANG");
    // rfind with position 0 tests the prefix only: "ja_JP.UTF-8" matches, while a value such as
    // "C" matches neither language and falls through to the user-interface language.
    if (lang && std::string(lang).rfind("ja", 0) == 0)
        return RunLanguage::Japanese;
    if (lang && std::string(lang).rfind("en", 0) == 0)
        return RunLanguage::English;
    return PRIMARYLANGID(::GetThreadUILanguage()) == LANG_JAPANESE ? RunLanguage::Japanese
                                                                   : RunLanguage::English;
}

// Goes through UTF-16, since the Windows calls convert only between wide text and one code page.
// Each conversion runs twice, first to measure and then to write. The length -1 makes both count
// the terminating NUL: "閉じる" measures 4 wide characters and then 7 bytes in code page 932, and
// comes back as 6 bytes.
std::string Utf8ToCodePage(const char* utf8, UINT codePage)
{
    const std::wstring wide = [&] {
        std::wstring w(
            static_cast<std::size_t>(::MultiByteToWideChar(CP_UTF8, 0, utf8, -1, nullptr, 0)), L'\0');
        ::MultiByteToWideChar(CP_UTF8, 0, utf8, -1, &w[0], static_cast<int>(w.size()));
        // Drops the NUL that the call counted and wrote; the string keeps its own terminator.
        w.pop_back();
        return w;
    }();
    std::string narrow(static_cast<std::size_t>(::WideCharToMultiByte(
                           codePage, 0, wide.c_str(), -1, nullptr, 0, nullptr, nullptr)),
        '\0');
    ::WideCharToMultiByte(
        codePage, 0, wide.c_str(), -1, &narrow[0], static_cast<int>(narrow.size()), nullptr, nullptr);
    // Without this the result would be one byte longer than the loaded text and no comparison
    // would match.
    narrow.pop_back();
    return narrow;
}

// Each test gets a fresh fixture, so the launcher's module is loaded before the test body and
// stays loaded until it ends.
class Messages : public ::testing::Test {
protected:
    ExeResources exe_;
};

// Checks the conditions the other tests build on: if the process does not really run in the
// language that LANG names, the text comparisons fail for a reason that has nothing to do with the
// catalogue.
TEST_F(Messages, RunsInTheRequestedLanguage)
{
    if (LanguageOfRun() == RunLanguage::Japanese) {
        // 0x0411 is Japanese as used in Japan. The code page matters as well, because the Japanese
        // texts are expected as code page 932 bytes.
        EXPECT_EQ(::GetThreadUILanguage(), 0x0411);
        EXPECT_EQ(::GetACP(), 932u);
    } else {
        // Only the primary language is compared, so English of whatever region passes.
        EXPECT_EQ(PRIMARYLANGID(::GetThreadUILanguage()), LANG_ENGLISH);
    }
}

// Walks the whole table in one language per run; both columns are covered only by running the
// program once in each language.
TEST_F(Messages, EveryMessageLoadsByteExact)
{
    const bool japanese = LanguageOfRun() == RunLanguage::Japanese;
    for (const Message& m : kMessages) {
        // The Japanese column is UTF-8 in the source and must be converted first. The English
        // column is plain ASCII, whose bytes are the same in UTF-8 and in the Windows code pages.
        const std::string expected = japanese ? Utf8ToCodePage(m.japanese, 932) : std::string(m.english);
        // A mismatch does not stop the loop, so one run reports each differing message by its
        // number.
        EXPECT_EQ(LoadResourceString(exe_.Module(), m.id).str(), expected) << "message " << m.id;
    }
}

// String resources are stored in blocks of 16, with the number divided by 16 choosing the block.
// 28742 falls into 28736 to 28751, together with 28741, and 28700 into 28688 to 28703, together
// with 28701, so both blocks exist and only the entries are empty. Number 1 belongs to the block 0
// to 15, for which the launcher has no resource.
TEST_F(Messages, MissingMessagesAreEmpty)
{
    EXPECT_TRUE(LoadResourceString(exe_.Module(), 28742).IsEmpty()) << "empty entry of an existing block";
    EXPECT_TRUE(LoadResourceString(exe_.Module(), 28700).IsEmpty()) << "entry before the first message";
    EXPECT_TRUE(LoadResourceString(exe_.Module(), 1).IsEmpty()) << "block that does not exist";
}

} // namespace
