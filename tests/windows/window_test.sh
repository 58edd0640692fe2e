#!/usr/bin/env bash
# irg2008.exe under Wine on Xvfb, as a person uses it: amounts typed with
# xdotool, keys, the error box (the application's, modal to the whole
# program), the hint (at each resolution), every way of closing with its exit
# code, the show commands, the owner window's title and icon, a change of the
# decimal separator while running, the field's limit, the widest result (the
# bands drawn again whole), a screenshot of the four bands, the result copied
# (its menu, Ctrl+Shift+C), its name changes and its live region as a screen
# reader hears them. What the window shows is read from outside through the
# Windows API (irg_wintool.exe: WM_GETTEXT, the focus, states, the clipboard,
# an out-of-context event hook).
#   window_test.sh IRG2008.EXE IRG2008-NOFORM.EXE IRG_WINTOOL.EXE SHOTS_DIR
# One job a script, sourced in turn on one X server and one Wine server: each
# goes on with the program as the job before left it (a Wine start-up is
# seconds on a loaded machine), and dpi.sh compares the hint with its size at
# 96 dpi measured by widen_hint.sh.
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh" "$@"
for job in calculate announce copy error_box widen_hint every_user dpi locale; do
  source "$here/$job.sh"
done

wineserver -k 2>/dev/null
echo "$failures failure(s); screenshot: $shots/windows-bands.png"
[ "$failures" -eq 0 ]
