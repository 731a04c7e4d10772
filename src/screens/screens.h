// The menu screens. Each draws on a window its caller has cleared (the winner
// screen clears it itself).
#pragma once

#include "shell/state.h"

void interfata();              // title screen; leaves the label sizes in dsx, dsy, dix, diy
void instructiuni();           // rules; leaves the back button's box in dsx, dsy, dix, diy
int32 alegere_joc();           // 0 ESC, 1 "Joc nou", 2 "Joc anterior", 3 "Înapoi"
int32 alegere_dificultate();   // 0 ESC, 1-3 the level, 4 "Înapoi"
void castigator();             // winner screen, then the short-form save
