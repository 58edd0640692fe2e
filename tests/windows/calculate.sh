# Start-up, the owner window, the bands, the worked examples and the keys
# (sourced by window_test.sh, after lib.sh).
# --- start-up, title, owner window, icon --------------------------------------------
start
expect "the title bar reads Form1" "$(text Form1)" Form1
expect "the owner window (taskbar button) has the title of IRG2008.EXE" "$(text owner)" Irg2008
expect "form and owner are shown" "$(tool state)" "form=visible,normal owner=visible,normal"
# What a taskbar reads on X: the owner's title and icon, the form transient for it.
owner_x=$(xdotool search --name '^Irg2008$' | head -1)
xprop -id "$owner_x" _NET_WM_ICON 2>/dev/null | grep -q 'Icon (32 x 32)' &&
  pass "the owner window carries the program icon" || fail "the owner window has no icon"
xprop -id "$(xdotool search --name '^Form1$' | head -1)" WM_TRANSIENT_FOR 2>/dev/null | grep -qi "$(printf '0x%x' "$owner_x")" &&
  pass "the form belongs to the owner window" || fail "the form is not the owner's"
expect "the executable holds the icon MAINICON" "$(tool icon "$(winepath -w "$tmp/IRG2008.EXE" 2>/dev/null)")" MAINICON
shows "the field shows 0.00" Edit1 0.00
shows "the result shows 0.00" Label3 0.00
expect "the title band reads its caption" "$(text Panel1)" "Calcul I.R.G   Barame 2008"
expect "the focus is in the field at start" "$(tool focus)" Edit1

# Typing at start replaces the selected 0.00. (With no window manager, the
# X input focus is given to the window as a window manager would.)
xdotool windowfocus --sync "$(xdotool search --name '^Form1$' | head -1)" 2>/dev/null
typed 18000
shows "typing at start replaces the selected 0.00" Edit1 18000
keys alt+c
shows "18000 then Alt+C shows 600" Label3 600

# --- the four bands, photographed -------------------------------------------------
xdotool mousemove 1000 740
sleep 0.5
read -r cx cy cw ch < <(tool client)
expect "the client area is 273x192" "${cw}x$ch" 273x192
import -window root "$tmp/root.png"
convert "$tmp/root.png" -crop "${cw}x$ch+$cx+$cy" +repage "$shots/windows-bands.png"
light=$(tool syscolor 20) shadow=$(tool syscolor 16)
colour() { convert "$shots/windows-bands.png" -crop "1x1+$1+$2" +repage -depth 8 txt:- | awk 'NR == 2 {print tolower(substr($3, 2, 6))}'; }
for band in "title 0 40" "input 40 111" "result 112 152" "commands 153 188"; do
  read -r name top bottom <<<"$band"
  expect "$name band: light bevel at its top row" "$(colour 100 "$top")" "$light"
  expect "$name band: shadow bevel at its right edge" "$(colour 271 $((top + 10)))" "$shadow"
done
expect "the bands are white inside" "$(colour 10 20)" ffffff

# --- the worked examples, typed ---------------------------------------------------
while IFS=$'\t' read -r amount caption; do
  calc "$amount"
  shows "$amount then Alt+C shows $caption" Label3 "$caption"
done < <(bash "$here/../support/worked-examples.sh" | head -6)

# --- keys ------------------------------------------------------------------------------
click_on Edit1
keys Tab
expect "Tab from the field goes to Calcul" "$(tool focus)" BitBtn1
keys Tab Tab Tab Tab
expect "four more Tabs come back to the field" "$(tool focus)" Edit1
keys shift+Tab
expect "Shift+Tab from the field goes to A propos" "$(tool focus)" BitBtn4
keys shift+Tab shift+Tab
expect "two more Shift+Tabs: Effacer" "$(tool focus)" BitBtn2
keys Left
expect "Left from Effacer goes to A propos (same band, wrapping)" "$(tool focus)" BitBtn4
keys Right Right
expect "Right twice from A propos goes to Fermer" "$(tool focus)" BitBtn3
keys Escape
expect "Esc does nothing" "$(tool focus)" BitBtn3
calc 18000
keys Tab Tab
expect "Tab, Tab: Effacer" "$(tool focus)" BitBtn2
keys Return
shows "Enter on Effacer clears the result to 0" Label3 0
shows "and the field to 0" Edit1 0
keys shift+Tab
expect "Shift+Tab: Calcul" "$(tool focus)" BitBtn1
keys Down
expect "an arrow on Calcul goes to the field" "$(tool focus)" Edit1
keys End shift+Home
typed 30000.0005
keys Return
shows "Enter in the field calculates nothing" Label3 0
keys Tab Tab
typed c
shows "c on a button runs Calcul" Label3 2500.0001
expect "and the focus stays on the button" "$(tool focus)" BitBtn2
click_on Edit1
keys End
typed c
shows "c in the field is typed" Edit1 30000.0005c
