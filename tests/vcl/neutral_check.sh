#!/usr/bin/env bash
# The neutral core of the framework, the names ui/ includes from it
# (vcl/include/) and the window's unit stay neutral: no toolkit or system
# header, no Qt macro, no platform #ifdef there (platform code lives in the
# backends' folders only, vcl/qt/ and vcl/win32/).
#   neutral_check.sh SOURCE_DIR
set -u
cd "$1" || exit 1
pattern='#[[:space:]]*include[[:space:]]*<(Q[A-Za-z]*|windows\.h|winuser\.h|xcb/.*)>|Q_OBJECT|Q_PROPERTY|Q_INVOKABLE|\bQString\b|\bQWidget\b|\bHWND\b|_WIN32|Q_OS_|__linux__'
found=$(grep -nE "$pattern" vcl/core/* vcl/include/vcl/* ui/*.h ui/*.cpp 2>/dev/null)
if [ -n "$found" ]; then
  echo "FAIL - platform code in neutral files:"
  echo "$found"
  echo "0 passed, 1 failed"
  exit 1
fi
echo "ok   - vcl/core, vcl/include and ui name no toolkit or system type"
echo "1 passed, 0 failed"
