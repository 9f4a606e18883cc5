#pragma once
// Where the viewer finds its point file: "DataF\points.bin" beside the program, or beside the folder it
// lives in (the 32-bit program sits in the package's "Win32" sub-folder and shares the data).
#include <string>

std::string FindPointFile();
