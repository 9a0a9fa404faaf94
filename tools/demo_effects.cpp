// demo_effects.cpp -- the effect files of the demo data set: the sources of effects/, stored scrambled
#include "tools/demo_data.h"

#include "assets/assets.h"

#include <cstdio>
#include <string>
#include <string_view>

// Goes by the start-up table, not the built-in sources: an entry without a source ends the run
// with 0, and files already written stay.
int Write_Demo_Effects(const std::string &dir)
{
    for (const Startup_Effect &e : STARTUP_EFFECTS) {
        const std::string_view logical = e.name;
        // Without a backslash, npos + 1 wraps to 0 and the whole name is kept; "A\B.fx" gives
        // "B.fx".
        const std::string_view file = logical.substr(logical.find_last_of('\\') + 1);
        const Demo_Effect_Source *source = nullptr;
        for (int i = 0; i < DEMO_EFFECT_SOURCE_COUNT; i++) {
            if (file == DEMO_EFFECT_SOURCES[i].name)
                source = &DEMO_EFFECT_SOURCES[i];
        }
        if (!source) {
            std::fprintf(stderr, "make_demo_data: effects/ has no %.*s\n", static_cast<int>(file.size()), file.data());
            return 0;
        }
        const std::vector<uint8_t> bytes(source->bytes, source->bytes + source->size);
        // The stored name is made from the full logical name, not the bare file name matched
        // above.
        if (!Write_Scrambled_Demo_File(dir, Make_Stored_Name(logical, ".dat"), bytes, EFFECT_KEYS))
            return 0;
    }
    return 1;
}
