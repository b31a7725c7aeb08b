#!/usr/bin/env bash
# Runs the sample application headless and checks what it printed and rendered: one PDF page per
# recorded page, each on its section's paper, with the report's texts, and one PNG per page.
set -euo pipefail
sample="$1"
out="$2"
rm -rf "$out"
mkdir -p "$out"
"$sample" --print "$out/report.pdf" --png "$out/pages" >/dev/null

fail() { echo "FAILED: $*" >&2; exit 1; }

# The PDF's structure is sound (cross-reference table, object count, streams).
qpdf --check "$out/report.pdf" >/dev/null || fail "qpdf --check finds faults in report.pdf"

pages=$(pdfinfo "$out/report.pdf" | awk '/^Pages:/ {print $2}')
[ "$pages" = 4 ] || fail "expected 4 pages, found $pages"
sizes=$(pdfinfo -f 1 -l 4 "$out/report.pdf" | awk '/^Page +[0-9]+ size:/ {print $4 "x" $6}' | tr '\n' ' ')
# Letter portrait twice, A4 landscape, envelope #10 landscape (9.5 x 4.125 in).
[ "$sizes" = "612x792 612x792 842x595 684x297 " ] || fail "page sizes: $sizes"

text=$(pdftotext "$out/report.pdf" -)
for word in "INVOICE" "Subtotal" "\$464.15" "Total" "Sales by region, 2026" "Marine Supplies Ltd."; do
  grep -qF -- "$word" <<<"$text" || fail "text '$word' missing from the PDF"
done
# The amounts are right-aligned with PreviewTextWidth: in each column (price, amount) the right
# edges agree within a point, while the left edges differ.
spread() {
  pdftotext -f 1 -l 1 -bbox "$out/report.pdf" - | grep -E '>\$[0-9]+\.[0-9]{2}</word>' |
    sed -E 's/.*xMin="([0-9.]+)".*xMax="([0-9.]+)".*/\1 \2/' |
    awk -v lo="$1" -v hi="$2" -v col="$3" '$2 > lo && $2 < hi {v=$col; if (n==0 || v<min) min=v; if (n==0 || v>max) max=v; n++}
      END {if (n < 5) print "none"; else print max-min}'
}
for column in "400 500" "500 600"; do
  right=$(spread $column 2)
  left=$(spread $column 1)
  [ "$right" != none ] || fail "no amounts in the column $column"
  awk -v r="$right" -v l="$left" 'BEGIN {exit !(r < 1 && l > 3)}' ||
    fail "amounts in the column $column not right-aligned (right edges spread $right, left $left)"
done

count=$(ls "$out/pages" | grep -c '^page-[0-9]*\.png$')
[ "$count" = 4 ] || fail "expected 4 rendered pages, found $count"
echo "sample output checked"
