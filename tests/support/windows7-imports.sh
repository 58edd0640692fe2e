#!/usr/bin/env bash
# Whether Windows 7 SP1 can load the programs, from their PE headers: the
# subsystem version at most 6.1, and every imported function one of those
# listed in windows7-imports.txt (checked against Windows 7's exports).
#   windows7-imports.sh OBJDUMP PROGRAM.exe...
set -u
here=$(cd "$(dirname "$0")" && pwd)
objdump=$1
shift
failures=0
for exe in "$@"; do
    name=$(basename "$exe")
    header=$("$objdump" -p "$exe") || { echo "FAIL: $objdump cannot read $exe"; exit 1; }
    major=$(awk '/^MajorSubsystemVersion/{print $2}' <<< "$header")
    minor=$(awk '/^MinorSubsystemVersion/{print $2}' <<< "$header")
    if (( major > 6 || (major == 6 && minor > 1) )); then
        echo "FAIL: $name: subsystem version $major.$minor, Windows 7 is 6.1"
        failures=$((failures + 1))
    fi
    imports=$(awk '/DLL Name:/{dll = toupper($3); next} /^\t[0-9a-f]+\t/ && dll != "" {print dll, $NF}' <<< "$header" | sort -u)
    [[ -n $imports ]] || { echo "FAIL: $name: no imports read"; failures=$((failures + 1)); continue; }
    unknown=$(comm -23 <(printf '%s\n' "$imports") <(grep -v '^#' "$here/windows7-imports.txt" | sort -u))
    if [[ -n $unknown ]]; then
        echo "FAIL: $name imports what is not known to be in Windows 7 SP1:"
        sed 's/^/  /' <<< "$unknown"
        failures=$((failures + 1))
    else
        echo "ok: $name: subsystem $major.$minor, $(wc -l <<< "$imports") imports, all in Windows 7 SP1"
    fi
done
[[ $failures -eq 0 ]]
