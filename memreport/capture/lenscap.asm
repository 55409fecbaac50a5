; LENSCAP.COM - records a machine image for lens.
;
;   LENSCAP NAME.IMG
;
; Calls every service lens calls, keeps the answers, and writes memory
; (1 MiB and the HMA), then the answers, to NAME.IMG with DOS file calls.
; The file format is described in docs/machine-image.md: a header, memory
; records ("ME" raw, "MF" one byte repeated) for 1 KiB pieces, one "AN"
; record per answer, and an "EN" end record.
;
; Build: nasm -f bin -o LENSCAP.COM lenscap.asm

        cpu     8086
        org     100h

SVC_XMS equ     0F1h            ; answers of the XMS driver's entry
SVC_EMM equ     0F2h            ; answers of the EMM386 private entry

start:
        cld
        ; --- the file name: the first word of the command tail
        mov     si, 81h
        mov     di, fname
        mov     cl, [80h]
        xor     ch, ch
.skip:  jcxz    .named
        lodsb
        dec     cx
        cmp     al, ' '
        je      .skip
        cmp     al, 9
        je      .skip
.copy:  cmp     al, ' '
        je      .named
        cmp     al, 9
        je      .named
        cmp     al, 0Dh
        je      .named
        cmp     di, fname + 79
        jae     .named
        stosb
        jcxz    .named
        lodsb
        dec     cx
        jmp     .copy
.named: mov     byte [di], 0
        cmp     di, fname
        jne     probe
        mov     dx, msg_usage
        jmp     fail

; ---------------------------------------------------------------- probes
probe:
        ; DOS version
        mov     byte [svc], 21h
        mov     word [key], 3000h
        mov     ax, 3000h
        int     21h
        pushf
        call    rec
        mov     al, [r_ax]
        mov     [dosmajor], al

        cmp     byte [dosmajor], 5
        jb      .lol
        mov     word [key], 3306h
        mov     ax, 3306h
        xor     bx, bx
        xor     dx, dx
        int     21h
        pushf
        call    rec

.lol:   mov     byte [svc], 21h
        mov     word [key], 5200h
        mov     ax, 5200h
        int     21h
        pushf
        call    rec

        mov     word [key], 6200h
        mov     ax, 6200h
        int     21h
        pushf
        call    rec

        mov     word [key], 4400h
        mov     ax, 4400h
        mov     bx, 1
        int     21h
        pushf
        call    rec

        ; BIOS memory size and extended memory size
        mov     byte [svc], 12h
        mov     word [key], 0
        xor     ax, ax
        int     12h
        pushf
        call    rec

        mov     byte [svc], 15h
        mov     word [key], 8800h
        mov     ax, 8800h
        clc
        int     15h
        pushf
        call    rec

        cmp     byte [dosmajor], 3
        jb      emsprobe

        ; command interpreter (DOS 5 and later), called with carry set
        cmp     byte [dosmajor], 5
        jb      .xms
        mov     byte [svc], 2Fh
        mov     word [key], 5500h
        mov     ax, 5500h
        stc
        int     2Fh
        pushf
        call    rec

        ; XMS installation check and entry
.xms:   mov     byte [svc], 2Fh
        mov     word [key], 4300h
        mov     ax, 4300h
        int     2Fh
        pushf
        call    rec
        test    byte [r_ax], 80h
        jz      emsprobe
        mov     word [key], 4310h
        mov     ax, 4310h
        int     2Fh
        pushf
        call    rec
        mov     ax, [r_bx]
        mov     [xmsentry], ax
        mov     ax, [r_es]
        mov     [xmsentry+2], ax
        mov     byte [hasxms], 1

        mov     byte [svc], SVC_XMS
        mov     word [key], 0000h
        mov     ah, 00h                 ; version
        call    far [xmsentry]
        pushf
        call    rec

        mov     word [key], 0700h
        mov     ah, 07h                 ; query A20
        call    far [xmsentry]
        pushf
        call    rec

        mov     word [key], 0100h
        mov     ah, 01h                 ; request the whole HMA
        mov     dx, 0FFFFh
        call    far [xmsentry]
        pushf
        call    rec
        cmp     byte [r_ax], 1
        jne     .umb
        mov     word [key], 0200h
        mov     ah, 02h                 ; and give it back at once
        call    far [xmsentry]
        pushf
        call    rec

.umb:   mov     word [key], 0800h
        mov     ah, 08h                 ; free extended memory
        xor     bl, bl
        call    far [xmsentry]
        pushf
        call    rec

        mov     word [key], 1000h
        mov     ah, 10h                 ; an upper memory block no one can have
        mov     dx, 0FFFFh
        call    far [xmsentry]
        pushf
        call    rec

        ; EMS, only when vector 67h leads to a driver named EMM...
emsprobe:
        xor     ax, ax
        mov     es, ax
        mov     ax, [es:67h*4+2]
        push    cs
        pop     es
        or      ax, ax
        jz      dump
        push    ds
        mov     ds, ax
        cmp     word [0Ah], 'EM'
        jne     .noems
        cmp     byte [0Ch], 'M'
        jne     .noems
        pop     ds
        jmp     .ems
.noems: pop     ds
        jmp     dump

.ems:   mov     byte [svc], 67h
        mov     word [key], 4600h
        mov     ax, 4600h
        int     67h
        pushf
        call    rec
        mov     word [key], 4100h
        mov     ax, 4100h
        int     67h
        pushf
        call    rec
        mov     word [key], 4200h
        mov     ax, 4200h
        int     67h
        pushf
        call    rec
        mov     word [key], 3F00h
        mov     ax, 3F00h
        mov     cx, 5145h
        mov     dx, 4D4Dh
        int     67h
        pushf
        call    rec
        cmp     byte [r_ax+1], 0
        jne     dump
        mov     ax, [r_di]
        mov     [emmentry], ax
        mov     ax, [r_es]
        mov     [emmentry+2], ax
        mov     byte [svc], SVC_EMM
        mov     word [key], 1200h
        mov     ax, 1200h
        call    far [emmentry]
        pushf
        call    rec

; ---------------------------------------------------------------- the file
dump:
        mov     ah, 3Ch                 ; create
        xor     cx, cx
        mov     dx, fname
        int     21h
        jnc     .made
        mov     dx, msg_create
        jmp     fail
.made:  mov     [handle], ax
        mov     dx, header
        mov     cx, header_end - header
        call    write

        ; conventional and upper memory: 1024 pieces of 1 KiB
        xor     ax, ax
        mov     [c_seg], ax
        mov     word [c_off], 0
        mov     word [c_len], 1024
        mov     word [c_lin], 0
        mov     word [c_lin+2], 0
.low:   call    chunk
        add     word [c_seg], 40h
        add     word [c_lin], 1024
        adc     word [c_lin+2], 0
        cmp     word [c_lin+2], 10h
        jb      .low

        ; the HMA, FFFF:0010 to FFFF:FFFF, with A20 on while it is read
        cmp     byte [hasxms], 1
        jne     .hma
        mov     ah, 05h                 ; local enable A20
        call    far [xmsentry]
        push    cs
        pop     ds
.hma:   mov     word [c_seg], 0FFFFh
        mov     word [c_off], 10h
.hmal:  call    chunk
        add     word [c_off], 1024
        add     word [c_lin], 1024
        adc     word [c_lin+2], 0
        cmp     word [c_off], 0FC10h
        jb      .hmal
        mov     word [c_len], 1008
        call    chunk
        cmp     byte [hasxms], 1
        jne     .answers
        mov     ah, 06h                 ; local disable A20
        call    far [xmsentry]
        push    cs
        pop     ds

.answers:
        mov     dx, answers
        mov     cx, [anspos]
        sub     cx, answers
        call    write
        mov     dx, endrec
        mov     cx, 4
        call    write
        mov     ah, 3Eh                 ; close
        mov     bx, [handle]
        int     21h
        jc      .bad
        mov     dx, msg_done
        mov     ah, 09h
        int     21h
        mov     ax, 4C00h
        int     21h
.bad:   mov     dx, msg_write
fail:   mov     ah, 09h
        int     21h
        mov     ax, 4C01h
        int     21h

; Writes CX bytes from DS:DX (DS our own) to the image; ends the run on an
; error or a short write.
write:
        mov     ah, 40h
        mov     bx, [handle]
        int     21h
        jc      .err
        cmp     ax, cx
        jne     .err
        ret
.err:   push    cs
        pop     ds
        mov     dx, msg_write
        jmp     fail

; Writes the piece c_seg:c_off, c_len bytes, at linear address c_lin: a fill
; record when all its bytes are equal, else a raw record.
chunk:
        push    ds
        mov     es, [c_seg]
        mov     di, [c_off]
        mov     cx, [c_len]
        mov     al, [es:di]
        repe    scasb
        push    cs
        pop     es
        jne     .raw
        mov     [fillrec_b], al
        mov     ax, [c_lin]
        mov     [fillrec_a], ax
        mov     ax, [c_lin+2]
        mov     [fillrec_a+2], ax
        mov     ax, [c_len]
        mov     [fillrec_n], ax
        mov     dx, fillrec
        mov     cx, fillrec_end - fillrec
        call    write
        pop     ds
        ret
.raw:   mov     ax, [c_len]
        add     ax, 4
        mov     [rawrec_l], ax
        mov     ax, [c_lin]
        mov     [rawrec_a], ax
        mov     ax, [c_lin+2]
        mov     [rawrec_a+2], ax
        mov     dx, rawrec
        mov     cx, rawrec_end - rawrec
        call    write
        mov     ah, 40h
        mov     bx, [handle]
        mov     cx, [c_len]
        mov     dx, [c_off]
        mov     ds, [c_seg]
        int     21h
        push    cs
        pop     ds
        jc      .err
        cmp     ax, [c_len]
        jne     .err
        pop     ds
        ret
.err:   mov     dx, msg_write
        jmp     fail

; Records the answer of the call just made: every register as the service
; returned it and the flags it pushed before calling here, as one "AN"
; record for service [svc] and key [key]. Returns with DS = ES = CS; the
; registers are in r_ax ... r_fl.
rec:
        mov     [cs:r_ax], ax
        mov     [cs:r_bx], bx
        mov     [cs:r_cx], cx
        mov     [cs:r_dx], dx
        mov     [cs:r_si], si
        mov     [cs:r_di], di
        mov     [cs:r_ds], ds
        mov     [cs:r_es], es
        pop     word [cs:r_ret]
        pop     word [cs:r_fl]
        push    word [cs:r_ret]
        push    cs
        pop     ds
        push    cs
        pop     es
        mov     di, [anspos]
        cmp     di, answers_end
        jae     .full
        mov     ax, 'AN'
        stosw
        mov     ax, 22
        stosw
        mov     al, [svc]
        stosb
        xor     al, al
        stosb
        mov     ax, [key]
        stosw
        mov     si, r_ax
        mov     cx, 9
        rep     movsw
        mov     [anspos], di
.full:  ret

; ---------------------------------------------------------------- data
header:         db      'LENSIMG', 1Ah
                dw      1, 0
header_end:
endrec:         db      'EN', 0, 0

fillrec:        db      'MF'
                dw      9
fillrec_a:      dd      0
fillrec_n:      dd      0
fillrec_b:      db      0
fillrec_end:

rawrec:         db      'ME'
rawrec_l:       dw      0
rawrec_a:       dd      0
rawrec_end:

msg_usage:      db      'usage: LENSCAP NAME.IMG', 13, 10, '$'
msg_create:     db      'LENSCAP: cannot create the image file', 13, 10, '$'
msg_write:      db      'LENSCAP: cannot write the image file', 13, 10, '$'
msg_done:       db      'LENSCAP: image written', 13, 10, '$'

dosmajor:       db      0
hasxms:         db      0
svc:            db      0
key:            dw      0
xmsentry:       dd      0
emmentry:       dd      0
handle:         dw      0
c_seg:          dw      0
c_off:          dw      0
c_len:          dw      0
c_lin:          dd      0

r_ax:           dw      0
r_bx:           dw      0
r_cx:           dw      0
r_dx:           dw      0
r_si:           dw      0
r_di:           dw      0
r_ds:           dw      0
r_es:           dw      0
r_fl:           dw      0
r_ret:          dw      0

anspos:         dw      answers
fname:          times 80 db 0
answers:        times 32*26 db 0
answers_end:
