/*
 * Delivers settings stored beside a dialog template to the dialog's controls. ApplyDialogInitData
 * finds and locks the resource, ParseDialogInitData splits it into records that point into the
 * locked bytes, and the matching ones are sent on. A missing resource or control is passed over
 * without an error.
 */
#include "framework/dialog_init_data.h"

#include <cstring>

namespace fw {

namespace {

// Reads a little-endian field at data[offset] if it lies wholly before size.
template <typename T> bool ReadField(const BYTE* data, std::size_t size, std::size_t offset, T& value)
{
    if (offset > size || size - offset < sizeof(T))
        return false;
    std::memcpy(&value, data + offset, sizeof(T));
    return true;
}

} // namespace

std::vector<DialogInitRecord> ParseDialogInitData(const BYTE* data, std::size_t size)
{
    std::vector<DialogInitRecord> records;
    std::size_t offset = 0;
    for (;;) {
        DialogInitRecord record {};
        // The end mark is an id alone, so it is tested before the rest of the header is read. Data
        // that runs out here ends the list too.
        if (!ReadField(data, size, offset, record.controlId) || record.controlId == 0)
            break;
        if (!ReadField(data, size, offset + 2, record.message) || !ReadField(data, size, offset + 4, record.length))
            break;
        offset += 8;
        // Compared by subtraction, because offset + length could wrap where size_t has 32 bits.
        // With 2 bytes left and a length of 3, parsing stops and keeps the earlier records.
        if (record.length > size - offset)
            break;
        record.data = data + offset;
        offset += record.length;
        records.push_back(record);
    }
    return records;
}

void ApplyDialogInitData(HWND dialog, HMODULE module, UINT templateId)
{
    const HRSRC info = ::FindResourceW(module, MAKEINTRESOURCEW(templateId), MAKEINTRESOURCEW(kDialogInitResourceType));
    const HGLOBAL loaded = info ? ::LoadResource(module, info) : nullptr;
    const auto* data = loaded ? static_cast<const BYTE*>(::LockResource(loaded)) : nullptr;
    if (!data)
        return;
    for (const DialogInitRecord& record : ParseDialogInitData(data, ::SizeofResource(module, info))) {
        // The data may hold other messages for other kinds of controls; none of ours needs them.
        if (record.message != kInitControlMessage)
            continue;
        if (const HWND control = ::GetDlgItem(dialog, record.controlId))
            ::SendMessageW(control, record.message, record.length, reinterpret_cast<LPARAM>(record.data));
    }
}

} // namespace fw
