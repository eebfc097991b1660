#!/bin/sh
# The screenshot tour: every screen and panel of the game, offscreen at 540 x 960, in the order
# a new player meets them, written as <out>/<language>/NN-<screen>.png for people to look at in
# one go. The game plays itself through its real screens (fixed-step clock, fixed seed), so
# every run writes the same pictures.
#
#   tools/tour.sh <factile> <out folder> [language...]      (English and French by default)
#
# FACTILE_TOUR_SIZE=WIDTHxHEIGHT takes the tour at another window size (360x640, 1080x1920).
set -eu

if [ $# -lt 2 ]; then
    echo "usage: tools/tour.sh <factile> <out folder> [language...]" >&2
    exit 2
fi
factile=$1
out=$2
shift 2
[ $# -gt 0 ] || set -- English French

root=$(cd "$(dirname "$0")/.." && pwd)
assets=${FACTILE_ASSETS_DIR:-$root/assets}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A catalogue that cannot be read: the shipped assets with the broken fixture in place of
# every language's catalogue.
broken="$work/broken-assets"
mkdir -p "$broken/Datas"
for entry in "$assets"/*; do
    [ "$(basename "$entry")" = Datas ] || ln -s "$entry" "$broken/"
done
for language in "$assets"/Datas/*; do
    mkdir -p "$broken/Datas/$(basename "$language")"
    cp "$root/tests/game/whole_game/fixtures/broken_catalogue/packs.json" \
        "$broken/Datas/$(basename "$language")/packs.json"
done

# One language: a new player's first run on a data folder where every pack but the last is
# finished and five word levels of the last are left, so the run meets the consent gate,
# the home screen, both tutorials, the three jokers, a wrong try, a bonus level lost and then
# won, the end of the pack and of the game; then the broken catalogue's message.
tour() {
    language=$1
    shots="$out/$language"
    rm -rf "$shots" "$work/$language"
    mkdir -p "$shots"
    FACTILE_ASSETS_DIR="$assets" "$factile" --language "$language" --seed 1 --levels-left 5 \
        ${FACTILE_TOUR_SIZE:+--size "$FACTILE_TOUR_SIZE"} --data-dir "$work/$language/data" --tour "$shots" --frames 20000 >"$work/$language.log" 2>&1 ||
        { cat "$work/$language.log" >&2; return 1; }
    FACTILE_ASSETS_DIR="$broken" "$factile" --language "$language" --seed 1 --consent agree \
        ${FACTILE_TOUR_SIZE:+--size "$FACTILE_TOUR_SIZE"} --data-dir "$work/$language/broken" --tour "$shots" --frames 600 >>"$work/$language.log" 2>&1 ||
        { cat "$work/$language.log" >&2; return 1; }
    echo "tour: $shots"
}

# The languages side by side: each run is one process on one core.
pids=""
for language in "$@"; do
    tour "$language" &
    pids="$pids $!"
done
status=0
for pid in $pids; do
    wait "$pid" || status=1
done
exit $status
