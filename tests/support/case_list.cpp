// case_list.cpp -- the cases of a test program with the folder each is written in, for CTest's registration
#include "support/case_list.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// "/src/tests/battle/hit_test.cpp" -> "battle"; "" when the file is not under tests/.
std::string Folder_Of(const char *file)
{
    const std::string path = file ? file : "";
    const size_t at = path.rfind("/tests/");
    if (at == std::string::npos)
        return {};
    const size_t start = at + 7;
    const size_t end = path.find('/', start);
    return end == std::string::npos ? std::string() : path.substr(start, end - start);
}

}  // namespace

int Print_Cases_By_Folder()
{
    const testing::UnitTest &unit = *testing::UnitTest::GetInstance();
    int status = 0;
    for (int s = 0; s < unit.total_test_suite_count(); s++) {
        const testing::TestSuite &suite = *unit.GetTestSuite(s);
        for (int t = 0; t < suite.total_test_count(); t++) {
            const testing::TestInfo &info = *suite.GetTestInfo(t);
            const std::string folder = Folder_Of(info.file());
            if (folder.empty()) {
                // A case that names no folder would be left out of every label.
                std::fprintf(stderr, "%s.%s: written outside a folder of tests/ (%s)\n", suite.name(), info.name(),
                             info.file());
                status = 1;
            }
            std::printf("%s %s %s\n", folder.c_str(), suite.name(), info.name());
        }
    }
    return status;
}
