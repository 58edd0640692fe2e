#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the programs need,
# when some are missing. Needs root or sudo; touches nothing else.
set -euo pipefail

packages=(
  # build
  g++ cmake ninja-build
  qt6-base-dev libxcb1-dev
  libgtest-dev libbenchmark-dev
  # fuzzing (clang's libFuzzer and sanitizer runtimes)
  clang libclang-rt-dev
  # the core on arm64: cross compilers, and qemu to run what they build;
  # on i386 (run natively through the cross sysroot's loader)
  g++-aarch64-linux-gnu qemu-user-static g++-i686-linux-gnu
  # the window on Windows: cross-built with mingw-w64, run and tested under
  # Wine; 32-bit Windows too, with 32-bit Wine from Debian's i386 architecture
  g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix mingw-w64-tools wine64 wine wine32:i386
  # the window's font and the tests of the real window
  fonts-liberation xvfb xauth xdotool x11-utils openbox imagemagick
  fonts-dejavu-core  # the window manager's menus, laid out as the tests expect
  dbus dbus-daemon libglib2.0-bin locales
  # the batch tool: message catalogues; its spreadsheet test; its benchmarks
  # (mawk and Miller beside it, time and callgrind to measure)
  gettext libreoffice-calc-nogui miller time mawk valgrind
  # Qt's own texts in the user's language (the field's menu, the box's button)
  qt6-translations-l10n
  # the desktop's colour schemes, dark and high contrast, that the window follows
  qt6ct
  # the window through a screen reader's bus, and on a Wayland compositor;
  # the screen reader itself, speaking into a log through speech-dispatcher
  at-spi2-core python3-pyatspi qt6-wayland weston
  xclip  # the clipboard read back after the screen reader's copy
  orca speech-dispatcher
  # packaging: the Debian source and binary packages, and their checks;
  # autopkgtest (its local repository needs apt-ftparchive, from apt-utils);
  # the release check's install, upgrade and purge in a fresh bookworm root
  dpkg-dev build-essential debhelper lintian file desktop-file-utils appstream
  autopkgtest apt-utils piuparts debootstrap
  # the Windows installers and their signatures, reproducible; the programs'
  # icon made from the PNGs (packaging/icons/windows-icon.sh)
  wixl msitools faketime osslsigncode icoutils
  # signing with a key on a PKCS#11 token, tested with SoftHSM as the token
  # (opensc's pkcs11-tool puts the certificate on it)
  softhsm2 libengine-pkcs11-openssl opensc
)
if [ "${1:-}" = "--list" ]; then printf '%s\n' "${packages[@]}"; exit 0; fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing Debian packages: ${missing[*]}"
sudo=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "run as root or install sudo" >&2; exit 1; }
  sudo=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
# wine32:i386 needs the i386 architecture beside the machine's own.
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  "${sudo[@]}" dpkg --add-architecture i386
fi
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
