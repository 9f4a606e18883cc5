#pragma once
// Fixed names the launcher shares with the viewer and its package.

// The viewer holds this mutex while it runs; the launcher only opens it.
constexpr char kViewerMutexName[] = "ORBIS_FIELDView_Mutex";
// The package, in the launcher's own folder.
constexpr char kPackageFileName[] = "OFView.qpk";
// The extraction folder's name under the user's temporary folder.
constexpr char kExtractionFolderName[] = "tempPath";
// The extraction folder's name inside a folder the user chose, which may hold files of its own.
constexpr char kChosenExtractionFolderName[] = "OFViewOpen-extract";
