// The qqwing side of the puzzle tool.
#include "sudoku_rating.h"

#include <qqwing.hpp>

namespace tool {

namespace {

// Every board in this file except the generator's is filled through here.
void load(qqwing::SudokuBoard& board, const Cells& puzzle) {
    // setPuzzle takes a non-const int pointer, so the const argument is copied into a mutable
    // array first.
    Cells copy = puzzle;
    board.setPuzzle(copy.data());
}

}  // namespace

const char* rating_name(Rating rating) {
    switch (rating) {
    case Rating::singles: return "singles only (qqwing SIMPLE)";
    case Rating::hidden: return "hidden singles (qqwing EASY)";
    case Rating::techniques: return "pairs and reductions, no guess (qqwing INTERMEDIATE)";
    case Rating::guessing: return "needs guessing (qqwing EXPERT)";
    case Rating::unsolvable: return "unsolvable";
    }
    return "?";
}

Rating rate(const Cells& puzzle) {
    qqwing::SudokuBoard board;
    // Must come before solve(): getDifficulty() judges by the recorded solving steps, and without
    // them it finds no level and the result falls to the default case.
    board.setRecordHistory(true);
    load(board, puzzle);
    if (!board.solve()) return Rating::unsolvable;
    switch (board.getDifficulty()) {
    case qqwing::SudokuBoard::SIMPLE: return Rating::singles;
    case qqwing::SudokuBoard::EASY: return Rating::hidden;
    case qqwing::SudokuBoard::INTERMEDIATE: return Rating::techniques;
    case qqwing::SudokuBoard::EXPERT: return Rating::guessing;
    default: return Rating::unsolvable;
    }
}

bool unique(const Cells& puzzle) {
    qqwing::SudokuBoard board;
    load(board, puzzle);
    return board.hasUniqueSolution();
}

Cells solve(const Cells& puzzle) {
    qqwing::SudokuBoard board;
    load(board, puzzle);
    Cells solution{};
    // On failure the array is still all zeros, so a caller can detect it by an empty cell, for
    // example givens(result) == 0.
    if (!board.solve()) return solution;
    // The pointer refers to storage owned by the local board, so the 81 values are copied out
    // before it is destroyed.
    const int* cells = board.getSolution();
    for (int k = 0; k < 81; ++k) solution[static_cast<std::size_t>(k)] = cells[k];
    return solution;
}

Cells generate() {
    qqwing::SudokuBoard board;
    board.generatePuzzleSymmetry(qqwing::SudokuBoard::ROTATE180);
    const int* cells = board.getPuzzle();
    Cells puzzle{};
    for (int k = 0; k < 81; ++k) puzzle[static_cast<std::size_t>(k)] = cells[k];
    return puzzle;
}

int givens(const Cells& puzzle) {
    int n = 0;
    // Any nonzero cell counts as a given: 5, 0, 3 adds 1, 0, 1. A full grid gives 81.
    for (int cell : puzzle) n += cell != 0 ? 1 : 0;
    return n;
}

}  // namespace tool
