#!/bin/bash
# The layer check on a copy of the tree: it passes on the tree as it is and
# fails on each planted include that dodges the layers.
#   tst_checklayers.sh SOURCE_DIR
set -euo pipefail
src=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/tst_checklayers.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0

fresh_copy() {
  rm -rf "$work/tree"
  mkdir -p "$work/tree/scripts"
  cp "$src/scripts/check-layers.sh" "$work/tree/scripts/"
  for d in platform core cloud windows commands settings app; do cp -r "$src/$d" "$work/tree/"; done
}

# expect pass|fail FILE LINE: plants LINE at the top of FILE in a fresh copy.
expect() {
  local want=$1 file=$2 line=$3 rc=0
  fresh_copy
  if [ -n "$file" ]; then
    mkdir -p "$(dirname "$work/tree/$file")"
    { echo "$line"; cat "$work/tree/$file" 2>/dev/null || true; } > "$work/tree/$file.new"
    mv "$work/tree/$file.new" "$work/tree/$file"
  fi
  bash "$work/tree/scripts/check-layers.sh" > "$work/out" 2>&1 || rc=$?
  if { [ "$want" = pass ] && [ $rc -ne 0 ]; } || { [ "$want" = fail ] && [ $rc -eq 0 ]; }; then
    echo "FAIL: expected $want with '$line' in ${file:-nothing}:"; cat "$work/out"; failures=$((failures + 1))
  else
    echo "ok: $want with '$line' in ${file:-nothing}"
  fi
}

expect pass "" ""
expect fail windows/dockwnd.h '#include <app/mainmenu.h>'
expect fail core/inifileinf.h '#include "app/mainmenu.h"'
expect fail windows/dockwnd.h '#include <X11/Xlib.h>'
expect fail windows/dockwnd.cpp '  #  include <xcb/xcb.h>'
expect fail app/getserialnumber.cpp '#include <hidapi.h>'
expect fail commands/softwareinf.cpp '#include <gio/gdesktopappinfo.h>'
expect fail app/mainmenu.cpp '#include <libudev.h>'
expect fail app/mainmenu_audio.cpp '#include <pulse/pulseaudio.h>'
expect fail settings/otherset.cpp '#include <QX11Info>'
expect fail cloud/machinetrans.cpp '#include "mainmenu.h"'
expect pass platform/x11/x11focus.cpp '#include <X11/Xlib.h>'
expect pass platform/linux/pulsesoundserver.cpp '#include <pulse/stream.h>'
expect pass windows/dockwnd.cpp '#include <QWidget>'
expect pass app/mainmenu.cpp '#include "windows/dockwnd.h"'
[ $failures -eq 0 ]
