// load_texture_test.cpp -- textures, render targets and the cube map from the scrambled pictures
#include "tests/assets/assets_fixture.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// Checks the picture loaders for plain textures, render targets and the cube map, from the stored
// file to the size, format and texels of the result. Most tests write a picture through the
// fixture and load it into the texture member, where a new load releases what the pointer held
// before. Failures show in the return value, the cleared pointer, the message boxes, the log and
// the count of live objects. What a test leaves in the member is released before the device goes.
class LoadTexture : public Assets_Device_Test {
protected:
    Gfx_Surface_Desc Desc(Gfx_Texture *t)
    {
        Gfx_Surface_Desc d = {};
        t->GetLevelDesc(0, &d);
        return d;
    }

    uint32_t Texel(Gfx_Texture *t, int x, int y)
    {
        const Gfx_Surface_Desc d = Desc(t);
        Gfx_Locked_Rect locked = {};
        EXPECT_EQ(t->LockRect(0, &locked, nullptr, GFX_LOCK_READONLY), GFX_OK);
        uint32_t argb = 0;
        // Rows are stepped by Pitch, which may be larger than width times texel size. In a 16-bit
        // format texel (64, 32) lies at 32 * Pitch + 128. Unpacking gives 8-bit ARGB whatever the
        // format, so tests can compare one kind of value.
        Gfx_Unpack_Argb(d.Format, static_cast<uint8_t *>(locked.pBits) + y * locked.Pitch +
                                      x * Gfx_Format_Bytes(d.Format), &argb);
        t->UnlockRect(0);
        return argb;
    }

    // Must start null, because the loaders release whatever the pointer holds.
    Gfx_Texture *texture = nullptr;

    void TearDown() override
    {
        if (texture)
            texture->Release();
        texture = nullptr;
        Assets_Device_Test::TearDown();
    }
};

TEST_F(LoadTexture, ReadsTheStoredNameOfALogicalName)
{
    Write_Picture("Gra\\Hit.dat", 100, 60);
    EXPECT_TRUE(Load_Texture("Gra\\Hit.png", &texture, 0, GFX_FMT_A1R5G5B5, 0));
    ASSERT_NE(texture, nullptr);
    const Gfx_Surface_Desc d = Desc(texture);
    EXPECT_EQ(d.Width, 128u);   // own size, rounded up to a power of two
    EXPECT_EQ(d.Height, 64u);
    EXPECT_EQ(d.Format, GFX_FMT_A1R5G5B5);
    EXPECT_EQ(d.Pool, GFX_POOL_MANAGED);
    // The wider side halves from 128 down to 1: 128, 64, 32, 16, 8, 4, 2, 1.
    EXPECT_EQ(texture->GetLevelCount(), 8u);   // a full chain
    EXPECT_EQ(Texel(texture, 0, 0), 0u);       // the opaque green corner became transparent black
    // The format has a single alpha bit, which unpacks to 0xFF when set.
    EXPECT_EQ(Texel(texture, 64, 32) >> 24, 0xFFu);
    EXPECT_EQ(Get_Message_Box_Count(), 0);
}

TEST_F(LoadTexture, SizeMakesASquareAndTheOptionMakesItThirtyTwoBits)
{
    Write_Picture("X_Data\\Yuka.dat", 100, 60, 0xFF336699u, GFX_IFF_BMP);
    // This option wins over the 16-bit format asked for in the call below.
    g_Custom.texture_32bit = 1;
    EXPECT_TRUE(Load_Texture("X_Data\\Yuka.bmp", &texture, 256, GFX_FMT_A4R4G4B4, 0));
    ASSERT_NE(texture, nullptr);
    const Gfx_Surface_Desc d = Desc(texture);
    // A size other than 0 is used for both sides, so the 100 x 60 shape is not kept.
    EXPECT_EQ(d.Width, 256u);
    EXPECT_EQ(d.Height, 256u);
    EXPECT_EQ(d.Format, GFX_FMT_A8R8G8B8);
}

TEST_F(LoadTexture, AFailedLoadLeavesNoTextureBehind)
{
    Write_Picture("Gra\\Good.dat", 8, 8);
    ASSERT_TRUE(Load_Texture_Dat("Gra\\Good.dat", &texture, 0, GFX_FMT_A8R8G8B8, 0));
    // Missing: the old texture is released and the pointer cleared; still true.
    EXPECT_TRUE(Load_Texture("Gra\\Missing.png", &texture, 0, GFX_FMT_A8R8G8B8, 0));
    EXPECT_EQ(texture, nullptr);
    // For a missing file this loader returns false, where Load_Texture above returns true; only
    // the pointer tells that call's outcome.
    EXPECT_FALSE(Load_Texture_Dat("Gra\\Missing.dat", &texture, 0, GFX_FMT_A8R8G8B8, 0));
    // Garbled and cut pictures.
    Write_Image_File("Gra\\Noise.dat", std::vector<uint8_t>(300, 0x5A));
    EXPECT_FALSE(Load_Texture_Dat("Gra\\Noise.dat", &texture, 0, GFX_FMT_A8R8G8B8, 0));
    std::vector<uint32_t> px(64 * 64, 0xFF112233u);
    std::vector<uint8_t> png;
    Encode_Image_File(GFX_IFF_PNG, px.data(), 64, 64, png);
    // The front half still begins like a proper PNG, so it is not refused for its first bytes as
    // the noise may be.
    png.resize(png.size() / 2);
    Write_Image_File("Gra\\Cut.dat", png);
    EXPECT_FALSE(Load_Texture_Dat("Gra\\Cut.dat", &texture, 0, GFX_FMT_A8R8G8B8, 0));
    EXPECT_EQ(texture, nullptr);
    EXPECT_EQ(Live(GFX_CORE_TEXTURE), 0);
    EXPECT_EQ(Get_Message_Box_Count(), 0);
}

TEST_F(LoadTexture, ALargePictureWarnsAndStillLoads)
{
    std::vector<uint32_t> px(16 * 16, 0xFFFFFFFFu);
    std::vector<uint8_t> png;
    Encode_Image_File(GFX_IFF_PNG, px.data(), 16, 16, png);
    // Only the file's length passes the 1000000 named in the warning; the picture itself stays 16
    // x 16.
    png.resize(1200000, 0);   // the decoder stops at the picture's end
    Write_Image_File("Gra\\Big.dat", png);
    testing::internal::CaptureStderr();
    EXPECT_TRUE(Load_Texture_Dat("Gra\\Big.dat", &texture, 0, GFX_FMT_A8R8G8B8, 0));
    const std::string boxes = testing::internal::GetCapturedStderr();
    EXPECT_NE(texture, nullptr);
    EXPECT_EQ(Get_Message_Box_Count(), 1);
    EXPECT_NE(boxes.find("1000000オーバー"), std::string::npos);
    EXPECT_EQ(Trace(), "MB_OVER\n");
}

TEST_F(LoadTexture, TargetsTakeTheScreenSizeWhileAsked)
{
    Write_Picture("Gra\\Utility.dat", 512, 512);
    // With the screen-size flag at 0 the size argument counts, and the 512 x 512 picture is scaled
    // to 256.
    EXPECT_TRUE(Load_Target_Texture("Gra\\Utility.png", &texture, 256, GFX_FMT_A1R5G5B5));
    ASSERT_NE(texture, nullptr);
    Gfx_Surface_Desc d = Desc(texture);
    EXPECT_EQ(d.Width, 256u);
    EXPECT_EQ(d.Pool, GFX_POOL_DEFAULT);
    EXPECT_EQ(d.Usage, static_cast<uint32_t>(GFX_USAGE_RENDERTARGET));
    EXPECT_EQ(texture->GetLevelCount(), 1u);

    g_Target_Screen_Size = 1;
    EXPECT_TRUE(Load_Target_Texture("Gra\\Utility.png", &texture, 1024, GFX_FMT_A4R4G4B4));
    ASSERT_NE(texture, nullptr);
    d = Desc(texture);
    // The 1024 asked for is ignored in favour of the 640 x 480 screen set by the fixture.
    EXPECT_EQ(d.Width, 640u);
    EXPECT_EQ(d.Height, 480u);
    EXPECT_EQ(Live(GFX_CORE_TEXTURE), 1);   // the first one was released

    // The screen-size flag is still 1 here, yet this loader follows its own arguments: the result
    // is 512 wide, not 640.
    EXPECT_TRUE(Load_Target_Texture_Wh("Gra\\Utility.png", &texture, 0, 77, GFX_FMT_A1R5G5B5));
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(Desc(texture).Width, 512u);   // width 0: the picture's own size
    EXPECT_TRUE(Load_Target_Texture_Wh("Gra\\Utility.png", &texture, 300, 200, GFX_FMT_A1R5G5B5));
    ASSERT_NE(texture, nullptr);
    // 200 is kept as given, not rounded up to a power of two as in a plain texture.
    EXPECT_EQ(Desc(texture).Height, 200u);
}

// Whatever keeps a screen-size target from being made gives up the screen-space edges.
TEST_F(LoadTexture, AFailedScreenSizeTargetGivesUpTheEdges)
{
    Write_Picture("Gra\\Utility.dat", 64, 64);
    struct Failure {
        const char *name;
        const char *stored;
        int failing_creates;
    };
    const Failure failures[] = {
        {"CreationFails", "Gra\\Utility.dat", 1},
        {"FileMissing", "Gra\\Nothing.dat", 0},
    };
    for (const Failure &f : failures) {
        // Set again in each round, because the failure before has already changed it to EDGE_HULL.
        g_Custom.edge_type = EDGE_POST;
        g_Target_Screen_Size = 1;
        // The first case has a good file and fails at creation; the second puts the count back to
        // 0, so only the missing file can make it fail.
        Get_Record_Gfx_Adapter().failing_creates = f.failing_creates;
        EXPECT_FALSE(Load_Target_Texture_Dat(f.stored, &texture, 1024, GFX_FMT_A4R4G4B4)) << f.name;
        EXPECT_EQ(g_Custom.edge_type, EDGE_HULL) << f.name;
        EXPECT_EQ(texture, nullptr);
    }
    // Without the screen-size flag a failure leaves the option alone.
    g_Custom.edge_type = EDGE_POST;
    // The same missing file as in the second case, so the flag alone decides whether the edge
    // option changes.
    g_Target_Screen_Size = 0;
    EXPECT_FALSE(Load_Target_Texture_Dat("Gra\\Nothing.dat", &texture, 256, GFX_FMT_A1R5G5B5));
    EXPECT_EQ(g_Custom.edge_type, EDGE_POST);
}

TEST_F(LoadTexture, CubeMapGetsThePictureOnEveryFace)
{
    Write_Picture("Gra\\Sora_2.dat", 64, 32, 0xFF4080C0u);
    ASSERT_EQ(Load_Cube_Texture("Gra\\Sora_2.png"), 1);
    ASSERT_NE(g_Cube_Texture, nullptr);
    Gfx_Surface_Desc d = {};
    g_Cube_Texture->GetLevelDesc(0, &d);
    EXPECT_EQ(d.Width, CUBE_TEXTURE_EDGE);
    EXPECT_EQ(d.Format, GFX_FMT_X8R8G8B8);
    EXPECT_EQ(g_Cube_Texture->GetLevelCount(), 1u);
    for (int f = 0; f < GFX_CUBEMAP_FACE_COUNT; f++) {
        Gfx_Locked_Rect locked = {};
        ASSERT_EQ(g_Cube_Texture->LockRect(static_cast<Gfx_Cubemap_Face>(f), 0, &locked, nullptr, GFX_LOCK_READONLY),
                  GFX_OK);
        uint32_t c = 0;
        // Texel (100, 100), at 4 bytes each, keeps clear of the keyed corner at (0, 0). The
        // compare covers the unused top byte too, which must read 0xFF.
        std::memcpy(&c, static_cast<uint8_t *>(locked.pBits) + 100 * locked.Pitch + 100 * 4, 4);
        g_Cube_Texture->UnlockRect(static_cast<Gfx_Cubemap_Face>(f), 0);
        EXPECT_EQ(c, 0xFF4080C0u) << "face " << f;
    }
    // Loaded again, the first cube map is replaced, not lost.
    ASSERT_EQ(Load_Cube_Texture("Gra\\Sora_2.png"), 1);
    EXPECT_EQ(Live(GFX_CORE_CUBE_TEXTURE), 1);
}

// Missing, garbled or cut: no cube map, and a box that names the picture.
TEST_F(LoadTexture, UnreadableCubeMapSaysWhichPicture)
{
    std::vector<uint32_t> px(64 * 64, 0xFF4080C0u);
    std::vector<uint8_t> png;
    Encode_Image_File(GFX_IFF_PNG, px.data(), 64, 64, png);
    const std::vector<std::vector<uint8_t>> files = {{}, std::vector<uint8_t>(500, 0x33),
                                                     std::vector<uint8_t>(png.begin(), png.begin() + 12),
                                                     std::vector<uint8_t>(png.begin(), png.begin() + png.size() / 2)};
    for (size_t i = 0; i < files.size(); i++) {
        Set_Message_Box_Script("");
        // The empty first entry stands for a missing file and is never written. It has to come
        // first, since later rounds leave a file in the folder.
        if (i > 0)
            Write_Image_File("Gra\\Sora_2.dat", files[i]);
        testing::internal::CaptureStderr();
        EXPECT_EQ(Load_Cube_Texture("Gra\\Sora_2.png"), 0);
        const std::string boxes = testing::internal::GetCapturedStderr();
        EXPECT_EQ(g_Cube_Texture, nullptr);
        EXPECT_EQ(Get_Message_Box_Count(), 1);
        // The box gives the name the caller asked for, ending in .png, not the stored .dat name.
        EXPECT_NE(boxes.find("MSGBOX: テクスチャCS読み込み失敗:Gra\\Sora_2.png"), std::string::npos);
    }
    EXPECT_EQ(Live(GFX_CORE_CUBE_TEXTURE), 0);
}

}  // namespace
