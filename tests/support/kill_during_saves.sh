#!/usr/bin/env bash
# Kills the program with SIGKILL at random moments of its automatic saves, again and again, and
# checks after every kill that the picture folder holds whole pictures and nothing else.
#   kill_during_saves.sh LUMO1C PICTURE_CHECK SAVE_WATCH [SAVES [LANES]]
# Ends when SAVES saves were interrupted; prints the kills, the saves interrupted and the files
# checked. The run fails unless the checks met at least one whole picture and one whole
# thumbnail: a folder that is always empty passes every check and proves nothing. A start costs the program a few seconds of camera set-up, mostly waiting, so LANES
# copies of the program (each with its own settings and picture folder) run side by side.
set -euo pipefail
program=$1
check=$2
watch=$3
saves=${4:-50}
lanes=${5:-3}

work=$(mktemp -d "${TMPDIR:-/tmp}/lumo-kill-XXXXXX")
cleanup() {
    local file
    for file in "$work"/lane*/pid; do
        if [ -s "$file" ]; then kill -9 "$(cat "$file")" 2>/dev/null || true; fi
    done
    rm -rf "$work"
}
trap cleanup EXIT

# The program keeps its settings, error log and user data beside itself, in its lane's folder.
cp "$program" "$work/Lumo1c"
cp "$(dirname "$program")"/*.so* "$work/"
# Quick TIFF shots saved automatically, one per trigger of the simulated camera. The coordinate
# scene without noise is quick to make, so a shot follows soon after the start.
printf 'warmup_ms = 0\nslowdown = 0.05\ntrigger_period_ms = 50\nscene = coordinates\nnoise = 0\n' \
    >"$work/sim.ini"
export QT_QPA_PLATFORM=offscreen SENSLINK_SIM=$work/sim.ini

# One lane: start, kill during a save, check, clear, until `target` saves were interrupted; the
# figures go to result, a failure's account to failure.
lane() {
    local dir=$1 target=$2
    local img=$dir/img pid kills=0 interrupted=0 files=0 pictures=0 thumbnails=0 report status
    local whole
    mkdir -p "$img" "$dir/run"
    chmod 700 "$dir/run"
    ln "$work"/Lumo1c "$work"/*.so* "$dir/"
    cat >"$dir/Lumo1c.ini" <<EOF
[USER]
SaveFolder=$img
AutoSave=1
ExternalTrigger=1
FineMode=0
ExposureTime=160
EOF
    export XDG_RUNTIME_DIR=$dir/run XDG_CONFIG_HOME=$dir/config XDG_DATA_HOME=$dir/data
    # What a save killed on a file system without unnamed files leaves; the start removes it.
    printf 'II*\0' >"$img/.Img_000.tif.Ab12Cd"
    touch -d '2 days ago' "$img/.Img_000.tif.Ab12Cd"
    fail() {
        { echo "$1"; cat "$dir/output.log"; } >"$dir/failure"
        kill -9 "$pid" 2>/dev/null || true
        exit 1
    }

    while [ "$interrupted" -lt "$target" ]; do
        if [ "$kills" -ge $((target * 4 + 6)) ]; then
            fail "only $interrupted of $kills kills met a save"
        fi
        "$dir/Lumo1c" >"$dir/output.log" 2>&1 &
        pid=$!
        echo "$pid" >"$dir/pid"
        # Stopped at a random moment of its first, second or third save, so that whether the save
        # was still going is known exactly. A Quick TIFF and its thumbnail take 5 to 30
        # milliseconds (the first save of a run longer); the stop comes within 10 ms of the save's
        # start, so most stops meet the save under way rather than after it.
        status=0
        "$watch" "$pid" "$img" $((RANDOM % 3 + 1)) 10 90 || status=$?
        case $status in
            0) interrupted=$((interrupted + 1)) ;;
            1) ;;
            *) fail "no save began within 90 seconds, or the program ended" ;;
        esac
        kill -9 "$pid"
        wait "$pid" 2>/dev/null || true
        kills=$((kills + 1))
        if ! report=$("$check" "$img"); then
            fail "after kill $kills: $report
$(ls -laR "$img")"
        fi
        # The checker's last line counts the whole pictures and thumbnails it found.
        whole=$(printf '%s\n' "$report" | sed -n 's/^\([0-9]*\) pictures and \([0-9]*\) thumbnails whole.*/\1 \2/p')
        [ -n "$whole" ] || fail "the picture check gave no count: $report"
        pictures=$((pictures + ${whole% *}))
        thumbnails=$((thumbnails + ${whole#* }))
        # The checked files go, so that every check looks at the files of one run.
        files=$((files + $(find "$img" -type f | wc -l)))
        find "$img" -mindepth 1 -delete
    done
    echo "$kills $interrupted $files $pictures $thumbnails" >"$dir/result"
}

lane_pids=()
for ((n = 0; n < lanes; ++n)); do
    mkdir "$work/lane$n"
    lane "$work/lane$n" $(((saves + n) / lanes)) &
    lane_pids+=($!)
done
failed=0
for p in "${lane_pids[@]}"; do
    wait "$p" || failed=1
done
if [ "$failed" -ne 0 ]; then
    cat "$work"/lane*/failure
    exit 1
fi
read -r kills interrupted files pictures thumbnails < <(cat "$work"/lane*/result |
    awk '{k += $1; i += $2; f += $3; p += $4; t += $5} END {print k, i, f, p, t}')
echo "$kills kills, $interrupted during a save; $files files checked, all whole and in place" \
    "($pictures pictures, $thumbnails thumbnails)"
if [ "$pictures" -eq 0 ] || [ "$thumbnails" -eq 0 ]; then
    echo "no whole picture or no whole thumbnail was ever checked: the saves never finished"
    exit 1
fi
