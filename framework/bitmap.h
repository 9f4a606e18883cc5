#pragma once
// CBitmap: owns one GDI bitmap.
#include "framework/unique_handle.h"

#include <windows.h>

class CBitmap {
public:
    // Takes ownership of the bitmap (after freeing one held before); FALSE for a null handle.
    BOOL Attach(HBITMAP bitmap)
    {
        bitmap_.Reset(bitmap);
        return bitmap != nullptr;
    }
    HBITMAP GetSafeHandle() const { return static_cast<HBITMAP>(bitmap_.Get()); }

private:
    fw::UniqueGdiObject bitmap_;
};
