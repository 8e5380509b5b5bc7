#pragma once
// What the program says about itself: in --version, About, the desktop entry and the
// package. The version comes from the build (the project's version in CMakeLists.txt).

inline constexpr const char* kProgramName = "Tarvenor Translation Desktop";
// The command's name, the desktop entry's file name (without ".desktop") and the icon's
// name, so the window groups with its menu entry.
inline constexpr const char* kProgramId = "tarvenor";
// No licence has been chosen for the program yet: the author keeps every right.
inline constexpr const char* kLicence = "All rights reserved (no licence has been chosen yet)";

const char* ProgramVersion();
