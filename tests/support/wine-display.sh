# Sourced by the Windows tests that need a display (consoles, boxes, the
# window): wine_display DIR starts a private X server (no window manager: Wine
# draws its windows itself), exports DISPLAY, sets xvfb to its process, and
# starts the prefix's Wine server again on it.
wine_display() {
    Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 3> "$1/display" > /dev/null 2>&1 &
    xvfb=$!
    for _ in {1..100}; do [[ -s $1/display ]] && break; sleep 0.1; done
    export DISPLAY=":$(tr -d ' \n' < "$1/display")"
    wineserver -k 2> /dev/null || true
    wineserver -w 2> /dev/null || true
}
