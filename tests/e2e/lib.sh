# Shared by the window scripts: a private X server with openbox, the program
# started as a person starts it, screenshots, the clipboard, the error box.
# Sourced with: PROGRAM HELPER SHOTS_DIR as $1 $2 $3.
set -u
bin=$1 helper=$2 shots=$3

for tool in Xvfb openbox xdotool xprop xwininfo import convert compare; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool is not installed (bash scripts/deps.sh installs it)"
    exit 77
  fi
done

tmp=$(mktemp -d)
mkdir -p "$shots"
pids=()
app=0
cleanup() {
  [ "$app" -gt 0 ] && kill "$app" 2>/dev/null
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$tmp"
}
trap cleanup EXIT
source "$(dirname "${BASH_SOURCE[0]}")/../xsession.sh"

finish_test() {
  echo "$failures failure(s); screenshots in $shots"
  [ "$failures" -eq 0 ]
  exit
}
unset LC_ALL LC_NUMERIC LANGUAGE QT_FONT_DPI QT_SCALE_FACTOR QT_QPA_PLATFORM WAYLAND_DISPLAY
export LANG=C XDG_RUNTIME_DIR="$tmp"
chmod 700 "$tmp"

# --- the program ---------------------------------------------------------
# start_app [VAR=value...]: the program under the file name IRG2008, so that
# its title (and the error box's caption) is "Irg2008"; waits until its window
# "Form1" is on screen and active.
main=''
cp "$bin" "$tmp/IRG2008"
start_app() {
  env "$@" "$tmp/IRG2008" >"$tmp/app.log" 2>&1 &
  app=$!
  main=''
  find_main() { main=$(xdotool search --all --onlyvisible --pid "$app" --name '^Form1$' 2>/dev/null | head -1); [ -n "$main" ]; }
  poll 20 find_main || { echo "FAIL - the window Form1 never appeared"; cat "$tmp/app.log"; exit 1; }
  poll 10 eval '[ "$(xdotool getactivewindow 2>/dev/null)" = "$main" ]' ||
    { echo "FAIL - Form1 appeared but never became the active window"; exit 1; }
}
# client_size: the client area's size as WxH.
client_size() { xwininfo -id "$main" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}'; }
# size_hints: the minimum and maximum sizes the window manager is given.
size_hints() { xprop -id "$main" WM_NORMAL_HINTS | awk '/minimum size/ {m=$(NF-2) "x" $NF} /maximum size/ {x=$(NF-2) "x" $NF} END {print m, x}'; }
# The client area's place on the screen: cx cy.
client_origin() {
  read -r cx cy < <(xwininfo -id "$main" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} END {print x, y}')
}
# The visible error boxes: the program's windows captioned "Irg2008" other
# than its 1x1 taskbar window.
boxes() {
  local w
  for w in $(xdotool search --all --onlyvisible --pid "$app" --name '^Irg2008$' 2>/dev/null); do
    [ "$(xwininfo -id "$w" 2>/dev/null | awk '/Width:/ {print $2}')" -gt 1 ] && echo "$w"
  done
}
box=''
find_box() { box=$(boxes | head -1); [ -n "$box" ]; }

# --- input as a person gives it ------------------------------------------
# Real key events go to the window that has the X focus, so the window is
# activated first and the keys are sent without --window.
# activate WINDOW: the window is active and has the X input focus.
activate() {
  local target=$1
  xdotool windowactivate --sync "$target" >/dev/null 2>&1
  poll 5 eval '[ "$(xdotool getwindowfocus -f 2>/dev/null)" = "$target" ]' ||
    echo "     (window $target did not get the input focus)"
}
keys() { activate "$main"; xdotool key --delay 30 "$@"; }
type_text() { activate "$main"; xdotool type --delay 30 "$1"; }
# click X Y: a left click at client coordinates. One warp may produce no
# motion event under X, so the pointer moves twice.
# click X Y 3: the same with the right button.
click() {
  client_origin
  xdotool mousemove $((cx + $1 - 1)) $((cy + $2)) sleep 0.05 mousemove $((cx + $1)) $((cy + $2)) sleep 0.05 click "${3:-1}"
}
# The pointer off the window, so that no hint covers what is photographed.
pointer_away() { xdotool mousemove 1010 750 sleep 0.05 mousemove 1012 752; }

# --- the clipboard, through the helper -----------------------------------
# copied KEYS...: what the program copies to the clipboard when it gets KEYS.
# The keys go to the main window; on a loaded machine a copy can be missed,
# so the keys (which must be safe to repeat) are sent a second time then.
copied() { copied_by send_keys "$@"; }
send_keys() { activate "$main"; xdotool key --delay 30 "$@"; }
# copied_by COMMAND...: the same, with what COMMAND does (safe to repeat).
copied_by() {
  local attempt h
  for attempt in 1 2; do
    "$helper" next-copy >"$tmp/copied" 2>"$tmp/copied.log" &
    h=$!
    poll 10 grep -qs '^ready$' "$tmp/copied" || { kill "$h" 2>/dev/null; wait "$h" 2>/dev/null; return 1; }
    "$@"
    if poll 10 eval "! kill -0 $h 2>/dev/null"; then
      wait "$h" 2>/dev/null
      grep -v -e QStandardPaths -e '^$' "$tmp/copied.log" | sed 's/^/     (helper) /' >&2
      tail -n +2 "$tmp/copied"
      return 0
    fi
    echo "     (nothing was copied within 10 s, attempt $attempt)" >&2
    kill "$h" 2>/dev/null
    wait "$h" 2>/dev/null
  done
  return 1
}
# paste_file FILE: FILE on the clipboard, owned by the helper.
paste_file() {
  "$helper" own "$1" >"$tmp/own.log" 2>&1 &
  pids+=($!)
  poll 30 grep -qs '^ready$' "$tmp/own.log" || fail "the helper could not take the clipboard"
}
# field_text: the amount field's whole text, selected and copied (the focus
# must be in the field).
field_text() { copied ctrl+a ctrl+c; }

# --- screenshots ---------------------------------------------------------
# shot NAME: the client area as $tmp/NAME.png.
shot() {
  local size
  client_origin
  size=$(client_size)
  import -window root "$tmp/root.png"
  convert "$tmp/root.png" -crop "$size+$cx+$cy" +repage "$tmp/$1.png"
}
# keep NAME FILE: a screenshot a person would want to look at.
keep() { cp "$2" "$shots/$1.png"; }
# keep_window NAME: the window with its frame, as on the screen.
keep_window() {
  local frame
  frame=$(xwininfo -id "$main" -tree | awk '/Parent window id/ {print $4}')
  import -window root "$tmp/root.png"
  read -r fx fy fw fh < <(xwininfo -id "$frame" |
    awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} /Width/ {w=$2} /Height/ {h=$2} END {print x, y, w, h}')
  convert "$tmp/root.png" -crop "${fw}x${fh}+$fx+$fy" +repage "$shots/$1.png"
}
# crop IMAGE X Y W H OUT
crop() { convert "$1" -crop "${4}x${5}+$2+$3" +repage "$6"; }
# differing A B: the number of pixels that differ.
differing() { compare -metric AE "$1" "$2" null: 2>&1 | cut -d' ' -f1; }
# colours IMAGE X Y W H: the distinct colours of a region, as RRGGBB.
colours() {
  convert "$1" -crop "${4}x${5}+$2+$3" +repage -alpha off -unique-colors -depth 8 txt:- |
    awk 'NR > 1 {print tolower(substr($3, 2, 6))}' | sort -u | tr '\n' ' ' | sed 's/ $//'
}
# message TEXT: the error box's text for a TEXT that is no amount.
message() { printf "'%s' n'est pas une valeur en virgule flottante correcte." "$1"; }
# box_shows DESCRIPTION TEXT: the box on screen has the size and the icon and
# message pixels of the program's box for TEXT drawn by the helper.
box_shows() {
  local w h x y mw mh bx by bw bh
  printf '%s' "$2" >"$tmp/message.txt"
  read -r w h x y mw mh < <("$helper" box "$tmp/want-box.png" "$tmp/message.txt" 2>/dev/null)
  read -r bx by bw bh < <(xwininfo -id "$box" |
    awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} /Width/ {w=$2} /Height/ {h=$2} END {print x, y, w, h}')
  import -window root "$tmp/root.png"
  crop "$tmp/root.png" $((bx + x)) $((by + y)) "$mw" "$mh" "$tmp/got-message.png"
  crop "$tmp/want-box.png" "$x" "$y" "$mw" "$mh" "$tmp/want-message.png"
  if [ "${bw}x$bh" = "${w}x$h" ] && [ "$(differing "$tmp/got-message.png" "$tmp/want-message.png")" = 0 ]; then
    pass "$1"
  else
    crop "$tmp/root.png" "$bx" "$by" "$bw" "$bh" "$shots/box-got.png"
    cp "$tmp/want-box.png" "$shots/box-want.png"
    fail "$1: the box on screen (${bw}x$bh, box-got.png) is not the box for that text (${w}x$h, box-want.png)"
  fi
}
# close_box: OK by the Return key; true once the box is gone and the window
# is active again.
close_box() {
  activate "$box"
  xdotool key Return
  poll 10 eval '[ -z "$(boxes)" ]' || return 1
  poll 10 eval '[ "$(xdotool getactivewindow 2>/dev/null)" = "$main" ]'
}
# box_is_attached WHAT: the box is transient for the main window, and can be
# neither minimised nor maximised: the Motif functions (second field) hold
# no 8 (minimise) and no 16 (maximise).
box_is_attached() {
  local functions
  expect "$1: the box is transient for the main window" \
    "$(xprop -id "$box" WM_TRANSIENT_FOR | awk '{printf "%d", $NF}')" "$(printf '%d' "$main")"
  functions=$(xprop -id "$box" _MOTIF_WM_HINTS | awk -F'[=,] *' '{print $3}')
  [ -n "$functions" ] && [ $((functions & 24)) -eq 0 ] && pass "$1: the box has no minimise or maximise" ||
    fail "$1: the box can be minimised or maximised ($(xprop -id "$box" _MOTIF_WM_HINTS))"
}
# render_bands NAME TEXT [NAME TEXT...]: the result band as the program's own
# widgets draw it on this display with Label3 showing TEXT, as
# $tmp/want-NAME.png (as wide as the window grows for TEXT).
render_bands() {
  local args=()
  while [ $# -ge 2 ]; do args+=("$tmp/want-$1.png" "$2"); shift 2; done
  "$helper" render "${args[@]}" >"$tmp/band-place" 2>"$tmp/render.log" ||
    { echo "FAIL - the helper could not render"; cat "$tmp/render.log"; exit 1; }
}
# band_is NAME: the band on screen equals $tmp/want-NAME.png.
band_is() {
  local x y w h
  read -r x y _ _ <"$tmp/band-place"
  # A wide result widens the band: its size is the picture's.
  read -r w h < <(identify -format '%w %h' "$tmp/want-$1.png")
  shot now
  crop "$tmp/now.png" "$x" "$y" "$w" "$h" "$tmp/band.png"
  [ "$(differing "$tmp/band.png" "$tmp/want-$1.png")" = 0 ]
}
# band_stays NAME: the band shows NAME for a second on end.
band_stays() {
  local i
  for i in 1 2 3 4 5; do band_is "$1" || return 1; sleep 0.2; done
}
# red_box IMAGE X Y W H: the bounding box (W H X Y, X and Y in the image) of
# the red text in a region.
red_box() {
  convert "$1" -crop "${4}x${5}+$2+$3" +repage -alpha off -fuzz 35% -fill black -opaque red \
    -fill white +opaque black -format '%@' info: | awk -F'[x+]' -v x="$2" -v y="$3" '{print $1, $2, $3 + x, $4 + y}'
}
# expect_band DESCRIPTION NAME: waits up to 5 s for the band to show NAME.
expect_band() {
  if poll 5 band_is "$2"; then
    pass "$1"
  else
    keep "$2-got" "$tmp/now.png"
    keep "$2-want-band" "$tmp/want-$2.png"
    fail "$1 (the screen shows $2-got.png, the band should look like $2-want-band.png)"
  fi
}
