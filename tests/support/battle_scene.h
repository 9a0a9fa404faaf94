// battle_scene.h -- a battle ready to be drawn by Draw_Battle on the current device: the start-up data, two
// demo fighters facing each other on stage 0 with its mobs (the gl tests and benchmarks share it)
#pragma once

// The graphics options of the demo data set and of its stencil set
// (make_demo_data --stencil), plus the two the frame tests switch.
enum Battle_Scene_Set : int {
    BATTLE_SCENE_DEMO = 0,      // blob shadows, hull outlines
    BATTLE_SCENE_STENCIL = 1,   // stencil shadow volumes, black outlines
    BATTLE_SCENE_EDGES = 2,     // the demo set with screen-space edges
    BATTLE_SCENE_GLARE = 3,     // the demo set with the glare
};

// With the demo data in the working folder and g_Device made (640 x 480,
// D24S8): the options of the set, the start-up loader, fighters 5 and 19
// in rows 0 and 1, stage 0's two mobs, the stage light and a camera that
// has settled on the fighters. 1 when the fighters and the stage loaded.
int Load_Battle_Scene(Battle_Scene_Set set);
// Frees what Load_Battle_Scene made; the device stays.
void Release_Battle_Scene();
