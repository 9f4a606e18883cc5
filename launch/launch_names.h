#pragma once
// Fixed names the launcher shares with the viewer and its package.

// The viewer holds this mutex while it runs; the launcher only opens it.
constexpr char kViewerMutexName[] = "ORBIS_FIELDView_Mutex";
// Every launcher holds this mutex from its start to its end, so that a second one never works beside it.
constexpr char kLauncherMutexName[] = "OFViewOpen_Launcher_Mutex";
// Exists while a launcher deletes what it extracted: a launcher started then waits for it to end.
constexpr char kCleaningUpEventName[] = "OFViewOpen_Launcher_CleaningUp";
// The marker a run makes first in its extraction folder and holds until its clean-up.
constexpr char kRunMarkerName[] = "OFViewOpen.run";
// The package, in the launcher's own folder.
constexpr char kPackageFileName[] = "OFView.qpk";
// The extraction folder's name under the user's temporary folder.
constexpr char kExtractionFolderName[] = "tempPath";
// The extraction folder's name inside a folder the user chose, which may hold files of its own.
constexpr char kChosenExtractionFolderName[] = "OFViewOpen-extract";
// The 32-bit viewer's sub-folder of the extraction folder.
constexpr char kWin32ViewerFolderName[] = "Win32";
// The viewer's file, in the extraction folder or its "Win32" sub-folder.
constexpr char kViewerFileName[] = "ORBIS-FIELDView.exe";
// The 32-bit viewer's entry in the package.
constexpr char kWin32ViewerEntryName[] = "Win32\\ORBIS-FIELDView.exe";
// The data profile's entry in the package.
constexpr char kProfileEntryName[] = "DataF\\profile.ini";
// The class of the hidden window that hears the end of the user's session.
constexpr char kSessionEndWindowClass[] = "OFViewOpen_SessionEnd";
