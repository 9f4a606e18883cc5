/*
 * Finds the launcher's check dialog by polling and copies what it shows into plain values, so that
 * tests can compare them with the lines built by Expected.
 */
#include "check_dialog.h"

#include "launcher_dialog.h"
#include "list_box.h"
#include "list_view.h"
#include "list_view_item_data.h"
#include "window_find.h"
#include "window_state.h"

#include "res/resource.h"

HWND WaitForCheckDialog(DWORD launcher)
{
    return uidriver::PollUntil(
        [&]() -> HWND {
            // "#32770" is the class of every standard dialog, so the message list has to tell this
            // one apart.
            for (const HWND dialog : uidriver::FindWindows({ "#32770", "", launcher }))
                // Shown, and answering, once its initialisation has drawn the report: a 32-bit launcher
                // under qemu answers a moment after it shows.
                if (uidriver::Child(dialog, IDC_LIST_MESSAGE) && uidriver::IsVisible(dialog)
                    && !uidriver::Text(dialog).empty())
                    return dialog;
            return nullptr;
        },
        kRunTimeout);
}

CheckDialogReport ReadCheckDialog(HWND dialog)
{
    CheckDialogReport report;
    // The report is a snapshot: later changes in the dialog do not reach it.
    const HWND list = uidriver::Child(dialog, IDC_LIST_INFO);
    report.rows = uidriver::ListViewRows(list);
    report.marks = uidriver::ListViewItemData(list);
    report.lines = uidriver::ListBoxLines(uidriver::Child(dialog, IDC_LIST_MESSAGE));
    report.startVisible = uidriver::IsVisible(uidriver::Child(dialog, IDOK));
    return report;
}

std::vector<std::string> Expected(const std::vector<const CatalogueText*>& texts)
{
    std::vector<std::string> lines;
    for (const CatalogueText* text : texts) {
        const std::string line = text->Expected();
        // Dropped here because the dialog is expected to show no blank line for such a text.
        if (!line.empty())
            lines.push_back(line);
    }
    return lines;
}
