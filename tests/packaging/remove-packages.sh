#!/usr/bin/env bash
# Removes the packages irg2008 and irg2008-cli when a test left them installed.
installed=()
for p in irg2008 irg2008-cli; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' && installed+=("$p")
done
[ ${#installed[@]} -eq 0 ] || apt-get remove -y -qq "${installed[@]}" >/dev/null 2>&1 || true
