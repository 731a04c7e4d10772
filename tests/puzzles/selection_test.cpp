// Dealing a new puzzle of a level from the library.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

#include "puzzles/dealer_random.h"
#include "puzzles/library.h"
#include "puzzles/selection.h"
#include "puzzles_fixture.h"

namespace {

using namespace puzzles_test;
using Grid = int32[10][10];

// Deals puzzles through joc_nou and checks what lands in the global board and history. The Deal
// fixture loads the library from the data directory and seeds the dealer, so the draws repeat from
// run to run. After a deal the tests find which library puzzle is on the board by comparing cells,
// then check that the history marks agree with it. The marks are preset by hand in several tests,
// because they decide which puzzles may still be drawn.
TEST(DealerRandom, SeedMakesTheDrawsRepeatable) {
    std::vector<int> first, second;
    dealer::seed_random(99);
    for (int k = 0; k < 20; ++k) first.push_back(dealer::random_index());
    dealer::seed_random(99);
    for (int k = 0; k < 20; ++k) second.push_back(dealer::random_index());
    EXPECT_EQ(first, second);
    for (int v : first) EXPECT_TRUE(v >= 0 && v <= 9);
}

// The library has to be loaded before the first deal: joc_nou copies out of it, and dealt_puzzle
// compares against it.
class Deal : public InTempDir {
protected:
    void SetUp() override {
        InTempDir::SetUp();
        citire_fisiere(data_dir());
        dealer::seed_random(2024);
    }

    // Which puzzle of `level` the board holds (-1 for none).
    static int dealt_puzzle(int level) {
        // Levels run from 1 to 3 and this array from 0, hence level - 1 below. Playable cells are
        // 1 to 9 in both directions; 0 and 10 belong to the frame and are left out of the
        // comparison.
        const Grid* puzzles[3] = {library.usor, library.mediu, library.greu};
        for (int p = 0; p < 10; ++p) {
            bool same = true;
            for (int r = 1; r <= 9; ++r) {
                for (int c = 1; c <= 9; ++c) same = same && board.M[r][c] == puzzles[level - 1][p][r][c];
            }
            if (same) return p;
        }
        return -1;
    }

    // Checks the four sides of the 11 x 11 border but not its corners, since k stops at 1 and 9.
    static void expect_frame() {
        for (int k = 1; k <= 9; ++k) {
            EXPECT_EQ(board.M[k][0], -1);
            EXPECT_EQ(board.M[k][10], -1);
            EXPECT_EQ(board.M[0][k], -1);
            EXPECT_EQ(board.M[10][k], -1);
        }
    }
};

TEST_F(Deal, CopiesThePuzzleAndItsSolutionIntoTheBoard) {
    // Whatever the board held before is overwritten.
    for (int r = 1; r <= 9; ++r) {
        for (int c = 1; c <= 9; ++c) board.M[r][c] = board.copie[r][c] = board.V[r][c] = board.colors[r][c] = 5;
    }
    board.nr = 99;
    joc_nou(3);
    const int p = dealt_puzzle(3);
    ASSERT_GE(p, 0);
    EXPECT_EQ(board.t, 3);
    EXPECT_EQ(board.nr, library.nrg[p]);
    EXPECT_TRUE(board.dealt_or_read);
    for (int r = 1; r <= 9; ++r) {
        for (int c = 1; c <= 9; ++c) {
            const int32 given = library.greu[p][r][c];
            EXPECT_EQ(board.copie[r][c], given);
            // Colour 14 marks a cell with a given digit, 15 a cell that starts empty.
            EXPECT_EQ(board.colors[r][c], given > 0 ? 14 : 15);
            EXPECT_EQ(board.V[r][c], library.greuv[p][r][c]);
        }
    }
    expect_frame();
}

TEST_F(Deal, TenDealsGiveTheTenPuzzlesOnceThenTheCycleStartsAgain) {
    history.u[3] = 1;
    history.vu = 1;
    history.g[0] = history.g[9] = 1;
    history.vg = 2;
    // Snapshot of the history after the marks for levels 1 and 3 are set; ten deals of level 2 and
    // an eleventh must leave those marks untouched.
    const History others = history;

    std::set<int> dealt;
    for (int n = 1; n <= 10; ++n) {
        joc_nou(2);
        EXPECT_EQ(board.t, 2);
        dealt.insert(dealt_puzzle(2));
        // The set grows only when a deal brings a new index. A board matching no puzzle would add
        // -1 and also count as new, so -1 is ruled out after the loop.
        EXPECT_EQ(static_cast<int>(dealt.size()), n) << "deal " << n << " repeated a puzzle";
        // The count climbs 1 to 9, and the tenth deal brings it back to 0 along with the ten
        // flags, ready for the next cycle.
        EXPECT_EQ(history.vm, n == 10 ? 0 : n);
    }
    EXPECT_EQ(dealt.count(-1), 0u);
    for (int k = 0; k < 10; ++k) EXPECT_EQ(history.m[k], 0);

    joc_nou(2);  // the eleventh: any of the ten, a new cycle
    EXPECT_GE(dealt_puzzle(2), 0);
    EXPECT_EQ(history.vm, 1);
    EXPECT_EQ(history.m[dealt_puzzle(2)], 1);

    EXPECT_EQ(std::memcmp(history.u, others.u, sizeof others.u), 0);
    EXPECT_EQ(std::memcmp(history.g, others.g, sizeof others.g), 0);
    EXPECT_EQ(history.vu, others.vu);
    EXPECT_EQ(history.vg, others.vg);
    expect_frame();
}

TEST_F(Deal, AFlagOtherThanOneCountsAsFree) {
    for (int k = 0; k < 10; ++k) history.u[k] = 1;
    history.u[4] = 2;
    history.u[6] = -7;
    history.vu = 8;
    joc_nou(1);
    const int p = dealt_puzzle(1);
    ASSERT_TRUE(p == 4 || p == 6) << p;
    EXPECT_EQ(history.u[p], 1);
    // The free puzzle that was not dealt keeps its odd value: if 4 was dealt, entry 6 still holds
    // -7. Dealing marks one entry and does not tidy the rest.
    EXPECT_EQ(history.u[p == 4 ? 6 : 4], p == 4 ? -7 : 2);
    EXPECT_EQ(history.vu, 9);
}

TEST_F(Deal, ALevelWithNoFreePuzzleIsClearedAndStillDeals) {
    // With all ten flags at 1, the outcome must be the same whether the stored count is too low
    // (9), right (10) or far too high (57).
    for (int counter : {9, 10, 57}) {
        SCOPED_TRACE(counter);
        for (int k = 0; k < 10; ++k) history.g[k] = 1;
        history.vg = counter;
        joc_nou(3);
        const int p = dealt_puzzle(3);
        ASSERT_GE(p, 0);
        // Only the puzzle just dealt is marked, so the old flags were cleared before this deal was
        // recorded.
        for (int k = 0; k < 10; ++k) EXPECT_EQ(history.g[k], k == p ? 1 : 0);
        EXPECT_EQ(history.vg, 1);
    }
}

}  // namespace
