// demo_data.h -- one demo data set per build, generated once and copied into the tests and benchmarks that need one
#pragma once

#include <initializer_list>
#include <string>
#include <utility>

// Copies a complete demo data set (what make_demo_data writes) into the
// folder dest, which must exist. The set is generated on first use into the
// build folder and kept there until the generator changes, so the tests that
// only need a data folder do not each pay for generating one. Returns 1 on
// success.
int Copy_Demo_Data(const std::string &dest);

// The text of a "Custom.dat" (one "label:value" line per entry, counted from
// 0) with the value of each {entry, value} replaced; "" when the text holds
// no such entry.
std::string With_Custom_Entries(const std::string &custom, std::initializer_list<std::pair<int, int>> entries);
