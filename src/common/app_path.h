#pragma once
#include <string>

// The folder of the running executable, absolute and ending in "/". Every data file
// lives there under a bare name.
std::string AppPath();

// Test-only: points AppPath at another folder (a trailing "/" is added when missing);
// an empty folder restores the executable's folder.
void SetAppPathForTesting(const std::string& folder);
