// demo_data_suite.h -- a test suite whose tests all run in one copy of the demo data set
#pragma once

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
