// demo_data.h -- the writers of the demo data set, one per family of files
#pragma once

#include <string>

// Each writer puts its files below dir (which exists) and returns 1 on success.
// Running a writer again over an existing folder rewrites its files.
int Write_Demo_Settings(const std::string &dir);
int Write_Demo_Sound(const std::string &dir);      // Sozai\Se\*.wav and Sozai\Sound\**.ogg
