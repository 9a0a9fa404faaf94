// env.h -- the run-time switches of headless runs and tests, read once from the environment
#pragma once

#include <string>

// Read at first use; tests may rewrite the record directly.
struct Platform_Env {
    bool headless;            // QUILLANE_HEADLESS=1: no window, recording device, null audio
    std::string msgbox;       // QUILLANE_MSGBOX: scripted answers for successive message boxes
    int frames;               // QUILLANE_FRAMES: close after this many frames (0 = never)
    bool fast;                // QUILLANE_FAST=1: virtual clock
    std::string input;        // QUILLANE_INPUT: scripted input file
    std::string screenshot;   // QUILLANE_SCREENSHOT: folder for presented frames
    int screenshot_every;     // QUILLANE_SCREENSHOT_EVERY (default 60)
    bool net;                 // QUILLANE_NET=1: network play as "Net_Custom.dat" asks (start-up switches it off otherwise)
    int net_port;             // QUILLANE_NET_PORT: the port a network server hosts on instead of its own (0 = its own)
    std::string net_trace;    // QUILLANE_NET_TRACE: file that receives one line per input exchange of network play
    std::string scene_trace;  // QUILLANE_SCENE_TRACE: file that receives the scene changes and the battle's checksums
    std::string checksum_parts;  // QUILLANE_CHECKSUM_PARTS: file that receives each battle frame's checksum part by part
    bool palette;             // QUILLANE_PALETTE=1: the game starts in palette-changer mode
};

Platform_Env &Get_Platform_Env();
void Reload_Platform_Env();   // reads the variables again (tests that set them)
