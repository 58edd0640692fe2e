#!/usr/bin/env bash
# The window for every user, one case a row: the desktop's colours (none,
# qt6ct's dark "darker" scheme, a high-contrast scheme), the result copied
# (its menu, Ctrl+Shift+C from the field and from a button, Ctrl+C still the
# field's), a pasted NUL, Qt's own texts in French, and the error box tied to
# the main window. Colours are read from screenshots at 96 pixels per inch.
#   every_user.sh IRG2008 E2E_HELPER SCREENSHOT_DIR
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/../support/test-locale.sh"
here=$(cd "$(dirname "$0")" && pwd)

start_display
pointer_away

stop_app() {
  kill "$app" 2>/dev/null
  wait "$app" 2>/dev/null
  app=0
}
# scheme NAME FILE: a qt6ct configuration under $tmp/NAME whose palette is FILE.
scheme() {
  mkdir -p "$tmp/$1/qt6ct"
  printf '[Appearance]\ncolor_scheme_path=%s\ncustom_palette=true\n' "$2" >"$tmp/$1/qt6ct/qt6ct.conf"
}
scheme dark /usr/share/qt6ct/colors/darker.conf
scheme contrast "$here/high-contrast.conf"
windows_shown() { xdotool search --all --onlyvisible --pid "$app" 2>/dev/null | wc -l; }
# menu_copy: "Copier" from the result's menu, by its letter.
menu_copy() {
  local before
  activate "$main"
  before=$(windows_shown)
  click 198 131 3 # on the result's first digit
  poll 5 eval '[ "$(windows_shown)" -gt "$before" ]' || { echo "     (no menu came up)" >&2; return; }
  xdotool key c
}
# computed AMOUNT: AMOUNT typed into the field (clicked first) and Calcul.
computed() { click 200 62; keys ctrl+a; type_text "$1"; keys alt+c; }
# has COLOURS COLOUR: COLOUR is one of the space-separated COLOURS.
has() { case " $1 " in *" $2 "*) return 0 ;; esac; return 1; }

# --- colours: what each part of the form is painted with ------------------
# One row a scheme: the strip below the command band (clBtnFace), the result
# band's face (the form's own white, clNone), the field's background
# (clWindow), then the text of the amount's label and of the field: the form's
# red, or under high contrast the system's text colour.
colour_row() {
  local name=$1 face=$2 band=$3 field=$4 text=$5 env=()
  [ "$name" = default ] || env=(QT_QPA_PLATFORMTHEME=qt6ct XDG_CONFIG_HOME="$tmp/$name")
  start_app "${env[@]}"
  computed 30000.01
  pointer_away
  sleep 0.3
  shot "colours-$name"
  keep "colours-$name" "$tmp/colours-$name.png"
  local img="$tmp/colours-$name.png"
  expect "$name: the strip below the bands is the button face" "$(colours "$img" 0 189 273 3)" "$face"
  expect "$name: the result band's face" "$(colours "$img" 165 118 25 12)" "$band"
  expect "$name: the field's background" "$(colours "$img" 246 54 12 16)" "$field"
  has "$(colours "$img" 5 59 140 16)" "$text" && pass "$name: the amount's label is written in #$text" ||
    fail "$name: the amount's label has no #$text: $(colours "$img" 5 59 140 16 | cut -c1-80)"
  has "$(colours "$img" 166 50 70 24)" "$text" && pass "$name: the field's text is #$text" ||
    fail "$name: the field's text has no #$text"
  if [ "$text" != ff0000 ]; then
    has "$(colours "$img" 0 0 273 192)" ff0000 && fail "$name: red is still painted somewhere" ||
      pass "$name: no red left anywhere"
  fi
  stop_app
}
#          scheme   button face  band     field    text
colour_row default  d4d0c8       ffffff   ffffff   ff0000
colour_row dark     424245       ffffff   3d3d3d   ff0000
colour_row contrast 000000       000000   000000   ffffff

# --- the result copied -------------------------------------------------------
start_app
computed 30000.01
expect "Ctrl+Shift+C in the field copies the result" "$(copied ctrl+shift+c)" 2500.003
expect "... and the field keeps its text (Ctrl+C copies the field's selection)" "$(field_text)" 30000.01
keys Tab
expect "Ctrl+Shift+C on a button copies the result" "$(copied ctrl+shift+c)" 2500.003
expect "the result's menu: Copier" "$(copied_by menu_copy)" 2500.003
click 45 171 # Effacer
expect "after Effacer the menu copies its 0" "$(copied_by menu_copy)" 0

# --- a pasted NUL is no amount, and the box is tied to the window -----------
printf '18000\0GARBAGE' >"$tmp/nul.txt"
paste_file "$tmp/nul.txt"
computed 30000.01
keys ctrl+a ctrl+v
expect "the field holds the whole pasted text" "$(field_text | od -An -c | tr -s ' ')" "$(od -An -c "$tmp/nul.txt" | tr -s ' ')"
keys alt+c
if poll 10 find_box; then
  box_shows "18000, NUL, GARBAGE pasted: the error box shows the NUL as \\0" "$(message '18000\0GARBAGE')"
  box_is_attached "NUL"
  close_box || fail "the NUL's box stayed"
else
  fail "18000, NUL, GARBAGE pasted: no error box"
fi
expect "... and the result is still the last one" "$(copied ctrl+shift+c)" 2500.003
stop_app

# --- Qt's own texts in French ------------------------------------------------
if build_test_locale "$tmp/locales" fr_FR; then
  start_app LANG=fr_FR.UTF-8 LOCPATH="$tmp/locales"
  grep -q '/qtbase_fr\.qm$' "/proc/$app/maps" && pass "French: Qt's own catalogue is loaded" ||
    fail "French: Qt's own catalogue (qtbase_fr.qm) is not loaded"
  computed 30000,01
  expect "French: the copied result is the result as shown" "$(copied ctrl+shift+c)" 2500,003
  click 200 62 3
  sleep 0.5
  import -window root "$shots/french-field-menu.png"
  xdotool key Escape
  stop_app
else
  echo "SKIP - no French locale could be built: Qt's French not checked"
fi

finish_test
