#!/bin/bash
# Fails when an include runs upwards. Layers, lowest first:
#   platform (with platform/x11) < core < cloud < windows < commands < settings < app
# A file may include its own folder and any lower layer, always folder-qualified
# from the one include root ("core/inifileinf.h"). tests/, bench/ and tools/
# stand outside the layers.
set -euo pipefail
cd "$(dirname "$0")/.."
rank() {
  case "$1" in
    platform) echo 0 ;; core) echo 1 ;; cloud) echo 2 ;; windows) echo 3 ;;
    commands) echo 4 ;; settings) echo 5 ;; app) echo 6 ;; *) echo -1 ;;
  esac
}
status=0
for dir in platform core cloud windows commands settings app; do
  mine=$(rank "$dir")
  while IFS=: read -r file line text; do
    inc=$(sed -E 's/.*#include "([^"]+)".*/\1/' <<<"$text")
    case "$inc" in ui_*|*.moc|moc_*) continue ;; esac
    top=${inc%%/*}
    if [ "$top" = "$inc" ]; then
      echo "$file:$line: include \"$inc\" names no folder"; status=1; continue
    fi
    theirs=$(rank "$top")
    if [ "$theirs" -lt 0 ] || [ "$theirs" -gt "$mine" ]; then
      echo "$file:$line: $dir/ may not include \"$inc\""; status=1
    fi
  done < <(grep -rnE '^\s*#\s*include "' "$dir" --include='*.h' --include='*.cpp' --include='*.c' || true)
done
[ $status -eq 0 ] && echo "layers: every include runs down"
exit $status
