#pragma once
#include <string>
#include <string_view>

// The folder of the running executable, absolute and ending in "/". Every data file
// lives there under a bare name.
std::string AppPath();
// A data file's full name: AppPath followed by its bare name.
std::string DataFilePath(std::string_view bareName);

// Test-only: points AppPath at another folder (a trailing "/" is added when missing);
// an empty folder restores the executable's folder.
void SetAppPathForTesting(const std::string& folder);
