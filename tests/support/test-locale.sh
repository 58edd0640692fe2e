# Sourced by shell tests. build_test_locale DIR NAME: builds NAME (such as
# fr_FR) as DIR/NAME.UTF-8 for LOCPATH unless it is already there; true when
# the locale is there to use. localedef warns (exit 1) on some stock locales
# yet writes them: the files it left decide, not its status. Tests run side
# by side build their own copy and rename it into place, so that none reads a
# locale half written.
build_test_locale() {
  local target="$1/$2.UTF-8" staging
  if [ ! -e "$target/LC_NUMERIC" ]; then
    mkdir -p "$1"
    staging=$(mktemp -d "$target.new-XXXXXX")
    localedef -i "$2" -f UTF-8 "$staging" >/dev/null 2>&1
    [ -e "$staging/LC_NUMERIC" ] && mv -T "$staging" "$target" 2>/dev/null
    rm -rf "$staging"
  fi
  [ -e "$target/LC_NUMERIC" ]
}
