#!/bin/sh
# Lumo1c on Aravis's fake GigE Vision camera under Xvfb, by hand: live view for a while, one
# EXPOSURE (Ctrl+E) saved automatically, a screenshot of the screen. Everything runs in a
# network namespace with only loopback, so discovery and stream traffic stay on 127.0.0.1.
#   tests/senslink_aravis/xvfb_demo.sh BUILD_DIR OUT_DIR
set -eu
build=$(readlink -f "$1")
out=$(mkdir -p "$2" && readlink -f "$2")
if [ "${LUMO_LOOPBACK_NAMESPACE:-}" != 1 ]; then
    if [ "$(id -u)" -eq 0 ]; then flags=--net; else flags=-rn; fi
    LUMO_LOOPBACK_NAMESPACE=1 exec unshare $flags "$0" "$build" "$out"
fi
[ "$(ls /sys/class/net 2>/dev/null | wc -l)" -ge 1 ]
ip link set lo up
if ip -o link | grep -qv ': lo:'; then
    echo "not in a loopback-only namespace" >&2
    exit 1
fi
arv-fake-gv-camera-0.8 -i 127.0.0.1 >/dev/null 2>&1 &
camera=$!
trap 'kill $camera 2>/dev/null || true' EXIT
mkdir -p "$out/pictures"
cat > "$out/demo.ini" <<INI
[USER]
AutoSave=1
SaveFolder=$out/pictures
INI
export out build
xvfb-run -a -s "-screen 0 1600x1000x24" sh -c '
    "$build/src/Lumo1c" -i "$out/demo.ini" --camera aravis:127.0.0.1 >"$out/lumo.log" 2>&1 &
    app=$!
    sleep 15
    window=$(xdotool search --onlyvisible --name "Lumo" | head -n 1)
    xdotool windowfocus --sync "$window" 2>/dev/null || true
    import -window root "$out/live.png"
    xdotool key --clearmodifiers ctrl+e
    sleep 15
    import -window root "$out/after_shot.png"
    kill -TERM $app
    wait $app || true'
ls -l "$out/pictures" "$out"
