#pragma once
// Whether package entry names can become files and folders of their own below the extraction folder, as
// Windows reads names: each name alone, and all of a package's names together as one tree.
#include <memory>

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
};

// `name` is in the ANSI code page with every "/" already "\" (a folder entry ends with "\");
// `storedLength` is the length the archive gives for it.
NameProblem CheckEntryName(const char* name, unsigned long storedLength);

inline bool IsSafeEntryName(const char* name, unsigned long storedLength)
{
    return CheckEntryName(name, storedLength) == NameProblem::None;
}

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

private:
    struct Claims;
    std::unique_ptr<Claims> claims_;
};
