// gl_screenshot.cpp -- the presented frame as a PNG file every K frames (QUILLANE_SCREENSHOT)
#include "platform/gl/gl_local.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb_image_write.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/env.h"

void Gl_Device::Write_Screenshot()
{
    const Platform_Env &env = Get_Platform_Env();
    // The empty check comes first, so screenshot_every is used only when screenshots are on; it
    // must not be 0 then. With 60, presents 60, 120 and 180 each write a file.
    if (env.screenshot.empty() || presents % static_cast<uint32_t>(env.screenshot_every) != 0)
        return;
    std::vector<uint32_t> argb;
    uint32_t width = 0, height = 0;
    if (!Read_Back_Buffer(&argb, &width, &height))
        return;
    std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
    for (size_t i = 0; i < argb.size(); i++) {
        // Pixels are packed as 0xAARRGGBB and PNG rows want R, G, B bytes: 0xFF336699 becomes 33,
        // 66, 99, and alpha is dropped.
        rgb[i * 3 + 0] = static_cast<uint8_t>(argb[i] >> 16);
        rgb[i * 3 + 1] = static_cast<uint8_t>(argb[i] >> 8);
        rgb[i * 3 + 2] = static_cast<uint8_t>(argb[i]);
    }
    std::error_code ignored;
    // The error is not checked here, since a missing folder makes the write below fail and report
    // the path.
    std::filesystem::create_directories(env.screenshot, ignored);
    char name[32];
    std::snprintf(name, sizeof name, "frame_%06u.png", presents);
    const std::string path = (std::filesystem::path(env.screenshot) / name).string();
    if (!stbi_write_png(path.c_str(), static_cast<int>(width), static_cast<int>(height), 3, rgb.data(),
                        static_cast<int>(width) * 3)) {
        std::fprintf(stderr, "gl: cannot write %s\n", path.c_str());
        return;
    }
    counters.screenshots++;
}
