// case_list.h -- the test program's cases listed with the folder of tests/ that each is written in
#pragma once

// The flag that asks a test program for the listing instead of a run.
inline constexpr const char CASE_LIST_FLAG[] = "--list-cases-by-folder";

// Prints one line per case, "folder suite name", the folder being the one
// under tests/ that holds the case's source file (CTest labels by it).
// Returns the program's exit code.
int Print_Cases_By_Folder();
