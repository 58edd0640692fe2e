# The fatal box with no form definition, and the decimal separator at start
# and on the broadcast (sourced by window_test.sh, after lib.sh).
# --- the fatal box: no form definition --------------------------------------------------------
cp "$noform" "$tmp/IRG2008.EXE"
wine "$tmp/IRG2008.EXE" >/dev/null 2>&1 &
app=$!
if poll 20 eval '[ "$(tool fatal)" != none ]'; then
  IFS=$'\t' read -r caption message < <(tool fatal)
  expect "no form definition: the fatal box's caption" "$caption" "Erreur d'application"
  case "$message" in
  "Exception EResNotFound dans le module IRG2008.EXE à "*".?Ressource TForm1 non trouvée.")
    pass "it names EResNotFound, the module and the missing definition" ;;
  *) fail "the fatal box reads: $message" ;;
  esac
  tool fatal-ok >/dev/null
else
  fail "no fatal box"
fi
finish
expect "the fatal box ends the program with exit code 1" "$code" 1
app=0
cp "$exe" "$tmp/IRG2008.EXE"

# --- the decimal separator: the user's at start, reloaded on the broadcast ------------------
locales=$tmp/locales
if build_test_locale "$locales" fr_FR && build_test_locale "$locales" C; then
  # The real setting: a program started under a French locale reads the comma.
  export LOCPATH=$locales LANG=fr_FR.UTF-8
  wineserver -k 2>/dev/null; wineserver -w 2>/dev/null
  start
  calc 30000,0005
  shows "under fr_FR the separator is the comma: 30000,0005 gives 2500,0001" Label3 2500,0001
  calc 30000,01
  shows "under fr_FR 30000,01 gives 2500,003" Label3 2500,003
  keys ctrl+shift+c
  poll 5 eval '[ "$(tool clipboard)" = 2500,003 ]'
  expect "Ctrl+Shift+C copies it as shown, with its comma" "$(tool clipboard)" 2500,003
  tool close-form
  stopped "Close under fr_FR"
  export LANG=C.UTF-8
  unset LOCPATH
  wineserver -k 2>/dev/null; wineserver -w 2>/dev/null
else
  echo "     (no fr_FR locale could be built: the French start is not checked)"
fi
# The reload. Wine keeps a running program's locale values whatever changes
# (registry, the prefix's locale), so the system's setting is a stand-in
# file here; the broadcast and the reload are the program's own.
standin=$tmp/sdecimal
printf , >"$standin"
start IRG2008_SDECIMAL_STANDIN="$(winepath -w "$standin" 2>/dev/null)"
calc 30000,0005
shows "the setting says comma: 30000,0005 gives 2500,0001" Label3 2500,0001
printf . >"$standin"
calc 30000,0005
shows "the setting changed, no broadcast yet: still the comma" Label3 2500,0001
tool setting-change
calc 30000.0005
shows "after WM_SETTINGCHANGE: 30000.0005 gives 2500.0001" Label3 2500.0001
calc 30000,0005
wait_box && pass "and 30000,0005 is no amount any more" || fail "30000,0005 still taken after the change"
keys Return
printf ',,' >"$standin"
tool setting-change
calc 1.5e4
shows "a setting of two characters gives the full stop" Label3 0
tool close-form
stopped "Close after the separator changes"
