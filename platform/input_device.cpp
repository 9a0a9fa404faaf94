// input_device.cpp -- the input object and its devices: formats, levels, properties, acquire and reads
#include "platform/window_local.h"

#include <cstdio>
#include <cstring>
#include <new>

namespace {

// Serves the keyboard, virtual pads and the desktop's pads through one reference-counted device
// interface. An Input_System lists and creates devices, and each device keeps its settings and
// acquisition in an Input_Device_Rec. A device needs its data format before Acquire succeeds, and
// format, cooperative level and axis mode can change only while it is not acquired. Poll and
// Get_Device_State check the focus before they read. A failed focus check or pad read marks the
// device lost, and reads then answer INPUT_ERR_INPUTLOST until Acquire succeeds or Unacquire
// clears the mark.
inline constexpr int DESKTOP_PAD_MAX = 16;
inline constexpr int32_t DEFAULT_RANGE_MIN = 0;       // until the game sets a range
inline constexpr int32_t DEFAULT_RANGE_MAX = 65535;
inline constexpr uint32_t KEYBOARD_BUTTONS = 128;

// Where axis i of a controller goes in Joy_State.
constexpr uint32_t AXIS_OFFSET[PAD_AXIS_MAX] = {0, 4, 8, 12, 16, 20, 24, 28};
constexpr const char *AXIS_NAME[PAD_AXIS_MAX] = {"X Axis",     "Y Axis",     "Z Axis", "X Rotation",
                                                 "Y Rotation", "Z Rotation", "Slider", "Slider"};

}  // namespace

struct Input_Device_Rec {
    uint32_t refs;
    int is_keyboard;
    Pad_Info info;                 // controllers: what the enumeration listed
    // Null for the keyboard and for virtual pads. Otherwise this record owns it, and the last
    // Release closes it.
    void *native;                  // the desktop's controller
    int format;                    // Input_Data_Format, 0 until set
    Window_Handle coop_window;
    unsigned coop_flags;
    uint32_t axis_mode;
    int32_t range_min[PAD_AXIS_MAX];
    int32_t range_max[PAD_AXIS_MAX];
    // The scaled value at the last state read in relative mode. Poll reads the pad too but leaves
    // this alone, so polling swallows no movement.
    int32_t last_axis[PAD_AXIS_MAX];   // relative axis mode
    int acquired;
    int lost;                      // unacquired by focus loss or unplugging, not by the program
    uint32_t focus_epoch;          // the window's deactivation count when acquired
};

namespace {

void Lose(Input_Device_Rec &d)
{
    d.acquired = 0;
    d.lost = 1;
}

// A foreground device loses its acquisition when its window lost activation
// since it was acquired, even if it has it back now.
void Check_Focus(Input_Device_Rec &d)
{
    // Background devices skip the test, so their focus_epoch is never compared.
    if (!d.acquired || !(d.coop_flags & INPUT_SCL_FOREGROUND))
        return;
    uint32_t epoch = 0;
    // Being active now is not enough: a device acquired at count 3 whose window went away and came
    // back sees count 4 and is lost all the same.
    if (!Get_Window_Focus(d.coop_window, &epoch) || epoch != d.focus_epoch)
        Lose(d);
}

int Read_Pad(Input_Device_Rec &d, Pad_Reading *out)
{
    // The id bit decides the route, because a virtual pad has no native handle to pass to the
    // backend.
    if (d.info.id & VIRTUAL_PAD_ID_BIT)
        return Read_Virtual_Pad(d.info.id, out);
    return Backend_Read_Pad(d.native, out);
}

int Not_Acquired_Result(const Input_Device_Rec &d)
{
    return d.lost ? INPUT_ERR_INPUTLOST : INPUT_ERR_NOTACQUIRED;
}

int List_All_Pads(Pad_Info *out, int max)
{
    // The backend gets only the room left over: with max 20 and 2 virtual pads it writes from
    // out[2] and may add up to 18.
    int n = List_Virtual_Pads(out, max);
    return n + Backend_List_Pads(out + n, max - n);
}

void Fill_Joy_State(Input_Device_Rec &d, const Pad_Reading &r, Joy_State *s)
{
    // Clearing first leaves 0 in axes and buttons the pad lacks and in the velocity, acceleration
    // and force fields, which nothing here fills.
    std::memset(s, 0, sizeof *s);
    int32_t *axes[PAD_AXIS_MAX] = {&s->lX, &s->lY, &s->lZ, &s->lRx, &s->lRy, &s->lRz, &s->rglSlider[0], &s->rglSlider[1]};
    for (int a = 0; a < d.info.axes && a < PAD_AXIS_MAX; a++) {
        int32_t v = Scale_Raw_Axis(r.axis[a], d.range_min[a], d.range_max[a]);
        if (d.axis_mode == INPUT_PROPAXISMODE_REL) {
            // Relative mode reports the change since the last read: 100 before and 130 now gives
            // 30, and an unmoved axis then gives 0.
            int32_t moved = v - d.last_axis[a];
            d.last_axis[a] = v;
            v = moved;
        }
        *axes[a] = v;
    }
    // Missing POVs need the centred value written, since the 0 left by the clear would mean
    // pressed up.
    for (int p = 0; p < PAD_POV_MAX; p++)
        s->rgdwPOV[p] = p < d.info.povs ? r.pov[p] : POV_CENTRED;
    for (int b = 0; b < d.info.buttons && b < PAD_BUTTON_MAX; b++)
        s->rgbButtons[b] = r.button[b] ? 0x80 : 0;
}

// The axis a property names, -1 for none.
int Find_Axis(const Input_Device_Rec &d, const Input_Prop_Header &h)
{
    for (int a = 0; a < d.info.axes && a < PAD_AXIS_MAX; a++) {
        if (h.how == INPUT_PH_BYOFFSET && h.obj == AXIS_OFFSET[a])
            return a;
        // Takes the type that Enum_Objects hands out: axis 2 has type 0x202, whose low bits mark
        // an axis and whose shifted number is 2. By offset the same axis is 8.
        if (h.how == INPUT_PH_BYID && (h.obj & INPUT_DIDFT_AXIS) && Input_Object_Instance_Number(h.obj) == uint32_t(a))
            return a;
    }
    return -1;
}

}  // namespace

// ---------------------------------------------------------------------------

uint32_t Input_Device::Add_Ref()
{
    return ++rec->refs;
}

uint32_t Input_Device::Release()
{
    // The count is copied out because rec is gone by the return. At 0 the native handle must be
    // closed before rec, which holds it, is deleted.
    uint32_t left = --rec->refs;
    if (left == 0) {
        if (rec->native)
            Backend_Close_Pad(rec->native);
        delete rec;
        delete this;
    }
    return left;
}

int Input_Device::Set_Data_Format(int format)
{
    Input_Device_Rec &d = *rec;
    if (d.acquired)
        return INPUT_ERR_ACQUIRED;
    int wanted = d.is_keyboard ? INPUT_FORMAT_KEYBOARD : INPUT_FORMAT_JOYSTICK2;
    if (format != wanted)
        return INPUT_ERR_INVALIDPARAM;
    d.format = format;
    return INPUT_OK;
}

int Input_Device::Set_Cooperative_Level(Window_Handle window, unsigned flags)
{
    Input_Device_Rec &d = *rec;
    if (d.acquired)
        return INPUT_ERR_ACQUIRED;
    int exclusive = (flags & INPUT_SCL_EXCLUSIVE) != 0, nonexclusive = (flags & INPUT_SCL_NONEXCLUSIVE) != 0;
    int foreground = (flags & INPUT_SCL_FOREGROUND) != 0, background = (flags & INPUT_SCL_BACKGROUND) != 0;
    // Exactly one flag of each pair must be given. 0x06 (nonexclusive, foreground) passes; 0x02
    // alone fails, as foreground and background are then both 0.
    if (exclusive == nonexclusive || foreground == background)
        return INPUT_ERR_INVALIDPARAM;
    // Only a nonexclusive background device may do without a valid window.
    if ((foreground || exclusive) && !Is_Window(window))
        return INPUT_ERR_INVALIDPARAM;
    d.coop_window = window;
    d.coop_flags = flags;
    return INPUT_OK;
}

int Input_Device::Set_Property(int property, const Input_Prop_Header *header)
{
    Input_Device_Rec &d = *rec;
    if (!header || header->header_size != sizeof(Input_Prop_Header))
        return INPUT_ERR_INVALIDPARAM;
    switch (property) {
    case INPUT_PROP_BUFFERSIZE:
    case INPUT_PROP_AXISMODE: {
        // The size must be checked before the cast below, which reads data lying beyond the header
        // the caller passed.
        if (header->size != sizeof(Input_Prop_Dword) || header->how != INPUT_PH_DEVICE || header->obj != 0)
            return INPUT_ERR_INVALIDPARAM;
        uint32_t value = reinterpret_cast<const Input_Prop_Dword *>(header)->data;
        if (d.acquired)
            return INPUT_ERR_ACQUIRED;
        if (property == INPUT_PROP_BUFFERSIZE)
            return INPUT_OK;   // accepted: only immediate state is read, so no buffer is kept
        if (d.is_keyboard || (value != INPUT_PROPAXISMODE_ABS && value != INPUT_PROPAXISMODE_REL))
            return INPUT_ERR_INVALIDPARAM;
        d.axis_mode = value;
        return INPUT_OK;
    }
    // Unlike the other two properties, a range is accepted while the device is acquired and takes
    // effect at the next state read.
    case INPUT_PROP_RANGE: {
        if (header->size != sizeof(Input_Prop_Range) || d.is_keyboard)
            return INPUT_ERR_INVALIDPARAM;
        const Input_Prop_Range &r = *reinterpret_cast<const Input_Prop_Range *>(header);
        if (r.min >= r.max)
            return INPUT_ERR_INVALIDPARAM;
        // Sets all eight entries, including those of axes the pad lacks; the header's obj is not
        // looked at.
        if (header->how == INPUT_PH_DEVICE) {
            for (int a = 0; a < PAD_AXIS_MAX; a++) {
                d.range_min[a] = r.min;
                d.range_max[a] = r.max;
            }
            return INPUT_OK;
        }
        int axis = Find_Axis(d, *header);
        if (axis < 0)
            return INPUT_ERR_OBJECTNOTFOUND;
        d.range_min[axis] = r.min;
        d.range_max[axis] = r.max;
        return INPUT_OK;
    }
    default:
        return INPUT_ERR_INVALIDPARAM;
    }
}

int Input_Device::Get_Capabilities(Input_Dev_Caps *caps)
{
    if (!caps || caps->size != sizeof(Input_Dev_Caps))
        return INPUT_ERR_INVALIDPARAM;
    const Input_Device_Rec &d = *rec;
    *caps = Input_Dev_Caps{};
    // The clear above wiped the caller's size as well, so it is put back.
    caps->size = sizeof(Input_Dev_Caps);
    caps->flags = INPUT_DIDC_ATTACHED;
    if (d.is_keyboard) {
        caps->dev_type = INPUT_DEVTYPE_KEYBOARD;
        caps->buttons = KEYBOARD_BUTTONS;
        return INPUT_OK;
    }
    caps->dev_type = INPUT_DEVTYPE_GAMEPAD;
    caps->axes = static_cast<uint32_t>(d.info.axes);
    caps->buttons = static_cast<uint32_t>(d.info.buttons);
    caps->povs = static_cast<uint32_t>(d.info.povs);
    return INPUT_OK;
}

int Input_Device::Enum_Objects(Enum_Objects_Callback callback, void *context, uint32_t flags)
{
    if (!callback)
        return INPUT_ERR_INVALIDPARAM;
    const Input_Device_Rec &d = *rec;
    // A keyboard succeeds without a single callback.
    if (d.is_keyboard)
        return INPUT_OK;
    // One shared bit is enough, so INPUT_DIDFT_AXIS (3) selects absolute axes (2) and
    // INPUT_DIDFT_BUTTON (0x0C) selects push buttons (4).
    auto wanted = [flags](uint32_t type) { return flags == INPUT_DIDFT_ALL || (flags & type) != 0; };
    Input_Object_Instance o{};
    o.size = sizeof o;
    if (wanted(INPUT_DIDFT_ABSAXIS)) {
        for (int a = 0; a < d.info.axes && a < PAD_AXIS_MAX; a++) {
            o.offset = AXIS_OFFSET[a];
            // The index goes above the type flags, so the result can be used as obj with
            // INPUT_PH_BYID, where Find_Axis unpacks it again.
            o.type = INPUT_DIDFT_ABSAXIS | (uint32_t(a) << 8);
            std::snprintf(o.name, sizeof o.name, "%s", AXIS_NAME[a]);
            if (callback(&o, context) == INPUT_ENUM_STOP)
                return INPUT_OK;
        }
    }
    if (wanted(INPUT_DIDFT_POV)) {
        for (int p = 0; p < d.info.povs && p < PAD_POV_MAX; p++) {
            o.offset = static_cast<uint32_t>(offsetof(Joy_State, rgdwPOV) + 4 * p);
            o.type = INPUT_DIDFT_POV | (uint32_t(p) << 8);
            std::snprintf(o.name, sizeof o.name, "POV %d", p + 1);
            if (callback(&o, context) == INPUT_ENUM_STOP)
                return INPUT_OK;
        }
    }
    if (wanted(INPUT_DIDFT_PSHBUTTON)) {
        for (int b = 0; b < d.info.buttons && b < PAD_BUTTON_MAX; b++) {
            // Buttons count from 0 in offsets and ids but from 1 in names: b = 7 gives offset 48 +
            // 7 = 55 and the name "Button 8".
            o.offset = static_cast<uint32_t>(offsetof(Joy_State, rgbButtons) + b);
            o.type = INPUT_DIDFT_PSHBUTTON | (uint32_t(b) << 8);
            std::snprintf(o.name, sizeof o.name, "Button %d", b + 1);
            if (callback(&o, context) == INPUT_ENUM_STOP)
                return INPUT_OK;
        }
    }
    return INPUT_OK;
}

int Input_Device::Acquire()
{
    Input_Device_Rec &d = *rec;
    if (!d.format)
        return INPUT_ERR_INVALIDPARAM;
    // A device still marked acquired may have lost the focus since its last read. Without this
    // check it would answer INPUT_NOEFFECT here and then fail at the next read.
    Check_Focus(d);
    if (d.acquired)
        return INPUT_NOEFFECT;
    uint32_t epoch = 0;
    if ((d.coop_flags & INPUT_SCL_FOREGROUND) && !Get_Window_Focus(d.coop_window, &epoch))
        return INPUT_ERR_OTHERAPPHASPRIO;
    if (!d.is_keyboard) {
        // A trial read whose values are thrown away; it only shows whether the pad still answers.
        Pad_Reading r;
        if (!Read_Pad(d, &r))
            return INPUT_ERR_UNPLUGGED;
    }
    // State changes only after every check has passed, so a refused acquire leaves the lost mark,
    // and with it the result of later reads, as it was.
    d.acquired = 1;
    d.lost = 0;
    d.focus_epoch = epoch;
    return INPUT_OK;
}

int Input_Device::Unacquire()
{
    Input_Device_Rec &d = *rec;
    // Cleared even when the device is not acquired, so that reads after a deliberate release
    // answer INPUT_ERR_NOTACQUIRED instead of INPUT_ERR_INPUTLOST.
    d.lost = 0;
    if (!d.acquired)
        return INPUT_NOEFFECT;
    d.acquired = 0;
    return INPUT_OK;
}

int Input_Device::Poll()
{
    Input_Device_Rec &d = *rec;
    Check_Focus(d);
    if (!d.acquired)
        return Not_Acquired_Result(d);
    if (d.is_keyboard)
        return INPUT_NOEFFECT;
    // The reading is not kept. Get_Device_State takes its own, so this call serves only to notice
    // a pad that is gone.
    Pad_Reading r;
    if (!Read_Pad(d, &r)) {
        Lose(d);
        return INPUT_ERR_INPUTLOST;
    }
    return INPUT_OK;
}

int Input_Device::Get_Device_State(uint32_t size, void *data)
{
    Input_Device_Rec &d = *rec;
    if (!data || !d.format)
        return INPUT_ERR_INVALIDPARAM;
    uint32_t wanted = d.is_keyboard ? KEYBOARD_STATE_SIZE : sizeof(Joy_State);
    // The size must match exactly, 256 or 272 bytes, because the whole record is written to data.
    if (size != wanted)
        return INPUT_ERR_INVALIDPARAM;
    Check_Focus(d);
    if (!d.acquired)
        return Not_Acquired_Result(d);
    if (d.is_keyboard) {
        Copy_Keyboard_State(static_cast<uint8_t *>(data));
        return INPUT_OK;
    }
    Pad_Reading r;
    if (!Read_Pad(d, &r)) {
        Lose(d);
        return INPUT_ERR_INPUTLOST;
    }
    // Reached only after a good read, so on any failure the caller's buffer keeps its old
    // contents.
    Fill_Joy_State(d, r, static_cast<Joy_State *>(data));
    return INPUT_OK;
}

// ---------------------------------------------------------------------------

uint32_t Input_System::Add_Ref()
{
    return ++refs;
}

uint32_t Input_System::Release()
{
    // Devices hold no reference to this object, so those it created stay usable after it is
    // deleted.
    uint32_t left = --refs;
    if (left == 0)
        delete this;
    return left;
}

int Input_System::Create_Device(const Input_Guid &guid, Input_Device **device, void *)
{
    if (!device)
        return INPUT_ERR_INVALIDPARAM;
    *device = nullptr;
    // The record is built on the stack and copied to the heap at the end, so the early returns
    // have nothing to free.
    Input_Device_Rec d{};
    d.refs = 1;
    for (int a = 0; a < PAD_AXIS_MAX; a++) {
        d.range_min[a] = DEFAULT_RANGE_MIN;
        d.range_max[a] = DEFAULT_RANGE_MAX;
    }
    if (guid == GUID_SYS_KEYBOARD) {
        d.is_keyboard = 1;
    } else if (guid.kind == INPUT_GUID_PAD) {
        Pad_Info pads[SCRIPT_PAD_MAX + DESKTOP_PAD_MAX];
        // The pads are listed afresh, so an id from an earlier enumeration whose pad has since
        // gone is refused.
        int n = List_All_Pads(pads, SCRIPT_PAD_MAX + DESKTOP_PAD_MAX);
        int found = -1;
        for (int i = 0; i < n; i++)
            if (pads[i].id == guid.id)
                found = i;
        if (found < 0)
            return INPUT_ERR_DEVICENOTREG;
        d.info = pads[found];
        if (!(d.info.id & VIRTUAL_PAD_ID_BIT)) {
            // Opened after the lookup has succeeded, which leaves the failed allocation below as
            // the one path that must close it again.
            d.native = Backend_Open_Pad(guid.id);
            if (!d.native)
                return INPUT_ERR_DEVICENOTREG;
        }
    } else {
        return INPUT_ERR_DEVICENOTREG;
    }
    Input_Device *made = new (std::nothrow) Input_Device{};
    Input_Device_Rec *rec = new (std::nothrow) Input_Device_Rec(d);
    // Either allocation may have failed alone; deleting the null one does nothing.
    if (!made || !rec) {
        if (d.native)
            Backend_Close_Pad(d.native);
        delete made;
        delete rec;
        return INPUT_ERR_OUTOFMEMORY;
    }
    made->rec = rec;
    *device = made;
    return INPUT_OK;
}

int Input_System::Enum_Devices(unsigned dev_class, Enum_Devices_Callback callback, void *context, unsigned)
{
    if (!callback)
        return INPUT_ERR_INVALIDPARAM;
    Input_Device_Instance inst{};
    inst.size = sizeof inst;
    if (dev_class == INPUT_DEVCLASS_ALL || dev_class == INPUT_DEVCLASS_KEYBOARD) {
        inst.guid_instance = GUID_SYS_KEYBOARD;
        inst.guid_product = GUID_SYS_KEYBOARD;
        inst.dev_type = INPUT_DEVTYPE_KEYBOARD;
        std::snprintf(inst.instance_name, sizeof inst.instance_name, "Keyboard");
        std::snprintf(inst.product_name, sizeof inst.product_name, "Keyboard");
        if (callback(&inst, context) == INPUT_ENUM_STOP)
            return INPUT_OK;
    }
    // Any other class, the keyboard's included, ends here successfully with no pads listed.
    if (dev_class != INPUT_DEVCLASS_ALL && dev_class != INPUT_DEVCLASS_GAMECTRL)
        return INPUT_OK;
    // The list is taken once, so a callback that creates devices sees stable positions.
    Pad_Info pads[SCRIPT_PAD_MAX + DESKTOP_PAD_MAX];
    int n = List_All_Pads(pads, SCRIPT_PAD_MAX + DESKTOP_PAD_MAX);
    for (int i = 0; i < n; i++) {
        // Instance and product carry the same id. Create_Device finds the pad by it, not by its
        // position in the list.
        inst.guid_instance = Input_Guid{INPUT_GUID_PAD, pads[i].id};
        inst.guid_product = Input_Guid{INPUT_GUID_PAD, pads[i].id};
        inst.dev_type = INPUT_DEVTYPE_GAMEPAD;
        std::snprintf(inst.instance_name, sizeof inst.instance_name, "%s", pads[i].name);
        std::snprintf(inst.product_name, sizeof inst.product_name, "%s", pads[i].name);
        if (callback(&inst, context) == INPUT_ENUM_STOP)
            break;
    }
    return INPUT_OK;
}

int Create_Input_System(Instance_Handle, unsigned version, Input_System **out, void *)
{
    if (!out)
        return INPUT_ERR_INVALIDPARAM;
    *out = nullptr;
    if (version != INPUT_VERSION)
        return INPUT_ERR_OLDVERSION;
    // The count starts at 1, which is the caller's own reference.
    Input_System *made = new (std::nothrow) Input_System{1};
    if (!made)
        return INPUT_ERR_OUTOFMEMORY;
    *out = made;
    return INPUT_OK;
}
