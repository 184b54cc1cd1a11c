#!/bin/sh
# Makes the user guide's pictures (docs/images/*.png) with the program itself, on a virtual
# screen: docs/make_screenshots.sh [BUILD_DIR]. BUILD_DIR holds a built src/Lumo1c (default
# build/release, else build/test); nothing is built here. Needs xvfb-run, xdotool and ImageMagick.
#
# The main window is saved by the program (LUMO_SCREENSHOT); a dialog is a window of its own, so
# the screen is captured with ImageMagick's import while it is open. Every run gets a fresh home,
# INI file and lock folder, so the pictures show the default settings and no user's files.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
build=${1:-}
if [ -z "$build" ]; then
    for b in "$root/build/release" "$root/build/test"; do
        if [ -x "$b/src/Lumo1c" ]; then build=$b; break; fi
    done
fi
program=${build:+$build/src/Lumo1c}
if [ -z "$program" ] || [ ! -x "$program" ]; then
    echo "no built Lumo1c (give the build folder, e.g. build/release)" >&2
    exit 1
fi

if [ -z "${LUMO_SHOTS_ON_XVFB:-}" ]; then
    exec env LUMO_SHOTS_ON_XVFB=1 xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$build"
fi

out="$here/images"
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Sanitizer builds are fine for pictures; their leak report at exit is not wanted here.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"
export QT_QPA_PLATFORM=xcb

# start NAME [DELAY_MS]: starts the program in a fresh home; it saves its window to
# $work/NAME.png after DELAY_MS and quits. Sets $pid and $window.
start() {
    home="$work/$1"
    mkdir -p "$home/run"
    chmod 700 "$home/run"
    HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" \
        XDG_RUNTIME_DIR="$home/run" LUMO_SCREENSHOT="$work/$1.png" \
        LUMO_SCREENSHOT_DELAY_MS="${2:-6000}" \
        "$program" -i "$home/Lumo1c.ini" >"$home/log" 2>&1 &
    pid=$!
    window=$(main_window)
    xdotool windowfocus --sync "$window"
    sleep 3
}

# The main window's id: the program's first visible window wider than the splash.
main_window() {
    for _ in $(seq 1 120); do
        for id in $(xdotool search --onlyvisible --class Lumo1c 2>/dev/null); do
            eval "$(xdotool getwindowgeometry --shell "$id")"
            if [ "$WIDTH" -gt 800 ]; then
                echo "$id"
                return
            fi
        done
        sleep 0.5
    done
    echo "the main window did not appear" >&2
    kill -KILL "$pid"
    exit 1
}

# click X Y: a click at a point of the main window.
click() {
    xdotool mousemove --window "$window" "$1" "$2" click 1
    sleep 0.5
}

# finish NAME [CROP]: waits for the program to save its window, ends the run (closing would ask
# about an unsaved shot), then keeps the picture (only the part CROP, WxH+X+Y, when given).
finish() {
    for _ in $(seq 1 240); do
        grep -q "screenshot" "$work/$1/log" && break
        sleep 0.5
    done
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    if [ -n "${2:-}" ]; then
        convert "$work/$1.png" -crop "$2" +repage "$work/$1.png"
    fi
    keep "$work/$1.png" "$out/$1.png"
}

# capture NAME: the program's largest window besides the main one (the dialog that is open), then
# ends the run.
capture() {
    dialog=
    area=0
    for id in $(xdotool search --onlyvisible --class Lumo1c 2>/dev/null); do
        [ "$id" = "$window" ] && continue
        eval "$(xdotool getwindowgeometry --shell "$id")"
        if [ $((WIDTH * HEIGHT)) -gt "$area" ]; then
            area=$((WIDTH * HEIGHT))
            dialog=$id
        fi
    done
    import -window "${dialog:-root}" "$work/$1.png"
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    keep "$work/$1.png" "$out/$1.png"
}

# keep FROM TO: a picture over 300 KB gets a palette of 256 colours and is scaled down until
# it fits.
keep() {
    if [ ! -s "$1" ]; then
        echo "no picture: $1" >&2
        exit 1
    fi
    cp "$1" "$2"
    width=$(($(identify -format %w "$2") * 10 / 9))
    while [ "$(stat -c %s "$2")" -gt 307200 ] && [ "$width" -gt 640 ]; do
        width=$((width * 9 / 10))
        convert "$1" -resize "${width}x" +dither -colors 256 "PNG8:$2"
    done
    echo "$2"
}

# The window after a shot: the picture on the left, live view with its histogram on the right.
# The places clicked are those of the default 1279x921 window on this screen.
start main-window 15000
click 945 488
xdotool key ctrl+e
finish main-window

# The Timer tab of the settings sheet, set up for a series.
start timer-tab 9000
click 1131 741
click 957 772
click 1212 822
xdotool key ctrl+a type 30
click 1165 855
xdotool key ctrl+a type 20
xdotool key Tab
finish timer-tab 350x450+929+471

# The scale window (Option > Scale).
start scale
xdotool key alt+o s
sleep 2
capture scale

# The retouch window over a fresh Quick shot (Edit > Retouch).
start retouch 90000
click 970 830
xdotool key ctrl+e
sleep 10
xdotool key alt+e r
sleep 3
capture retouch
