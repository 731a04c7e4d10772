// The keyboard, mouse and delay functions of graphics.h, and the wait that
// keeps the game's polling loops from spinning.
//
// The game polls without pause. Each query first shows the drawing so far and
// takes in pending events. When the game repeats a query (kbhit, mousex,
// mousey, ismouseclick) and nothing has arrived since that query was last
// answered with "nothing waiting", every pass of its loop has seen all there
// is, so the query waits for the next event. A query whose last answer
// reported something (a key, a press) never waits: the game acted on it and
// may not have looked at the rest of its input yet.
//
// An ending the back end recorded meanwhile (its close request, a lost
// display) or a quit signal leaves the query as a gfx::GameEnded.
#include "graphics/graphics.h"
#include "graphics/layer.h"
#include "graphics/quit_signals.h"

using gfx::layer;
using gfx::Query;

namespace {

// A quit signal is answered once the game has taken the keys that reached
// the window before it, so a digit typed just before a logout is stored.
void answer_quit_signal_after_keys() {
    // Looked at only when a signal waits: asking the window reads its X
    // connection, which every query would pay for otherwise.
    if (!gfx::quit_signal_waiting()) return;
    gfx::Layer& l = layer();
    if (!l.input.keys.empty()) return;
    if (l.display != nullptr) {
        const bool pending = l.display->input_pending(l.input);
        gfx::hand_over_ending();
        if (pending) return;
    }
    gfx::answer_quit_signal();
    gfx::hand_over_ending();
}

void pump(bool wait) {
    gfx::Layer& l = layer();
    const std::size_t keys = l.input.keys.size();
    const int mx = l.input.mouse_x, my = l.input.mouse_y;
    const bool press = l.input.left_press, resized = l.input.resized;
    l.display->pump(l.input, wait);
    // What the back end recorded meanwhile (a close request, a lost display,
    // a quit signal that ended its wait) leaves here.
    gfx::hand_over_ending();
    // A quit signal that came meanwhile is answered here, on the main
    // thread, once the game has acted on the keys that came before it.
    answer_quit_signal_after_keys();
    // A wait returns only once an event has arrived, even one that changes
    // nothing visible (a move to where the pointer already is): the game's
    // next queries must see it as new rather than wait a second time.
    if (wait || l.input.keys.size() != keys || l.input.mouse_x != mx || l.input.mouse_y != my ||
        l.input.left_press != press || l.input.resized != resized)
        ++l.generation;
}

// Shows the drawing and takes in what is pending; false without a back end.
bool prepare() {
    answer_quit_signal_after_keys();
    if (layer().display == nullptr) return false;
    gfx::present_changes();
    pump(false);
    return true;
}

gfx::Layer::Answer& answer_of(Query q) { return layer().answers[static_cast<int>(q)]; }

void wait_if_seen(Query q) {
    gfx::Layer& l = layer();
    const gfx::Layer::Answer& last = answer_of(q);
    const bool key_waiting = q == Query::kbhit && !l.input.keys.empty();
    if (last.given && last.generation == l.generation && last.empty && !key_waiting) pump(true);
}

void answered(Query q, bool empty) { answer_of(q) = {true, layer().generation, empty}; }

}  // namespace

int kbhit() {
    if (!prepare()) return 0;
    wait_if_seen(Query::kbhit);
    const bool waiting = !layer().input.keys.empty();
    answered(Query::kbhit, !waiting);
    return waiting ? 1 : 0;
}

int getch() {
    prepare();
    auto& keys = layer().input.keys;
    if (keys.empty()) return 0;
    const int code = keys.front();
    keys.pop_front();
    return code;
}

int mousex() {
    if (!prepare()) return 0;
    wait_if_seen(Query::mousex);
    answered(Query::mousex, true);
    return layer().input.mouse_x;
}

int mousey() {
    if (!prepare()) return 0;
    wait_if_seen(Query::mousey);
    answered(Query::mousey, true);
    return layer().input.mouse_y;
}

bool ismouseclick(int kind) {
    if (!prepare() || kind != WM_LBUTTONDOWN) return false;
    wait_if_seen(Query::ismouseclick);
    const bool pressed = layer().input.left_press;
    answered(Query::ismouseclick, !pressed);
    return pressed;
}

void clearmouseclick(int kind) {
    prepare();
    if (kind == WM_LBUTTONDOWN) layer().input.left_press = false;
}

// Only what the other queries have taken in: the loops that ask it ask a
// waiting query too, whose wait a change of size ends.
bool isresized() { return layer().input.resized; }

void clearresized() { layer().input.resized = false; }

void delay(int milliseconds) {
    gfx::present_changes();
    if (layer().display != nullptr) layer().display->sleep_ms(milliseconds);
    gfx::hand_over_ending();
    answer_quit_signal_after_keys();
}
