// assets_standin.cpp -- stand-ins for the asset tables and the start-up loader until they are built
#include "assets/assets.h"

#include "shell/shell.h"

constinit Motion_Set *g_Motion_Set[MODEL_SLOT_MAX] = {};
constinit Model_Work *g_Model_Work[MODEL_SLOT_MAX] = {};
constinit int g_Motion_Set_Loaded[MODEL_SLOT_MAX] = {};
constinit int g_Model_Work_Loaded[MODEL_SLOT_MAX] = {};
constinit Motion *g_Stage_Motion[STAGE_MAX] = {};
constinit Model_Work *g_Stage_Model[STAGE_MAX] = {};
constinit Motion *g_Mob_Motion[MOB_MAX] = {};
constinit Model_Work *g_Mob_Model[MOB_MAX] = {};

void Release_Motion(Motion *motion)
{
    if (motion)
        motion->loaded = 0;
}

void Release_Model_Work(Model_Work *model)
{
    if (model)
        model->loaded = 0;
}

// Nothing to load yet: the title starts at once.
void Init_Data()
{
    g_Scene = SCENE_RESET;
}
