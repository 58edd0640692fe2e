# Every way of closing, the colours of every user (dark scheme, high contrast)
# and the show commands (sourced by window_test.sh, after lib.sh).
# --- closing: every way ends with 0 ----------------------------------------------------------
click_on BitBtn3
stopped "Fermer"
start
tool close-form
stopped "Close in the window menu"
start
click_on Edit1
keys alt+F4
stopped "Alt+F4"
start
tool close-owner
stopped "Close on the taskbar button"
start
expect "asked whether the logon may end, it consents" "$(tool end-session)" "may end"
stopped "the end of the logon"

# --- colours: the system's own, the red labels, and high contrast -------------------------------
# commonest N X Y W H: the N commonest colours of a part of the screen,
# commonest first: "RRGGBB RRGGBB...".
commonest() {
  import -window root "$tmp/colours.png"
  convert "$tmp/colours.png" -crop "${4}x$5+$2+$3" +repage -depth 8 -format %c histogram:info:- |
    sort -rn | awk -v n="$1" 'NR <= n { match($0, /#[0-9A-Fa-f]+/); printf "%s%s", (NR > 1 ? " " : ""), tolower(substr($0, RSTART + 1, 6)) }'
}
# colours: inside Label3, its band's colour and its text's.
colours() {
  local x y w h
  read -r x y w h < <(tool rect Label3)
  commonest 2 "$x" "$y" "$w" "$h"
}
# strip: the client area's last two rows, the form's own button face below
# the bands.
strip() {
  local x y w h
  read -r x y w h < <(tool client)
  commonest 1 $((x + 4)) $((y + h - 2)) $((w - 8)) 2
}
# The system's colours as a user's dark scheme sets them (Control Panel\Colors),
# and back to what the prefix had.
dark_colours=("ButtonFace 66 66 69" "Window 61 61 61" "WindowText 255 255 255" "ButtonText 255 255 255")
saved_colours=()
scheme() {
  local entry name
  if [ "$1" = dark ]; then
    saved_colours=()
    for entry in "${dark_colours[@]}"; do
      name=${entry%% *}
      saved_colours+=("$name $(wine reg query 'HKCU\Control Panel\Colors' /v "$name" 2>/dev/null | tr -d '\r' |
        awk -v n="$name" '$1 == n { $1 = ""; $2 = ""; sub(/^ +/, ""); print }')")
      wine reg add 'HKCU\Control Panel\Colors' /v "$name" /t REG_SZ /d "${entry#* }" /f >/dev/null 2>&1
    done
  else
    for entry in "${saved_colours[@]}"; do
      wine reg add 'HKCU\Control Panel\Colors' /v "${entry%% *}" /t REG_SZ /d "${entry#* }" /f >/dev/null 2>&1
    done
    saved_colours=()
  fi
}
# Wine has no high contrast to switch on: the program's stand-in says it is on.
# The band and the result keep the form's own white and red but under high
# contrast; the strip below the bands is always the system's button face.
while read -r mode on band ink; do
  [ "$mode" = dark ] && scheme dark
  start IRG2008_HIGHCONTRAST_STANDIN=$on
  calc 18000
  xdotool mousemove 1000 740
  sleep 0.3
  expect "$mode: the result band's background and the result's text" "$(colours)" "$band $ink"
  expect "$mode: the strip below the bands is the system's button face" "$(strip)" "$(tool syscolor 15)"
  tool close-form
  stopped "$mode: Close"
  [ "$mode" = dark ] && scheme light
done <<COLOURS
default 0 ffffff ff0000
dark 0 ffffff ff0000
high-contrast 1 $(tool syscolor 15) $(tool syscolor 18)
COLOURS
[ "$(tool syscolor 15)" != 424245 ] && pass "the dark scheme is undone" || fail "the dark scheme stayed on the prefix"

# --- the show command of the start-up information ----------------------------------------------
winexe=$(winepath -w "$tmp/IRG2008.EXE" 2>/dev/null)
wine "$tmp/wintool.exe" start 3 "$winexe" >/dev/null 2>&1 &
app=$!
tool wait 30 >/dev/null || fail "no window with the show command 3"
expect "show command 3: the window is maximised" "$(tool state | cut -d' ' -f1)" form=visible,maximized
tool close-form
stopped "the maximised window's Close"
wine "$tmp/wintool.exe" start 7 "$winexe" >/dev/null 2>&1 &
app=$!
tool wait 30 >/dev/null || fail "no window with the show command 7"
sleep 0.5
expect "show command 7: only the taskbar button, minimised" "$(tool state)" "form=hidden,normal owner=visible,minimized"
tool restore
poll 5 eval '[ "$(tool state | cut -d" " -f1)" = form=visible,normal ]' &&
  pass "restored from the taskbar, the window comes up normal" || fail "restore: $(tool state)"
tool close-owner
stopped "Close after the restore"
