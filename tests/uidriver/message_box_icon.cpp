/*
 * Identifies an icon by its looks: the static is captured from the screen, each system icon is
 * drawn into a bitmap of the same size and background, and the first that matches in every pixel
 * wins. Drawing at the captured size matters, because images of different sizes count as wholly
 * different.
 */
#include "message_box_icon.h"

#include "dib_canvas.h"
#include "messages.h"
#include "screenshot.h"

namespace uidriver {

namespace {

struct Candidate {
    LPCSTR id;
    MessageBoxIcon icon;
};

// The icons that are tried, in this order; an icon outside this table ends as Unknown.
const Candidate kCandidates[] = {
    { IDI_HAND, MessageBoxIcon::Error },
    { IDI_QUESTION, MessageBoxIcon::Question },
    { IDI_EXCLAMATION, MessageBoxIcon::Warning },
    { IDI_ASTERISK, MessageBoxIcon::Information },
};

// The icon as a static of this size draws it, on the static's own background (its top-left pixel, which
// the round system icons leave uncovered).
Pixels Render(HICON icon, const Pixels& shown)
{
    DibCanvas canvas(shown.width, shown.height);
    const RECT all { 0, 0, static_cast<LONG>(shown.width), static_cast<LONG>(shown.height) };
    // The first three bytes are the R, G and B of the top-left pixel.
    fw::UniqueGdiObject background(::CreateSolidBrush(RGB(shown.rgb[0], shown.rgb[1], shown.rgb[2])));
    ::FillRect(canvas.Dc(), &all, static_cast<HBRUSH>(background.Get()));
    ::DrawIconEx(canvas.Dc(), 0, 0, icon, all.right, all.bottom, 0, nullptr, DI_NORMAL);
    return canvas.Read();
}

} // namespace

const char* IconName(MessageBoxIcon icon)
{
    switch (icon) {
    case MessageBoxIcon::None:
        return "none";
    case MessageBoxIcon::Error:
        return "error";
    case MessageBoxIcon::Question:
        return "question";
    case MessageBoxIcon::Warning:
        return "warning";
    case MessageBoxIcon::Information:
        return "information";
    case MessageBoxIcon::Unknown:
        break;
    }
    return "unknown";
}

MessageBoxIcon IdentifyIcon(HWND iconStatic)
{
    // None means that no icon is shown: no static, a hidden one, or one that answers 0 to
    // STM_GETICON.
    if (!iconStatic || !::IsWindowVisible(iconStatic) || !Send(iconStatic, STM_GETICON))
        return MessageBoxIcon::None;
    const Pixels shown = CaptureWindow(iconStatic);
    for (const auto& candidate : kCandidates) {
        // A single differing pixel rules a candidate out. Icons loaded with a null instance are
        // shared by the system and must not be destroyed.
        if (CountDifferentPixels(Render(::LoadIconA(nullptr, candidate.id), shown), shown) == 0)
            return candidate.icon;
    }
    return MessageBoxIcon::Unknown;
}

} // namespace uidriver
