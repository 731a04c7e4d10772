/* The two DejaVu faces of the game's text, built into the executable so the
   game finds them from any working directory. The build passes the paths. */

    .section .rodata.talvenorix_fonts, "a", @progbits

    .balign 16
    .globl talvenorix_sans_bold_ttf
    .type talvenorix_sans_bold_ttf, @object
talvenorix_sans_bold_ttf:
    .incbin SANS_BOLD_TTF
    .globl talvenorix_sans_bold_ttf_end
talvenorix_sans_bold_ttf_end:
    .size talvenorix_sans_bold_ttf, talvenorix_sans_bold_ttf_end - talvenorix_sans_bold_ttf

    .balign 16
    .globl talvenorix_sans_ttf
    .type talvenorix_sans_ttf, @object
talvenorix_sans_ttf:
    .incbin SANS_TTF
    .globl talvenorix_sans_ttf_end
talvenorix_sans_ttf_end:
    .size talvenorix_sans_ttf, talvenorix_sans_ttf_end - talvenorix_sans_ttf

    .section .note.GNU-stack, "", @progbits
