#!/usr/bin/env bash
# Builds what a release delivers into dist/ (the Debian source and binary
# packages, the Windows installers, the portable zips, SHA256SUMS) from the
# committed tree, working in build/release/; with --check runs the checks that
# take minutes and so stay out of every test run. The Windows programs and
# installers are signed when IRG_SIGN_CERT and IRG_SIGN_KEY name a
# code-signing certificate and its key, or IRG_SIGN_PKCS11_MODULE and
# IRG_SIGN_PKCS11_URI a key on a token, and time-stamped when IRG_SIGN_TSA
# names a time-stamping server (packaging/windows/sign.sh).
#
#   bash scripts/release.sh           # build the release files
#   bash scripts/release.sh --check   # build them, then check them
#
# One section per kind of delivery, each a pair of functions NAME_build and
# NAME_check; `sections` lists them in the order they run.
set -euo pipefail
cd "$(dirname "$0")/.."
src=$PWD
out=$src/build/release
dist=$src/dist
# Dates in what is built: the last changelog entry's, unless given.
SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(date -d "$(dpkg-parsechangelog -l debian/changelog -S Date)" +%s)}
export SOURCE_DATE_EPOCH
check=no
case "${1:-}" in
  --check) check=yes ;;
  '') ;;
  *) echo "usage: bash scripts/release.sh [--check]" >&2; exit 2 ;;
esac

say() { printf '\n== %s\n' "$*"; }
fail() { echo "FAIL: $*" >&2; exit 1; }

# copy_tree DEST: the committed tree (what a release is made of), without
# build trees, dist/ or anything else git ignores.
copy_tree() {
  rm -rf "$1" && mkdir -p "$1"
  git -C "$src" archive HEAD | tar -C "$1" -xf -
}

###############################################################################
# Debian: the source package and the binary packages irg2008-cli and irg2008.
###############################################################################
debian_out=$out/debian
arch=$(dpkg --print-architecture)
debian_version=$(dpkg-parsechangelog -l debian/changelog -S Version)
debian_upstream=${debian_version%-*}
# The earlier releases, each built from the commit that made it: the upgrade
# checks start from them. 1.0.0 is one package (window and batch tool
# together), 1.1.0 the two; both native packages.
debian_earlier=("1.0.0 89f692c26f2deda208421b8957a6595a4db3022d"
                "1.1.0 d3f17eadbc395615a7fdc780dd6f51193bc4fb75")
debian_suite=bookworm

# debian_build_in DIR [dpkg-buildpackage options]: builds a copy of the tree in
# DIR/irg2008 beside its upstream tarball, the same tree without debian/; the
# package files land in DIR.
debian_build_in() {
  local dir=$1; shift
  copy_tree "$dir/irg2008"
  git -C "$src" archive --format=tar --prefix="irg2008-$debian_upstream/" HEAD -- . ':(exclude)debian' |
    xz -6 -T1 >"$dir/irg2008_$debian_upstream.orig.tar.xz"
  (cd "$dir/irg2008" && dpkg-buildpackage -us -uc -j2 "$@") >"$dir/build.log" 2>&1 ||
    { tail -n 60 "$dir/build.log"; fail "dpkg-buildpackage in $dir (log: $dir/build.log)"; }
}

# The source package (the .dsc, the upstream tarball, the Debian tarball) and
# the binary packages.
debian_files() {
  ls "$1"/irg2008_"$debian_version".dsc "$1"/irg2008_"$debian_upstream".orig.tar.xz \
     "$1"/irg2008_"$debian_version".debian.tar.xz "$1"/*_"$debian_version"_*.deb
}

debian_build() {
  say "Debian: irg2008 $debian_version"
  rm -rf "$debian_out/first"
  debian_build_in "$debian_out/first"
  find "$debian_out" -maxdepth 1 -type f \( -name "*_${debian_version}*" -o -name "*_$debian_upstream.orig.*" \) -delete
  cp "$debian_out"/first/*_"$debian_version"* "$debian_out/first/irg2008_$debian_upstream.orig.tar.xz" "$debian_out/"
  rm -f "$dist"/*.deb "$dist"/*.dsc "$dist"/*.tar.xz
  cp $(debian_files "$debian_out/first") "$dist/"
  (cd "$debian_out" && ls -l ./*_"$debian_version"* ./*_"$debian_upstream".orig.tar.xz)
}

# The mirror this machine's apt takes the suite from.
debian_mirror() {
  apt-get indextargets --format '$(REPO_URI) $(RELEASE)' 'Created-By: Packages' |
    awk -v suite="$debian_suite" '$2 == suite { print $1; exit }'
}

# A minimal root of the suite (debootstrap's minbase), kept as a tarball
# between runs: piuparts starts from it, and so does the measure of what
# installing a package pulls in.
debian_base() {
  local base=$debian_out/$debian_suite-minbase.tgz
  if [ ! -s "$base" ]; then
    local root
    root=$(mktemp -d)
    debootstrap --variant=minbase "$debian_suite" "$root" "$1" >"$debian_out/debootstrap.log" 2>&1 ||
      { tail -n 30 "$debian_out/debootstrap.log"; rm -rf "$root"; fail "debootstrap"; }
    tar -C "$root" -czf "$base.new" . && mv "$base.new" "$base"
    rm -rf "$root"
  fi
  echo "$base"
}

# debian_pulls BASE DEB [apt options]: what installing DEB alone into a fresh
# minimal root pulls in, as apt plans it: the number of packages (DEB
# included), their installed size in kB, their names.
debian_pulls() {
  local base=$1 deb=$2 root status=0
  shift 2
  root=$(mktemp -d)
  tar -C "$root" -xzf "$base"
  cp /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true
  cp "$deb" "$root/tmp/"
  chroot "$root" apt-get update -qq >/dev/null 2>&1 || status=$?
  [ "$status" -eq 0 ] || { rm -rf "$root"; fail "apt-get update in the minimal root"; }
  chroot "$root" apt-get install --simulate "$@" "/tmp/$(basename "$deb")" >"$root/tmp/plan" 2>&1 || status=$?
  [ "$status" -eq 0 ] || { cat "$root/tmp/plan"; rm -rf "$root"; fail "apt-get --simulate $(basename "$deb")"; }
  local names others size
  names=$(awk '$1 == "Inst" { print $2 }' "$root/tmp/plan" | sort)
  # The sum of the packages' own Installed-Size: the root's package lists
  # for the others, the .deb itself for DEB.
  others=$(grep -vx "$(dpkg-deb -f "$deb" Package)" <<<"$names" || true)
  size=0
  if [ -n "$others" ]; then
    size=$(chroot "$root" apt-cache show --no-all-versions $others | awk '/^Installed-Size:/ { s += $2 } END { print s + 0 }')
  fi
  size=$((size + $(dpkg-deb -f "$deb" Installed-Size)))
  rm -rf "$root"
  echo "$(wc -l <<<"$names") $size $(tr '\n' ' ' <<<"$names")"
}

# debian_earlier_build VERSION COMMIT: the packages of an earlier release,
# built once from its commit (kept between runs), and a repository of them
# for piuparts to install from; prints the repository's folder.
debian_earlier_build() {
  local version=$1 commit=$2 dir=$debian_out/earlier-$1
  if ! ls "$dir"/*_"${version}"_"$arch".deb >/dev/null 2>&1; then
    rm -rf "$dir" && mkdir -p "$dir/irg2008"
    git -C "$src" archive "$commit" | tar -C "$dir/irg2008" -xf -
    # -d: 1.0.0's Build-Depends name pkg-config, which it never used and
    # which this project no longer installs. Its tests ran when it was made.
    (cd "$dir/irg2008" && DEB_BUILD_OPTIONS=nocheck dpkg-buildpackage -us -uc -b -d -j2) >"$dir/build.log" 2>&1 ||
      { tail -n 60 "$dir/build.log" >&2; fail "building $version"; }
  fi
  rm -rf "$dir/repo" && mkdir -p "$dir/repo"
  cp $(ls "$dir"/*_"${version}"_"$arch".deb | grep -v dbgsym) "$dir/repo/"
  (cd "$dir/repo" && dpkg-scanpackages --multiversion . /dev/null >Packages 2>/dev/null)
  echo "$dir/repo"
}

debian_check() {
  local mirror first second base
  mirror=$(debian_mirror)
  [ -n "$mirror" ] || fail "no $debian_suite source in apt's configuration"
  first=$debian_out/first
  second=$debian_out/second

  say "Debian: a second build, in another directory, byte for byte the same"
  rm -rf "$second"
  debian_build_in "$second"
  local differ=0 n=0 f
  for f in $(debian_files "$first"); do
    n=$((n + 1))
    if cmp -s "$f" "$second/$(basename "$f")"; then echo "same: $(basename "$f")"
    else echo "DIFFERENT: $(basename "$f")"; differ=1; fi
  done
  [ "$differ" -eq 0 ] || fail "the second build differs"
  echo "$n files identical"

  local row version commit repo repos=()
  for row in "${debian_earlier[@]}"; do
    read -r version commit <<<"$row"
    say "Debian: irg2008 $version, from $commit"
    repo=$(debian_earlier_build "$version" "$commit")
    repos+=("$version $repo")
    ls -l "$debian_out/earlier-$version"/*_"$version"_"$arch".deb
  done

  say "Debian: a minimal $debian_suite root from $mirror"
  base=$(debian_base "$mirror")
  ls -l "$base"

  local debs=("$first/irg2008-cli_${debian_version}_$arch.deb" "$first/irg2008_${debian_version}_$arch.deb") log
  for row in "${repos[@]}"; do
    read -r version repo <<<"$row"
    say "Debian: piuparts (install and purge; install $version, upgrade, purge)"
    log=$debian_out/piuparts-from-$version.log
    rm -f "$log"
    piuparts --distribution="$debian_suite" --mirror="$mirror" --basetgz="$base" \
      --bindmount="$repo" --extra-repo="deb [trusted=yes] file://$repo ./" \
      --log-file="$log" "${debs[@]}" >/dev/null 2>&1 ||
      { tail -n 40 "$log"; fail "piuparts from $version (log: $log)"; }
    grep -E 'PASS:|FAIL:|SKIP:|Can.t test' "$log" | sed 's/^[0-9]*m[0-9.]*s //'
    grep -q 'PASS: Installation, upgrade and purging tests' "$log" ||
      fail "piuparts did not test the upgrade from $version"
  done

  say "Debian: what installing irg2008-cli alone pulls into a minimal $debian_suite root"
  local label deb pulls recommends single=$debian_out/earlier-1.0.0
  # Sizes in MB of 10^6 bytes, as apt gives them.
  printf '%-62s %9s %15s\n' "" packages "installed size"
  for row in "before: irg2008 1.0.0 (one package)|$single/irg2008_1.0.0_$arch.deb" \
             "after: irg2008-cli $debian_version|${debs[0]}"; do
    label=${row%%|*} deb=${row#*|}
    for recommends in "" --no-install-recommends; do
      pulls=$(debian_pulls "$base" "$deb" $recommends)
      printf '%-62s %9s %12s MB\n' "$label${recommends:+, $recommends}" "${pulls%% *}" \
        "$(awk -v k="$(cut -d' ' -f2 <<<"$pulls")" 'BEGIN { printf "%.1f", k * 1024 / 1e6 }')"
      if [[ $label == after* ]] && grep -qiE 'qt|font|libx|mesa|libgl' <<<"$(cut -d' ' -f3- <<<"$pulls")"; then
        fail "irg2008-cli pulls in a graphical package: $(cut -d' ' -f3- <<<"$pulls")"
      fi
    done
  done
  echo "after, the packages: $(cut -d' ' -f3- <<<"$pulls")"
}

###############################################################################
# Windows: irg2008.exe, irg2008-cli.exe and irg2008-paie.exe cross-built from
# the committed tree for x64 (preset windows) and, when the tree has its
# preset, for 32-bit x86 (windows-x86); per architecture its installers and
# its portable zip; signed when a key is given (packaging/windows/sign.sh).
###############################################################################
windows_out=$out/windows
windows_version=$(sed -n 's/^project(irg2008 VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
# Architecture, preset (its binaryDir is build/PRESET).
windows_archs=("x64 windows")
if git -C "$src" show HEAD:CMakePresets.json | grep -q '"name": "windows-x86"'; then
  windows_archs+=("x86 windows-x86")
fi

# windows_build_in DIR: the committed tree (git archive) cross-built in DIR,
# for each architecture.
windows_build_in() {
  local dir=$1 row a preset
  rm -rf "$dir" && mkdir -p "$dir/src"
  git -C "$src" archive HEAD | tar -C "$dir/src" -xf -
  for row in "${windows_archs[@]}"; do
    read -r a preset <<<"$row"
    (cd "$dir/src" && cmake --preset "$preset" -DIRG_BUILD_TESTS=OFF -DIRG_BUILD_BENCH=OFF &&
       cmake --build --preset "$preset" --target irg2008 irg2008-cli irg2008-paie) >"$dir/build-$a.log" 2>&1 ||
      { tail -n 40 "$dir/build-$a.log"; fail "the Windows $a build in $dir (log: $dir/build-$a.log)"; }
  done
}

# windows_deliver DIR OUT: DIR's programs signed, then each architecture's
# installers (signed) and zip written to OUT.
windows_deliver() {
  local dir=$1 to=$2 row a preset bin programs
  for row in "${windows_archs[@]}"; do
    read -r a preset <<<"$row"
    bin=$dir/src/build/$preset
    programs=("$bin/app/irg2008.exe" "$bin/cli/irg2008-cli.exe" "$bin/cli/irg2008-paie.exe")
    bash packaging/windows/sign.sh "${programs[@]}"
    bash packaging/windows/build-msi.sh "$a" "$windows_version" "${programs[@]}" "$to"
    bash packaging/windows/sign.sh "$to"/irg2008-"$windows_version"-"$a"*.msi
    bash packaging/windows/build-zip.sh "$a" "$windows_version" "${programs[@]}" "$to"
  done
}

windows_build() {
  say "Windows: irg2008 $windows_version ($(printf '%s ' "${windows_archs[@]%% *}"))"
  windows_build_in "$windows_out/first"
  rm -f "$dist"/irg2008-*.msi "$dist"/irg2008-*-windows-*.zip
  windows_deliver "$windows_out/first" "$dist"
  (cd "$dist" && ls -l irg2008-"$windows_version"-*)
}

windows_check() {
  say "Windows: a second build, in another directory, byte for byte the same"
  windows_build_in "$windows_out/second"
  windows_deliver "$windows_out/second" "$windows_out/second/dist" >/dev/null
  local differ=0 f
  for f in "$windows_out"/second/dist/*; do
    if cmp -s "$f" "$dist/$(basename "$f")"; then echo "same: $(basename "$f")"
    else echo "DIFFERENT: $(basename "$f")"; differ=1; fi
  done
  [ "$differ" -eq 0 ] || fail "the second Windows build differs"
}

sections=(debian windows)

# A time stamp is the server's answer of the moment, new bytes at every
# signing: the check, which proves that two builds are the same bytes, signs
# without one (everything else as given).
if [ "$check" = yes ] && [ -n "${IRG_SIGN_TSA:-}" ]; then
  echo "release check: IRG_SIGN_TSA left out (a time stamp differs at every run); run without --check to stamp"
  unset IRG_SIGN_TSA
fi

bash scripts/deps.sh
mkdir -p "$dist"
for section in "${sections[@]}"; do "${section}_build"; done
# What a user checks the downloads against: sha256sum -c SHA256SUMS
(cd "$dist" && rm -f SHA256SUMS && find . -maxdepth 1 -type f ! -name SHA256SUMS -printf '%f\n' | LC_ALL=C sort |
   xargs sha256sum > SHA256SUMS && cat SHA256SUMS)
if [ "$check" = yes ]; then
  [ "$(id -u)" -eq 0 ] || fail "the release check (piuparts, debootstrap) needs root"
  for section in "${sections[@]}"; do "${section}_check"; done
  say "PASS: release check"
fi
