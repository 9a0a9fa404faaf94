// kept_file.h -- comparing a test's output with an expectation kept beside the test
#pragma once

#include <string>

// Expects got to equal the content of the kept file. With
// QUILLANE_UPDATE_EXPECTED=1 it rewrites the file instead (after a deliberate
// change) and skips the test.
void Expect_Kept_File(const std::string &got, const char *path);
