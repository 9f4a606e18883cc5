#pragma once
// An archive's bytes read from an open file. The zip library may read the same file between two reads: it
// seeks before every read of its own, and so does this.
#include "zipformat/archive_read.h"

#include "framework/files.h"

// Reads through `archive`, which must outlive the answer.
ArchiveRead FileArchiveRead(CFile& archive);
