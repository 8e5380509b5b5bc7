#pragma once
// The program's windows, created in start-up order and alive until the end.

// Creates the main window (its creation handler loads the data files) and the
// dialogs, hidden.
void CreateProgramWindows();
void DestroyProgramWindows();

// The whole program: title, windows, event loop.
int RunProgram(int argc, char** argv);
