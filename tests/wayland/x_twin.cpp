// The Wayland tests' X twin and placements (see x_twin.h).
#include "x_twin.h"

#include "player.h"

namespace e2e {

// The area depends on the same scale that as_laid_out() puts in its placement, so boxes from this
// layout land where that placement says.
Layout layout_for(gfx::Size pixels) {
    const gfx::Size area = gfx::logical_size(pixels, gfx::scale_for_screen(pixels.width, pixels.height));
    return {area.width, area.height};
}

gfx::Placement as_laid_out(gfx::Size pixels) {
    const Layout area = layout_for(pixels);
    return gfx::fit_area({area.maxx, area.maxy}, gfx::scale_for_screen(pixels.width, pixels.height), pixels);
}

// Both edges are converted and subtracted, so boxes that touch logically still touch on screen. If
// to_screen rounds down at 1.5, x 1 and w 1 give edges 1 and 3, a width of 2, where converting w
// alone would give 1.
Box placed(const Box& b, const gfx::Placement& p) {
    const int x = p.x + p.scale.to_screen(b.x), y = p.y + p.scale.to_screen(b.y);
    return {x, y, p.x + p.scale.to_screen(b.x + b.w) - x, p.y + p.scale.to_screen(b.y + b.h) - y};
}

std::vector<Box> placed(const std::vector<Box>& boxes, const gfx::Placement& p) {
    std::vector<Box> out;
    for (const Box& b : boxes) out.push_back(placed(b, p));
    return out;
}

std::unique_ptr<Process> start_named_game(const Spawn& spawn) {
    auto game = std::make_unique<Process>(spawn);
    // Returned unstarted, so the caller's check of started() can report it.
    if (!game->started()) return game;
    game->write_input("Ana\n");
    game->close_input();
    return game;
}

std::optional<Image> steady_picture(const std::function<std::optional<Image>()>& grab,
                                    const std::function<bool(const Image&)>& ready) {
    std::optional<Image> last;
    const bool steady = eventually([&] {
        std::optional<Image> now = grab();
        if (!now || !ready(*now)) {
            // A picture that is missing or not ready breaks the run: the two equal pictures must
            // come from successive grabs, both ready.
            last.reset();
            return false;
        }
        if (last && *last == *now) return true;
        last = std::move(now);
        return false;
    }, 15s);
    return steady ? last : std::nullopt;
}

bool shows_only_texts(const Image& now, const std::vector<Box>& boxes) {
    // front() needs at least one box in the list.
    return now.count(boxes.front(), rgb::yellow) > 0 && now.lit_outside(boxes) == 0;
}

XTwin::XTwin(gfx::Size pixels) : placement_(as_laid_out(pixels)) {
    // The library has to be in the play directory before the game starts there.
    dir_.write_known_library();
    server_ = std::make_unique<XServer>(pixels.width, pixels.height);
    if (server_->name().empty()) {
        trouble_ = "no Xvfb could be started";
        return;
    }
    auto screen = std::make_unique<Screen>(server_->name());
    if (!screen->ok()) {
        trouble_ = "no connection to " + server_->name();
        return;
    }
    // Set only after the connection is good, since has_server() tests this pointer. On the early
    // returns above, game_ stays null too, so process() must not be used then.
    screen_ = std::move(screen);
    game_ = start_named_game(game_spawn(*screen_, dir_));
    if (!game_->started()) trouble_ = "the game did not start on X";
}

std::optional<Image> XTwin::shows_only(const std::vector<Box>& texts) const {
    const std::vector<Box> boxes = placed(texts, placement_);
    return steady_picture([&] { return std::optional<Image>(screen_->grab()); },
                          [&](const Image& now) { return shows_only_texts(now, boxes); });
}

void XTwin::click(const Box& logical) const {
    const Box b = placed(logical, placement_);
    screen_->move_and_click(b.centre_x(), b.centre_y());
    screen_->move(0, 0);
}

}  // namespace e2e
