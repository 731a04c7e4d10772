// The window's input queue: changes handed over one at a time, in the order
// they were made, moves merged, a press seen where it was made.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/input_queue.h"

namespace {

// What the game sees after each change: "x,y" and "+press" or the keys so far.
std::vector<std::string> deliver_all(gfx::InputQueue& queue) {
    gfx::InputState input;
    std::vector<std::string> seen;
    while (!queue.empty()) {
        queue.deliver(input);
        std::string now = std::to_string(input.mouse_x) + "," + std::to_string(input.mouse_y);
        if (input.left_press) now += "+press";
        for (const auto code : input.keys) now += " " + std::to_string(code);
        seen.push_back(now);
        input.left_press = false;  // the game's next pass forgets it
        input.keys.clear();        // ... and reads its keys
    }
    return seen;
}

TEST(InputQueue, MoveAndPressInOneBatchComeOneAfterTheOther) {
    gfx::InputQueue queue;
    queue.push_move(5, 5);
    queue.push_move(200, 550);
    queue.push_press(200, 550);
    EXPECT_EQ(deliver_all(queue), (std::vector<std::string>{"200,550", "200,550+press"}));
}

TEST(InputQueue, PressAwayFromThePointerMovesItFirst) {
    gfx::InputQueue queue;
    queue.push_press(30, 40);
    queue.push_press(30, 40);
    EXPECT_EQ(deliver_all(queue), (std::vector<std::string>{"30,40", "30,40+press", "30,40+press"}))
        << "a press is never merged with another";
}

TEST(InputQueue, AMoveToWhereThePointerIsIsNoChange) {
    gfx::InputQueue queue;
    gfx::InputState input;
    queue.push_move(0, 0);
    EXPECT_FALSE(queue.pending(input)) << "nothing for the game to wait for";
    queue.push_move(7, 8);
    EXPECT_TRUE(queue.pending(input));
}

TEST(InputQueue, KeysAndPressesKeepTheirPlaceBetweenMoves) {
    gfx::InputQueue queue;
    queue.push_move(1, 1);
    queue.push_keys({0, 72});
    queue.push_move(2, 2);
    queue.push_move(3, 3);
    queue.push_press(3, 3);
    queue.push_move(4, 4);
    queue.push_keys({});  // a key with no code is no change
    queue.push_keys({27});
    EXPECT_EQ(deliver_all(queue),
              (std::vector<std::string>{"1,1", "1,1 0 72", "3,3", "3,3+press", "4,4", "4,4 27"}));
}

}  // namespace
