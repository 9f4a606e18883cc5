/*
 * Turns the bytes of an extended dialog template into a DialogTemplate, and gives the parsed types
 * the comparison and printing that test assertions need. Parsing is one forward pass over a
 * ByteReader, so the order of the reads is the format itself, and moving one shifts everything
 * after it. Truncation is not checked at each field: the reader yields zeros past the end and
 * remembers the failure, which is tested once before the result is returned.
 */
#include "dialog_template.h"

#include "byte_reader.h"

namespace {

NameOrOrdinal ReadNameOrOrdinal(ByteReader& in)
{
    NameOrOrdinal value;
    // The first word decides the kind: 0xFFFF 0x0080 gives ordinal 128, a lone 0 leaves both
    // members empty, and 0x004F 0x004B 0 gives the name "OK", its first letter being the word
    // already read.
    const WORD first = in.Read<WORD>();
    if (first == 0xFFFF) {
        value.ordinal = in.Read<WORD>();
    } else if (first != 0) {
        value.name = static_cast<wchar_t>(first);
        value.name += in.ReadString();
    }
    return value;
}

DialogRect ReadRect(ByteReader& in)
{
    DialogRect r;
    r.x = in.Read<short>();
    r.y = in.Read<short>();
    r.cx = in.Read<short>();
    r.cy = in.Read<short>();
    return r;
}

DialogControl ReadControl(ByteReader& in)
{
    // Controls start on a DWORD boundary counted from the start of the resource, so a position of
    // 58 moves to 60.
    in.AlignTo(sizeof(DWORD));
    DialogControl control;
    control.helpId = in.Read<DWORD>();
    control.exStyle = in.Read<DWORD>();
    control.style = in.Read<DWORD>();
    control.rect = ReadRect(in);
    control.id = in.Read<DWORD>();
    control.windowClass = ReadNameOrOrdinal(in);
    control.text = ReadNameOrOrdinal(in);
    // A byte count, 0 when the control has no creation data.
    const WORD extra = in.Read<WORD>();
    for (WORD i = 0; i < extra; ++i)
        control.creationData.push_back(in.Read<BYTE>());
    return control;
}

} // namespace

bool operator==(const NameOrOrdinal& a, const NameOrOrdinal& b)
{
    return a.ordinal == b.ordinal && a.name == b.name;
}

std::ostream& operator<<(std::ostream& out, const NameOrOrdinal& value)
{
    // Ordinal 0 marks the string form, so an empty field prints as "".
    if (value.ordinal)
        return out << "#" << value.ordinal;
    out << '"';
    for (wchar_t c : value.name)
        out << (c < 0x80 ? static_cast<char>(c) : '?');
    return out << '"';
}

bool operator==(const DialogRect& a, const DialogRect& b)
{
    return a.x == b.x && a.y == b.y && a.cx == b.cx && a.cy == b.cy;
}

std::ostream& operator<<(std::ostream& out, const DialogRect& r)
{
    return out << r.x << "," << r.y << "," << r.cx << "," << r.cy;
}

std::optional<DialogTemplate> ParseDialogTemplate(const std::vector<BYTE>& bytes)
{
    ByteReader in(bytes);
    DialogTemplate dialog;
    dialog.version = in.Read<WORD>();
    dialog.signature = in.Read<WORD>();
    // Tells the extended form from the plain one, which lacks this pair. Empty input stops here
    // too, as its version reads as 0.
    if (dialog.version != 1 || dialog.signature != 0xFFFF)
        return std::nullopt;
    dialog.helpId = in.Read<DWORD>();
    dialog.exStyle = in.Read<DWORD>();
    dialog.style = in.Read<DWORD>();
    const WORD count = in.Read<WORD>();
    dialog.rect = ReadRect(in);
    dialog.menu = ReadNameOrOrdinal(in);
    dialog.windowClass = ReadNameOrOrdinal(in);
    dialog.caption = in.ReadString();
    // The font fields are present only with this style bit; reading them without it would consume
    // the first control's bytes.
    if (dialog.style & DS_SETFONT) {
        dialog.pointSize = in.Read<WORD>();
        dialog.weight = in.Read<WORD>();
        dialog.italic = in.Read<BYTE>();
        dialog.charset = in.Read<BYTE>();
        dialog.typeface = in.ReadString();
    }
    for (WORD i = 0; i < count; ++i)
        dialog.controls.push_back(ReadControl(in));
    // Also catches a control count larger than the data holds; the controls read past the end are
    // discarded with the rest.
    if (in.Failed())
        return std::nullopt;
    return dialog;
}
