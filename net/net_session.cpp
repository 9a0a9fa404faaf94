// net_session.cpp -- the network start-up screen, the server and the client, and the session's messages
#include "net/net.h"
#include "net/net_local.h"

#include <charconv>
#include <cstring>
#include <string_view>

#include "platform/msgbox.h"
#include "platform/window.h"
#include "core/core.h"

// The id of the game's sessions; a client of another program is refused.
constinit const uint8_t NET_APP_GUID[NET_GUID_SIZE] = {0x51, 0x75, 0x69, 0x6C, 0x6C, 0x61, 0x6E, 0x65,
                                                           0x2D, 0x4E, 0x65, 0x74, 0x2D, 0x76, 0x31, 0x00};

namespace {

constexpr float WAIT_TEXT_X = 3.0f;
constexpr int WAIT_TEXT_WRAP = 640;     // the waiting text walks right and starts again at the left
constexpr int WAIT_STEP_MS = 3;
constexpr size_t PLAYER_IDS_MAX = 8;    // more players than a session can hold: stop asking

// Both machines draw the same numbers only from the same start: each seeded
// itself from its own clock, so the session starts them both here again.
constexpr uint32_t NET_SESSION_SEED = 1;

// The answer that refuses a connection while the server is not yet accepting.
constexpr Net_Result REFUSE_CONNECT = static_cast<Net_Result>(0x80158520u);

void Show_Net_Failure(const char *text)
{
    Message_Box(g_Main_Window, text, "", MB_OK | MB_TOPMOST);
}

// A server that cannot host ends the program, and the game thread with it.
int Fail_Server(const char *tag, const char *text)
{
    Write_Debug_Log(tag);
    Show_Net_Failure(text);
    g_Quit_Request = 1;
    int run = GAME_THREAD_RUN;
    g_Game_Thread_State.compare_exchange_strong(run, GAME_THREAD_STOP);
    return 1;
}

// A client failure leaves Net_Init waiting until the player closes the window.
int Fail_Client(const char *text)
{
    Show_Net_Failure(text);
    return 0;
}

Net_Player_Info Own_Player_Info()
{
    Net_Player_Info info = {};
    info.size = sizeof info;
    info.info_flags = NET_INFO_NAME;
    info.name = g_Net_Player_Name;
    return info;
}

void Store_Name(char *dest, const char *text)
{
    Copy_Net_Name(dest, NET_NAME_SIZE, std::string_view(text, strnlen(text, NET_NAME_SIZE)));
}

// A buffer for a record the session fills (record, then its text), aligned for the record.
struct Info_Buffer {
    std::vector<uint64_t> words;
    explicit Info_Buffer(uint32_t size) : words((size + sizeof(uint64_t) - 1) / sizeof(uint64_t) + 1, 0) {}
    template <class T>
    T *As()
    {
        return reinterpret_cast<T *>(words.data());
    }
    uint32_t Size() const { return static_cast<uint32_t>(words.size() * sizeof(uint64_t)); }
};

// The size of a record the session would fill: NET_ERR_BUFFERTOOSMALL
// answers it; a failing answer traces tag. 0 when there is nothing to read.
template <class Query>
uint32_t Query_Size(Query query, const char *tag)
{
    uint32_t size = 0;
    Net_Result r = query(static_cast<uint32_t *>(&size));
    if (r != NET_ERR_BUFFERTOOSMALL && Net_Failed(r))
        Write_Debug_Log(tag);
    return r == NET_ERR_BUFFERTOOSMALL ? size : 0;
}

void Read_Server_Names()
{
    uint32_t size = Query_Size([](uint32_t *s) { return g_Dp_Client->Get_Server_Info(nullptr, s, 0); }, "Net_C_GSI\n");
    Info_Buffer info(size);
    Net_Player_Info *player = info.As<Net_Player_Info>();
    player->size = sizeof(Net_Player_Info);
    uint32_t have = info.Size();
    if (size == 0 || Net_Failed(g_Dp_Client->Get_Server_Info(player, &have, 0))) {
        Write_Debug_Log("Net_C_GSI_2\n");
        g_Quit_Request = 1;
    } else {
        Store_Name(g_Net_Names[0], player->name);
    }

    g_Net_Session_Name[0] = '\0';
    size = Query_Size([](uint32_t *s) { return g_Dp_Client->Get_Application_Desc(nullptr, s, 0); }, "Net_C_GAD\n");
    Info_Buffer desc_buffer(size);
    Net_App_Desc *desc = desc_buffer.As<Net_App_Desc>();
    desc->size = sizeof(Net_App_Desc);
    have = desc_buffer.Size();
    if (size == 0)
        return;
    if (Net_Failed(g_Dp_Client->Get_Application_Desc(desc, &have, 0)))
        Write_Debug_Log("Net_C_GAD\n");
    else if (desc->session_name)
        Store_Name(g_Net_Session_Name, desc->session_name);
}

void Read_Client_Name(Net_Player_Id player)
{
    uint32_t size = Query_Size(
        [player](uint32_t *s) { return g_Dp_Server->Get_Client_Info(player, nullptr, s, 0); }, "Net_S_GCI\n");
    if (size == 0)
        return;
    Info_Buffer info(size);
    Net_Player_Info *record = info.As<Net_Player_Info>();
    record->size = sizeof(Net_Player_Info);
    uint32_t have = info.Size();
    if (!Net_Failed(g_Dp_Server->Get_Client_Info(player, record, &have, 0)))
        Store_Name(g_Net_Names[1], record->name);
}

constinit Net_Hooks s_hooks = {};

void Draw_Start_Frame(const char *text, float x)
{
    if (s_hooks.draw_start_frame)
        s_hooks.draw_start_frame(text, x);
}

int Is_Stop_Requested()
{
    return g_Game_Thread_State != GAME_THREAD_RUN;
}

}  // namespace

void Set_Net_Hooks(const Net_Hooks &hooks)
{
    s_hooks = hooks;
}

const Net_Hooks &Get_Net_Hooks()
{
    return s_hooks;
}

/*
Net_Init

The start-up screen of network play, on the game thread: it makes the
server or the client, shows a walking text until the connection stands,
sends the first message and starts the title. Closing the window ends the
wait.
*/
int Net_Init()
{
    Draw_Start_Frame("初期化", WAIT_TEXT_X);
    if (Is_Stop_Requested()) {
        g_Quit_Request = 1;
        return 0;
    }
    Write_Debug_Log("Net_Init\n");
    int client_failed = 0;
    if (g_Net_Is_Server == 1)
        Net_Create_Server();
    else
        client_failed = !Net_Connect_Client();
    g_Net_Close_Allowed = 1;
    Write_Debug_Log("Net_Wait\n");
    // A client that could not connect said so and waits for the player to close the window.
    if (client_failed)
        Expect_Window_Close(g_Main_Window);

    const char *waiting = g_Net_Is_Server == 1 ? "サーバ接続待機中" : "クライアント接続中";
    int x = 0;
    while (g_Net_Connected != 1) {
        if (Is_Stop_Requested()) {
            g_Quit_Request = 1;
            return 0;
        }
        x = (x + 1) % WAIT_TEXT_WRAP;
        Draw_Start_Frame(waiting, static_cast<float>(x));
        Net_Wait_Ms(WAIT_STEP_MS);
    }

    Write_Debug_Log("Net_Start\n");
    Draw_Start_Frame("接続完了", WAIT_TEXT_X);
    Set_Random_Seed(NET_SESSION_SEED);
    Send_Net_First_Message();
    Write_Debug_Log("Net_Start_2\n");
    g_Net_Frames_To_Run = NET_FIRST_FRAMES;
    g_Net_Started = 1;
    g_Scene = SCENE_RESET;
    return 1;
}

/*
Net_Create_Server

Hosts on NET_SERVER_PORT. A step that fails shows its message and ends
the program; the result is 1 either way.
*/
int Net_Create_Server()
{
    Write_Debug_Log("Net_Ser_0\n");
    if (!g_Dp_Server && !Net_Failed(Create_Net_Server(&g_Dp_Server)))
        g_Dp_Server->Initialize(nullptr, Net_Message_Handler, 0);
    if (!g_Dp_Server)
        return Fail_Server("Net_Err_2\n", "失敗しました2");

    Net_Address *address = nullptr;
    const uint32_t port = NET_SERVER_PORT;
    if (Net_Failed(Create_Net_Address(&address)) || Net_Failed(address->Set_Sp(NET_SP_UDP)) ||
        Net_Failed(address->Add_Component("port", &port, sizeof port, NET_ADDR_DWORD))) {
        Release_Object(address);
        return Fail_Server("Net_Err_2\n", "失敗しました2");
    }

    Write_Debug_Log("Net_Ser_1\n");
    Store_Name(g_Net_Names[0], g_Net_Player_Name);
    Net_Player_Info info = Own_Player_Info();
    if (Net_Failed(g_Dp_Server->Set_Server_Info(&info, NET_SYNC))) {
        Release_Object(address);
        return Fail_Server("Net_Err_4\n", "失敗しました4");
    }

    Write_Debug_Log("Net_Ser_2\n");
    Net_App_Desc desc = {};
    desc.size = sizeof desc;
    desc.flags = NET_SESSION_CLIENT_SERVER;
    std::memcpy(desc.application, NET_APP_GUID, NET_GUID_SIZE);
    desc.max_players = 2;
    desc.session_name = NET_SESSION_NAME;
    Store_Name(g_Net_Session_Name, NET_SESSION_NAME);
    Net_Result hosted = g_Dp_Server->Host(&desc, &address, 1, NET_OKTOQUERYFORADDRESSING);
    Release_Object(address);
    if (Net_Failed(hosted))
        return Fail_Server("Net_Err_5\n", "失敗しました5");

    Write_Debug_Log("Net_Ser_3\n");
    Enum_Net_Players();
    g_Net_Accepting = 1;
    return 1;
}

/*
Net_Connect_Client

Connects to g_Net_Host at the port of g_Net_Port_Text and waits for the
server's answer. 0 after a failure's message.
*/
int Net_Connect_Client()
{
    if (!g_Dp_Client && (Net_Failed(Create_Net_Client(&g_Dp_Client)) || !g_Dp_Client))
        return Fail_Client("失敗しました3");
    g_Dp_Client->Initialize(nullptr, Net_Message_Handler, 0);

    Net_Address *device = nullptr;
    Net_Address *host = nullptr;
    auto fail = [&](const char *text) {
        Release_Object(device);
        Release_Object(host);
        return Fail_Client(text);
    };
    if (Net_Failed(Create_Net_Address(&device)) || Net_Failed(device->Set_Sp(NET_SP_UDP)))
        return fail("失敗しました4");
    if (Net_Failed(Create_Net_Address(&host)) || Net_Failed(host->Set_Sp(NET_SP_UDP)))
        return fail("失敗しました5");

    const size_t host_len = strnlen(g_Net_Host, NET_TEXT_SIZE - 1);
    uint32_t port = 0;
    const size_t port_len = strnlen(g_Net_Port_Text, NET_TEXT_SIZE - 1);
    std::from_chars(g_Net_Port_Text, g_Net_Port_Text + port_len, port);
    if (Net_Failed(host->Add_Component("hostname", g_Net_Host, static_cast<uint32_t>(host_len + 1), NET_ADDR_STRING)) ||
        Net_Failed(host->Add_Component("port", &port, sizeof port, NET_ADDR_DWORD)))
        return fail("失敗しました6");

    Store_Name(g_Net_Names[1], g_Net_Player_Name);
    Net_Player_Info info = Own_Player_Info();
    if (Net_Failed(g_Dp_Client->Set_Client_Info(&info, NET_SYNC)))
        return fail("失敗しました7");

    Net_App_Desc desc = {};
    desc.size = sizeof desc;
    std::memcpy(desc.application, NET_APP_GUID, NET_GUID_SIZE);
    if (Net_Failed(g_Dp_Client->Connect(&desc, host, device, NET_SYNC | NET_OKTOQUERYFORADDRESSING)))
        return fail("失敗しました8");
    Release_Object(device);
    Release_Object(host);
    return 1;
}

void Enum_Net_Players()
{
    if (!g_Dp_Server)
        return;
    std::lock_guard<std::mutex> hold(g_Net_Player_Ids_Lock);
    uint32_t count = static_cast<uint32_t>(g_Net_Player_Ids.size());
    Net_Result r = g_Dp_Server->Enum_Players(count ? g_Net_Player_Ids.data() : nullptr, &count, 0);
    while (r == NET_ERR_BUFFERTOOSMALL && count <= PLAYER_IDS_MAX) {
        g_Net_Player_Ids.resize(count);
        r = g_Dp_Server->Enum_Players(g_Net_Player_Ids.data(), &count, 0);
    }
    if (!Net_Failed(r))
        g_Net_Player_Ids.resize(count);
}

Net_Player_Id Get_Net_Player_Id(int index)
{
    std::lock_guard<std::mutex> hold(g_Net_Player_Ids_Lock);
    if (index < 0 || static_cast<size_t>(index) >= g_Net_Player_Ids.size())
        return 0;
    return g_Net_Player_Ids[static_cast<size_t>(index)];
}

/*
Net_Message_Handler

The session's events. On the server the connection counts as standing
once the client's player exists, so that the first message always has an
addressee. A lost peer or session closes the program.
*/
Net_Result Net_Message_Handler(void *, uint32_t message_id, void *message)
{
    switch (message_id) {
    case NET_MSGID_CLIENT_INFO:
        Net_Wait_Ms(1);
        break;
    case NET_MSGID_CONNECT_COMPLETE: {
        const auto *done = static_cast<const Net_Msg_Connect_Complete *>(message);
        if (!done || Net_Failed(done->result) || !g_Dp_Client)
            break;
        g_Net_Connected = 1;
        Write_Debug_Log("Net_C_CONNECT_COMPLETE\n");
        Read_Server_Names();
        break;
    }
    case NET_MSGID_INDICATE_CONNECT:
        if (g_Net_Accepting == 0)
            return REFUSE_CONNECT;
        break;
    case NET_MSGID_CREATE_PLAYER: {
        const auto *created = static_cast<const Net_Msg_Player *>(message);
        Enum_Net_Players();
        if (g_Net_Player_Count == 1 && created && g_Dp_Server) {
            Read_Client_Name(created->player);
            g_Net_Connected = 1;
        }
        g_Net_Player_Count++;
        break;
    }
    case NET_MSGID_DESTROY_PLAYER:
    case NET_MSGID_TERMINATE_SESSION:
        g_Quit_Request = 1;
        break;
    case NET_MSGID_RECEIVE: {
        const auto *received = static_cast<const Net_Msg_Receive *>(message);
        if (received)
            Receive_Net_Message(received->data, received->data_size);
        break;
    }
    default:
        break;
    }
    return NET_OK;
}

void Net_Close_Session()
{
    if (g_Dp_Server) {
        g_Dp_Server->Close(0);
        Release_Object(g_Dp_Server);
    }
    if (g_Dp_Client) {
        g_Dp_Client->Close(0);
        Release_Object(g_Dp_Client);
    }
    Close_Net_Trace();
}
