#pragma once
// The parallel extraction loop: every thread of the enclosing OpenMP parallel region calls it with the
// same job. The entry numbers are shared out among the threads; each is extracted with its own reader.
#include "archive/extraction_job.h"

void ExtractJobEntries(ExtractionJob* job);
