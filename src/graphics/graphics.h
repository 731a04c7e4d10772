// Talvenorix graphics layer: the small immediate-mode drawing and input
// interface the game is written against. One window, one software canvas.
//
// Colours: 0-15 are the classic 16-colour palette; larger values are packed
// 0x00BBGGRR (red in the low byte). Text is Windows-1250 bytes, placed by its
// top-left corner and drawn opaque on a box of the background colour.
#pragma once

#include "graphics/key_codes.h"

// ---- Constants -------------------------------------------------------------

enum {
    BLACK, BLUE, GREEN, CYAN, RED, MAGENTA, BROWN, LIGHTGRAY,
    DARKGRAY, LIGHTBLUE, LIGHTGREEN, LIGHTCYAN, LIGHTRED, LIGHTMAGENTA, YELLOW, WHITE
};

constexpr int SOLID_FILL = 1;       // the one fill pattern the game uses
constexpr int SANS_SERIF_FONT = 3;  // buttons, board digits, the winner's time
constexpr int SIMPLEX_FONT = 6;     // rules, headings, the winner's greeting
constexpr int HORIZ_DIR = 0;
constexpr int WM_LBUTTONDOWN = 513;  // the left mouse button press

// ---- Window ----------------------------------------------------------------

// The room the window metrics leave for a window's frame and caption: the
// outer window is window_frame_width wider and window_frame_height taller
// than its drawing area. One opened at (-window_frame_width,
// -window_frame_height) whose drawing area is the screen's size covers the
// screen with it, its caption above the screen's top.
constexpr int window_frame_width = 2;
constexpr int window_frame_height = 25;

// The screen's width less window_frame_width and its height less
// window_frame_height; callable before any window exists.
int getmaxwidth();
int getmaxheight();
// Opens the window (full screen when width x height is the screen's size) and
// returns its number. The area starts black, background BLACK.
int initwindow(int width, int height, const char* title, int left, int top,
               bool dbflag, bool closeflag);
void setcurrentwindow(int window);
void closegraph(int window);  // -2 closes all windows

// ---- Drawing ---------------------------------------------------------------

void cleardevice();                          // fill with the background colour
void setcolor(int color);                    // lines, outlines, text
void setbkcolor(int color);                  // box behind text, clearing
void setfillstyle(int pattern, int color);   // interior of fillpoly
void line(int x1, int y1, int x2, int y2);   // one pixel wide, both ends drawn
void fillpoly(int numpoints, const int* points);  // x, y pairs

// ---- Text ------------------------------------------------------------------

void settextstyle(int font, int direction, int charsize);  // sizes 3-8
int textwidth(const char* text);
int textheight(const char* text);  // depends on the style only
void outtextxy(int x, int y, const char* text);

// ---- Keyboard and mouse ----------------------------------------------------

int kbhit();   // non-zero while a key code waits
int getch();   // oldest key code as a signed byte (see key_codes.h)
int mousex();  // pointer position at the last mouse event
int mousey();
bool ismouseclick(int kind);     // a left press is remembered (not consumed)
void clearmouseclick(int kind);  // forget the remembered press
// The window's drawing area changed size (its monitor changed, or it went to
// another): remembered until clearresized. getmaxwidth and getmaxheight give
// the new size; what was drawn is gone, and the game draws its screen again.
bool isresized();
void clearresized();

// ---- Time ------------------------------------------------------------------

void delay(int milliseconds);
