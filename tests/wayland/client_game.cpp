// The game on a test compositor (see client_game.h).
#include "client_game.h"

#include <gtest/gtest.h>

#include <csignal>
#include <iostream>

#include "x_twin.h"

namespace e2e {

ClientGame::ClientGame(const std::vector<std::string>& env, Grab grab, gfx::Size pixels, bool protocol_log)
    : grab_(std::move(grab)) {
    laid_out_for(pixels);
    dir_.write_known_library();
    Spawn spawn;
    spawn.args = {TALVENORIX_GAME};
    spawn.env = env;
    if (protocol_log) {
        spawn.args = {"sh", "-c", "exec \"$0\" 2>\"$1\"", TALVENORIX_GAME, this->protocol_log()};
        spawn.env.push_back("WAYLAND_DEBUG=client");
    }
    spawn.cwd = dir_.path();
    process_ = start_named_game(spawn);
}

ClientGame::~ClientGame() {
    if (testing::Test::HasFailure()) {
        if (const std::optional<Image> now = grab_()) save_png(*now, dir_.file("failure.png"));
        dir_.keep();
        std::cerr << "The play directory is kept in " << dir_.path() << "\n";
    }
    if (process_->running()) process_->kill_now(SIGKILL);
}

void ClientGame::laid_out_for(gfx::Size pixels) {
    layout_ = layout_for(pixels);
    placement_ = as_laid_out(pixels);
}

std::optional<Image> ClientGame::shows(const std::function<bool(const Image&)>& ready) const {
    const auto grab = [&]() -> std::optional<Image> {
        if (readable_ && !readable_()) return std::nullopt;
        return grab_();
    };
    return steady_picture(grab, ready);
}

std::optional<Image> ClientGame::shows_only(const std::vector<Box>& texts) const {
    const std::vector<Box> boxes = placed(texts, placement_);
    return shows([&](const Image& now) { return shows_only_texts(now, boxes); });
}

bool ClientGame::cell_highlighted(int i, int j) const {
    const Box cell = placed(layout_.cell(i, j), placement_);
    return shows([&](const Image& now) { return now.count(cell, rgb::green) == cell.w * cell.h; }).has_value();
}

}  // namespace e2e
