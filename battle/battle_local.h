// battle_local.h -- helpers shared by the battle folder's files only
#pragma once

// Every caller passes it; the sound ignores it.
inline constexpr int SE_VOLUME_ARG = 128;
