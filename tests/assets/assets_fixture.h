// assets_fixture.h -- a working folder with a trace file and scripted message boxes for the loader tests
#pragma once

#include <gtest/gtest.h>

#include "assets/assets.h"
#include "platform/file.h"
#include "platform/msgbox.h"
#include "shell/shell.h"
#include "tests/support/work_dir.h"

#include <string>
#include <vector>

class Assets_Test : public testing::Test {
protected:
    void SetUp() override
    {
        g_Image_Key = IMAGE_KEY_FIRST;
        g_Texture_Dither = 0;
        g_Target_Screen_Size = 0;
        Set_Message_Box_Script("");
        g_Debug_Log_On = 1;
        g_Debug_Log_File = Open_File("Game_Debug.txt", "w");
        ASSERT_NE(g_Debug_Log_File, nullptr);
    }

    void TearDown() override
    {
        if (g_Debug_Log_File)
            Close_File(g_Debug_Log_File);
        g_Debug_Log_File = nullptr;
    }

    std::string Trace()
    {
        std::fflush(g_Debug_Log_File);
        return dir.read("Game_Debug.txt");
    }

    // Writes bytes scrambled with a family's keys under a stored name ("Gra\\Hit.dat").
    void Write_Scrambled(const std::string &stored_name, std::vector<uint8_t> bytes,
                         const uint8_t (&keys)[SCRAMBLE_PASSES])
    {
        Run_Scramble_Passes(bytes.data(), static_cast<int>(bytes.size()), keys);
        dir.write(Map_Path(stored_name), std::string(bytes.begin(), bytes.end()));
    }

    void Write_Image_File(const std::string &stored_name, const std::vector<uint8_t> &bytes)
    {
        uint8_t keys[SCRAMBLE_PASSES];
        Get_Image_Keys(keys);
        Write_Scrambled(stored_name, bytes, keys);
    }

    Scoped_Work_Dir dir;
};
