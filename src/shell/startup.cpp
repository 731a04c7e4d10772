// The whole life of the game: start-up in its fixed order, flow, quit.
#include <cstdint>
#include <string>

#include "graphics/clock.h"
#include "console/console.h"
#include "console/console_message.h"
#include "graphics/display.h"
#include "graphics/graphics.h"
#include "graphics/quit_signals.h"
#include "files/folder_lock.h"
#include "files/path_walk.h"
#include "files/regular_file.h"
#include "puzzles/dealer_random.h"
#include "puzzles/library.h"
#include "puzzles/save_file.h"
#include "screens/screens.h"
#include "screens/window_size.h"
#include "shell/game.h"
#include "shell/name_entry.h"
#include "state/state.h"

namespace {

// Why a lock could not be used, in one line; the game goes on.
void say_unchecked(const FolderLock& lock, const std::string& where, const std::string& lock_file) {
    const std::string lead = "nu se poate verifica daca jocul mai ruleaza " + where;
    if (lock.state == FolderLock::refused) {
        console::message(lead + ": fisierul de blocare " + lock_file + " " + refusal_text(lock.refusal) +
                         ", asa ca nu este folosit; jocul continua");
    } else {
        std::string why = console::error_text(lock.error);
        if (lock.error == no_runtime_folder) {
            why = "XDG_RUNTIME_DIR nu este setat la un folder";
        } else if (!lock.folder.empty()) {
            why = lock.folder + ": " + regular_file::problem(lock.error);
        }
        console::message(lead + " (" + why + "); jocul continua");
    }
}

// Locks the game's folder and the folder that really holds its save file,
// so that folders whose salvare.in link to one file are one game, and a save
// file of more than one name by its identity; then clears what an
// interrupted save left in each folder held. False when another copy runs.
bool lock_game_folders() {
    const SavePlace& place = hold_save_place();
    for (const SaveFolder& folder : place.folders) {
        const bool game_folder = folder.shown.empty();
        const FolderLock lock = lock_folder(folder.fd, save_lock_name);
        if (lock.state == FolderLock::busy) {
            console::message(game_folder ? "jocul ruleaza deja in acest folder"
                                         : "jocul ruleaza deja cu fisierul salvat din folderul " + folder.shown);
            return false;
        }
        if (lock.state != FolderLock::held) {
            say_unchecked(lock, game_folder ? "in acest folder" : "in folderul " + folder.shown,
                          path_walk::joined(folder.shown, save_lock_name));
            continue;
        }
        remove_interrupted_saves(folder);
    }
    if (!place.several_names) return true;
    const FolderLock lock = lock_file_identity(place.file, identity_lock_prefix);
    if (lock.state == FolderLock::busy) {
        console::message("jocul ruleaza deja cu fisierul salvat " + place.path + ", printr-un alt nume al sau");
        return false;
    }
    if (lock.state != FolderLock::held) {
        say_unchecked(lock, "cu celelalte nume ale fisierului " + place.path, "din XDG_RUNTIME_DIR");
    }
    return true;
}

// From the display's opening to the quit sequence; an ending from outside
// the flow leaves it as a gfx::GameEnded.
int play() {
    gfx::connect_display();  // now, or the game is told why it cannot

    dealer::seed_random(static_cast<std::uint32_t>(game_clock::now_seconds()));
    citire_nume();
    console::begin_line("Se incarca...");
    set_board_frame();
    citire_fisiere();
    // A broken library is reported before any window opens: played, it could
    // call an unsolved board solved or make a board unwinnable.
    if (const auto problem = check_loaded_library()) {
        console::message(*problem);
        return 1;
    }
    read_stored_history();
    take_window_size();
    console::clear();
    // SIGTERM, SIGHUP or SIGINT from now on: what ESC would do, then the end
    // the signal asks for (game_ended).
    gfx::catch_quit_signals();
    const int window = initwindow(layout.maxx, layout.maxy, "Talvenorix", -window_frame_width,
                                  -window_frame_height, false, true);
    setcurrentwindow(window);
    interfata();
    run_flow();
    const int code = quit_sequence();
    // A signal that came during the quit sequence still ends the game its way.
    if (const int signal = gfx::release_quit_signals()) return gfx::end_as_signal(signal);
    return code;
}

}  // namespace

int run_game() {
    begin_run();
    console::protect_standard_streams();
    // Before anything is asked or touched: a second copy in this folder would
    // lose the first one's boards, and a player must not type a name for a
    // game that cannot show its window.
    if (!lock_game_folders()) return 1;
    try {
        return play();
    } catch (const gfx::GameEnded& ended) {
        return game_ended(ended);
    }
}
