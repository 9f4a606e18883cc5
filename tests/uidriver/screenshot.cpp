/*
 * Captures screen pixels and saves them as PNG files. SaveScreenshot takes its pixels from
 * CaptureWindow, which forces a repaint, gets a rectangle from ScreenArea and calls CaptureScreen
 * repeatedly until the picture settles. The pixels come from the screen and not from the window,
 * so whatever covers the window is in the picture too.
 */
#include "screenshot.h"

#include "dib_canvas.h"
#include "disk.h"
#include "png.h"

#include <stdexcept>
#include <utility>

namespace uidriver {

namespace {

} // namespace

RECT ScreenArea(HWND window)
{
    RECT area { 0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN) };
    if (window)
        ::GetWindowRect(window, &area);
    return area;
}

Pixels CaptureScreen(const RECT& area)
{
    // Guarantees a positive width and height before they are cast to unsigned below.
    if (area.right <= area.left || area.bottom <= area.top)
        throw std::runtime_error("CaptureScreen: empty area");
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    const fw::WindowDc screen(nullptr);
    DibCanvas canvas(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height));
    if (!screen || !::BitBlt(canvas.Dc(), 0, 0, width, height, screen.Get(), area.left, area.top, SRCCOPY))
        throw std::runtime_error("CaptureScreen: BitBlt from the screen failed");
    return canvas.Read();
}

Pixels CaptureWindow(HWND window, Timeout timeout)
{
    if (window)
        ::RedrawWindow(window, nullptr, nullptr,
            RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    // Measured once, so that all captures have the same size and can be compared; a window that
    // moves meanwhile is not followed.
    const RECT area = ScreenArea(window);
    Pixels last = CaptureScreen(area);
    // The result is ignored: a window that never settles, such as one with an animation, yields
    // its latest capture and no error.
    PollUntil(
        [&] {
            Pixels next = CaptureScreen(area);
            const bool settled = next.rgb == last.rgb;
            last = std::move(next);
            return settled;
        },
        timeout, Timeout { 100 });
    return last;
}

std::string ScreenshotFile(const std::string& folder, const std::string& name)
{
    // Every language but Japanese counts as English: "main" in "shots" becomes "shots/main-en.png"
    // on a German system.
    const bool japanese = PRIMARYLANGID(::GetUserDefaultUILanguage()) == LANG_JAPANESE;
    return folder + '/' + name + (japanese ? "-ja" : "-en") + ".png";
}

void SaveScreenshot(const std::string& pngPath, HWND window)
{
    const Pixels pixels = CaptureWindow(window);
    MakeFolders(ParentFolder(pngPath));
    WriteWholeFile(pngPath, EncodePng(pixels.width, pixels.height, pixels.rgb));
}

} // namespace uidriver
