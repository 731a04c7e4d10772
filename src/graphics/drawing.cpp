// The window, drawing and text functions of graphics.h.
#include <algorithm>
#include <cstdint>
#include <string_view>

#include "graphics/graphics.h"
#include "graphics/layer.h"
#include "graphics/quit_signals.h"

using gfx::layer;

namespace {

// Carries window, drawing and text calls to the one shared gfx::layer(), which holds the display,
// the canvas and the current colours, font and size. The setters change only that state and a
// drawing call reads it when it runs, so a new colour affects later drawing alone. Drawing calls
// do nothing until initwindow has opened a window, and each runs gfx::before_drawing() before it
// touches the canvas.
gfx::Size screen() {
    gfx::Display* display = layer().display;
    return display != nullptr ? display->screen_size() : gfx::Size{};
}

std::string_view view(const char* text) { return text != nullptr ? std::string_view(text) : std::string_view(); }

}  // namespace

// ---- Window ----------------------------------------------------------------

int getmaxwidth() { return screen().width - window_frame_width; }
int getmaxheight() { return screen().height - window_frame_height; }

int initwindow(int width, int height, const char* title, int, int, bool, bool) {
    gfx::Layer& l = layer();
    if (l.display == nullptr) return 0;
    if (l.open) closegraph(-2);
    width = std::max(width, 1);
    height = std::max(height, 1);
    l.display->identify(l.identity);
    const gfx::PixelBuffer screen = l.display->open(width, height, title != nullptr ? title : "");
    gfx::hand_over_ending();
    l.canvas.attach(screen, l.display->scale(), {width, height});
    l.open = true;
    l.color = WHITE;
    l.bkcolor = BLACK;
    l.fillcolor = WHITE;
    l.font = SANS_SERIF_FONT;
    l.charsize = 3;
    gfx::reset_input();
    const std::uint32_t black = gfx::color_rgb(BLACK);
    l.canvas.clear(black);
    if (l.display->opens_black()) {
        // Nothing to send: at 3840x2160 that was 33 MB between the window's
        // mapping and the first screen.
        l.canvas.forget_dirty();
    } else {
        gfx::present_changes();
    }
    return 1;
}

void setcurrentwindow(int) {}

void closegraph(int) {
    gfx::Layer& l = layer();
    if (!l.open) return;
    gfx::present_changes();
    l.display->close();
    l.open = false;
    l.canvas.attach({});
    gfx::hand_over_ending();
}

// ---- Drawing ---------------------------------------------------------------

void cleardevice() {
    gfx::Layer& l = layer();
    if (!l.open) return;
    gfx::before_drawing();
    const std::uint32_t rgb = gfx::color_rgb(l.bkcolor);
    l.canvas.clear(rgb);
}
void setcolor(int color) { layer().color = color; }
void setbkcolor(int color) { layer().bkcolor = color; }
void setfillstyle(int, int color) { layer().fillcolor = color; }

void line(int x1, int y1, int x2, int y2) {
    gfx::Layer& l = layer();
    if (!l.open) return;
    gfx::before_drawing();
    const std::uint32_t rgb = gfx::color_rgb(l.color);
    l.canvas.line(x1, y1, x2, y2, rgb);
}

void fillpoly(int numpoints, const int* points) {
    gfx::Layer& l = layer();
    if (!l.open) return;
    gfx::before_drawing();
    const std::uint32_t fill = gfx::color_rgb(l.fillcolor), outline = gfx::color_rgb(l.color);
    l.canvas.fill_poly(numpoints, points, fill, outline);
}

// ---- Text ------------------------------------------------------------------

void settextstyle(int font, int, int charsize) {
    layer().font = font;
    layer().charsize = charsize;
}

// Null text counts as empty and measures 0. No open window is needed.
int textwidth(const char* text) {
    return gfx::current_text().width(layer().font, layer().charsize, view(text));
}

int textheight(const char*) { return gfx::current_text().height(layer().font, layer().charsize); }

void outtextxy(int x, int y, const char* text) {
    gfx::Layer& l = layer();
    if (!l.open) return;
    gfx::before_drawing();
    gfx::TextRenderer& renderer = gfx::current_text();
    const std::string_view s = view(text);
    const std::uint32_t fg = gfx::color_rgb(l.color), bg = gfx::color_rgb(l.bkcolor);
    // Measured in logical pixels by the renderer that paints, so the box agrees with textwidth and
    // textheight.
    const int w = renderer.width(l.font, l.charsize, s), h = renderer.height(l.font, l.charsize);
    l.canvas.paint_text(renderer, x, y, w, h, l.font, l.charsize, s, fg, bg);
}
