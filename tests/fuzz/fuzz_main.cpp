// fuzz_main.cpp -- the libFuzzer entry of one reader (FUZZ_TARGET names it); built by the fuzz preset only
#include "fuzz/fuzz_targets.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

const Fuzz_Target *s_target = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    s_target = Find_Fuzz_Target(FUZZ_TARGET);
    if (!s_target) {
        std::fprintf(stderr, "fuzz: no target named %s\n", FUZZ_TARGET);
        std::abort();
    }
    // The readers write and read their files in a folder of the process's own.
    std::string dir = "/tmp/quillane-fuzz-XXXXXX";
    if (!mkdtemp(dir.data()) || chdir(dir.c_str()) != 0)
        std::abort();
    Start_Fuzz_Targets();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    s_target->run(data, size);
    return 0;
}
