/*
 * Draws an icon centred in a window's client area while the window answers WM_PAINT.
 */
#include "framework/iconic_paint.h"

#include "framework/paint_dc.h"

namespace fw {

void PaintIconCentred(CWnd& window, HICON icon)
{
    CPaintDC dc(&window);
    window.SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
    const int cxIcon = ::GetSystemMetrics(SM_CXICON);
    const int cyIcon = ::GetSystemMetrics(SM_CYICON);
    RECT rect;
    window.GetClientRect(&rect);
    // The added 1 rounds an odd gap up: 101 free pixels give (101 + 1) / 2 = 51.
    const int x = (rect.right - rect.left - cxIcon + 1) / 2;
    const int y = (rect.bottom - rect.top - cyIcon + 1) / 2;
    ::DrawIcon(dc.GetSafeHdc(), x, y, icon);
}

} // namespace fw
