// Writing the save file: prepare the new content, keep a refused file, put
// the new content in place.
#include "puzzles/save_file.h"

#include <cerrno>
#include <cstdio>
#include <new>
#include <string>
#include <string_view>

#include <unistd.h>

#include "console/console_message.h"
#include "files/keep_copy.h"
#include "files/regular_file.h"
#include "files/replace.h"
#include "puzzles/save_format.h"
#include "puzzles/save_place.h"
#include "puzzles/save_verdict.h"

namespace {

std::string failed(const atomic_write::Failure& failure) {
    return failure.path + " (" + regular_file::problem(failure.error, failure.folder) + ")";
}

using save_format::kept_name;

// The file the save replaces, checked: false (with `failure`) when it may not be.
bool save_target(atomic_write::Target& target, atomic_write::Failure& failure) {
    path_walk::Place place;
    if (!save_place::reach(place, failure)) {
        // A folder missing on the way, for a file that is to be made in it.
        if (failure.error == ENOENT) failure.error = regular_file::folder_gone;
        return false;
    }
    return atomic_write::check_target(std::move(place), target, failure);
}

bool not_saved(const atomic_write::Failure& failure) {
    console::message("jocul nu a putut fi salvat in " + failed(failure));
    return false;
}

// Prepares the new content beside the file, keeps the file first when its
// reader refuses it, then puts the new content in place. The copy is made
// only once the new content is on disk and the file has passed every check,
// so a save that fails before never touches it.
bool write_save(bool with_board) {
    static char text[save_format::max_text];
    const std::size_t size = save_format::format_save(text, with_board);
    atomic_write::Failure failure;
    atomic_write::Target target;
    if (!save_target(target, failure)) return not_saved(failure);
    atomic_write::Prepared replacement;
    if (!atomic_write::prepare(target, text, size, replacement, failure)) return not_saved(failure);

    using atomic_write::Kept;
    const bool keep = must_keep(target);
    const path_walk::Fd game = keep ? save_place::game_folder() : path_walk::Fd();
    const Kept kept = keep ? atomic_write::keep_copy(target, game.get(), kept_name, failure) : Kept::already;
    if (kept == Kept::failed) {
        atomic_write::abandon(replacement);
        console::message("jocul salvat refuzat nu a putut fi pastrat, asa ca nu a fost inlocuit: " +
                         failed(failure));
        return false;
    }

    if (!atomic_write::commit(replacement, failure)) {
        // A second name made for the copy must not outlive a failed save.
        if (kept == Kept::linked) atomic_write::take_back(target, game.get(), kept_name);
        return not_saved(failure);
    }
    remember_own(target);
    if (kept == Kept::copied || kept == Kept::linked) {
        console::message(std::string("jocul salvat refuzat a fost pastrat in ") + kept_name);
    }
    // A rename gives only this name the new content: a hard link elsewhere
    // (another folder's salvare.in, say) still names the old file. The
    // refused copy, when it is one of those names, is meant to.
    const nlink_t known = keep && kept == Kept::already ? 2 : 1;
    if (target.exists && target.info.st_nlink > known) {
        console::message(target.place.path + " avea si alte nume (legaturi fizice); acestea pastreaza " +
                         "continutul de dinainte de salvare");
    }
    return true;
}

// Said in as little memory as a line takes, or in none where even that fails:
// the line is put together in a buffer of its own, with the lead and the line
// end that console::message would add, for the direct write.
void say_out_of_memory() {
    static constexpr char lead[] = "Talvenorix: ";
    static char whole[128];
    const int size = std::snprintf(whole, sizeof whole, "%sjocul nu a putut fi salvat in %s (memoria nu ajunge)\n",
                                   lead, save_format::file_name);
    const std::string_view line(whole, static_cast<std::size_t>(size));
    try {
        console::message(line.substr(sizeof lead - 1, line.size() - sizeof lead));
    } catch (const std::bad_alloc&) {
        [[maybe_unused]] ssize_t ignored = ::write(2, line.data(), line.size());
    }
}

}  // namespace

bool scriere_salvare(bool with_board) {
    // Memory that runs out while a save is under way fails that save, with its
    // line, and leaves the old file: the game ends its own way, never aborted.
    try {
        return write_save(with_board);
    } catch (const std::bad_alloc&) {
        say_out_of_memory();
        return false;
    }
}
