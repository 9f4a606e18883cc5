#pragma once
// Whether package entry names can become files and folders of their own below the extraction folder, as
// Windows reads names: each name alone, and all of a package's names together as one tree.
#include "base/cstring.h"

#include <memory>
#include <vector>

// The name buffer entry names are read into, terminator included.
inline constexpr int kEntryNameBufferSize = 260;

enum class NameProblem {
    None,
    TooLong, // 260 bytes or more: it would be cut to another name
    OutsideFolder, // absolute, a drive, or a part that climbs ("..", ". .")
    EmptyPart, // "a\\b" with two separators: Windows folds it to "a\b"
    ReservedCharacter, // control characters and < > : " | ? *, which no Windows name holds
    TrailingDotOrSpace, // Windows drops them: "a." is "a"
    DeviceName, // CON, PRN, AUX, NUL, COM1-9, LPT1-9 with any extension: Windows opens the device
    PathTooLong, // its path in the extraction folder is past what the narrow calls (and the viewer) name
    ShortNameForm, // shaped like a short (8.3) name beside names that get one: it may open another's file
};

// The name of the extraction folder itself, which a package may hold as a folder entry ("./").
inline constexpr char kCurrentFolderEntryName[] = ".\\";

// `name` (in the ANSI code page, with "\" separators) as every common extractor reads it: each "." part
// that a separator follows is the folder it stands in, and goes ("./a.txt" is "a.txt", "a\.\b" is
// "a\b"). A name of nothing else is kCurrentFolderEntryName. A "." at the name's end stays, and so does
// "..".
CString WithoutCurrentFolderParts(const char* name);

// `name` is in the ANSI code page with every "/" already "\" (a folder entry ends with "\") and without
// "." parts (WithoutCurrentFolderParts); `storedLength` is the length the archive gives for it.
NameProblem CheckEntryName(const char* name, unsigned long storedLength);

// Whether the entry's path below folder (which ends with "\"), for a name CheckEntryName accepted, can be
// named by the narrow calls that write, read and delete it, and by the viewer: the file's path shorter
// than MAX_PATH, and each of its folders' shorter than MAX_PATH - 12, which leaves room for a short name in
// it. PathTooLong otherwise.
NameProblem CheckEntryPath(const char* folder, const char* name);

// A short English phrase for the problem, for the failure log and the package producer.
const char* NameProblemText(NameProblem problem);

// The names of one package as Windows will see them in one folder: without regard to letter case. Each
// name added claims its file (or folder, for a name ending in "\") and every folder above it.
class EntryNameTree {
public:
    EntryNameTree();
    ~EntryNameTree();
    EntryNameTree(const EntryNameTree&) = delete;
    EntryNameTree& operator=(const EntryNameTree&) = delete;

    // Claims the paths of a name CheckEntryName accepted, for entry `number`. -1 when they fit beside the
    // names claimed before; otherwise the number of the earlier entry that already names the same file,
    // or that uses as a file what this one uses as a folder (or the other way round). A folder named by
    // several entries is no clash.
    int Claim(const char* name, int number);

    // A name shaped like a short (8.3) alias ("LONGFI~1.TXT", "LONG~A1B.TXT") in a folder whose other
    // names get such aliases may open one of their files: the first such entry of each folder, with the
    // first entry whose name there gets an alias.
    struct ShortNameClash {
        int shortNamed;
        int longNamed;
    };
    std::vector<ShortNameClash> ShortNameClashes() const;

private:
    struct Claims;
    std::unique_ptr<Claims> claims_;
};
