#!/usr/bin/env python3
"""Draws the 20 tiles of both sprite sets (drops, splashes, flames in two
looks, the fire-hose frame) and writes game/art/ega_tiles.art and
game/art/cga_tiles.art. The .art files are what the build converts; this is
how they were drawn. Run tools/art/draw-backdrop.py after it, since the
backdrop's panels use the frame tiles."""
import math
import os
ART = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'game', 'art')
EGA_PAL = [('.',0),('b',1),('g',2),('c',3),('r',4),('m',5),('n',6),('w',7),('k',8),('B',9),('G',10),('C',11),('R',12),('M',13),('y',14),('W',15)]
CGA_PAL = [('.',0),('g',1),('r',2),('y',3)]
DROP = """
.....o.....
....ooo....
....ooo....
...oohoo...
..oohhooo..
..ohhoooo..
.oohooooos.
.ooooooooss
.soooooooss
..sooooss..
...sssss...
"""
SPLASH = """
...h...h...
.h..o.o..h.
..o..o..o..
h..ohhho..h
..ohhWhho..
.oohWWWhoo.
..ohhWhho..
h..ohhho..h
..o..o..o..
.h..o.o..h.
...h...h...
"""
FLAME1 = """
.....o.....
....oo.....
....ooo..o.
...ooio.oo.
.o.oiioooo.
.oooiiioio.
.ooiihiiio.
.oiihhhiio.
.oihhhhhio.
..oihhhio..
...sooos...
"""
FLAME2 = """
.o.......o.
.oo..o..oo.
.oio.o.oio.
.oiioooiio.
.oiiiiiiio.
oih.hih.hio
oihhhhhhhio
oihhh.hhhio
.oihhhhhio.
..oihhhio..
...sooos...
"""
def grid(s): return [r for r in s.strip('\n').split('\n')]
def sub(g, m): return [''.join(m.get(c, c) for c in r) for r in g]
EGA_DROP = [dict(o='B',h='W',s='b'), dict(o='G',h='W',s='g'), dict(o='R',h='W',s='r')]
EGA_SPLASH = [dict(o='B',h='C'), dict(o='G',h='y'), dict(o='R',h='y')]
EGA_FLAME = [dict(o='B',i='C',h='W',s='b'), dict(o='g',i='G',h='y',s='g'), dict(o='r',i='R',h='y',s='r')]
CGA_DROP = [dict(o='g',h='y',s='g'), dict(o='r',h='y',s='r'), dict(o='y',h='g',s='y')]
CGA_SPLASH = [dict(o='g',h='y',W='y'), dict(o='r',h='y',W='y'), dict(o='y',h='r',W='r')]
CGA_FLAME = [dict(o='g',i='g',h='y',s='g'), dict(o='r',i='r',h='y',s='r'), dict(o='y',i='y',h='r',s='y')]

def hose(kind, pal):
    k,R,r,M,Y,N,SPRAY = pal
    out=[]
    centres = {'tl':(10,10),'tr':(0,10),'br':(0,0),'bl':(10,0)}
    for y in range(11):
        row=''
        for x in range(11):
            if kind=='t': d=10-y
            elif kind=='b': d=y
            elif kind=='l': d=10-x
            elif kind=='r': d=x
            else:
                cx,cy=centres[kind]; d=math.hypot(x-cx,y-cy)
            d=round(d) if kind in 'tblr' else d
            if d<4.5: c=M
            elif d<5.5: c=k
            elif d<7.5: c=r
            elif d<8.5: c=R
            elif d<9.5: c=k
            else: c='.'
            if kind=='tl':
                # a brass coupling across the bend and a nozzle cone
                # pointing out of the corner
                if 4.5<=d<9.5 and abs(x-y)<=1: c = Y if x==y else N
                s_ = x+y
                half = (s_-1)//2
                if d>=9.5 and 2<=s_<=7 and abs(x-y)<=half:
                    c = N if abs(x-y)==half and half>0 else Y
                if (x,y) in ((0,0),(2,0),(0,2)): c=SPRAY
            row+=c
        out.append(row)
    return out

def emit(name, pal, drops, splashes, flames, hosepal):
    lines=['# PYROCATACLYSM sprite set, %s: images 1..20 (11x11 tiles).' % name,
           '# One character a pixel; the colour lines give each character its index.',
           '# 1..3 drops, 4..6 splashes, 7..9 flames (look 1), 10..12 flames (look 2),',
           '# 13..20 the fire-hose frame: top-left (nozzle), top, top-right, right,',
           '# bottom-right, bottom, bottom-left, left. Their inner side is the panel',
           '# body colour (role 13), their outer side black.','']
    for c,n in pal: lines.append('colour %s %d' % (c,n))
    lines.append('')
    imgs=[]
    for i,m in enumerate(drops): imgs.append(('drop-colour-%d'%(i+1), sub(grid(DROP),m)))
    for i,m in enumerate(splashes): imgs.append(('splash-colour-%d'%(i+1), sub(grid(SPLASH),m)))
    for i,m in enumerate(flames): imgs.append(('flame-colour-%d-look-1'%(i+1), sub(grid(FLAME1),m)))
    for i,m in enumerate(flames): imgs.append(('flame-colour-%d-look-2'%(i+1), sub(grid(FLAME2),m)))
    for kind,label in [('tl','frame-top-left-nozzle'),('t','frame-top'),('tr','frame-top-right'),('r','frame-right'),('br','frame-bottom-right'),('b','frame-bottom'),('bl','frame-bottom-left'),('l','frame-left')]:
        imgs.append((label, hose(kind, hosepal)))
    for i,(label,g) in enumerate(imgs):
        assert all(len(r)==11 for r in g) and len(g)==11, label
        lines.append('image %d %s' % (i+1,label)); lines += g; lines.append('')
    return '\n'.join(lines)

open(os.path.join(ART,'ega_tiles.art'),'w').write(emit('EGA', EGA_PAL, EGA_DROP, EGA_SPLASH, EGA_FLAME, ('k','R','r','M','y','n','C')))
open(os.path.join(ART,'cga_tiles.art'),'w').write(emit('CGA', CGA_PAL, CGA_DROP, CGA_SPLASH, CGA_FLAME, ('.','y','r','g','y','r','g')))
