// Our connection to an X server (see x_display.h).
#include "x_display.h"

#include <poll.h>

#include <algorithm>

// Xlib last: its macros (None, Bool, Status) clash with other headers.
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/scrnsaver.h>

namespace xtest {

namespace {

// A window that goes away while we look at it (the game ending) is no reason
// for Xlib to end the tests; the checks see what is missing.
int ignore_errors(Display*, XErrorEvent*) { return 0; }

}  // namespace

// A display that cannot be opened leaves dpy_ null, which the destructor allows for. The error
// handler belongs to the whole process, not to this connection, and replaces Xlib's own, which
// would exit.
Screen::Screen(const std::string& display) : name_(display), dpy_(XOpenDisplay(display.c_str())) {
    XSetErrorHandler(ignore_errors);
}

Screen::~Screen() {
    if (dpy_ != nullptr) XCloseDisplay(dpy_);
}

namespace {

// The root window's size as the server has it now: a screen whose monitors
// change (xrandr) changes size.
void root_size(Display* dpy, unsigned& width, unsigned& height) {
    Window root;
    int x, y;
    unsigned border, depth;
    // Zeroed first, so a failed request gives an empty size instead of stale values. The server is
    // asked each time because Xlib's DisplayWidth and DisplayHeight keep the size from when the
    // connection was opened.
    width = height = 0;
    XGetGeometry(dpy, DefaultRootWindow(dpy), &root, &x, &y, &width, &height, &border, &depth);
}

}  // namespace

int Screen::width() const {
    unsigned w, h;
    root_size(dpy_, w, h);
    return static_cast<int>(w);
}

int Screen::height() const {
    unsigned w, h;
    root_size(dpy_, w, h);
    return static_cast<int>(h);
}

Image Screen::grab() const { return grab({0, 0, width(), height()}); }

namespace {

// The channel of `pixel` under `mask` as a byte, its bits the high ones.
std::uint32_t channel(unsigned long pixel, unsigned long mask) {
    // A zero mask has no set bit for the next loop to stop at.
    if (mask == 0) return 0;
    int shift = 0;
    while ((mask >> shift & 1) == 0) ++shift;
    int bits = 0;
    while ((mask >> (shift + bits) & 1) != 0) ++bits;
    const unsigned long value = (pixel & mask) >> shift;
    // With 16-bit colour the red mask 0xF800 gives shift 11 and 5 bits, so full red, 31, becomes
    // 31 << 3 = 248 and not 255. A 10-bit channel loses its two low bits: 1023 >> 2 = 255.
    return static_cast<std::uint32_t>(bits >= 8 ? value >> (bits - 8) : value << (8 - bits));
}

}  // namespace

Image Screen::grab(const Box& area) const {
    Image image;
    // The area is clipped to the screen, since XGetImage fails for any part of the root outside
    // it. On a screen 1000 wide, x = -10 with w = 50 gives left 0 and width 40. Nothing left over
    // gives an empty image.
    image.left = std::max(area.x, 0);
    image.top = std::max(area.y, 0);
    image.width = std::min(area.x + area.w, width()) - image.left;
    image.height = std::min(area.y + area.h, height()) - image.top;
    if (image.width <= 0 || image.height <= 0) return {};
    XImage* shot = XGetImage(dpy_, DefaultRootWindow(dpy_), image.left, image.top,
                             static_cast<unsigned>(image.width), static_cast<unsigned>(image.height),
                             AllPlanes, ZPixmap);
    if (shot == nullptr) return {};
    image.pixels.resize(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height));
    // This layout already holds 0xRRGGBB in each 32-bit word, so its rows can be read directly.
    // Any other goes through XGetPixel and channel(), which is slower but copes with other depths
    // and byte orders.
    const bool plain = shot->bits_per_pixel == 32 && shot->byte_order == LSBFirst && shot->red_mask == 0xFF0000 &&
                       shot->green_mask == 0xFF00 && shot->blue_mask == 0xFF;
    for (int y = 0; y < image.height; ++y) {
        // Rows may be padded, so a row's start comes from bytes_per_line and not from the width.
        const auto* row = reinterpret_cast<const std::uint32_t*>(shot->data + static_cast<std::ptrdiff_t>(y) *
                                                                                  shot->bytes_per_line);
        for (int x = 0; x < image.width; ++x) {
            std::uint32_t p = 0;
            if (plain) {
                // The top byte is padding with no promised value; left in, it would upset
                // comparisons of colours.
                p = row[x] & 0xFFFFFFu;
            } else {
                const unsigned long raw = XGetPixel(shot, x, y);
                p = channel(raw, shot->red_mask) << 16 | channel(raw, shot->green_mask) << 8 |
                    channel(raw, shot->blue_mask);
            }
            image.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
                         static_cast<std::size_t>(x)] = p;
        }
    }
    XDestroyImage(shot);
    return image;
}

// A point outside the screen is clipped to an empty image and gives off_screen, and so does a
// failed grab.
std::uint32_t Screen::pixel(int x, int y) const {
    const Image image = grab({x, y, 1, 1});
    return image.pixels.empty() ? off_screen : image.at(x, y);
}

void Screen::move(int x, int y) const {
    XTestFakeMotionEvent(dpy_, DefaultScreen(dpy_), x, y, CurrentTime);
    // Returns once the server has handled the motion, which does not mean that the program under
    // the pointer has reacted to it. The same holds for the other input methods below.
    XSync(dpy_, False);
}

void Screen::left_click() const {
    XTestFakeButtonEvent(dpy_, 1, True, CurrentTime);
    XTestFakeButtonEvent(dpy_, 1, False, CurrentTime);
    XSync(dpy_, False);
}

// All three events go out with a single round trip at the end, so the click follows the motion
// without the wait that move() and then left_click() would put between them.
void Screen::move_and_click(int x, int y) const {
    XTestFakeMotionEvent(dpy_, DefaultScreen(dpy_), x, y, CurrentTime);
    XTestFakeButtonEvent(dpy_, 1, True, CurrentTime);
    XTestFakeButtonEvent(dpy_, 1, False, CurrentTime);
    XSync(dpy_, False);
}

void Screen::key(const char* keysym_name) const {
    // The name must be a keysym the current keymap has. Only the key is pressed, with no Shift
    // added, so "a" and "A" press the same one; chord() is the way to hold a modifier.
    const KeyCode code = XKeysymToKeycode(dpy_, XStringToKeysym(keysym_name));
    XTestFakeKeyEvent(dpy_, code, True, CurrentTime);
    XTestFakeKeyEvent(dpy_, code, False, CurrentTime);
    XSync(dpy_, False);
}

// Keys go down in the order given and up in reverse, so modifiers come first: Control_L, q gives
// Control down, q down, q up, Control up.
void Screen::chord(const std::vector<const char*>& keysym_names) const {
    for (const char* name : keysym_names)
        XTestFakeKeyEvent(dpy_, XKeysymToKeycode(dpy_, XStringToKeysym(name)), True, CurrentTime);
    for (auto name = keysym_names.rbegin(); name != keysym_names.rend(); ++name)
        XTestFakeKeyEvent(dpy_, XKeysymToKeycode(dpy_, XStringToKeysym(*name)), False, CurrentTime);
    XSync(dpy_, False);
}

void Screen::set_num_lock(bool on) const {
    // Which modifier bit NumLock has depends on the keymap, so it is looked up. As the mask below
    // it limits the change to that lock, leaving CapsLock alone, and setting the state outright
    // makes a repeated call harmless, where a key press would toggle it.
    const unsigned int num_lock = XkbKeysymToModifiers(dpy_, XK_Num_Lock);
    XkbLockModifiers(dpy_, XkbUseCoreKbd, num_lock, on ? num_lock : 0);
    XSync(dpy_, False);
}

bool Screen::window_manager_ready(std::chrono::milliseconds patience) const {
    // One deadline covers both stages, the wait for an owner of WM_S0 and the probe, so time spent
    // on the first is taken from the second. A window manager that does not reparent windows never
    // passes.
    const auto until = std::chrono::steady_clock::now() + patience;
    const Atom selection = XInternAtom(dpy_, "WM_S0", False);
    if (!eventually([&] { return XGetSelectionOwner(dpy_, selection) != None; }, patience)) return false;
    // A probe window, mapped again until the window manager puts it in a
    // frame: a map request it lost leaves the window unmapped, so the next
    // one is a new request.
    const Window probe = XCreateSimpleWindow(dpy_, DefaultRootWindow(dpy_), 0, 0, 16, 16, 0, 0, 0);
    // Selected before the first map, or the ReparentNotify could be missed.
    XSelectInput(dpy_, probe, StructureNotifyMask);
    bool framed = false;
    XEvent event;
    while (!framed && std::chrono::steady_clock::now() < until) {
        XMapWindow(dpy_, probe);
        XFlush(dpy_);
        // Each map request has 250 ms to be answered, less when the deadline is nearer.
        const auto retry = std::min(until, std::chrono::steady_clock::now() + 250ms);
        while (!(framed = XCheckTypedWindowEvent(dpy_, probe, ReparentNotify, &event) == True)) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(retry - std::chrono::steady_clock::now());
            if (left.count() <= 0) break;
            pollfd wake{ConnectionNumber(dpy_), POLLIN, 0};
            // Wakes as soon as the server sends anything. The cast above drops part of a
            // millisecond, so one is added: 12.7 ms left becomes 12, and the wait 13.
            poll(&wake, 1, static_cast<int>(left.count()) + 1);
            XEventsQueued(dpy_, QueuedAfterReading);
        }
    }
    XDestroyWindow(dpy_, probe);
    // After this round trip the probe's remaining events, its DestroyNotify included, are in the
    // local queue for the loop below to drop.
    XSync(dpy_, False);
    // Its events are no one else's business (see saw_map).
    while (XCheckWindowEvent(dpy_, probe, StructureNotifyMask, &event) == True) {
    }
    return framed;
}

namespace {

long pid_of(Display* dpy, Window window) {
    const Atom wm_pid = XInternAtom(dpy, "_NET_WM_PID", False);
    Atom type;
    int format;
    unsigned long items, after;
    unsigned char* data = nullptr;
    long pid = -1;
    if (XGetWindowProperty(dpy, window, wm_pid, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after,
                           &data) == Success &&
        data != nullptr) {
        // Xlib hands over 32-bit items as longs, whatever the size of a long. A window without the
        // property yields no items and keeps -1.
        if (items == 1) pid = *reinterpret_cast<long*>(data);
        XFree(data);
    }
    return pid;
}

bool viewable(Display* dpy, Window window) {
    XWindowAttributes a{};
    // IsViewable also needs every ancestor mapped, so a window inside an unmapped frame does not
    // count. A window already gone makes the request return 0.
    return XGetWindowAttributes(dpy, window, &a) != 0 && a.map_state == IsViewable;
}

// The viewable window of `pid` among `window`'s children, or theirs down to
// `depth` levels (a window manager's frames hold the programs' windows).
std::optional<WindowId> find_window(Display* dpy, Window window, pid_t pid, int depth) {
    Window root_return, parent, *children = nullptr;
    unsigned int count = 0;
    std::optional<WindowId> found;
    if (XQueryTree(dpy, window, &root_return, &parent, &children, &count) == 0) return found;
    // A whole level is checked before going deeper, so a match nearer the root wins over one
    // further down.
    for (unsigned int i = 0; i < count && !found; ++i) {
        if (pid_of(dpy, children[i]) == pid && viewable(dpy, children[i])) found = children[i];
    }
    for (unsigned int i = 0; i < count && !found && depth > 1; ++i) found = find_window(dpy, children[i], pid, depth - 1);
    if (children != nullptr) XFree(children);
    return found;
}

}  // namespace

std::optional<WindowId> Screen::window_of(pid_t pid, std::chrono::milliseconds patience) const {
    std::optional<WindowId> found;
    // Depth 3 covers the root's children, the windows inside those, and one level more. Each try
    // overwrites found, so a timeout returns nullopt.
    eventually([&] { return (found = find_window(dpy_, DefaultRootWindow(dpy_), pid, 3)).has_value(); }, patience);
    return found;
}

std::string Screen::title(WindowId window) const {
    char* name = nullptr;
    std::string text;
    // XFetchName reads WM_NAME, not _NET_WM_NAME, and only when its type is STRING; otherwise the
    // title comes back empty.
    if (XFetchName(dpy_, window, &name) != 0 && name != nullptr) {
        text = name;
        XFree(name);
    }
    return text;
}

Box Screen::box_of(WindowId window) const {
    XWindowAttributes a{};
    XGetWindowAttributes(dpy_, window, &a);
    int x = 0, y = 0;
    Window child;
    // The attributes' own x and y are relative to the parent, often a window manager's frame, so
    // the window's origin is translated to the root: at (4, 24) in a borderless frame at (100, 50)
    // it gives (104, 74).
    XTranslateCoordinates(dpy_, window, DefaultRootWindow(dpy_), 0, 0, &x, &y, &child);
    return {x, y, a.width, a.height};
}

bool Screen::has_state(WindowId window, const char* state) const {
    const Atom wanted = XInternAtom(dpy_, state, False);
    Atom type;
    int format;
    unsigned long items, after;
    unsigned char* data = nullptr;
    bool found = false;
    if (XGetWindowProperty(dpy_, window, XInternAtom(dpy_, "_NET_WM_STATE", False), 0, 64, False, XA_ATOM,
                           &type, &format, &items, &after, &data) == Success &&
        data != nullptr) {
        const auto* atoms = reinterpret_cast<const Atom*>(data);
        // The property is a list of atoms, one for each state in force, of which up to 64 are
        // read. A window without it has no items and gives false.
        found = std::find(atoms, atoms + items, wanted) != atoms + items;
        XFree(data);
    }
    return found;
}

std::vector<unsigned long> Screen::cardinals(WindowId window, const char* property) const {
    Atom type;
    int format;
    unsigned long items, after;
    unsigned char* data = nullptr;
    std::vector<unsigned long> values;
    // Up to 16 MB: far more than any window's property.
    if (XGetWindowProperty(dpy_, window, XInternAtom(dpy_, property, False), 0, 1L << 22, False, XA_CARDINAL,
                           &type, &format, &items, &after, &data) == Success &&
        data != nullptr) {
        if (format == 32) {
            // Xlib widens each 32-bit item to a long, sign and all.
            const auto* longs = reinterpret_cast<const unsigned long*>(data);
            // Where a long has 64 bits, an item of 0xFFFFFFFF arrives with its upper half set as
            // well; the mask brings it back to 4294967295.
            for (unsigned long i = 0; i < items; ++i) values.push_back(longs[i] & 0xFFFFFFFFul);
        }
        XFree(data);
    }
    return values;
}

void Screen::focus(WindowId window) const {
    // The window must be viewable or the server refuses. If it later goes away, the focus falls to
    // whatever is under the pointer instead of to nothing.
    XSetInputFocus(dpy_, window, RevertToPointerRoot, CurrentTime);
    XSync(dpy_, False);
}

void Screen::request_close(WindowId window) const {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(dpy_, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(dpy_, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With no event mask the message goes to the client that created the window. That client
    // decides what to do, so the window may well still be there on return.
    XSendEvent(dpy_, window, False, NoEventMask, &event);
    XSync(dpy_, False);
}

WindowId Screen::cover(const Box& area) const {
    XSetWindowAttributes attributes{};
    // The window manager leaves such a window alone: it gets no frame and stays exactly on the
    // area. The server paints its background, so no Expose event needs handling here.
    attributes.override_redirect = True;
    attributes.background_pixel = WhitePixel(dpy_, DefaultScreen(dpy_));
    const Window window =
        XCreateWindow(dpy_, DefaultRootWindow(dpy_), area.x, area.y, static_cast<unsigned>(area.w),
                      static_cast<unsigned>(area.h), 0, CopyFromParent, InputOutput, CopyFromParent,
                      CWOverrideRedirect | CWBackPixel, &attributes);
    XMapRaised(dpy_, window);
    XSync(dpy_, False);
    return window;
}

void Screen::uncover(WindowId cover) const {
    XDestroyWindow(dpy_, cover);
    XSync(dpy_, False);
}

void Screen::set_screen_saver(int seconds) const {
    XSetScreenSaver(dpy_, seconds, 0, DontPreferBlanking, AllowExposures);
    XSync(dpy_, False);
}

bool Screen::screen_saver_on() const {
    XScreenSaverInfo* info = XScreenSaverAllocInfo();
    // A server without the extension fails the query, which reads as off.
    const bool on = info != nullptr && XScreenSaverQueryInfo(dpy_, DefaultRootWindow(dpy_), info) != 0 &&
                    info->state == ScreenSaverOn;
    XFree(info);
    return on;
}

// Stands in for a window manager that loses map requests: it owns WM_S0, and other clients' maps
// of the root's children arrive here as MapRequest events without being carried out. The server
// grants this redirection to one client at a time, so no real window manager may be running.
void Screen::lose_maps() const {
    const Window owner = XCreateSimpleWindow(dpy_, DefaultRootWindow(dpy_), 0, 0, 1, 1, 0, 0, 0);
    XSetSelectionOwner(dpy_, XInternAtom(dpy_, "WM_S0", False), owner, CurrentTime);
    XSelectInput(dpy_, DefaultRootWindow(dpy_), SubstructureRedirectMask);
    XSync(dpy_, False);
}

std::optional<WindowId> Screen::lost_map(std::chrono::milliseconds patience) const {
    XEvent event;
    std::optional<WindowId> window;
    eventually(
        [&] {
            XSync(dpy_, False);
            // Takes the oldest MapRequest and leaves later ones queued for the next call. The
            // window stays unmapped.
            if (XCheckTypedEvent(dpy_, MapRequest, &event) == True) window = event.xmaprequest.window;
            return window.has_value();
        },
        patience);
    return window;
}

void Screen::watch_maps() const {
    // This replaces the connection's whole event mask on the root, so it also ends the redirection
    // lose_maps() set up.
    XSelectInput(dpy_, DefaultRootWindow(dpy_), SubstructureNotifyMask);
    XSync(dpy_, False);
}

bool Screen::saw_map() const {
    XSync(dpy_, False);
    XEvent event;
    // Events are used up as far as the first MapNotify, other kinds being dropped; later ones stay
    // queued, so the next call can report another map.
    while (XPending(dpy_) > 0) {
        XNextEvent(dpy_, &event);
        if (event.type == MapNotify) return true;
    }
    return false;
}

}  // namespace xtest
