#include "failure/extraction_failure.h"

#include <windows.h>

#include <unzip.h>

bool Fail(ExtractionFailure& failure, ExtractionStep step, ErrorSource source, long code)
{
    failure.step = step;
    failure.source = source;
    failure.code = code;
    return false;
}

bool FailWithLastError(ExtractionFailure& failure, ExtractionStep step)
{
    return Fail(failure, step, ErrorSource::Win32, static_cast<long>(::GetLastError()));
}

const char* ExtractionStepText(ExtractionStep step)
{
    switch (step) {
    case ExtractionStep::None:
        return "extract the package";
    case ExtractionStep::CheckRunningViewer:
        return "check for a running viewer";
    case ExtractionStep::CheckRunningLauncher:
        return "check for another launcher";
    case ExtractionStep::FindLauncherFolder:
        return "find the launcher's folder";
    case ExtractionStep::FindPackage:
        return "find the package";
    case ExtractionStep::MeasurePackage:
        return "measure the package";
    case ExtractionStep::FindTemporaryFolder:
        return "find the temporary folder";
    case ExtractionStep::MakeAccessList:
        return "make the extraction folder's access list";
    case ExtractionStep::MakeExtractionFolder:
        return "make the extraction folder";
    case ExtractionStep::StartViewer:
        return "start the viewer";
    case ExtractionStep::WaitForViewer:
        return "wait for the viewer";
    case ExtractionStep::DeleteExtractionFolder:
        return "delete the extraction folder";
    case ExtractionStep::StartWorker:
        return "start the extraction";
    case ExtractionStep::OpenPackage:
        return "open the package";
    case ExtractionStep::ReadDirectory:
        return "read the package's directory to its end";
    case ExtractionStep::ReadRecord:
        return "read the entry's directory record";
    case ExtractionStep::CheckName:
        return "accept the entry's name";
    case ExtractionStep::ClashingName:
        return "accept the entry's name beside the other entries'";
    case ExtractionStep::MakeFolders:
        return "make the entry's folders";
    case ExtractionStep::MakeFile:
        return "create the entry's file";
    case ExtractionStep::OpenData:
        return "open the entry's data";
    case ExtractionStep::ReadData:
        return "read the entry's data";
    case ExtractionStep::ShortData:
        return "read the entry's data to its recorded size";
    case ExtractionStep::CheckCrc:
        return "match the entry's CRC-32";
    case ExtractionStep::WriteData:
        return "write the entry's file";
    }
    return "unknown";
}

const char* ZipErrorText(long code)
{
    switch (code) {
    case kNameOutsideCodePage:
        return "name not in the system's code page";
    case UNZ_END_OF_LIST_OF_FILE:
        return "end of the list of entries";
    case UNZ_PARAMERROR:
        return "no current entry";
    case UNZ_BADZIPFILE:
        return "bad zip structure";
    case UNZ_INTERNALERROR:
        return "internal error";
    case UNZ_CRCERROR:
        return "CRC-32 mismatch";
    case Z_ERRNO:
        return "package read error";
    case Z_STREAM_ERROR:
        return "stream error";
    case Z_DATA_ERROR:
        return "data error (damaged, or encrypted with another password)";
    case Z_MEM_ERROR:
        return "out of memory";
    case Z_BUF_ERROR:
        return "buffer error";
    default:
        return "unknown";
    }
}
