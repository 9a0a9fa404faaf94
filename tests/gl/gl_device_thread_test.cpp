// gl_device_thread_test.cpp -- the OpenGL device handed to another thread and back, and network play drawing on its
// game thread: two games on loopback
#include "gl_scene.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <thread>

#include "support/demo_data.h"
#include "support/net_peer.h"
#include "support/process.h"
#include "support/work_dir.h"

namespace {

constexpr int GAME_TIMEOUT_MS = 60000;
constexpr int LOADING_SCREENS = 4;   // the start-up loader's presents, on the main thread
constexpr int MIN_GAME_FRAMES = 10;  // presents of the game thread each game must show at least

/*
Gl_Game

One copy of the game in a folder of its own with the demo data and a
"Net_Custom.dat" for its side, run on the gl backend (SDL's offscreen
driver) on the virtual clock with network play kept on, writing every
presented frame to shots/. Killed if it is still running at the end.
*/
class Gl_Game {
public:
    Gl_Game(const Scoped_Work_Dir &root, const std::string &name, int server, int port)
        : path(root.path() + "/" + name)
    {
        root.write(name + "/.keep", "");
        ok = Copy_Demo_Data(path);
        std::ostringstream s;
        s << "net 1\nmode 0\nhost 127.0.0.1\nport " << port << "\nspare 0\nspare 0\nserver " << server
          << "\ndelay 1\nname " << name << "\n";
        root.write(name + "/Net_Custom.dat", s.str());
    }

    // This process's environment without its QUILLANE_ settings, plus the run's and extra.
    void Start(std::vector<std::string> env)
    {
        for (const char *v : {"QUILLANE_NET=1", "QUILLANE_MSGBOX=yes,no", "QUILLANE_FRAMES=40"})
            env.insert(env.begin(), v);
        Process_Spec spec = Offscreen_Game(env);
        spec.unset = {"QUILLANE_*"};
        spec.dir = path;
        game.Start(spec);
    }

    // The exit code, or -1 when the game crashed or did not end in time (it is killed then).
    int Wait() { return game.Wait(GAME_TIMEOUT_MS); }

    int Wait_For_Trace(const char *tag) const
    {
        for (int waited = 0; waited < GAME_TIMEOUT_MS; waited += 10) {
            if (Read("Game_Debug.txt").find(tag) != std::string::npos)
                return 1;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return 0;
    }

    std::string Read(const std::string &name) const
    {
        std::ifstream in(path + "/" + name, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // The highest frame number in shots/ (0: none).
    int Last_Shot() const
    {
        int last = 0;
        std::error_code ec;
        for (const auto &e : std::filesystem::directory_iterator(path + "/shots", ec)) {
            const std::string name = e.path().filename().string();   // frame_NNNNNN.png
            if (name.rfind("frame_", 0) == 0)
                last = std::max(last, std::atoi(name.c_str() + 6));
        }
        return last;
    }

    std::string Shot_Path(int present) const
    {
        char name[32];
        std::snprintf(name, sizeof name, "/shots/frame_%06d.png", present);
        return path + name;
    }

    std::string path;
    int ok = 0;
    Child_Process game;
};

class GlDeviceThread : public Gl_Scene_Test {};

/*
The main thread lets the device go, another thread takes it, draws and
lets it go, and the main thread takes it back: each thread draws only
after the other let go (a context is current on one thread at most), and
the picture drawn on the other thread is the one the main thread finds.
*/
TEST_F(GlDeviceThread, DrawsOnTheThreadItWasHandedToAndComesBack)
{
    constexpr uint32_t THERE = 0xFF20A040, BACK_HERE = 0xFF0000FF;
    ASSERT_EQ(Leave_Device_Thread(device), 1);
    int entered = 0, left = 0;
    Gfx_Result cleared = GFX_ERR_INVALID_CALL;
    std::vector<uint32_t> there;
    uint32_t w = 0, h = 0;
    std::thread other([&] {
        entered = Enter_Device_Thread(device);
        cleared = device->Clear(0, nullptr, GFX_CLEAR_TARGET, THERE, 1.0f, 0);
        Read_Gl_Back_Buffer(device, &there, &w, &h);
        left = Leave_Device_Thread(device);
    });
    other.join();
    EXPECT_EQ(entered, 1);
    EXPECT_EQ(cleared, GFX_OK);
    EXPECT_EQ(left, 1);
    ASSERT_FALSE(there.empty()) << "nothing could be read on the other thread";
    EXPECT_TRUE(Near_Argb(there[0], THERE));

    ASSERT_EQ(Enter_Device_Thread(device), 1);
    Read();
    EXPECT_TRUE(Near_Argb(At(0, 0), THERE));
    Clear(BACK_HERE);
    Read();
    EXPECT_TRUE(Near_Argb(At(0, 0), BACK_HERE));
}

class GlGameThread : public Gl_Scene_Test {};

/*
Network play runs the frames on a game thread while the main thread only
pumps messages. Both games, server and client, must present their frames
from that thread: more screenshots than the start-up loader's, the last of
them a drawn picture rather than an empty one, and a shutdown that still
releases everything (the trace ends) with no complaint from the backend.
*/
TEST_F(GlGameThread, ServerAndClientBothDrawTheirFrames)
{
    Scoped_Work_Dir root;
    const int port = Pick_Free_Udp_Port();
    ASSERT_NE(port, 0);
    Gl_Game server(root, "server", 1, port), client(root, "client", 0, port);
    ASSERT_TRUE(server.ok && client.ok);

    server.Start({"QUILLANE_NET_PORT=" + std::to_string(port)});
    ASSERT_TRUE(server.Wait_For_Trace("Net_Wait\n")) << server.Read("err.txt");
    client.Start({});
    EXPECT_EQ(server.Wait(), 0) << server.Read("err.txt");
    EXPECT_EQ(client.Wait(), 0) << client.Read("err.txt");

    for (const Gl_Game *game : {&server, &client}) {
        SCOPED_TRACE(game->path);
        const std::string err = game->Read("err.txt");
        EXPECT_EQ(err.find("gl:"), std::string::npos) << err;
        const std::string trace = game->Read("Game_Debug.txt");
        ASSERT_GE(trace.size(), 3u);
        EXPECT_EQ(trace.substr(trace.size() - 3), "End");

        const int last = game->Last_Shot();
        ASSERT_GE(last, LOADING_SCREENS + MIN_GAME_FRAMES);
        uint32_t w = 0, h = 0;
        const std::vector<uint32_t> picture = Decode_Png(game->Shot_Path(last), &w, &h);
        ASSERT_EQ(picture.size(), size_t{640} * 480);
        size_t drawn = 0;
        for (uint32_t argb : picture)
            drawn += (argb & 0xFFFFFF) != 0;
        EXPECT_GT(drawn, 0u) << "the last frame is empty";
    }
}

}  // namespace
