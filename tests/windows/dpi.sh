# Scaling: the system at 120 and 144 pixels per inch (sourced by
# window_test.sh, after lib.sh).
# --- scaling: the system at 120 and 144 pixels per inch ----------------------------------------
for ppi in 120 144; do
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$ppi" /f >/dev/null 2>&1
  wineserver -k 2>/dev/null; wineserver -w 2>/dev/null
  start
  read -r _ _ w h < <(tool client)
  # One ratio r gives both sides: round(273 r) = w and round(192 r) = h.
  awk -v w="$w" -v h="$h" 'BEGIN { lo = (w - 0.5) / 273; hi = (w + 0.5) / 273
      if ((h - 0.5) / 192 > lo) lo = (h - 0.5) / 192; if ((h + 0.5) / 192 < hi) hi = (h + 0.5) / 192
      exit !(w > 273 && lo <= hi) }' &&
    pass "$ppi: the window grows in proportion (${w}x$h)" || fail "$ppi: the client area ${w}x$h is not 273x192 grown in proportion"
  read -r cx cy _ _ < <(tool client)
  import -window root "$tmp/root.png"
  convert "$tmp/root.png" -crop "${w}x$h+$cx+$cy" +repage "$shots/windows-dpi$ppi.png"
  calc 18000
  shows "$ppi: 18000 then Alt+C shows 600" Label3 600
  at_right_edge "$ppi"
  # The hint's font and frame grow with the screen's resolution.
  at Edit1
  if poll 3 eval '[ "$(tool hint)" != none ]'; then
    read -r _ _ hw hh < <(tool hint-rect)
    want=$(((hint_h96 * ppi + 48) / 96))
    [ "$hw" -gt "$hint_w96" ] && [ "$hh" -gt "$hint_h96" ] && [ $((hh - want)) -le 2 ] && [ $((want - hh)) -le 2 ] &&
      pass "$ppi: the hint grows with the resolution (${hw}x$hh, ${hint_w96}x$hint_h96 at 96)" ||
      fail "$ppi: the hint is ${hw}x$hh (${hint_w96}x$hint_h96 at 96, about $want high wanted)"
  else
    fail "$ppi: no hint over the field"
  fi
  xdotool mousemove 1000 740
  tool close-form
  stopped "$ppi: Close"
done
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 96 /f >/dev/null 2>&1
wineserver -k 2>/dev/null; wineserver -w 2>/dev/null
