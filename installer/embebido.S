/* The program and the icon as read-only data; the build names the files. */
        .section .rodata.tarvelo_programa, "a"
        .balign 64
        .global tarvelo_programa_inicio
        .global tarvelo_programa_fin
tarvelo_programa_inicio:
        .incbin TARVELO_PROGRAMA
tarvelo_programa_fin:

        .section .rodata.tarvelo_icono, "a"
        .balign 16
        .global tarvelo_icono_inicio
        .global tarvelo_icono_fin
tarvelo_icono_inicio:
        .incbin TARVELO_ICONO
tarvelo_icono_fin:

        .section .note.GNU-stack, "", @progbits
