# The result's new text as a screen reader hears it: name changes and the live
# region (sourced by window_test.sh, after lib.sh).
# --- the result's new text, as a screen reader hears it ----------------------------------
# heard KIND ACTION...: the program's events heard out of context while
# ACTION runs (KIND names: EVENT_OBJECT_NAMECHANGE, live:
# EVENT_OBJECT_LIVEREGIONCHANGED), one "NAME OBJID CHILDID" a line
# (OBJID_WINDOW 0, OBJID_CLIENT -4).
heard() {
  local kind=$1
  shift
  wine "$tmp/wintool.exe" "$kind" 120 >"$tmp/heard" 2>/dev/null &
  local listener=$!
  poll 20 grep -q '^listening' "$tmp/heard" || { kill "$listener"; echo "(no listener)"; return; }
  "$@"
  sleep 0.5
  tool names-stop
  wait "$listener"
  grep -v '^listening' "$tmp/heard"
}
# names_heard ACTION...: the result's name changes, "OBJID CHILDID" a line.
names_heard() { heard names "$@" | sed -n 's/^Label3 //p'; }
calc_shown() { calc "$1"; poll 5 is_text Label3 "$2"; }
clear_shown() { click_on BitBtn2; poll 5 is_text Label3 0; }
heard=$(names_heard calc_shown 18000 600)
case $heard in
"0 0" | "-4 0") pass "18000 then Alt+C: one name change of the result" ;;
*) fail "18000 then Alt+C: the result's name changes heard: '$heard'" ;;
esac
heard=$(names_heard clear_shown)
case $heard in
"0 0" | "-4 0") pass "Effacer: one name change of the result" ;;
*) fail "Effacer: the result's name changes heard: '$heard'" ;;
esac
# The result is a polite live region: a screen reader speaks it on
# EVENT_OBJECT_LIVEREGIONCHANGED, raised once per new result, for the
# result's own window and nothing else; an equal result raises none.
expect "18000 then Alt+C: one live region change, the result's" "$(heard live calc_shown 18000 600)" "Label3 -4 0"
expect "18000 again: the same result, no live region change" "$(heard live calc_shown 18000 600)" ""
expect "Effacer: one live region change, the result's" "$(heard live clear_shown)" "Label3 -4 0"
