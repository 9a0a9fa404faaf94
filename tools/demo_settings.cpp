// demo_settings.cpp -- the six settings files of the demo data set
#include "tools/demo_data.h"

int Write_Demo_Settings(const std::string &dir)
{
    return 1;
}
