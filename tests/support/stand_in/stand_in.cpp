// The stand-in compositor's thread and its socket (see stand_in.h): the test
// hands it tasks, each run on that thread between two rounds of the
// clients' requests, and waits for each to be done.
#include "support/stand_in/stand_in.h"

#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xkbcommon/xkbcommon.h>

#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <functional>
#include <future>
#include <mutex>
#include <thread>

#include "support/process.h"
#include "support/stand_in/state.h"

namespace xtest {
namespace {

constexpr const char* kSocket = "wayland-0";

// xkbcommon's default keymap, as a desktop's, in text.
std::string default_keymap() {
    xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    if (context == nullptr) return {};
    // Null names ask xkbcommon for its defaults. If this or any other step fails the text stays
    // empty, which the constructor reports as trouble.
    xkb_keymap* keymap = xkb_keymap_new_from_names(context, nullptr, XKB_KEYMAP_COMPILE_NO_FLAGS);
    std::string text;
    if (keymap != nullptr) {
        if (char* s = xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1)) {
            text = s;
            // The library allocates this string with malloc and leaves it to the caller, so it is
            // copied first and then freed.
            std::free(s);
        }
        xkb_keymap_unref(keymap);
    }
    xkb_context_unref(context);
    return text;
}

// A listening socket at `path`, or -1.
int listening_socket(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The path must fit with its closing zero: where sun_path has 108 bytes, 107 characters pass
    // and 108 are refused.
    if (path.size() >= sizeof address.sun_path) return -1;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    if (bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || listen(fd, 16) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

// What the test's thread and the compositor's share. The lock guards only the tasks; the state and
// `running` need none, because once the thread runs they are touched through tasks until it is
// joined.
struct StandIn::Thread {
    stand_in::State* state = nullptr;
    int wake = -1;
    wl_event_source* waking = nullptr;  // the event loop's watch on `wake`
    std::mutex lock;
    std::deque<std::function<void()>> tasks;
    bool running = true;
    stand_in::Watch clients;  // follows each new client's buffers
    std::thread thread;

    static int run_tasks(int fd, std::uint32_t, void* data) {
        auto* t = static_cast<Thread*>(data);
        std::uint64_t count = 0;
        // Reading sets the eventfd back to zero, so several wakes can arrive as one. That is why
        // the loop below runs until the queue is empty and not one task per wake.
        if (read(fd, &count, sizeof count) < 0) return 0;
        for (;;) {
            std::function<void()> task;
            {
                // Held only to take a task out, not while it runs, so that other tasks can be
                // queued meanwhile.
                std::lock_guard<std::mutex> held(t->lock);
                if (t->tasks.empty()) return 0;
                task = std::move(t->tasks.front());
                t->tasks.pop_front();
            }
            task();
        }
    }

    void loop() {
        wl_event_loop* events = wl_display_get_event_loop(state->display);
        while (running) {
            // The dispatch below may sleep without limit, so events still buffered must go out
            // first or a client could wait for them in vain.
            wl_display_flush_clients(state->display);
            wl_event_loop_dispatch(events, -1);
        }
    }

    // Runs `task` on the compositor's thread; returns once it is done and
    // what it sent is on its way.
    void call(const std::function<void()>& task) {
        // Not to be called on the compositor's own thread: it would wait for a task that only that
        // thread can run.
        std::promise<void> done;
        {
            std::lock_guard<std::mutex> held(lock);
            tasks.emplace_back([&] {
                task();
                wl_display_flush_clients(state->display);
                done.set_value();
            });
        }
        // An eventfd takes 8-byte numbers. The task is queued before the wake, so the loop finds
        // it when it looks.
        const std::uint64_t one = 1;
        if (write(wake, &one, sizeof one) != sizeof one) return;
        done.get_future().wait();
    }
};

// A step that fails writes trouble_ and returns with thread_ still null, which makes ok() false;
// the destructor copes with whatever was made by then. All the setup is done before the thread
// starts, so it needs no lock.
StandIn::StandIn(const StandInScreen& screen, Release release) : state_(std::make_unique<stand_in::State>()) {
    state_->screen = screen;
    state_->release = release;
    state_->keymap = default_keymap();
    if (state_->keymap.empty()) {
        trouble_ = "xkbcommon made no keymap";
        return;
    }
    // mkdtemp writes the chosen name over the X's, so this has to be a writable array. folder_ is
    // set only on success, and the destructor removes nothing otherwise.
    char folder[] = "/tmp/talvenorix-standin-XXXXXX";
    if (mkdtemp(folder) == nullptr) {
        trouble_ = "no temporary folder";
        return;
    }
    folder_ = folder;
    const int fd = listening_socket(folder_ + "/" + kSocket);
    if (fd < 0) {
        trouble_ = "no socket in " + folder_;
        return;
    }
    state_->display = wl_display_create();
    if (state_->display == nullptr || wl_display_init_shm(state_->display) != 0 ||
        wl_display_add_socket_fd(state_->display, fd) != 0) {
        // The display owns the socket only once it has accepted it; until then it is closed here.
        close(fd);
        trouble_ = "libwayland-server would not take the socket";
        return;
    }
    // Offered before the thread runs, so the first client already finds the whole set in its
    // registry.
    stand_in::offer_compositor(*state_);
    stand_in::offer_output(*state_);
    stand_in::offer_seat(*state_);

    auto thread = std::make_unique<Thread>();
    thread->state = state_.get();
    thread->wake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (thread->wake < 0) {
        trouble_ = "no eventfd";
        return;
    }
    thread->clients.state = state_.get();
    thread->clients.listener.notify = [](wl_listener* listener, void* client) {
        // libwayland hands back only the listener, so the Watch around it is found from the
        // member's place in it, and the State through that.
        stand_in::Watch* watch = wl_container_of(listener, watch, listener);
        watch->state->watch_buffers(static_cast<wl_client*>(client));
    };
    wl_display_add_client_created_listener(state_->display, &thread->clients.listener);
    // The raw pointer stays good after the move into thread_, since the move hands over ownership
    // and leaves the Thread where it is.
    thread->waking = wl_event_loop_add_fd(wl_display_get_event_loop(state_->display), thread->wake,
                                          WL_EVENT_READABLE, Thread::run_tasks, thread.get());
    thread->thread = std::thread([t = thread.get()] { t->loop(); });
    // Set last, as ok() goes by this pointer.
    thread_ = std::move(thread);
}

StandIn::~StandIn() {
    if (thread_) {
        // Stops the loop by a task, which also wakes it from its endless wait. After the join no
        // other thread touches the state, so the rest can run here.
        thread_->call([this] { thread_->running = false; });
        thread_->thread.join();
        // Removed while the event loop still exists, and before its descriptor is closed below.
        if (thread_->waking != nullptr) wl_event_source_remove(thread_->waking);
    }
    if (state_->display != nullptr) {
        // Clients go before the display. Their resources' destructors still use the State, which
        // lives until the members are destroyed after this body.
        wl_display_destroy_clients(state_->display);
        wl_display_destroy(state_->display);
    }
    if (thread_ && thread_->wake >= 0) close(thread_->wake);
    if (!folder_.empty()) {
        std::error_code ignored;
        // Takes an error code so that a failed removal does not throw from the destructor.
        std::filesystem::remove_all(folder_, ignored);
    }
}

std::vector<std::string> StandIn::env() const {
    return changed(environment(""), {"XDG_RUNTIME_DIR=" + folder_, std::string("WAYLAND_DISPLAY=") + kSocket});
}

// Copied on the compositor's thread, so the list is whole and does not change under the caller.
// Like the other calls that go through thread_, it needs ok() to be true.
std::vector<StandInCommit> StandIn::commits() const {
    std::vector<StandInCommit> out;
    thread_->call([&] { out = state_->commits; });
    return out;
}

std::optional<Image> StandIn::picture() const {
    std::optional<Image> out;
    thread_->call([&] {
        // Empty until the window has shown a buffer, which tells that case from a picture that is
        // merely black.
        if (!state_->commits.empty()) out = state_->picture;
    });
    return out;
}

int StandIn::buffers_made() const {
    int n = 0;
    thread_->call([&] {
        // Records outlive their buffers, so destroyed ones count too: four made, one of them the
        // arrow's, gives 3.
        for (const auto& record : state_->buffers) n += record->elsewhere ? 0 : 1;
    });
    return n;
}

int StandIn::most_buffers_at_once() const {
    int n = 0;
    thread_->call([&] { n = state_->most_buffers; });
    return n;
}

int StandIn::held_writes() const {
    int n = 0;
    thread_->call([&] { n = state_->held_writes; });
    return n;
}

void StandIn::change(const StandInScreen& screen, bool leaving) {
    thread_->call([&] {
        stand_in::State& st = *state_;
        if (leaving) {
            st.window_on_outputs(false);
            st.enter_at_next_commit = true;
        }
        const StandInScreen before = st.screen;
        st.screen = screen;
        if (before.width != screen.width || before.height != screen.height || before.scale != screen.scale) {
            for (wl_resource* output : st.outputs) st.send_output(output);
        }
        if (before.scale120 != screen.scale120) st.send_preferred_scale();
        if (before.units_w != screen.units_w || before.units_h != screen.units_h) st.send_configure();
    });
}

// The first call makes the pointer enter the window; it should come before click(), which gives no
// position.
void StandIn::move(double x, double y) {
    thread_->call([&] { state_->pointer_to(x, y); });
}

void StandIn::click() {
    thread_->call([&] { state_->left_click(); });
}

void StandIn::key(int evdev) {
    thread_->call([&] { state_->key(evdev); });
}

}  // namespace xtest
