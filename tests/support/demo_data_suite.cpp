// demo_data_suite.cpp -- a test suite whose tests all run in one copy of the demo data set
#include "support/demo_data_suite.h"

#include <memory>

#include "support/demo_data.h"

namespace {

std::unique_ptr<Scoped_Work_Dir> s_suite_dir;
bool s_suite_ready = false;

}  // namespace

void Demo_Data_Suite::SetUpTestSuite()
{
    s_suite_dir = std::make_unique<Scoped_Work_Dir>();
    s_suite_ready = Copy_Demo_Data(s_suite_dir->path()) == 1;
}

void Demo_Data_Suite::TearDownTestSuite()
{
    s_suite_dir.reset();
    s_suite_ready = false;
}

bool Demo_Data_Suite::Demo_Data_Ready()
{
    return s_suite_ready;
}

Scoped_Work_Dir &Demo_Data_Suite::Demo_Dir()
{
    return *s_suite_dir;
}
