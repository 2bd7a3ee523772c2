#!/bin/bash
# The layer check on a copy of the tree: it passes on the tree as it is, finds
# each planted include that dodges the layers, however it is spelled, and
# passes the planted includes that keep to them.
#   tst_checklayers.sh SOURCE_DIR
set -euo pipefail
src=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/tst_checklayers.XXXXXX")
trap 'rm -rf "$work"' EXIT
tree=$work/tree
mkdir -p "$tree/scripts"
cp "$src"/scripts/check-layers.* "$tree/scripts/"
for d in platform core cloud windows commands settings app; do cp -r "$src/$d" "$tree/"; done
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# check RC: runs the check on the copy, which must end with RC.
check() {
  local rc=0
  bash "$tree/scripts/check-layers.sh" > "$work/out" 2>&1 || rc=$?
  [ $rc -eq "$1" ] || { fail "the check ended with $rc, not $1:"; cat "$work/out"; }
}

check 0

# expect pass|fail FOLDER EXT TEXT: TEXT (one or more lines) is planted in a
# file of its own, FOLDER/plantedN.EXT; the check must report that file
# (fail) or not (pass).
n=0
planted=()
expect() {
  n=$((n + 1))
  local file=$2/planted$n.$3
  printf '%s\n' "$4" > "$tree/$file"
  planted+=("$1 $file")
  echo "planted, must $1: $file: $(printf '%q' "$4")"
}

# Upwards, past the platform layer, or a project header in angle brackets.
expect fail windows h '#include <app/mainmenu.h>'
expect fail core h '#include "app/mainmenu.h"'
expect fail windows h '#include <X11/Xlib.h>'
expect fail windows cpp '  #  include <xcb/xcb.h>'
expect fail app cpp '#include <hidapi.h>'
expect fail commands cpp '#include <gio/gdesktopappinfo.h>'
expect fail app cpp '#include <libudev.h>'
expect fail app cpp '#include <pulse/pulseaudio.h>'
expect fail settings cpp '#include <QX11Info>'
expect fail windows cpp '#include <xkbcommon/xkbcommon.h>'
expect fail app cpp '#include <qpa/qplatformnativeinterface.h>'
expect fail app cpp '#include <QtGui/5.15.8/QtGui/qpa/qplatformnativeinterface.h>'
expect fail settings cpp '#include <openssl/evp.h>'
expect fail cloud cpp '#include "mainmenu.h"'
expect fail cloud cpp '#include "tests/support/envguard.h"'

# Paths that normalise to something else, or leave the include root.
expect fail core h '#include "core/../app/mainmenu.h"'
expect fail windows h '#include <./app/mainmenu.h>'
expect fail windows h '#include "../app/mainmenu.h"'
expect fail app cpp '#include "core//inifileinf.h"'
expect fail app cpp '#include "./core/inifileinf.h"'
expect fail windows cpp '#include "/usr/include/X11/Xlib.h"'
expect fail windows cpp '#include </usr/include/X11/Xlib.h>'
expect fail app cpp '#include "core\inifileinf.h"'
expect fail app cpp '#include "core/notes.txt"'

# Every header and source name the check reads, and every kind of include.
for ext in h hpp hh hxx inl c cc cxx; do
  expect fail core "$ext" '#include "app/mainmenu.h"'
done
expect fail core h '#include_next <X11/Xlib.h>'
expect fail core h '#import "app/mainmenu.h"'
expect fail windows cpp '#if __has_include(<X11/Xlib.h>)'
expect fail windows cpp '#elif defined(X) && __has_include ( "app/mainmenu.h" )'
expect fail windows cpp '#if __has_include_next(<openssl/evp.h>)'

# Spellings the check cannot read or that hide the path.
expect fail core h '#include AMBERTIDE_HEADER'
expect fail core h '#if __has_include(AMBERTIDE_HEADER)'
expect fail app cpp $'#include \\\n"core/inifileinf.h"'
expect fail app cpp $'#include "core/\\\ninifileinf.h"'
expect fail app cpp $'#inc\\\nlude "core/inifileinf.h"'
expect fail windows cpp '#/**/include <X11/Xlib.h>'
expect fail app cpp '#include /* why */ "core/inifileinf.h"'
expect fail windows cpp $'#include /*\n*/ <X11/Xlib.h>'
expect fail windows cpp '/* note */ #include <X11/Xlib.h>'
expect fail windows cpp $'/* a note\n   over lines */ #include <X11/Xlib.h>'
expect fail windows cpp '%:include <X11/Xlib.h>'
expect fail windows cpp $'\xef\xbb\xbf#include <X11/Xlib.h>'
expect fail windows cpp $'#include <X11/Xlib.h>\r'
expect fail windows cpp $'int n = 1\'000\'000; char c = \'"\';\n#include <X11/Xlib.h>'
expect fail windows cpp $'auto s = R"x(a)" )x";\n#include <X11/Xlib.h>'
expect fail windows cpp '/* never closed'
expect fail windows cpp 'auto s = R"x( never closed'

# What keeps to the layers passes, also where a careless reading would not.
expect pass platform/x11 cpp '#include <X11/Xlib.h>'
expect pass platform/x11 cpp '#include <xkbcommon/xkbcommon.h>'
expect pass platform cpp '#include <qpa/qplatformnativeinterface.h>'
expect pass platform cpp '#include <openssl/sha.h>'
expect pass platform/linux cpp '#include <pulse/stream.h>'
expect pass windows cpp '#include <QWidget>'
expect pass app cpp '#include "windows/dockwnd.h"'
expect pass app cpp '#include "core/inifileinf.h"'
expect pass app cpp '  #  include "core/inifileinf.h" // the settings store'
expect pass app cpp '#include <QtWidgets/QWidget> /* Qt */'
expect pass core h '#include "ui_dockwnd.h"'
expect pass windows cpp '#if __has_include(<QtGlobal>)'
expect pass windows cpp '#if defined(__has_include)'
expect pass windows cpp '// #include <X11/Xlib.h>'
expect pass windows cpp $'/*\n#include <X11/Xlib.h>\n*/'
expect pass windows cpp $'auto s = R"x(\n#include <X11/Xlib.h>\n)x";'
expect pass windows cpp $'auto s = "#include <X11/Xlib.h>";\nchar c = \'#\';'
expect pass windows cpp $'int x; // a note \\\n#include <X11/Xlib.h>'

# A link in a layer folder could lead an include anywhere.
ln -s ../app "$tree/core/applink"
planted+=("fail core/applink")

check 1
cat "$work/out"
for entry in "${planted[@]}"; do
  want=${entry%% *} file=${entry#* }
  if grep -q "^$file[:]" "$work/out"; then
    [ "$want" = fail ] || fail "$file is reported"
  else
    [ "$want" = pass ] || fail "$file is not reported"
  fi
done
# The includes that keep to the layers pass on their own too.
for entry in "${planted[@]}"; do
  [ "${entry%% *}" = fail ] && rm -f "$tree/${entry#* }"
done
check 0
[ $failures -eq 0 ]
