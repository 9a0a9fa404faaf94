// moves_script_form.cpp -- the form change of the characters that fight in two forms: the held pose, the
// switch of move set and model slot, and the motion played back into the new form's stance
#include "moves/moves_script.h"

#include "assets/assets.h"
#include "anim/anim.h"

namespace {

/*
Switch_Form

The new form's motion of this state plays backwards from where the old
one stopped into its key 0, so key 0 becomes the new form's standing pose.
A slot whose motion set is not loaded (yet) is neither sampled nor
written: the form still changes.
*/
void Switch_Form(Script_Frame &s, const Form_Change &fc)
{
    Char_Work &me = s.me;
    Play_Script_Se(SE_J_K);
    me.attack_state = 0;
    me.phase = 1;
    me.obj_id = me.alt_form == 0 ? fc.alt_obj_id : me.char_id;
    me.alt_form = 1 - me.alt_form;
    Motion *stand = Get_Script_Motion(s.row, STAND);
    Motion *change = Get_Script_Motion(s.row, me.state);
    if (stand && change) {
        Sample_Blend_Pose_A(stand, 1, 0.0f, s.row);
        Store_Script_Pose_Key(change, s.row, 0);
    }
    me.lock_timer = FORM_CHANGE_FLASH;
    if (fc.clear_posed == 1)
        me.posed = 0;
}

}  // namespace

void Run_Form_Change(Script_Frame &s, const Form_Change &fc, int &counter)
{
    switch (s.me.phase) {
    case 0:
        if (At_Start(s))
            counter = 0;
        Step_Clock(s, 0.04f, 0.01f);
        if (Cap_Clock(s, 1.0f) && ++counter > FORM_CHANGE_HOLD)
            Switch_Form(s, fc);
        break;
    case 1:
        if (Run_Phase_Back(s, 0.04f, 0.005f, 0.0f, 1))
            Short_Reset(s);
        break;
    default: break;
    }
}
