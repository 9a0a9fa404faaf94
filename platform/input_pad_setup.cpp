// input_pad_setup.cpp -- the property records and the controller set-up that the game and the pad tool share
#include "platform/input.h"

// Builds the property records that configure a controller and uses them to bring a pad up to its
// acquisition. Each record states its own size and its header's, and whether it applies to the
// whole device or to one kind of object. The set-up goes through format, sharing, axis ranges,
// axis mode and buffer size in that order and returns 0 at the first failure; the ranges are left
// to the caller's callback.
Input_Prop_Dword Make_Device_Dword(uint32_t value)
{
    Input_Prop_Dword p{};
    p.header.size = sizeof p;
    p.header.header_size = sizeof p.header;
    p.header.obj = 0;
    p.header.how = INPUT_PH_DEVICE;
    p.data = value;
    return p;
}

Input_Prop_Range Make_Axis_Range(uint32_t object_type, int32_t limit)
{
    Input_Prop_Range range{};
    range.header.size = sizeof range;
    range.header.header_size = sizeof range.header;
    range.header.obj = object_type;
    range.header.how = INPUT_PH_BYID;
    range.min = -limit;
    range.max = limit;
    return range;
}

int Set_Up_Pad_Device(Input_Device *pad, Window_Handle window, Enum_Objects_Callback set_axis_range,
                      uint32_t buffer_size)
{
    if (Input_Failed(pad->Set_Data_Format(INPUT_FORMAT_JOYSTICK2)))
        return 0;
    if (Input_Failed(pad->Set_Cooperative_Level(window, INPUT_SCL_NONEXCLUSIVE | INPUT_SCL_FOREGROUND)))
        return 0;
    if (Input_Failed(pad->Enum_Objects(set_axis_range, nullptr, INPUT_DIDFT_AXIS)))
        return 0;
    Input_Prop_Dword mode = Make_Device_Dword(INPUT_PROPAXISMODE_ABS);
    if (Input_Failed(pad->Set_Property(INPUT_PROP_AXISMODE, &mode.header)))
        return 0;
    Input_Prop_Dword buffer = Make_Device_Dword(buffer_size);
    if (Input_Failed(pad->Set_Property(INPUT_PROP_BUFFERSIZE, &buffer.header)))
        return 0;
    // 1 is returned whatever this call does, so it tells the caller that the pad is configured,
    // not that it is acquired.
    pad->Acquire();
    return 1;
}
