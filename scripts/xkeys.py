#!/usr/bin/env python3
"""Presses keys on an X display through the XTest extension, for driving a windowed run by hand
from a shell (under Xvfb too), when xdotool is not at hand.

usage: scripts/xkeys.py STEP...
  wait S        sleep S seconds
  down KEY      press KEY (an X key name: w, a, s, d, space, Escape, Shift_L ...)
  up KEY        let go of KEY
  tap KEY       press and let go
  point X Y     move the pointer to X, Y (keys go to the window under it when no window manager
                gives the focus)

The display is $DISPLAY. Every key still held at the end is let go.
"""

import ctypes
import ctypes.util
import os
import sys
import time


def load(name, soname):
    path = ctypes.util.find_library(name) or soname
    return ctypes.CDLL(path)


def main(steps):
    x11 = load("X11", "libX11.so.6")
    xtst = load("Xtst", "libXtst.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XStringToKeysym.restype = ctypes.c_ulong
    x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
    x11.XKeysymToKeycode.restype = ctypes.c_ubyte
    x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
    xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int,
                                          ctypes.c_int, ctypes.c_ulong]

    display = x11.XOpenDisplay(os.environ.get("DISPLAY", "").encode() or None)
    if not display:
        sys.exit("xkeys: cannot open the display " + os.environ.get("DISPLAY", "(none)"))

    def keycode(name):
        sym = x11.XStringToKeysym(name.encode())
        code = x11.XKeysymToKeycode(display, sym) if sym else 0
        if not code:
            sys.exit("xkeys: no key named " + name)
        return code

    held = []
    words = " ".join(steps).split()
    i = 0
    try:
        while i < len(words):
            verb = words[i]
            if verb == "wait":
                time.sleep(float(words[i + 1]))
                i += 2
            elif verb in ("down", "up", "tap"):
                code = keycode(words[i + 1])
                if verb in ("down", "tap"):
                    xtst.XTestFakeKeyEvent(display, code, 1, 0)
                    held.append(code)
                    x11.XFlush(display)
                if verb == "tap":
                    time.sleep(0.05)
                if verb in ("up", "tap"):
                    xtst.XTestFakeKeyEvent(display, code, 0, 0)
                    held = [h for h in held if h != code]
                x11.XFlush(display)
                i += 2
            elif verb == "point":
                xtst.XTestFakeMotionEvent(display, -1, int(words[i + 1]), int(words[i + 2]), 0)
                x11.XFlush(display)
                i += 3
            else:
                sys.exit("xkeys: unknown step " + verb)
    finally:
        for code in held:
            xtst.XTestFakeKeyEvent(display, code, 0, 0)
        x11.XFlush(display)
        x11.XCloseDisplay(display)


if __name__ == "__main__":
    if len(sys.argv) < 2 or sys.argv[1] in ("-h", "--help"):
        print(__doc__)
        sys.exit(0)
    main(sys.argv[1:])
