// demo_data.h -- one demo data set per build, generated once and copied into the tests that need one
#pragma once

#include <string>

// Copies a complete demo data set (what make_demo_data writes) into the
// folder dest, which must exist. The set is generated on first use into the
// build folder and kept there until the generator changes, so the tests that
// only need a data folder do not each pay for generating one. Returns 1 on
// success.
int Copy_Demo_Data(const std::string &dest);

#include <gtest/gtest.h>

#include "support/work_dir.h"

// A suite whose tests all run in one copy of the demo set, made once for the
// suite. The working folder is the copy while the suite runs.
class Demo_Data_Suite : public testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    static bool Demo_Data_Ready();       // the copy was made
    static Scoped_Work_Dir &Demo_Dir();  // only while the suite runs
};
