// The graphics layer's one state record, shared by its drawing, text and
// input functions: back end, canvas, current style and input bookkeeping.
#pragma once

#include <cstdint>

#include "graphics/canvas.h"
#include "graphics/display.h"
#include "graphics/graphics.h"
#include "graphics/text.h"

namespace gfx {

// The input queries that may wait for the next event (see input.cpp).
enum class Query { kbhit, mousex, mousey, ismouseclick, count };

struct Layer {
    Display* display = nullptr;
    WindowIdentity identity;  // given to each window as it opens
    TextRenderer* text = nullptr;  // null: the embedded faces
    bool open = false;
    Canvas canvas;

    int color = WHITE;
    int bkcolor = BLACK;
    int fillcolor = WHITE;
    int font = SANS_SERIF_FONT;
    int charsize = 3;

    InputState input;
    // Bumped whenever the input the game can see changes, and when drawing
    // is shown.
    std::uint64_t generation = 0;
    struct Answer {
        bool given = false;        // the query has been answered at least once
        std::uint64_t generation = 0;  // ... at this generation
        bool empty = true;         // ... and reported nothing waiting
    };
    Answer answers[static_cast<int>(Query::count)];
};

Layer& layer();
TextRenderer& current_text();
// Shows every change since the last call (before the game reads input).
void present_changes();
// Before drawing: the canvas follows the back end's pixels where they moved.
void before_drawing();
// Forgets the input and what the game has been told about it.
void reset_input();

}  // namespace gfx
