#!/bin/bash
# includes_refused_test.sh CMAKE CHECK_SCRIPT: the layer check on a made-up tree that
# breaks each of its rules once must fail and name every offending line.
set -u
cmake=$1 check=$2
tree=$(mktemp -d "${TMPDIR:-/tmp}/k208-layers.XXXXXX")
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree"/{settings,platform,vcl,tools,resources}
printf '#include "settings/MyFunc.h"\n#include "platform/Clock.h"\n' >"$tree/settings/Reach.cpp"
printf '#include <cstdint>\n#if defined(_WIN32)\n#endif\n' >"$tree/settings/System.h"
printf '#include "settings/Texts.h"\n#include <vcl/Form.h>\n' >"$tree/platform/Up.h"
printf '#include "platform/Dpi.h"\n#include "app/Unit1z.h"\n' >"$tree/vcl/Back.cpp"
printf '#include "dialog/Unit3z.h"\n' >"$tree/tools/Window.cpp"
printf '#include "vcl/Builder.h"\n' >"$tree/resources/Table.h"
printf '#include "settings/Texts.h"\n  traits.WindowClass = L"K208Window";\n' >"$tree/vcl/Named.cpp"
# Allowed everywhere they stand: never reported.
printf '#include "settings/Texts.h"\n' >"$tree/platform/Fine.h"
printf '#include "resources/Layout.h"\n#include "platform/Dpi.h"\n' >"$tree/vcl/Fine.h"

out=$("$cmake" -DK208_SOURCE_DIR="$tree" -P "$check" 2>&1)
status=$?
failed=0
[ "$status" -ne 0 ] || { echo "FAIL the check passed a tree that breaks its rules"; failed=1; }
for expected in \
  'settings/Reach.cpp: settings may not include platform' \
  'settings/System.h: settings is the same on every system' \
  'platform/Up.h: platform may not include vcl' \
  'vcl/Back.cpp: vcl may not include app' \
  'tools/Window.cpp: tools may not include dialog' \
  'resources/Table.h: resources may not include vcl' \
  'vcl/Named.cpp: vcl may not include settings' \
  'vcl/Named.cpp: vcl names no program' \
  '8 line(s) reach past their layer'; do
  grep -qF "$expected" <<<"$out" || { echo "FAIL not reported: $expected"; failed=1; }
done
[ "$failed" -eq 0 ] || printf '%s\n' "$out"
exit $failed
