// kept_file.cpp -- comparing a test's output with an expectation kept beside the test
#include "support/kept_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

void Expect_Kept_File(const std::string &got, const char *path)
{
    const char *update = std::getenv("QUILLANE_UPDATE_EXPECTED");
    if (update && update[0] == '1') {
        std::ofstream(path, std::ios::binary) << got;
        GTEST_SKIP() << "wrote " << path;
    }
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << "missing " << path;
    std::stringstream want;
    want << in.rdbuf();
    EXPECT_EQ(got, want.str());
}
