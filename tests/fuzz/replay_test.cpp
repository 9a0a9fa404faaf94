// replay_test.cpp -- every input a fuzzer once failed on, fed again to its reader's entry
#include "fuzz/fuzz_targets.h"
#include "assets/assets.h"
#include "platform/gfx/gfx_local.h"
#include "platform/gfx/image.h"
#include "render/render.h"
#include "support/work_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// tests/fuzz/<target>/<input>: the folder names the entry.
std::vector<std::filesystem::path> Kept_Inputs()
{
    std::vector<std::filesystem::path> out;
    const std::filesystem::path root = std::filesystem::path(SOURCE_ROOT) / "tests" / "fuzz";
    for (const Fuzz_Target &t : Get_Fuzz_Targets()) {
        const std::filesystem::path dir = root / t.name;
        if (!std::filesystem::is_directory(dir))
            continue;
        for (const auto &entry : std::filesystem::directory_iterator(dir))
            if (entry.is_regular_file())
                out.push_back(entry.path());
    }
    std::sort(out.begin(), out.end());
    return out;
}

class FuzzReplay : public testing::TestWithParam<std::filesystem::path> {
protected:
    void SetUp() override
    {
        saved_device = g_Device;
        g_Device = nullptr;
        Start_Fuzz_Targets();
    }

    void TearDown() override
    {
        Stop_Fuzz_Targets();
        g_Device = saved_device;
    }

    Scoped_Work_Dir dir;
    Gfx_Device *saved_device = nullptr;
};

// A kept input must go through its reader without a crash, a sanitizer
// report or a hang; what the reader makes of it is the unit tests' business.
TEST_P(FuzzReplay, ReadsTheKeptInput)
{
    const std::filesystem::path &input = GetParam();
    const Fuzz_Target *target = Find_Fuzz_Target(input.parent_path().filename().string().c_str());
    ASSERT_NE(target, nullptr);
    std::ifstream in(input, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    target->run(bytes.data(), bytes.size());
    testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
}

// A picture goes through the texture loaders' way in and the cube map's on
// one decode.
TEST_F(FuzzReplay, PictureEntryDecodesOnce)
{
    std::vector<uint32_t> argb(64 * 64, 0xFF204060u);
    std::vector<uint8_t> file;
    ASSERT_EQ(Encode_Image_File(GFX_IFF_PNG, argb.data(), 64, 64, file), 1);
    uint8_t keys[SCRAMBLE_PASSES];
    Get_Image_Keys(keys);
    Run_Scramble_Passes(file.data(), static_cast<int>(file.size()), keys);   // stored as the data folder holds it
    const int decodes = Gfx_Get_Decode_Count();
    Find_Fuzz_Target("picture")->run(file.data(), file.size());
    EXPECT_EQ(Gfx_Get_Decode_Count() - decodes, 1);
}

GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(FuzzReplay);
INSTANTIATE_TEST_SUITE_P(Inputs, FuzzReplay, testing::ValuesIn(Kept_Inputs()), [](const auto &i) {
    std::string name = i.param.parent_path().filename().string() + "_" + i.param.filename().string();
    for (char &c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
});

}  // namespace
