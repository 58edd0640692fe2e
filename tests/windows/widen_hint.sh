# The widest result widens the window, its bands drawn again; the hint at 96
# dpi (sourced by window_test.sh, after lib.sh).
# --- the widest result: the window widens ------------------------------------------------
calc 922337203685477.5807
shows "the widest result" Label3 276701161099143.2812
read -r lx _ lw _ < <(tool rect Label3)
read -r cx _ cw _ < <(tool client)
[ $((lx + lw)) -le $((cx + cw - 3)) ] && [ "$cw" -gt 273 ] &&
  pass "the window widened to show it whole (${cw} wide)" || fail "the result is cut: label ends at $((lx + lw)), client at $((cx + cw))"
click_on BitBtn2
read -r _ _ cw _ < <(tool client)
expect "Effacer brings the window back to 273" "$cw" 273
at_right_edge 96

# --- the hint ------------------------------------------------------------------------------
at Edit1
poll 3 eval '[ "$(tool hint)" != none ]'
expect "after a rest the hint shows over the field" "$(tool hint)" "Realisé Par : Vardelin"
read -r _ _ hint_w96 hint_h96 < <(tool hint-rect)
sleep 3.2
expect "it hides after 2500 ms" "$(tool hint)" none
at Label1
poll 2 eval '[ "$(tool hint)" != none ]' && pass "another control of the band shows it at once" || fail "no hint on Label1"
at BitBtn2
sleep 1.2
expect "no hint over the command band" "$(tool hint)" none
