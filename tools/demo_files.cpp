// demo_files.cpp -- writing the files of the demo data set under their game paths, plain or scrambled
#include "tools/demo_data.h"

#include "assets/assets.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

// Maps backslash-separated game paths onto files below an output folder, creating missing folders
// and replacing old files. The scrambled variant transforms its own copy of the bytes, then goes
// through the plain writer, so both report 1 or 0 alike.
int Write_Demo_File(const std::string &dir, const std::string &game_path, const std::vector<uint8_t> &bytes)
{
    std::string relative;
    for (char c : game_path) {
        const char d = c == '\\' ? '/' : c;
        // Collapses doubled separators: Gra\\maru.jpg, written with two backslashes, ends up as
        // Gra/maru.jpg.
        if (d == '/' && !relative.empty() && relative.back() == '/')
            continue;
        relative += d;
    }
    const std::filesystem::path path = std::filesystem::path(dir) / relative;
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    // Tested after close, which flushes, so a failed open, write or flush all land here; so does a
    // folder that could not be created, since ec is not checked.
    if (!out) {
        std::fprintf(stderr, "make_demo_data: cannot write %s\n", path.string().c_str());
        return 0;
    }
    return 1;
}

int Write_Scrambled_Demo_File(const std::string &dir, const std::string &game_path, std::vector<uint8_t> bytes,
                              const uint8_t (&keys)[SCRAMBLE_PASSES])
{
    Run_Scramble_Passes(bytes.data(), static_cast<int>(bytes.size()), keys);
    return Write_Demo_File(dir, game_path, bytes);
}

// The mesh writer calls this once and reuses the keys for each file.
void Get_Demo_Image_Keys(uint8_t (&keys)[SCRAMBLE_PASSES])
{
    Make_Family_Keys(IMAGE_KEY_FIRST, IMAGE_KEYS, keys);
}
