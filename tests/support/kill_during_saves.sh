#!/usr/bin/env bash
# Kills the program with SIGKILL at random moments of its automatic saves, again and again, and
# checks after every kill that the picture folder holds whole pictures and nothing else.
#   kill_during_saves.sh LUMO1C PICTURE_CHECK [KILLS]
set -euo pipefail
program=$1
check=$2
kills=${3:-50}

work=$(mktemp -d "${TMPDIR:-/tmp}/lumo-kill-XXXXXX")
pid=
cleanup() {
    if [ -n "$pid" ]; then kill -9 "$pid" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT

# A copy of the program (with the libraries it finds beside itself) keeps its settings, error
# log and user data beside it, in the work folder.
cp "$program" "$work/Lumo1c"
cp "$(dirname "$program")"/*.so* "$work/"
img=$work/img
mkdir -p "$img" "$work/run"
# Fine TIFF shots (the defaults), saved automatically, one per trigger of the simulated camera.
cat >"$work/Lumo1c.ini" <<EOF
[USER]
SaveFolder=$img
AutoSave=1
ExternalTrigger=1
ExposureTime=160
EOF
printf 'warmup_ms = 0\nslowdown = 0.05\ntrigger_period_ms = 100\n' >"$work/sim.ini"
export QT_QPA_PLATFORM=offscreen SENSLINK_SIM=$work/sim.ini XDG_RUNTIME_DIR=$work/run \
    XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data

# What a save killed on a file system without unnamed files leaves; the start removes it.
stale=$img/.Img_000.tif.Ab12Cd
printf 'II*\0' >"$stale"
touch -d '2 days ago' "$stale"

# True while the program holds the file of a save open: an unnamed one, or a dot-file.
saving() {
    local fd target
    for fd in /proc/"$pid"/fd/*; do
        target=$(readlink "$fd" 2>/dev/null) || continue
        case $target in
            "$img"/*'(deleted)' | "$img"/.* | "$img"/s/.*) return 0 ;;
        esac
    done
    return 1
}

interrupted=0
starts=0
pictures=0
while [ "$interrupted" -lt "$kills" ]; do
    if [ "$starts" -ge $((kills * 3)) ]; then
        echo "only $interrupted of $starts kills met a save"
        exit 1
    fi
    "$work/Lumo1c" >"$work/output.log" 2>&1 &
    pid=$!
    starts=$((starts + 1))
    deadline=$((SECONDS + 60))
    until saving; do
        if ! kill -0 "$pid" 2>/dev/null; then
            echo "the program ended by itself:"
            cat "$work/output.log"
            exit 1
        fi
        if [ "$SECONDS" -ge "$deadline" ]; then
            echo "no save started within a minute"
            exit 1
        fi
        sleep 0.005
    done
    sleep "0.$(printf '%03d' $((RANDOM % 200)))"
    if saving; then interrupted=$((interrupted + 1)); fi
    kill -9 "$pid"
    wait "$pid" 2>/dev/null || true
    pid=
    if ! report=$("$check" "$img"); then
        echo "after kill $starts:"
        echo "$report"
        ls -la "$img" "$img/s" 2>/dev/null || true
        exit 1
    fi
    # The checked pictures go, so that every check looks at the pictures of one run.
    count=$(find "$img" -type f | wc -l)
    pictures=$((pictures + count))
    find "$img" -type f -delete
done
echo "$starts kills, $interrupted during a save; $pictures files checked, all whole"
