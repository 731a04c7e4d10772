// The highlight quad of a cell, trimmed at the board's edge.
#include "board/quad.h"

void cell_quad(int32 dsx, int32 dsy, int32 l, int32 d, int32 i, int32 j, int32 poly[8]) {
    int32 L = dsx + (i - 1) * l + 4;
    int32 T = dsy + (j - 1) * l + 4;
    int32 R = dsx + i * l - 4;
    int32 B = dsy + j * l - 4;
    if (i == 1) {
        L = L - 3;
    } else if (i == 9) {
        R = dsx + d - 1;
    }
    if (j == 1) {
        T = T - 3;
    } else if (j == 9) {
        B = dsy + d - 1;
    }
    const int32 corners[8] = {L, T, L, B, R, B, R, T};
    for (int k = 0; k < 8; ++k) poly[k] = corners[k];
}
