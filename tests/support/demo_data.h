// demo_data.h -- one demo data set per build, generated once and copied into the tests and benchmarks that need one
#pragma once

#include <string>

// Copies a complete demo data set (what make_demo_data writes) into the
// folder dest, which must exist. The set is generated on first use into the
// build folder and kept there until the generator changes, so the tests that
// only need a data folder do not each pay for generating one. Returns 1 on
// success.
int Copy_Demo_Data(const std::string &dest);
