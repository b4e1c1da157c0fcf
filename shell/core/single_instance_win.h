// One running instance: the named mutex, and a second start handing its file to the first.
#pragma once
#include <windows.h>

#include <string>

namespace shell {

// The command line's file: the arguments as the system splits them, in the ANSI code page,
// joined back into one text (JoinCommandLine).
std::string CommandLineFile();

// A file (not a folder) of exactly that name exists.
bool IsExistingFile(const std::string& path);

// Opens the instance mutex, not owned, and tries it without waiting. True when another
// instance holds it. The handle stays open for the life of the process.
bool AnotherInstanceRuns();

// The second instance's whole job: hand an existing command-line file to the first instance
// (HM_OPEN_FILE posted with the text's atom, lParam 1). Folders, missing files and several
// files hand nothing.
void HandToFirstInstance();

}  // namespace shell
