// assets.h -- assets and animation: the start-up loader, motions, motion sets and models
#pragma once

// ===========================================================================
// Stand-ins (assets_standin.cpp) until the loaders and the model records are
// built: the tables Release_All empties, and a start-up loader that loads
// nothing and starts the title.
// ===========================================================================

inline constexpr int MODEL_SLOT_COUNT = 4;    // both fighters and their companion forms
inline constexpr int MOTION_SET_SIZE = 61;    // one motion per action
inline constexpr int STAGE_COUNT = 10;
inline constexpr int MOB_COUNT = 30;

struct Motion {
    int loaded;
};

struct Motion_Set {
    Motion motion[MOTION_SET_SIZE];
};

struct Model_Work {
    int loaded;
};

void Release_Motion(Motion *motion);
void Release_Model_Work(Model_Work *model);

extern Motion_Set *g_Motion_Set[MODEL_SLOT_COUNT];
extern Model_Work *g_Model_Work[MODEL_SLOT_COUNT];
extern int g_Motion_Set_Loaded[MODEL_SLOT_COUNT];
extern int g_Model_Work_Loaded[MODEL_SLOT_COUNT];
extern Motion *g_Stage_Motion[STAGE_COUNT];
extern Model_Work *g_Stage_Model[STAGE_COUNT];
extern Motion *g_Mob_Motion[MOB_COUNT];
extern Model_Work *g_Mob_Model[MOB_COUNT];

// Loads the shared data behind the loading screen and sets g_Scene to SCENE_RESET.
void Init_Data();
