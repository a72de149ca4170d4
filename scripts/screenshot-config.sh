#!/usr/bin/env bash
# Makes docs/config-window.png: the demo's configuration window on a virtual
# X screen, with one picture unchecked and another selected. Needs a build.
set -euo pipefail
cd "$(dirname "$0")/.."
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
./build/tools/kvtool/kvtool demo -o "$work/Demo.scr" --runtime build/app/kvsaver > /dev/null
cat > "$work/shoot.sh" <<SHOOT
#!/bin/sh
SDL_AUDIODRIVER=dummy XDG_RUNTIME_DIR="$work" "$work/Demo.scr" /C 2>/dev/null &
runtime=\$!
sleep 3
xdotool mousemove 275 656 click 1   # aurora's check box
sleep 0.5
xdotool mousemove 460 352 click 1   # the snowy night
sleep 0.5
xdotool mousemove 20 20
sleep 0.5
import -window root -crop 800x600+240+212 +repage docs/config-window.png
kill \$runtime
SHOOT
chmod 700 "$work" && chmod +x "$work/shoot.sh"
xvfb-run -a -s "-screen 0 1280x1024x24" "$work/shoot.sh"
