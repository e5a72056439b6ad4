#!/bin/bash
# Runs the yardstick and writes its figures and per-file table into tests/formats/README.md.
# Usage: tests/conformance/update-readme.sh [BUILD_DIR]   (default build/release)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build/release}
out=$(mktemp)
trap 'rm -f "$out"' EXIT
LUMORA_CONFORMANCE_TABLE=$out "$build/tests/conformance_tests" --gtest_filter='*EveryMetafileAndIcon*' >/dev/null || true
python3 - "$root/tests/formats/README.md" "$out" <<'PY'
import sys
readme, table = sys.argv[1], open(sys.argv[2]).read()
figures, rows = table.split('<!-- split -->\n')
text = open(readme).read()
for name, body in (('figures', figures), ('table', rows)):
    a, b = text.index('<!-- %s -->' % name), text.index('<!-- /%s -->' % name)
    text = text[:a] + '<!-- %s -->\n' % name + body + text[b:]
open(readme, 'w').write(text)
PY
