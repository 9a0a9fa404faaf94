// gl_battle_shots_test.cpp -- a scripted versus battle of the whole game on the OpenGL backend: its
// screenshots show the fighters on the stage with their outlines and shadows and a spark on a landed hit,
// a second run of the same script presents the same pictures, and a jab's spark lasts its frames
#include "gl_game_run.h"

#include "support/process.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>
#include <system_error>

namespace {

/*
The title's cursor goes down twice to versus and confirms; in the select
player 1 confirms with the light attack, then player 2 with keypad 1. The
pre-battle screen and the round's intro take their fixed time; player 1
holds forward through the intro and walks into player 2, who stands still,
then jabs every eighth frame.
*/
constexpr const char *BATTLE_SCRIPT =
    "5\nkey=F\n1\nkey=F\n1\nkey=RETURN\n"
    "40\nkey=RETURN\n20\nkey=NUMPAD1\n"
    "315\n100 key=G\n"
    "key=RETURN\n7\nkey=RETURN\n7\nkey=RETURN\n7\nkey=RETURN\n7\n"
    "5\nkey=ESCAPE\n";

// Presents of the run, counted from 1 as the screenshots are named.
constexpr int FIRST_BATTLE_PRESENT = 293;   // the battle's first frame: the HUD's white flash
constexpr int STANDING_PRESENT = 296;       // before the round's banner: both fighters stand apart
constexpr int HIT_PRESENT = 493;            // player 1's jab lands: player 2's gauge shrinks
constexpr int LAST_PRESENT = 520;

constexpr int WIDTH = 640, HEIGHT = 480;

// Row 30 of the HUD crosses player 2's life gauge.
constexpr int GAUGE_ROW = 30;
constexpr int GAUGE_LEFT = 345, GAUGE_RIGHT = 580;

struct Fighter_Probe {
    const char *name;
    int x0, x1;                        // the columns the fighter stands in
    int shadow_x0, shadow_x1;          // floor beside the feet that the blob darkens
    int open_x0, open_x1;              // floor at the same depth out of its reach
};
constexpr int SHADOW_Y0 = 432, SHADOW_Y1 = 448;
constexpr Fighter_Probe FIGHTERS[] = {
    {"player 1", 40, 280, 196, 224, 240, 272},
    {"player 2", 360, 600, 416, 448, 360, 400},
};

float Luma(Rgb c)
{
    return 0.299f * static_cast<float>(c.r) + 0.587f * static_cast<float>(c.g) + 0.114f * static_cast<float>(c.b);
}

bool Is_White(Rgb c)
{
    return c.r == 255 && c.g == 255 && c.b == 255;
}

bool Is_Gauge_Cyan(Rgb c)
{
    return c.g > 180 && c.b > 180 && c.r < 100;
}

// Player 1's green coat and player 2's blue one, as the toon ramp shades them.
bool Is_Coat_Green(Rgb c)
{
    return c.g > 90 && c.g > c.r + 40 && c.g > c.b + 20;
}

bool Is_Coat_Blue(Rgb c)
{
    return c.b > 110 && c.b > c.r + 50 && c.b > c.g + 10;
}

// The hit spark adds its star to the scene: its core comes out near white.
bool Is_Spark(Rgb c)
{
    return c.r + c.g + c.b > 690;
}

// Where player 1's fist meets player 2's chest.
constexpr int HIT_X0 = 340, HIT_Y0 = 170, HIT_X1 = 450, HIT_Y1 = 280;

class GlBattleShots : public Gl_Game_Run {
protected:
    // The run's screenshots move to their own folder, so that a second run
    // of the script can write its own beside them.
    void Keep_Shots(const std::string &folder)
    {
        std::error_code e;
        std::filesystem::rename(dir.path() + "/shots", dir.path() + "/" + folder, e);
        ASSERT_FALSE(e) << e.message();
    }

    int Gauge_Length() const
    {
        return Count(GAUGE_LEFT, GAUGE_ROW, GAUGE_RIGHT, GAUGE_ROW + 1, Is_Gauge_Cyan);
    }

    float Mean_Luma(int x0, int y0, int x1, int y1) const
    {
        float sum = 0.0f;
        for (int y = y0; y < y1; y++)
            for (int x = x0; x < x1; x++)
                sum += Luma(At(x, y));
        return sum / static_cast<float>((x1 - x0) * (y1 - y0));
    }

    // Thin dark lines: pixels at most half as bright as the pixels three
    // to either side of them, along every fourth row of the columns.
    int Count_Thin_Dark_Lines(int x0, int x1) const
    {
        int n = 0;
        for (int y = 100; y < 420; y += 4)
            for (int x = x0 + 3; x < x1 - 3; x++) {
                const float l = Luma(At(x, y));
                n += 2.0f * l < Luma(At(x - 3, y)) && 2.0f * l < Luma(At(x + 3, y)) ? 1 : 0;
            }
        return n;
    }
};

/*
The same scripted battle is run twice. The second run's pictures show the
battle's first-frame flash, both toon-shaded fighters with their outlines on
the stage in front of its backdrop, their blob shadows, and the spark of
player 1's landed jab; the first run presented the same battle byte for byte
(Mesa's rasteriser is deterministic with a fixed number of threads).
*/
TEST_F(GlBattleShots, ScriptedBattleShowsTheFightAndRunsAlikeTwice)
{
    const std::vector<std::string> env = {"LP_NUM_THREADS=2"};
    Run(BATTLE_SCRIPT, env);
    Keep_Shots("first");
    Run(BATTLE_SCRIPT, env);

    // The battle starts on the frame the script's pacing puts it: the HUD
    // flashes white over the whole first frame, and the next shows the scene.
    Load_Shot(FIRST_BATTLE_PRESENT - 1);
    EXPECT_LT(Count(0, 0, WIDTH, HEIGHT, Is_White), WIDTH * HEIGHT);
    Load_Shot(FIRST_BATTLE_PRESENT);
    EXPECT_EQ(Count(0, 0, WIDTH, HEIGHT, Is_White), WIDTH * HEIGHT);
    Load_Shot(FIRST_BATTLE_PRESENT + 1);
    EXPECT_LT(Count(0, 0, WIDTH, HEIGHT, Is_White), WIDTH * HEIGHT / 100);

    {
        SCOPED_TRACE("standing apart");
        Load_Shot(STANDING_PRESENT);
        EXPECT_GT(Count(40, 100, 280, 400, Is_Coat_Green), 6000) << "player 1 on the left";
        EXPECT_EQ(Count(360, 100, WIDTH, 400, Is_Coat_Green), 0);
        EXPECT_GT(Count(360, 100, 600, 400, Is_Coat_Blue), 4000) << "player 2 on the right";
        // The backdrop fills the sky: none of it is the white the frame clears to.
        EXPECT_EQ(Count(0, 70, WIDTH, 200, Is_White), 0);
        for (const Fighter_Probe &f : FIGHTERS) {
            EXPECT_GT(Count_Thin_Dark_Lines(f.x0, f.x1), 150) << f.name << "'s outline";
            EXPECT_LT(Mean_Luma(f.shadow_x0, SHADOW_Y0, f.shadow_x1, SHADOW_Y1),
                      Mean_Luma(f.open_x0, SHADOW_Y0, f.open_x1, SHADOW_Y1) - 4.0f)
                << f.name << "'s shadow";
        }
        // The open floor between them has no such lines.
        EXPECT_LT(Count_Thin_Dark_Lines(290, 350), 10);
    }

    {
        SCOPED_TRACE("the jab lands");
        Load_Shot(HIT_PRESENT - 1);
        const int before = Gauge_Length();
        EXPECT_EQ(Count(HIT_X0, HIT_Y0, HIT_X1, HIT_Y1, Is_Spark), 0);
        Load_Shot(HIT_PRESENT);
        EXPECT_LT(Gauge_Length(), before);
        // The spark where the fist meets the chest, in the frame after the hit.
        Load_Shot(HIT_PRESENT + 1);
        EXPECT_GT(Count(HIT_X0, HIT_Y0, HIT_X1, HIT_Y1, Is_Spark), 50);
    }

    // QUILLANE_SCREENSHOT=DIR keeps the probed pictures to look at.
    if (const char *keep = std::getenv("QUILLANE_SCREENSHOT")) {
        std::error_code e;
        std::filesystem::create_directories(keep, e);
        for (const int present : {FIRST_BATTLE_PRESENT, FIRST_BATTLE_PRESENT + 1, STANDING_PRESENT, HIT_PRESENT - 1,
                                  HIT_PRESENT, HIT_PRESENT + 1}) {
            char name[64];
            std::snprintf(name, sizeof name, "frame_%06d.png", present);
            std::filesystem::copy_file(dir.path() + "/shots/" + name, std::filesystem::path(keep) / name,
                                       std::filesystem::copy_options::overwrite_existing, e);
        }
    }

    // Every battle frame of the first run is the second run's, byte for byte.
    for (int present = FIRST_BATTLE_PRESENT; present <= LAST_PRESENT; present++) {
        char name[64];
        std::snprintf(name, sizeof name, "frame_%06d.png", present);
        const std::string a = dir.read(std::string("first/") + name);
        ASSERT_FALSE(a.empty()) << name;
        ASSERT_TRUE(a == dir.read(std::string("shots/") + name)) << name << " differs between the two runs";
    }
}

// The same battle up to the first jab, which is the only one.
constexpr const char *ONE_JAB_SCRIPT =
    "5\nkey=F\n1\nkey=F\n1\nkey=RETURN\n"
    "40\nkey=RETURN\n20\nkey=NUMPAD1\n"
    "315\n100 key=G\n"
    "key=RETURN\n60\n"
    "5\nkey=ESCAPE\n";

// The spark of a light jab starts at scale 1 and grows by 1.16 a frame; it
// ends in the frame whose growth reaches 3.
int Light_Jab_Spark_Frames()
{
    int frames = 0;
    for (float s = 1.0f; s < 3.0f; s *= 1.16f)
        frames++;
    return frames;
}

std::vector<std::string> Sum_Lines(const std::string &trace)
{
    std::vector<std::string> sums;
    size_t at = 0;
    while (at < trace.size()) {
        const size_t end = std::min(trace.find('\n', at), trace.size());
        const std::string line = trace.substr(at, end - at);
        if (line.find(" sum=") != std::string::npos)
            sums.push_back(line);
        at = end + 1;
    }
    return sums;
}

/*
One jab lands and nothing else happens near player 2's chest: its spark is
drawn from the frame of the hit, spawn size included, for exactly the
frames its end value gives, and it grows on every one of them. The same
script run headless (the recording device) advances the battle the same:
the same checksum after every battle frame.
*/
TEST_F(GlBattleShots, JabSparkDrawnForTheFramesOfItsEndValue)
{
    Run(ONE_JAB_SCRIPT, {"LP_NUM_THREADS=2", "QUILLANE_SCENE_TRACE=drawn.txt"});
    const int frames = Light_Jab_Spark_Frames();
    ASSERT_EQ(frames, 8);
    std::vector<int> spark;
    for (int present = HIT_PRESENT - 2; present < HIT_PRESENT + frames + 4; present++) {
        Load_Shot(present);
        spark.push_back(Count(HIT_X0, HIT_Y0, HIT_X1, HIT_Y1, Is_Spark));
    }
    for (size_t i = 0; i < spark.size(); i++) {
        const int present = HIT_PRESENT - 2 + static_cast<int>(i);
        const bool drawn = present >= HIT_PRESENT && present < HIT_PRESENT + frames;
        if (!drawn) {
            EXPECT_EQ(spark[i], 0) << "present " << present;
            continue;
        }
        EXPECT_GT(spark[i], 50) << "present " << present;
        if (present > HIT_PRESENT) {
            EXPECT_GT(spark[i], spark[i - 1]) << "present " << present;
        }
    }

    ASSERT_EQ(Run_Game({"QUILLANE_MSGBOX=no", "QUILLANE_INPUT=menu.txt", "QUILLANE_SCENE_TRACE=headless.txt"}), 0)
        << dir.read("err.txt");
    const std::vector<std::string> drawn = Sum_Lines(dir.read("drawn.txt"));
    EXPECT_GT(drawn.size(), 200u);
    EXPECT_EQ(Sum_Lines(dir.read("headless.txt")), drawn);
}

}  // namespace
