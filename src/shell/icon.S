/* The window's icon, a PNG built into the executable (see main.cpp).
   The build passes its path. */

    .section .rodata.talvenorix_icon, "a", @progbits

    .balign 16
    .globl talvenorix_icon_png
    .type talvenorix_icon_png, @object
talvenorix_icon_png:
    .incbin ICON_PNG
    .globl talvenorix_icon_png_end
talvenorix_icon_png_end:
    .size talvenorix_icon_png, talvenorix_icon_png_end - talvenorix_icon_png

    .section .note.GNU-stack, "", @progbits
