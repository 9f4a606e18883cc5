#pragma once
// Whole files as byte strings, and whether a path is there.
#include <string>

// Replaces the file's content with `bytes`; throws when it cannot.
void WriteBytes(const char* path, const std::string& bytes);
// The file's content; empty when it cannot be read.
std::string ReadBytes(const char* path);
bool Exists(const char* path);
