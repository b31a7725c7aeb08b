#!/usr/bin/env bash
# The folders of src/ include one another one way only, in the order of the parts (a folder may
# include the folders before it, never one after it), and the control's own folders include no
# Qt header; the folders of the Qt realisation (src/qt/<folder>) include one another one way only
# as well; the public headers (include/) name nothing of the inside. Fails with the offending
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
  done < <(grep -rHE '^#include "[a-z_]+/' "$dir" || true)
  if [[ "$folder" != qt ]] && grep -rHnE '^#include <Q' "$dir"; then
    echo "src/$folder includes Qt"
    failed=1
  fi
done
# Inside src/qt: the printing system's client and job files, the surfaces drawn on (which print
# through them), the dialogs of a print run, the viewer (the widget, which runs a print session)
# and the host (which asks the progress dialog whether input is held). Every source sits in one of
# these folders. The one include against the order: the print choice names its destination list
# for screen readers through the viewer's accessibility, which installs the interface that does it.
qt_order=(printing surfaces dialogs viewer host)
declare -A qt_rank
for i in "${!qt_order[@]}"; do qt_rank[${qt_order[$i]}]=$i; done
qt_allowed='src/qt/dialogs/print_choice.cpp:qt/viewer/accessibility.h'
while IFS= read -r file; do
  relative=${file#"$root"/src/qt/}
  if [[ "$relative" != */* ]]; then
    echo "src/qt/$relative is in no folder of the Qt realisation"
    failed=1
  fi
done < <(find "$root/src/qt" -type f \( -name '*.cpp' -o -name '*.h' \))
for dir in "$root"/src/qt/*/; do
  folder=$(basename "$dir")
  if [[ -z "${qt_rank[$folder]+set}" ]]; then
    echo "src/qt/$folder is not in the order of the Qt realisation's folders"
    failed=1
    continue
  fi
  while IFS= read -r line; do
    file=${line%%:*}
    header=$(sed -E 's/.*#include "([^"]+)".*/\1/' <<<"$line")
    included=$(sed -E 's|^qt/([a-z_]+)/.*|\1|' <<<"$header")
    [[ "$included" == "$folder" ]] && continue
    [[ "${file#"$root"/}:$header" == "$qt_allowed" ]] && continue
    if [[ -z "${qt_rank[$included]+set}" || ${qt_rank[$included]} -gt ${qt_rank[$folder]} ]]; then
      echo "${file#"$root"/}: src/qt/$folder includes src/qt/$included, which comes after it"
      failed=1
    fi
  done < <(grep -rHE '^#include "qt/' "$dir" || true)
  # A header of the folder itself is named by its folder too, so that the order above sees it.
  if grep -rHnE '^#include "[a-z_]+\.h"' "$dir"; then
    echo "src/qt/$folder includes a header of the Qt realisation without its folder"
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
if grep -rnE '\b(s|state)\.Output\s*=[^=]' "$root/src" |
  grep -vE '^[^:]*/src/(drawing/page_setup_properties|control/persistence)\.cpp:'; then
  echo "Output is written outside its property and its persistence"
  failed=1
fi
exit $failed
