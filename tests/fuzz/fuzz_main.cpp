// fuzz_main.cpp -- the libFuzzer entry of one reader (FUZZ_TARGET names it); built by the fuzz preset only
#include "fuzz/fuzz_targets.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

const Fuzz_Target *s_target = nullptr;
std::string s_work_dir;   // the process's own folder, removed when it exits

void Remove_Work_Dir()
{
    std::error_code ignored;
    std::filesystem::remove_all(s_work_dir, ignored);
}

// The folders and files named on the command line, made absolute: the
// process works in a folder of its own from here on.
void Make_Paths_Absolute(int argc, char **argv)
{
    static std::vector<std::string> s_args;
    s_args.reserve(static_cast<size_t>(argc));
    const char *prefixed[] = {"-artifact_prefix=", "-exact_artifact_path=", "-dict="};
    for (int i = 1; i < argc; i++) {
        std::string arg = argv[i];
        std::string head;
        if (arg[0] == '-') {
            for (const char *p : prefixed)
                if (arg.rfind(p, 0) == 0)
                    head = p;
            if (head.empty())
                continue;
            arg = arg.substr(head.size());
        }
        if (arg.empty() || arg[0] == '/')
            continue;
        const bool folder = !arg.empty() && arg.back() == '/';
        s_args.push_back(head + std::filesystem::absolute(arg).lexically_normal().string() + (folder ? "/" : ""));
        argv[i] = s_args.back().data();
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    Make_Paths_Absolute(*argc, *argv);
    s_target = Find_Fuzz_Target(FUZZ_TARGET);
    if (!s_target) {
        std::fprintf(stderr, "fuzz: no target named %s\n", FUZZ_TARGET);
        std::abort();
    }
    // The readers write and read their files in a folder of the process's
    // own, gone again when the run ends (libFuzzer leaves through exit).
    s_work_dir = "/tmp/quillane-fuzz-XXXXXX";
    if (!mkdtemp(s_work_dir.data()) || chdir(s_work_dir.c_str()) != 0)
        std::abort();
    std::atexit(Remove_Work_Dir);
    Start_Fuzz_Targets();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    s_target->run(data, size);
    return 0;
}
