// assets_scrambler.cpp -- the data scrambler, stored names and the whole-file read into g_Load_Buffer
#include "assets/assets.h"

#include "platform/file.h"
#include "platform/msgbox.h"
#include "core/core.h"

#include <cstring>

// Reads a stored data file whole into one shared global buffer, copies it to the caller's vector
// and undoes its XOR scrambling there. Read_Data_File drives this with a key set that its caller
// has filled beforehand, for instance through Get_Image_Keys, which depends on g_Image_Key, or
// Get_Effect_Keys. The name helpers work on text alone. Each read overwrites g_Load_Buffer, whose
// spare last byte leaves room for a closing zero even after a full read.
constinit uint8_t g_Load_Buffer[LOAD_BUFFER_MAX + 1] = {};
constinit int g_Image_Key = IMAGE_KEY_FIRST;
constinit int g_Texture_Dither = 0;
constinit int g_Target_Screen_Size = 0;

int Xor_Buffer(uint8_t *buffer, int length, uint8_t key)
{
    if (!buffer || length <= 0)
        return 0;
    for (int i = 0; i < length; i++)
        buffer[i] = static_cast<uint8_t>(buffer[i] ^ key);
    return length;
}

void Run_Scramble_Passes(uint8_t *buffer, int length, const uint8_t (&keys)[SCRAMBLE_PASSES])
{
    // XOR undoes itself, so running the same keys again restores the bytes, and the order of the
    // passes does not matter.
    for (uint8_t key : keys)
        Xor_Buffer(buffer, length, key);
}

void Get_Image_Keys(uint8_t (&keys)[SCRAMBLE_PASSES])
{
    Make_Family_Keys(static_cast<uint8_t>(g_Image_Key & 0xFF), IMAGE_KEYS, keys);
}

void Get_Effect_Keys(uint8_t (&keys)[SCRAMBLE_PASSES])
{
    for (int i = 0; i < SCRAMBLE_PASSES; i++)
        keys[i] = EFFECT_KEYS[i];
}

int Is_Data_Folder_Name(std::string_view name)
{
    if (name.empty())
        return 0;
    if (name[0] == '\\' || name[0] == '/' || (name.size() >= 2 && name[1] == ':'))
        return 0;
    size_t start = 0;
    // The bound includes size() so that a name ending in a separator yields one last empty part.
    // Only a whole part of ".." is refused: "a/../b" fails, "a/..b" passes.
    while (start <= name.size()) {
        size_t end = name.find_first_of("\\/", start);
        if (end == std::string_view::npos)
            end = name.size();
        if (name.substr(start, end - start) == "..")
            return 0;
        start = end + 1;
    }
    return 1;
}

std::string Make_Stored_Name(std::string_view logical_name, const char *stored_extension)
{
    // Drive and folder run to the last separator; the extension starts at
    // the last dot of what follows.
    const size_t slash = logical_name.find_last_of("\\/");
    const size_t name_start = slash == std::string_view::npos ? 0 : slash + 1;
    size_t name_end = logical_name.rfind('.');
    // A dot inside a folder name is no extension: "a.b/c" keeps its full length and gains the
    // stored one.
    if (name_end == std::string_view::npos || name_end < name_start)
        name_end = logical_name.size();
    std::string stored(logical_name.substr(0, name_end));
    stored += stored_extension;
    return stored;
}

int Read_Into_Load_Buffer(FILE *f)
{
    if (!f)
        return -1;
    size_t n = 0;
    while (n < static_cast<size_t>(LOAD_BUFFER_MAX)) {
        const size_t got = std::fread(g_Load_Buffer + n, 1, LOAD_BUFFER_MAX - n, f);
        if (got == 0)
            break;
        n += got;
    }
    // A full buffer alone is no error; one more readable byte is what proves the file too long.
    if (n == static_cast<size_t>(LOAD_BUFFER_MAX) && std::fgetc(f) != EOF) {
        g_Load_Buffer[LOAD_BUFFER_MAX] = 0;
        return -1;
    }
    g_Load_Buffer[n] = 0;
    return static_cast<int>(n);
}

void Warn_Load_Size(const char *text)
{
    Write_Debug_Log("MB_OVER\n");
    Message_Box(g_Main_Window, text, "", MB_OK);
}

int Read_Data_File(const char *stored_name, const uint8_t (&keys)[SCRAMBLE_PASSES], std::vector<uint8_t> &work)
{
    work.clear();
    FILE *f = Open_File(stored_name, "rb");
    if (!f)
        return 0;
    const int n = Read_Into_Load_Buffer(f);
    // A large file that still fits only warns and loads on; one that overflowed warns and returns
    // -1 after the close.
    if (n < 0 || n >= LOAD_WARN_SIZE)
        Warn_Load_Size(LOAD_WARN_TEXT);
    Close_File(f);
    if (n < 0)
        return -1;
    work.assign(g_Load_Buffer, g_Load_Buffer + n);
    Run_Scramble_Passes(work.data(), n, keys);
    return 1;
}
