# Sourced by shell tests. build_test_locale DIR NAME: builds NAME (such as
# fr_FR) as DIR/NAME.UTF-8 for LOCPATH unless it is already there; true when
# the locale is there to use. localedef warns (exit 1) on some stock locales
# yet writes them: the files it left decide, not its status.
build_test_locale() {
  local target="$1/$2.UTF-8"
  if [ ! -e "$target/LC_NUMERIC" ]; then
    mkdir -p "$1"
    localedef -i "$2" -f UTF-8 "$target" >/dev/null 2>&1
  fi
  [ -e "$target/LC_NUMERIC" ]
}
