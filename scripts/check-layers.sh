#!/bin/bash
# Fails when an include runs upwards or reaches past the platform layer.
# Layers, lowest first:
#   platform (with its backends) < core < cloud < windows < commands < settings < app
# A file may include its own folder and any lower layer, always in quotes and
# folder-qualified from the one include root ("core/inifileinf.h"). The window
# system, device, sound and desktop libraries (X11, xcb, hidapi, udev,
# libpulse, GLib/GIO, Qt's X11 extras) are included under platform/ only.
# tests/, bench/ and tools/ stand outside the layers.
set -euo pipefail
cd "$(dirname "$0")/.."
layers=(platform core cloud windows commands settings app)
rank() {
  local i
  for i in "${!layers[@]}"; do [ "${layers[$i]}" = "$1" ] && { echo "$i"; return; }; done
  echo -1
}
# Folders of the tree: a project header named in angle brackets would compile
# through the one include root and dodge the quoted-include check.
project_dirs='platform|core|cloud|windows|commands|settings|app|forms|resources|tests|bench|tools'
system_only='X11/|xcb/|hidapi|libudev\.h|pulse/|gio/|glib\.h|glib/|glib-object\.h|QX11Info|QtX11Extras/'
status=0
for dir in "${layers[@]}"; do
  mine=$(rank "$dir")
  while IFS=: read -r file line text; do
    if [[ "$text" =~ \#[[:space:]]*include[[:space:]]*\<([^>]+)\> ]]; then
      inc=${BASH_REMATCH[1]}
      if [[ "$inc" =~ ^($project_dirs)/ ]]; then
        echo "$file:$line: include <$inc> names a project header in angle brackets; use \"$inc\""; status=1
      elif [ "$dir" != platform ] && [[ "$inc" =~ ^($system_only) ]]; then
        echo "$file:$line: $dir/ may not include <$inc>: only platform/ talks to the window system, devices and sound server"; status=1
      fi
      continue
    fi
    [[ "$text" =~ \#[[:space:]]*include[[:space:]]*\"([^\"]+)\" ]] || continue
    inc=${BASH_REMATCH[1]}
    case "$inc" in ui_*|*.moc|moc_*) continue ;; esac
    top=${inc%%/*}
    if [ "$top" = "$inc" ]; then
      echo "$file:$line: include \"$inc\" names no folder"; status=1; continue
    fi
    theirs=$(rank "$top")
    if [ "$theirs" -lt 0 ] || [ "$theirs" -gt "$mine" ]; then
      echo "$file:$line: $dir/ may not include \"$inc\""; status=1
    fi
  done < <(grep -rnE '^\s*#\s*include\s*["<]' "$dir" --include='*.h' --include='*.cpp' --include='*.c' || true)
done
[ $status -eq 0 ] && echo "layers: every include runs down"
exit $status
