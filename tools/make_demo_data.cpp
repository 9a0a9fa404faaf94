// make_demo_data.cpp -- writes a complete demo data set: make_demo_data [--stencil] DIR
#include "tools/demo_data.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace {

// Creates the output directory, writes the settings in the chosen variant, then runs each writer
// in the table below. Every writer returns 0 on failure, which ends the program with status 1 and
// names the family; files already written stay.
struct Demo_Family {
    const char *name;
    int (*write)(const std::string &dir);
};

constexpr Demo_Family DEMO_FAMILIES[] = {
    {"sounds and music", Write_Demo_Sound},
    {"pictures", Write_Demo_Pictures},
    {"meshes", Write_Demo_Meshes},
    {"effects", Write_Demo_Effects},
    {"motion packs and models", Write_Demo_Figures},
};

}  // namespace

int main(int argc, char **argv)
{
    Demo_Settings_Set set = DEMO_SETTINGS_DESKTOP;
    if (argc == 3 && std::strcmp(argv[1], "--stencil") == 0) {
        set = DEMO_SETTINGS_STENCIL;
        // Drops the option so that DIR is argv[1] and argc is 2 in both forms. A lone "--stencil"
        // skips this and is refused below by its leading dash.
        argv++;
        argc--;
    }
    if (argc != 2 || argv[1][0] == '-') {
        std::fprintf(stderr, "usage: make_demo_data [--stencil] DIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    std::error_code ec;
    // A directory that already exists is no error here, so a second run can write into it.
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "make_demo_data: cannot create %s: %s\n", dir.c_str(), ec.message().c_str());
        return 1;
    }
    if (!Write_Demo_Settings(dir, set)) {
        std::fprintf(stderr, "make_demo_data: writing the settings failed\n");
        return 1;
    }
    for (const Demo_Family &f : DEMO_FAMILIES) {
        if (!f.write(dir)) {
            std::fprintf(stderr, "make_demo_data: writing the %s failed\n", f.name);
            return 1;
        }
    }
    return 0;
}
