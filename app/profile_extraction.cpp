/*
 * Unpacks one named entry with a reader of its own; the returned path is joined from destination
 * and entry name.
 */
#include "app/profile_extraction.h"

#include "app/launch_names.h"
#include "archive/zip_io.h"
#include "package_password.h"

CString ExtractProfile(const CString& packagePath, const CString& destination)
{
    skZipIO zip;
    zip.SetPassword(kPackagePassword);
    if (zip.OpenUnzip(packagePath)) {
        zip.ExtractEntry(kProfileEntryName, destination);
        zip.CloseUnzip();
    }
    return destination + kProfileEntryName;
}
