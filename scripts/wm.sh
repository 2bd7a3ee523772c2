# Starting a window manager on the X server in $DISPLAY (sourced).
#   start_wm NAME LOG   starts it, waits until it manages the screen and
#                       sets WM_PID; fails when it does not come up.
#                       NAME "none" runs no window manager.
start_wm() {
  local name=$1 log=$2
  case "$name" in
    none) sleep infinity & WM_PID=$!; return 0 ;;   # bare X server, for comparison
    openbox) openbox --sm-disable >"$log" 2>&1 & ;;
    metacity) metacity --sm-disable >"$log" 2>&1 & ;;
    xfwm4) xfwm4 --compositor=off --sm-client-disable >"$log" 2>&1 & ;;
    *) "$name" >"$log" 2>&1 & ;;
  esac
  WM_PID=$!
  for _ in $(seq 200); do
    # A manager announces itself through _NET_SUPPORTING_WM_CHECK on the root.
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    kill -0 "$WM_PID" 2>/dev/null || break
    sleep 0.05
  done
  echo "window manager $name did not start:" >&2
  cat "$log" >&2
  return 1
}
