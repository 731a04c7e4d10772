// The back button's place and box, the same on every screen.
#include "screens/back_button.h"

int32 left_margin(int32 maxx) { return maxx * 40 / 1020; }

BackPlace back_place(int32 maxx, int32 maxy) {
    const int32 m = left_margin(maxx);
    return {m, maxy - m - back_box_height};
}

TextButton back_button(int32 maxx, int32 maxy) {
    const BackPlace at = back_place(maxx, maxy);
    return label_button(back_label, at.left, at.top, back_size);
}
