// input_device_test.cpp -- the input object and devices on the in-process backend
#include "platform/clock.h"
#include "platform/input.h"
#include "platform/test/test_backend.h"
#include "platform/window.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Copies the instance into the vector behind context, so the result outlives the callback, and
// asks for the next one. It appends without clearing, so a vector used for a second enumeration
// keeps the entries of the first.
int Collect_Pads(const Input_Device_Instance *inst, void *context)
{
    static_cast<std::vector<Input_Device_Instance> *>(context)->push_back(*inst);
    return INPUT_ENUM_CONTINUE;
}

// Makes the same copy but ends the enumeration after it: with three pads attached, a vector that
// starts empty ends with one entry.
int Stop_At_First(const Input_Device_Instance *inst, void *context)
{
    static_cast<std::vector<Input_Device_Instance> *>(context)->push_back(*inst);
    return INPUT_ENUM_STOP;
}

// Carries the device into the axis callback and the count back out. Make_Pad starts axes_set at 0
// and compares it with the number of axes the capabilities report.
struct Range_Context {
    Input_Device *device;
    int axes_set;
};

// What the game's axis callback does: each axis by its id to -1000..1000.
int Set_Axis_Range(const Input_Object_Instance *obj, void *context)
{
    auto *c = static_cast<Range_Context *>(context);
    Input_Prop_Range r{};
    // With INPUT_PH_BYID the third field names one object, so the range goes to this axis alone.
    // The first two fields are the size of the whole struct and of its header, in that order.
    r.header = {sizeof r, sizeof r.header, obj->type, INPUT_PH_BYID};
    r.min = -1000;
    r.max = 1000;
    // A refused range ends the enumeration before the count goes up, so Make_Pad sees the failure
    // as fewer axes set than the device has.
    if (Input_Failed(c->device->Set_Property(INPUT_PROP_RANGE, &r.header)))
        return INPUT_ENUM_STOP;
    c->axes_set++;
    return INPUT_ENUM_CONTINUE;
}

// Builds a property for the whole device: object 0 with INPUT_PH_DEVICE. Callers keep the result
// in a named variable, because Set_Property is given a pointer to the header inside it.
Input_Prop_Dword Dword_Prop(uint32_t value)
{
    Input_Prop_Dword p{};
    p.header = {sizeof p, sizeof p.header, 0, INPUT_PH_DEVICE};
    p.data = value;
    return p;
}

// Gives each test a reset platform, a virtual clock, a shown window and an input system. The
// window has to exist before a device is made, since both helpers tie their device to it at
// foreground level.
class InputDevices : public testing::Test {
protected:
    void SetUp() override
    {
        Test_Reset_Platform();
        Use_Virtual_Clock(1, 0);
        Window_Class wc{sizeof(Window_Class), CS_CLASSDC, Def_Window_Proc, nullptr, IDC_ARROW, "Input Test"};
        ASSERT_NE(Register_Class_Ex(&wc), 0u);
        window = Create_Window_Ex(0, "Input Test", "", WS_POPUP, 0, 0, 640, 480, nullptr, nullptr, nullptr, nullptr);
        Show_Window(window, SW_SHOWNORMAL);
        ASSERT_EQ(Create_Input_System(nullptr, INPUT_VERSION, &input, nullptr), INPUT_OK);
    }
    void TearDown() override
    {
        // googletest runs TearDown even when an ASSERT in SetUp has failed, so the input system
        // may not have been created. Devices are not tracked here: the tests release their own.
        if (input)
            input->Release();
        Test_Reset_Platform();
        Use_Virtual_Clock(0, 0);
    }

    // Returns an acquired foreground keyboard whose reference belongs to the caller. Failures are
    // reported with EXPECT, because ASSERT returns without a value and cannot be used in a
    // function that returns a pointer.
    Input_Device *Make_Keyboard()
    {
        Input_Device *kb = nullptr;
        EXPECT_EQ(input->Create_Device(GUID_SYS_KEYBOARD, &kb, nullptr), INPUT_OK);
        EXPECT_EQ(kb->Set_Data_Format(INPUT_FORMAT_KEYBOARD), INPUT_OK);
        EXPECT_EQ(kb->Set_Cooperative_Level(window, INPUT_SCL_NONEXCLUSIVE | INPUT_SCL_FOREGROUND), INPUT_OK);
        Input_Prop_Dword buffer = Dword_Prop(100);
        EXPECT_EQ(kb->Set_Property(INPUT_PROP_BUFFERSIZE, &buffer.header), INPUT_OK);
        EXPECT_EQ(kb->Acquire(), INPUT_OK);
        return kb;
    }

    // The game's set-up of a controller at an enumeration position.
    Input_Device *Make_Pad(int position)
    {
        std::vector<Input_Device_Instance> found;
        input->Enum_Devices(INPUT_DEVCLASS_GAMECTRL, Collect_Pads, &found, INPUT_EDFL_ATTACHEDONLY);
        // Positions count from 0 in enumeration order, so with two pads attached 1 is the second
        // and 2 gives null. Callers check for null before using the pad.
        if (position >= static_cast<int>(found.size()))
            return nullptr;
        Input_Device *pad = nullptr;
        EXPECT_EQ(input->Create_Device(found[position].guid_instance, &pad, nullptr), INPUT_OK);
        Input_Dev_Caps caps{};
        // The size goes in before the call: a struct whose size is still 0 is refused with
        // INPUT_ERR_INVALIDPARAM.
        caps.size = 44;
        EXPECT_EQ(pad->Get_Capabilities(&caps), INPUT_OK);
        EXPECT_EQ(pad->Set_Data_Format(INPUT_FORMAT_JOYSTICK2), INPUT_OK);
        EXPECT_EQ(pad->Set_Cooperative_Level(window, INPUT_SCL_NONEXCLUSIVE | INPUT_SCL_FOREGROUND), INPUT_OK);
        Range_Context rc{pad, 0};
        EXPECT_EQ(pad->Enum_Objects(Set_Axis_Range, &rc, INPUT_DIDFT_AXIS), INPUT_OK);
        // Equal counts show that the enumeration offered as many axes as the capabilities report
        // and that each took its range; for an 8-axis pad the callback has to succeed 8 times.
        EXPECT_EQ(rc.axes_set, static_cast<int>(caps.axes));
        Input_Prop_Dword mode = Dword_Prop(INPUT_PROPAXISMODE_ABS);
        EXPECT_EQ(pad->Set_Property(INPUT_PROP_AXISMODE, &mode.header), INPUT_OK);
        // Acquiring comes last because the data format and the axis mode are refused with
        // INPUT_ERR_ACQUIRED on an acquired device.
        EXPECT_EQ(pad->Acquire(), INPUT_OK);
        return pad;
    }

    Window_Handle window = nullptr;
    Input_System *input = nullptr;
};

// Keys are pressed by virtual key but read by scan code, so this also covers the translation: 'Z'
// has to appear at index 44 and VK_DOWN at 208.
TEST_F(InputDevices, KeyboardStateHasBitSevenAtTheScanCode)
{
    Input_Device *kb = Make_Keyboard();
    uint8_t state[KEYBOARD_STATE_SIZE];
    Test_Press_Key('Z');
    Test_Press_Key(VK_DOWN);
    ASSERT_EQ(kb->Get_Device_State(sizeof state, state), INPUT_OK);
    EXPECT_EQ(state[44], 0x80);    // Z
    EXPECT_EQ(state[208], 0x80);   // down arrow
    EXPECT_EQ(state[0], 0);
    // Counting the non-zero bytes catches a press that also marks some other index, which the
    // checks of single entries would miss.
    int held = 0;
    for (uint8_t b : state)
        held += b != 0;
    EXPECT_EQ(held, 2);
    Test_Release_Key('Z');
    kb->Get_Device_State(sizeof state, state);
    EXPECT_EQ(state[44], 0);
    // The size has to fit the data format; a buffer of 100 bytes is refused rather than partly
    // filled.
    EXPECT_EQ(kb->Get_Device_State(100, state), INPUT_ERR_INVALIDPARAM);
    EXPECT_EQ(kb->Poll(), INPUT_NOEFFECT);
    EXPECT_EQ(kb->Release(), 0u);
}

TEST_F(InputDevices, FocusLossIsInputLostAndReacquireWaitsForActivation)
{
    Input_Device *kb = Make_Keyboard();
    uint8_t state[KEYBOARD_STATE_SIZE];
    Test_Activate_Window(window, 0, 0);
    EXPECT_EQ(kb->Get_Device_State(sizeof state, state), INPUT_ERR_INPUTLOST);
    // The game's re-acquire loop runs while the answer is INPUTLOST: an
    // inactive window answers something else, so the loop ends.
    EXPECT_EQ(kb->Acquire(), INPUT_ERR_OTHERAPPHASPRIO);
    EXPECT_EQ(kb->Get_Device_State(sizeof state, state), INPUT_ERR_INPUTLOST);
    // Activation alone does not bring the device back; it only lets the next Acquire succeed. A
    // further Acquire on a device already held answers INPUT_NOEFFECT, not an error.
    Test_Activate_Window(window, 1, 0);
    EXPECT_EQ(kb->Acquire(), INPUT_OK);
    EXPECT_EQ(kb->Acquire(), INPUT_NOEFFECT);
    EXPECT_EQ(kb->Get_Device_State(sizeof state, state), INPUT_OK);

    // Losing and regaining focus between two reads still loses the device.
    Test_Activate_Window(window, 0, 1);
    Test_Activate_Window(window, 1, 0);
    // The window is active again by now, yet the read still fails: the loss is remembered until
    // Acquire is called.
    EXPECT_EQ(kb->Get_Device_State(sizeof state, state), INPUT_ERR_INPUTLOST);
    EXPECT_EQ(kb->Acquire(), INPUT_OK);

    // Unacquired by the program: not acquired, not lost.
    EXPECT_EQ(kb->Unacquire(), INPUT_OK);
    EXPECT_EQ(kb->Get_Device_State(sizeof state, state), INPUT_ERR_NOTACQUIRED);
    kb->Release();
}

TEST_F(InputDevices, EnumerationListsAttachedPadsInOrderAndStops)
{
    std::vector<Input_Device_Instance> found;
    input->Enum_Devices(INPUT_DEVCLASS_GAMECTRL, Collect_Pads, &found, INPUT_EDFL_ATTACHEDONLY);
    EXPECT_TRUE(found.empty());
    Test_Attach_Pads(3);
    input->Enum_Devices(INPUT_DEVCLASS_GAMECTRL, Collect_Pads, &found, INPUT_EDFL_ATTACHEDONLY);
    ASSERT_EQ(found.size(), 3u);
    EXPECT_STREQ(found[0].instance_name, "Virtual Pad 1");
    EXPECT_STREQ(found[2].instance_name, "Virtual Pad 3");
    EXPECT_EQ(found[0].size, sizeof(Input_Device_Instance));
    // Without this the next callback would append to the three entries already there and the size
    // would be 4, not 1.
    found.clear();
    input->Enum_Devices(INPUT_DEVCLASS_GAMECTRL, Stop_At_First, &found, INPUT_EDFL_ATTACHEDONLY);
    EXPECT_EQ(found.size(), 1u);
    EXPECT_EQ(input->Enum_Devices(INPUT_DEVCLASS_GAMECTRL, nullptr, nullptr, 0), INPUT_ERR_INVALIDPARAM);
}

TEST_F(InputDevices, PadStateCarriesScaledAxesPovAndButtons)
{
    Test_Attach_Pads(2);
    Input_Device *pad = Make_Pad(1);
    ASSERT_NE(pad, nullptr);
    Pad_Input in{};
    in.axis[0] = 500;
    in.axis[1] = -500;
    in.axis[7] = 1000;
    in.pov = 9000;
    in.button[0] = 1;
    in.button[7] = 1;
    Test_Set_Pad(1, in);
    // Pad 0 gets values that differ from pad 1 in both axes checked first: a mix-up would turn lX
    // from 500 and lY from -500 into 1000.
    Test_Set_Pad(0, Pad_Input{{1000, 1000}, -1, {1}});   // the other pad must not leak in
    Joy_State s{};
    ASSERT_EQ(pad->Poll(), INPUT_OK);
    ASSERT_EQ(pad->Get_Device_State(sizeof s, &s), INPUT_OK);
    EXPECT_EQ(s.lX, 500);
    EXPECT_EQ(s.lY, -500);
    EXPECT_EQ(s.lZ, 0);
    EXPECT_EQ(s.rglSlider[1], 1000);
    EXPECT_EQ(s.rgdwPOV[0], 9000u);
    EXPECT_EQ(s.rgdwPOV[1], POV_CENTRED);
    EXPECT_EQ(s.rgbButtons[0], 0x80);
    EXPECT_EQ(s.rgbButtons[7], 0x80);
    EXPECT_EQ(s.rgbButtons[1], 0);
    EXPECT_EQ(pad->Get_Device_State(256, &s), INPUT_ERR_INVALIDPARAM);

    Input_Dev_Caps caps{};
    EXPECT_EQ(pad->Get_Capabilities(&caps), INPUT_ERR_INVALIDPARAM);   // size not set
    caps.size = 44;
    ASSERT_EQ(pad->Get_Capabilities(&caps), INPUT_OK);
    EXPECT_EQ(caps.buttons, 32u);
    EXPECT_EQ(caps.axes, 8u);
    EXPECT_EQ(caps.dev_type, uint32_t(INPUT_DEVTYPE_GAMEPAD));
    pad->Release();
}

// The script's axis units and the range set by Make_Pad are both -1000 to 1000, so scaling must
// give back the same number for all 2001 values; a rounding error of one fails at the first value
// it hits. There is no Poll here, so Get_Device_State alone has to see the new input.
TEST_F(InputDevices, EveryScriptAxisValueReadsBackExactlyInTheGameRange)
{
    Test_Attach_Pads(1);
    Input_Device *pad = Make_Pad(0);
    ASSERT_NE(pad, nullptr);
    Pad_Input in{};
    in.pov = -1;
    Joy_State s{};
    for (int v = -1000; v <= 1000; v++) {
        in.axis[0] = v;
        Test_Set_Pad(0, in);
        ASSERT_EQ(pad->Get_Device_State(sizeof s, &s), INPUT_OK);
        ASSERT_EQ(s.lX, v);
    }
    pad->Release();
}

TEST_F(InputDevices, UnplugIsInputLostAndAcquireAnswersUnplugged)
{
    Test_Attach_Pads(2);
    Input_Device *p1 = Make_Pad(0);
    Input_Device *p2 = Make_Pad(1);
    // Pads count from 0 here as well, so this unplugs p2 and must leave p1 readable.
    Test_Detach_Pad(1);
    Joy_State s{};
    EXPECT_EQ(p2->Poll(), INPUT_ERR_INPUTLOST);
    // Not INPUTLOST again, so an acquire-while-lost loop cannot spin.
    EXPECT_EQ(p2->Acquire(), INPUT_ERR_UNPLUGGED);
    EXPECT_EQ(p2->Get_Device_State(sizeof s, &s), INPUT_ERR_INPUTLOST);
    EXPECT_EQ(p1->Get_Device_State(sizeof s, &s), INPUT_OK);

    // Plugged in again it is a new attachment: the old device stays unplugged,
    // a new enumeration finds the pad at the same position.
    Test_Attach_Pads(2);
    EXPECT_EQ(p2->Acquire(), INPUT_ERR_UNPLUGGED);
    Input_Device *again = Make_Pad(1);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->Get_Device_State(sizeof s, &s), INPUT_OK);
    again->Release();
    p2->Release();
    p1->Release();
}

TEST_F(InputDevices, MisuseIsRefusedWithTheDocumentedCodes)
{
    Input_System *other = nullptr;
    EXPECT_EQ(Create_Input_System(nullptr, 0x0700, &other, nullptr), INPUT_ERR_OLDVERSION);
    EXPECT_EQ(other, nullptr);
    Input_Device *dev = nullptr;
    EXPECT_EQ(input->Create_Device(Input_Guid{INPUT_GUID_PAD, 12345}, &dev, nullptr), INPUT_ERR_DEVICENOTREG);
    EXPECT_EQ(dev, nullptr);

    Test_Attach_Pads(1);
    std::vector<Input_Device_Instance> found;
    input->Enum_Devices(INPUT_DEVCLASS_GAMECTRL, Collect_Pads, &found, 0);
    ASSERT_EQ(input->Create_Device(found[0].guid_instance, &dev, nullptr), INPUT_OK);
    EXPECT_EQ(dev->Acquire(), INPUT_ERR_INVALIDPARAM);                    // no data format yet
    EXPECT_EQ(dev->Set_Data_Format(INPUT_FORMAT_KEYBOARD), INPUT_ERR_INVALIDPARAM);
    ASSERT_EQ(dev->Set_Data_Format(INPUT_FORMAT_JOYSTICK2), INPUT_OK);
    EXPECT_EQ(dev->Set_Cooperative_Level(nullptr, INPUT_SCL_NONEXCLUSIVE | INPUT_SCL_FOREGROUND),
              INPUT_ERR_INVALIDPARAM);
    EXPECT_EQ(dev->Set_Cooperative_Level(window, INPUT_SCL_FOREGROUND), INPUT_ERR_INVALIDPARAM);

    Input_Prop_Range r{};
    // The object id holds the axis type in its low bits and the instance number from bit 8 up.
    // Instance 20 lies beyond the pad's 8 axes, so the object is not found.
    r.header = {sizeof r, sizeof r.header, INPUT_DIDFT_ABSAXIS | (20u << 8), INPUT_PH_BYID};
    r.min = -1000;
    r.max = 1000;
    EXPECT_EQ(dev->Set_Property(INPUT_PROP_RANGE, &r.header), INPUT_ERR_OBJECTNOTFOUND);
    // Instance 0 does exist, so the refusal that follows is about the range: a minimum equal to
    // the maximum leaves nothing to scale to.
    r.header.obj = INPUT_DIDFT_ABSAXIS;
    r.min = 5;
    r.max = 5;
    EXPECT_EQ(dev->Set_Property(INPUT_PROP_RANGE, &r.header), INPUT_ERR_INVALIDPARAM);
    r.header.size = 8;
    EXPECT_EQ(dev->Set_Property(INPUT_PROP_RANGE, &r.header), INPUT_ERR_INVALIDPARAM);

    // Background level: no window needed, and focus does not matter.
    ASSERT_EQ(dev->Set_Cooperative_Level(nullptr, INPUT_SCL_NONEXCLUSIVE | INPUT_SCL_BACKGROUND), INPUT_OK);
    ASSERT_EQ(dev->Acquire(), INPUT_OK);
    Input_Prop_Dword mode = Dword_Prop(INPUT_PROPAXISMODE_ABS);
    EXPECT_EQ(dev->Set_Property(INPUT_PROP_AXISMODE, &mode.header), INPUT_ERR_ACQUIRED);
    EXPECT_EQ(dev->Set_Data_Format(INPUT_FORMAT_JOYSTICK2), INPUT_ERR_ACQUIRED);
    Test_Activate_Window(window, 0, 1);
    Joy_State s{};
    EXPECT_EQ(dev->Get_Device_State(sizeof s, &s), INPUT_OK);
    // Before a range is set the axes use the full 0..65535.
    EXPECT_EQ(s.lX, 32768);

    // Add_Ref and Release answer the new count: 1 goes to 2, back to 1, then to 0 when the device
    // is given up.
    EXPECT_EQ(dev->Add_Ref(), 2u);
    EXPECT_EQ(dev->Release(), 1u);
    EXPECT_EQ(dev->Release(), 0u);
}

}  // namespace
