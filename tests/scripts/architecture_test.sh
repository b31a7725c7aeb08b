#!/usr/bin/env bash
# The folders of src/ include one another one way only, in the order of the parts (a folder may
# include the folders before it, never one after it), and the control's own folders include no
# Qt header; the public headers (include/) name nothing of the inside. Fails with the offending
# lines.
set -euo pipefail
root="$1"
order=(base core paper pagefiles drawing playback printing window control qt)
declare -A rank
for i in "${!order[@]}"; do rank[${order[$i]}]=$i; done

failed=0
for dir in "$root"/src/*/; do
  folder=$(basename "$dir")
  if [[ -z "${rank[$folder]+set}" ]]; then
    echo "src/$folder is not in the order of the parts"
    failed=1
    continue
  fi
  while IFS= read -r line; do
    file=${line%%:*}
    included=$(sed -E 's/.*#include "([a-z_]+)\/.*/\1/' <<<"$line")
    [[ "$included" == "$folder" || "$included" == folivex ]] && continue
    if [[ -z "${rank[$included]+set}" || ${rank[$included]} -gt ${rank[$folder]} ]]; then
      echo "${file#"$root"/}: src/$folder includes src/$included, which comes after it"
      failed=1
    fi
  done < <(grep -HE '^#include "[a-z_]+/' "$dir"* || true)
  if [[ "$folder" != qt ]] && grep -HnE '^#include <Q' "$dir"*; then
    echo "src/$folder includes Qt"
    failed=1
  fi
done
if grep -rn 'internals\|surface_model' "$root/include"; then
  echo "include/ names the control's or the Qt realisation's inside"
  failed=1
fi
# A play reads its page and calls its target: the player takes no orders from the print run and
# enables nothing of the window, the targets are told what they need instead of reaching back
# into the player, and the page store and the player leave the window's controls to the preview
# session. Where a page goes is the host's Output as EndDocument reads it, never a value swapped
# around a play.
if grep -rnE 'printRunGoesOn|EnablePlayingControls|OutputTarget' "$root/src"; then
  echo "src/ steers a play through the player instead of the target it is given"
  failed=1
fi
if grep -nw 'Player' "$root/src/playback/target.h"; then
  echo "src/playback/target.h names the player"
  failed=1
fi
if grep -rnE 'ControlId|ZoomList|window\.|Window&' "$root/src/playback" "$root/src/pagefiles"; then
  echo "src/playback or src/pagefiles reaches into the window"
  failed=1
fi
if grep -rnE '\bs\.Output\s*=[^=]' "$root/src" |
  grep -vE '^[^:]*/src/(drawing/page_setup_properties|control/persistence)\.cpp:'; then
  echo "Output is written outside its property and its persistence"
  failed=1
fi
exit $failed
