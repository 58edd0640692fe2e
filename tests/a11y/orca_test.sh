#!/usr/bin/env bash
# irg2008 with the screen reader Orca, as a blind user in France meets it:
# one Orca session on a private X server, its speech going through
# speech-dispatcher to a module that writes each utterance to a log instead of
# a sound card. The keys are typed with xdotool; what Orca said is the judge.
#   orca_test.sh IRG2008
set -u
bin=$1
launcher=/usr/libexec/at-spi-bus-launcher

if [ -z "${IRG_ORCA_INSIDE:-}" ]; then
  for tool in Xvfb openbox xdotool xprop dbus-run-session localedef orca speech-dispatcher pgrep "$launcher"; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed (bash scripts/deps.sh installs it)"; exit 77; }
  done
  [ -x /usr/lib/speech-dispatcher-modules/sd_generic ] ||
    { echo "SKIP: speech-dispatcher's generic module is not installed"; exit 77; }
  IRG_ORCA_INSIDE=1 exec dbus-run-session -- bash "$0" "$@"
fi

here=$(dirname "$0")
source "$here/../xsession.sh"
source "$here/../support/test-locale.sh"
begin_session
chmod 700 "$tmp"
build_test_locale "$tmp/locales" fr_FR || { echo "SKIP: no French locale could be built"; exit 77; }
start_display
unset LC_ALL LC_NUMERIC LC_MESSAGES LANGUAGE QT_QPA_PLATFORM QT_ACCESSIBILITY
# HOME: Orca's settings and libao's, private to this run.
export LANG=fr_FR.UTF-8 LOCPATH="$tmp/locales" XDG_RUNTIME_DIR="$tmp" HOME="$tmp/home"
mkdir -p "$HOME"

"$launcher" --launch-immediately >"$tmp/launcher.log" 2>&1 &
pids+=($!)
a11y_bus_up() {
  dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus 2>/dev/null | grep -q 'boolean true'
}
poll 10 a11y_bus_up || { echo "FAIL - the AT-SPI bus did not start"; cat "$tmp/launcher.log"; exit 1; }

# Speech: every utterance one line of $spoken, in UTF-8; libao's null device
# stands for the sound card the module never uses.
spoken="$tmp/spoken.log"
: >"$spoken"
echo default_driver=null >"$HOME/.libao"
mkdir -p "$tmp/speechd/modules"
cat >"$tmp/speechd/speechd.conf" <<EOF
AudioOutputMethod "libao"
LogDir "$tmp"
AddModule "log" "sd_generic" "log.conf"
DefaultModule log
EOF
# speech-dispatcher gives \$DATA quoted for the shell's single quotes.
cat >"$tmp/speechd/modules/log.conf" <<EOF
GenericExecuteSynth "printf '%s\\\\n' \\'\$DATA\\' >> $spoken"
GenericLanguage "en" "en" "utf-8"
GenericLanguage "fr" "fr" "utf-8"
AddVoice "en" "MALE1" "en"
AddVoice "fr" "MALE1" "fr"
EOF
speech-dispatcher -s -C "$tmp/speechd" -c unix_socket -S "$tmp/speechd.sock" -t 0 -L "$tmp" >"$tmp/speechd.out" 2>&1 &
pids+=($!)
export SPEECHD_ADDRESS="unix_socket:$tmp/speechd.sock"

# Orca refuses to start beside another Orca of the same user (it names its
# process "orca" and looks for that name): another test run's, or a screen
# reader in use. Wait for our turn, a few times, and skip if it never comes.
other_orca() { pgrep -u "$(id -u)" -x orca >/dev/null; }
orca=''
for try in 1 2 3; do
  poll 60 eval '! other_orca' || break
  orca -u "$tmp/orca" --disable braille ${IRG_ORCA_DEBUG:+--debug-file "$IRG_ORCA_DEBUG"} >"$tmp/orca.log" 2>&1 &
  orca=$!
  # Orca's first words, from its French catalogue.
  started() { grep -qE '^Lecteur d.écran activé\.$' "$spoken" || ! kill -0 "$orca" 2>/dev/null; }
  poll 30 started
  kill -0 "$orca" 2>/dev/null && break
  orca='' # it saw another Orca start meanwhile
done
if [ -z "$orca" ]; then
  echo "SKIP: another Orca runs for this user, and a second one does not start"; exit 77
fi
pids+=("$orca")
grep -qE '^Lecteur d.écran activé\.$' "$spoken" ||
  { echo "FAIL - Orca did not start speaking in French"; cat "$spoken" "$tmp/orca.log" "$tmp/speechd.out"; exit 1; }

# Each step: a command (keys with xdotool), then what Orca says until it has
# said a line matching `until` (an extended expression) and half a second
# more has passed.
said=''
step() { # step DESCRIPTION UNTIL COMMAND
  : >"$spoken"
  eval "$3"
  if poll 15 grep -qE -- "$2" "$spoken"; then
    sleep 0.5
  else
    fail "$1: Orca never said /$2/"
  fi
  said=$(cat "$spoken")
  printf '  Orca, %s:\n%s\n' "$1" "$(sed 's/^/    | /' <<<"$said")"
}
count() { grep -cE -- "$1" <<<"$said"; }
number() { printf '(^|[^0-9,])%s([^0-9,]|$)' "$1"; } # the number alone, not inside another

step "the window appears" '^Form1 cadre\.$' \
  'QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$bin" >"$tmp/app.log" 2>&1 & app=$!; pids+=($app)'
expect "Orca presents the window from its French catalogue" "$(count '^Form1 cadre\.$')" 1
step "18000 typed" '^0 $' 'xdotool type --delay 40 18000'
step "Alt+C" "$(number 600)" 'xdotool key alt+c'
expect "the result is said once, after Calcul" "$(count "$(number 600)")" 1
step "Shift+Tab to A propos, Tab back to the field" 'sélectionné\.$' 'xdotool key shift+Tab sleep 0.5 key Tab'
expect "the field is read whole" "$(count '^18000 sélectionné\.$')" 1
expect "the field is never read without its last digit" "$(count '^1800( |\.|$)')" 0
step "Tab Tab to Effacer, Enter" '^notification 0\.$' 'xdotool key Tab sleep 0.3 key Tab sleep 0.3 key Return'
expect "Effacer's result is said once" "$(count '^notification 0\.$')" 1
step "Shift+Tab twice, back to the field" 'texte\.$' 'xdotool key shift+Tab sleep 0.3 key shift+Tab'
# Typed quickly: Alt+C must not overtake the keys Orca is still being shown.
step "30000,01 typed, Alt+C" "$(number 2500,003)" 'xdotool type --delay 40 30000,01; xdotool key alt+c'
expect "the result is said with the French comma, once" "$(count "$(number 2500,003)")" 1
step "12a typed, Alt+C: the error box" "n'est pas une valeur" 'xdotool key ctrl+a sleep 0.5; xdotool type --delay 40 12a; xdotool key alt+c'
step "Enter closes the box: back in the field" '^12a?\.$' 'xdotool key Return'
expect "the field is read whole after the box" "$(count '^12a\.$')" 1
expect "the field is never read without its last character" "$(count '^12( |\.|$)')" 0
step "the field's context menu" '^Annuler' 'xdotool key Menu sleep 0.5 key Down'
expect "Qt's own menu is in French" "$(count '^Annuler')" 1
xdotool key Escape
sleep 0.3

kill "$app" 2>/dev/null
wait "$app" 2>/dev/null
if [ "$failures" -ne 0 ]; then
  echo "--- program output"; cat "$tmp/app.log"
  echo "--- Orca's output"; tail -20 "$tmp/orca.log"
fi
[ "$failures" -eq 0 ]
