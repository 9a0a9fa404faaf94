// input.h -- the keyboard and game controllers: the input object, devices, states and
// result codes, the keyboard scan codes, and the scripted input of headless runs
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/handles.h"

// ---------------------------------------------------------------------------
// Result codes. Failures are negative.

enum Input_Result : int {
    INPUT_OK = 0,
    INPUT_NOEFFECT = 1,                  // nothing to do (already acquired, no polling needed)
    INPUT_ERR_INPUTLOST = -1,            // lost to the focus or to an unplugged device: acquire again
    INPUT_ERR_NOTACQUIRED = -2,
    INPUT_ERR_OTHERAPPHASPRIO = -3,      // acquire of a foreground device while its window is inactive
    INPUT_ERR_UNPLUGGED = -4,            // acquire of a controller that is no longer attached
    INPUT_ERR_INVALIDPARAM = -5,
    INPUT_ERR_DEVICENOTREG = -6,         // no such device
    INPUT_ERR_ACQUIRED = -7,             // not allowed while acquired
    INPUT_ERR_NOTINITIALIZED = -8,       // no data format yet
    INPUT_ERR_OLDVERSION = -9,
    INPUT_ERR_OUTOFMEMORY = -10,
    INPUT_ERR_OBJECTNOTFOUND = -11,
};

inline constexpr bool Input_Failed(int result) { return result < 0; }

inline constexpr unsigned INPUT_VERSION = 0x0800;

// Enumeration callbacks answer one of these.
enum Input_Enum_Answer : int {
    INPUT_ENUM_STOP = 0,
    INPUT_ENUM_CONTINUE = 1,
};

// ---------------------------------------------------------------------------
// Records

// Names a device: the system keyboard, or one attached controller.
struct Input_Guid {
    uint32_t kind;   // Input_Guid_Kind
    uint32_t id;     // per kind: unique for every attachment of a controller
    friend bool operator==(const Input_Guid &, const Input_Guid &) = default;
};
enum Input_Guid_Kind : uint32_t {
    INPUT_GUID_NONE = 0,
    INPUT_GUID_SYS_KEYBOARD = 1,
    INPUT_GUID_PAD = 2,
};
inline constexpr Input_Guid GUID_SYS_KEYBOARD = {INPUT_GUID_SYS_KEYBOARD, 0};

enum Input_Device_Type : uint32_t {
    INPUT_DEVTYPE_KEYBOARD = 0x13,
    INPUT_DEVTYPE_GAMEPAD = 0x15,
};

inline constexpr int INPUT_NAME_SIZE = 260;

// What an enumeration of attached devices hands to its callback. Names are UTF-8.
struct Input_Device_Instance {
    uint32_t size;                       // sizeof(Input_Device_Instance)
    Input_Guid guid_instance;
    Input_Guid guid_product;
    uint32_t dev_type;                   // Input_Device_Type
    char instance_name[INPUT_NAME_SIZE];
    char product_name[INPUT_NAME_SIZE];
};

// One object (axis or button) of a device, for Enum_Objects.
struct Input_Object_Instance {
    uint32_t size;                       // sizeof(Input_Object_Instance)
    uint32_t offset;                     // byte offset of its value in Joy_State
    uint32_t type;                       // type flags | (instance number << 8): the id for INPUT_PH_BYID
    char name[INPUT_NAME_SIZE];
};
enum Input_Object_Type : uint32_t {
    INPUT_DIDFT_ALL = 0x00000000,
    INPUT_DIDFT_ABSAXIS = 0x00000002,
    INPUT_DIDFT_AXIS = 0x00000003,
    INPUT_DIDFT_PSHBUTTON = 0x00000004,
    INPUT_DIDFT_BUTTON = 0x0000000C,
    INPUT_DIDFT_POV = 0x00000010,
};
inline constexpr uint32_t Input_Object_Instance_Number(uint32_t type) { return (type >> 8) & 0xFFFF; }

// Capabilities: the size field must be 44 (the record's size) on the call.
struct Input_Dev_Caps {
    uint32_t size;
    uint32_t flags;                      // INPUT_DIDC_ATTACHED
    uint32_t dev_type;
    uint32_t axes;
    uint32_t buttons;
    uint32_t povs;
    uint32_t ff_sample_period;
    uint32_t ff_min_time_resolution;
    uint32_t firmware_revision;
    uint32_t hardware_revision;
    uint32_t ff_driver_version;
};
static_assert(sizeof(Input_Dev_Caps) == 44);
inline constexpr uint32_t INPUT_DIDC_ATTACHED = 0x00000001;

// The controller state record (272 bytes). Axes are in the range set with
// INPUT_PROP_RANGE (0..65535 until then); a POV is in hundredths of a degree
// clockwise from up, 0xFFFFFFFF when centred; a button is held while bit 7
// of its byte is set. The controller's first stick is lX, lY; its further
// axes fill lZ, lRx, lRy, lRz and the two sliders in that order.
struct Joy_State {
    int32_t lX, lY, lZ;
    int32_t lRx, lRy, lRz;
    int32_t rglSlider[2];
    uint32_t rgdwPOV[4];
    uint8_t rgbButtons[128];
    int32_t lVX, lVY, lVZ, lVRx, lVRy, lVRz;
    int32_t rglVSlider[2];
    int32_t lAX, lAY, lAZ, lARx, lARy, lARz;
    int32_t rglASlider[2];
    int32_t lFX, lFY, lFZ, lFRx, lFRy, lFRz;
    int32_t rglFSlider[2];
};
static_assert(sizeof(Joy_State) == 272);
static_assert(offsetof(Joy_State, lY) == 4);
static_assert(offsetof(Joy_State, rglSlider) == 24);
static_assert(offsetof(Joy_State, rgdwPOV) == 32);
static_assert(offsetof(Joy_State, rgbButtons) == 48);
static_assert(offsetof(Joy_State, lVX) == 176);
static_assert(offsetof(Joy_State, lFX) == 240);
inline constexpr uint32_t POV_CENTRED = 0xFFFFFFFFu;
inline constexpr int PAD_AXIS_MAX = 8;       // lX lY lZ lRx lRy lRz slider 0 slider 1
inline constexpr int PAD_POV_MAX = 4;
inline constexpr int PAD_BUTTON_MAX = 128;

inline constexpr int KEYBOARD_STATE_SIZE = 256;   // one byte per scan code, bit 7 = held

// Data formats
enum Input_Data_Format : int {
    INPUT_FORMAT_KEYBOARD = 1,    // 256 bytes
    INPUT_FORMAT_JOYSTICK2 = 2,   // Joy_State
};

// Cooperative levels
enum Input_Coop_Flag : unsigned {
    INPUT_SCL_EXCLUSIVE = 0x01,
    INPUT_SCL_NONEXCLUSIVE = 0x02,
    INPUT_SCL_FOREGROUND = 0x04,   // lost while the window is inactive
    INPUT_SCL_BACKGROUND = 0x08,
};

// Properties
enum Input_Property : int {
    INPUT_PROP_BUFFERSIZE = 1,    // Input_Prop_Dword, whole device
    INPUT_PROP_AXISMODE = 2,      // Input_Prop_Dword, whole device: INPUT_PROPAXISMODE_*
    INPUT_PROP_RANGE = 4,         // Input_Prop_Range, one axis (INPUT_PH_BYID / BYOFFSET) or all (DEVICE)
};
enum Input_Prop_How : uint32_t {
    INPUT_PH_DEVICE = 0,
    INPUT_PH_BYOFFSET = 1,
    INPUT_PH_BYID = 2,
};
inline constexpr uint32_t INPUT_PROPAXISMODE_ABS = 0;
inline constexpr uint32_t INPUT_PROPAXISMODE_REL = 1;

struct Input_Prop_Header {
    uint32_t size;          // size of the whole property record
    uint32_t header_size;   // sizeof(Input_Prop_Header)
    uint32_t obj;           // 0 for the device, else the object's id or offset
    uint32_t how;           // Input_Prop_How
};
struct Input_Prop_Dword {
    Input_Prop_Header header;
    uint32_t data;
};
struct Input_Prop_Range {
    Input_Prop_Header header;
    int32_t min;
    int32_t max;
};

// Enumeration
enum Input_Dev_Class : unsigned {
    INPUT_DEVCLASS_ALL = 0,
    INPUT_DEVCLASS_KEYBOARD = 3,
    INPUT_DEVCLASS_GAMECTRL = 4,
};
enum Input_Enum_Flag : unsigned {
    INPUT_EDFL_ALLDEVICES = 0,
    INPUT_EDFL_ATTACHEDONLY = 1,
};

using Enum_Devices_Callback = int (*)(const Input_Device_Instance *instance, void *context);
using Enum_Objects_Callback = int (*)(const Input_Object_Instance *object, void *context);

// ---------------------------------------------------------------------------
// The device and the input object: reference-counted, released by their owner.

struct Input_Device_Rec;

class Input_Device {
public:
    uint32_t Add_Ref();
    uint32_t Release();   // the count left; the device is gone at 0

    int Set_Data_Format(int format);                      // Input_Data_Format matching the device
    int Set_Cooperative_Level(Window_Handle window, unsigned flags);
    int Set_Property(int property, const Input_Prop_Header *header);
    int Get_Capabilities(Input_Dev_Caps *caps);
    int Enum_Objects(Enum_Objects_Callback callback, void *context, uint32_t flags);

    // A foreground device can be acquired only while its window is active
    // (INPUT_ERR_OTHERAPPHASPRIO otherwise), a controller only while it is
    // attached (INPUT_ERR_UNPLUGGED). The window losing activation, or the
    // controller being unplugged, makes reads answer INPUT_ERR_INPUTLOST.
    int Acquire();
    int Unacquire();
    int Poll();
    int Get_Device_State(uint32_t size, void *data);   // 256 or sizeof(Joy_State) by the format

    Input_Device_Rec *rec;   // the device's own state
};

class Input_System {
public:
    uint32_t Add_Ref();
    uint32_t Release();

    // GUID_SYS_KEYBOARD or an enumerated controller's guid_instance.
    int Create_Device(const Input_Guid &guid, Input_Device **device, void *outer);

    // Attached game controllers: the scripted or test controllers first, then
    // the desktop's in its own stable order. A callback answering
    // INPUT_ENUM_STOP ends the enumeration.
    int Enum_Devices(unsigned dev_class, Enum_Devices_Callback callback, void *context, unsigned flags);

    uint32_t refs;
};

// The input object; version must be INPUT_VERSION.
int Create_Input_System(Instance_Handle instance, unsigned version, Input_System **out, void *outer);

// ---------------------------------------------------------------------------
// Set-up both programs share

// A property of the whole device.
Input_Prop_Dword Make_Device_Dword(uint32_t value);

// The range -limit..limit for one axis, addressed by its object type.
Input_Prop_Range Make_Axis_Range(uint32_t object_type, int32_t limit);

/*
Set_Up_Pad_Device

A controller as the game and the pad tool read it: the joystick record,
shared use while window is in front, every axis through set_axis_range,
absolute axes and a buffer of buffer_size events; then an acquire, whose
refusal (a window not in front) is no failure. 0 at the first step that fails.
*/
int Set_Up_Pad_Device(Input_Device *pad, Window_Handle window, Enum_Objects_Callback set_axis_range,
                      uint32_t buffer_size);

// ---------------------------------------------------------------------------
// Keyboard scan codes: the numbering that "Keyboard Config.dat" stores and
// that indexes the keyboard state (1 Esc, 2-11 the digits 1..0, 16 Q, 17 W,
// 30 A, 44 Z, 57 space, 200 up, 203 left, 205 right, 208 down, 199 home,
// 207 end, 201 page up, 209 page down ...). Code 0 is no key.

// The scan code of a USB HID keyboard usage (the desktop's scancode
// numbering); 0 for a key the game has no code for.
int Scan_Code_From_Hid_Usage(int usage);

// The virtual-key code a scan code sends in window messages (0: none).
int Virtual_Key_From_Scan_Code(int scan_code);

// The first scan code that sends a virtual-key code (0: none).
int Scan_Code_From_Virtual_Key(int vk);

// Key names (as scripts write them, case-insensitive: "ESCAPE", "A",
// "DIGIT1", "F4", "UP", "PGDN", "NUMPAD2", ...); 0 / null when unknown.
int Scan_Code_From_Name(std::string_view name);
const char *Get_Scan_Code_Name(int scan_code);

// ---------------------------------------------------------------------------
// Scripted input (QUILLANE_INPUT=FILE) for headless runs and tests

/*
The script is text, one line per frame, moved on by Begin_Platform_Frame
(window.h). Every line says everything that is held in its frame; what a
line does not name is released. Blank lines and text after '#' are skipped.

    [COUNT] TOKEN ...

COUNT     a leading number: the line holds for that many frames (default 1);
          a line of only a count is that many frames with nothing held
key=K     key K held: a name (ESCAPE, SPACE, F1, A, DIGIT1, UP, PGUP, PGDN,
          HOME, END, NUMPAD6, RETURN ...) or a scan code (30); repeatable
padN.X=V  axis X of pad N (1-4) at V in -1000..1000; X is x y z rx ry rz s0 s1
padN.pov=V  the first POV at V hundredths of a degree (-1 centred)
padN.bK   button K of pad N held, counted from 1 (b8 is the eighth button)
pads=N    N pads are attached from the start (the most that any line
          names is attached anyway)
click=ID  a person clicks push button ID of a dialog (dialog.h)
select=ID:N  a person chooses entry N (from 0) of drop-down list ID
slider=ID:N  a person moves trackbar ID to N
close     a person clicks the close button of the newest dialog

The dialog actions happen once, on the first frame of their line, to the
newest dialog that has the control.

A scripted key reaches the game as a real one does: WM_KEYDOWN / WM_KEYUP
to the main window (auto-repeated while held, from SCRIPT_REPEAT_DELAY
frames on, every SCRIPT_REPEAT_INTERVAL frames), the key-state queries and
the keyboard device. Scripted pads are attached controllers, enumerated
before the desktop's. After the last line nothing is held. Example:

    # walk right for a second, then a light attack with the pad
    60 key=RIGHT
    pad1.x=1000 pad1.b1
    10
    key=ESCAPE
*/
inline constexpr int SCRIPT_PAD_MAX = 4;
inline constexpr int SCRIPT_REPEAT_DELAY = 30;
inline constexpr int SCRIPT_REPEAT_INTERVAL = 2;
inline constexpr int SCRIPT_MAX_BYTES = 16 * 1024 * 1024;

// A pad's state as scripts and tests give it: axes in -1000..1000.
struct Pad_Input {
    int32_t axis[PAD_AXIS_MAX];
    int32_t pov;                          // hundredths of a degree, -1 centred
    uint8_t button[PAD_BUTTON_MAX];       // 1 held
};

// Parses a script and makes it the running one (replacing any), starting at
// its first line. 0 with a message "line N: ..." in error when the text is
// not a valid script; the running script is then left as it was.
int Start_Input_Script(std::string_view text, std::string &error);

// Reads a script file (a path of this system) and starts it.
int Load_Input_Script(const char *path, std::string &error);

void Stop_Input_Script();                 // releases what it held
int Is_Input_Script_Running();            // 1 until its last frame has passed
