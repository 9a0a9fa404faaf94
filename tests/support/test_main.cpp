// test_main.cpp -- the entry of game_tests: GoogleTest's own, or the listing of cases by folder for CTest
#include "support/case_list.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include "moves/moves.h"

int main(int argc, char **argv)
{
    testing::InitGoogleMock(&argc, argv);
    // The battle runs the character scripts through the table the program sets at start-up.
    Init_Char_Scripts();
    for (int i = 1; i < argc; i++)
        if (std::strcmp(argv[i], CASE_LIST_FLAG) == 0)
            return Print_Cases_By_Folder();
    return RUN_ALL_TESTS();
}
