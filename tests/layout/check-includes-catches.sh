#!/usr/bin/env bash
# The include check itself: on a small tree it names each include that runs
# upwards and each header name found twice, and passes the includes that are
# allowed, so that a check grown blind cannot pass the real tree unnoticed.
set -euo pipefail
check=$(realpath "$1") work=$2
rm -rf "$work"
mkdir -p "$work"/{platform/system,platform/listview,savescope,saveservices,view,frame,gui,host,tests/support}
cd "$work"
header() { printf '#pragma once\n' >"$1"; }
header platform/system/ZULString.h
header platform/listview/ZULListView.h
header savescope/ZULIPLMListFrameObject.h
header saveservices/ZULPLMIDHashTable.h
header view/ZULPLMListFrameViewModel.h
header frame/ZULPLMListFrm.h
header host/ZULHostSaveCommand.h
header tests/support/ZULFakeScopeObject.h
cat >platform/listview/ZULListView.cpp <<'SRC'
#include "ZULListView.h"
#include "ZULString.h"
#include <vector>
  #  include "ZULIPLMListFrameObject.h"
SRC
printf '#include "ZULPLMIDHashTable.h"\n#include "ZULString.h"\n' >savescope/ZULPLMListFrameVocabulary.h
printf '#include "ZULIPLMListFrameObject.h"\n#include "ZULString.h"\n' >saveservices/ZULPLMIDHashTable.cpp
printf '#include "../frame/ZULPLMListFrm.h"\n#include "ZULPLMIDHashTable.h"\n' >view/ZULPLMListFrameViewModel.cpp
printf '#include "ZULPLMListFrameViewModel.h"\n#include "ZULHostSaveCommand.h"\n' >frame/ZULPLMListFrm.cpp
printf '#include "ZULPLMListFrm.h"\n#include "ZULFakeScopeObject.h"\n' >host/ZULHostSaveCommand.cpp
printf '#include "ZULHostSaveCommand.h"\n#include "ZULPLMListFrm.h"\n' >tests/support/ZULFakeScopeObject.cpp
header tests/support/ZULPLMListFrm.h
header gui/ZULGuiSavePanel.h
# The window library is the module's and the platform's client, never the
# reference host's; the host uses it like any other host.
printf '#include "ZULPLMListFrm.h"\n#include "ZULListView.h"\n#include "ZULHostSaveCommand.h"\n' >gui/ZULGuiSavePanel.cpp
printf '#include "ZULGuiSavePanel.h"\n' >host/ZULHostWindow.cpp

expected="tests/support/ZULPLMListFrm.h: header name also used by frame/ZULPLMListFrm.h
frame/ZULPLMListFrm.cpp:2: frame may not include ZULHostSaveCommand.h (host)
gui/ZULGuiSavePanel.cpp:3: gui may not include ZULHostSaveCommand.h (host)
host/ZULHostSaveCommand.cpp:2: host may not include ZULFakeScopeObject.h (tests)
platform/listview/ZULListView.cpp:4: platform may not include ZULIPLMListFrameObject.h (savescope)
savescope/ZULPLMListFrameVocabulary.h:1: savescope may not include ZULPLMIDHashTable.h (saveservices)
view/ZULPLMListFrameViewModel.cpp:1: view may not include ../frame/ZULPLMListFrm.h (frame)
check-includes: 7 include(s) against the layering"
if actual=$(bash "$check" "$work"); then
  echo "the check passed a tree with faults:"
  echo "$actual"
  exit 1
fi
if [ "$actual" != "$expected" ]; then
  echo "the check answered:"
  echo "$actual"
  echo "instead of:"
  echo "$expected"
  exit 1
fi
rm tests/support/ZULPLMListFrm.h frame/ZULPLMListFrm.cpp host/ZULHostSaveCommand.cpp view/ZULPLMListFrameViewModel.cpp \
  savescope/ZULPLMListFrameVocabulary.h
sed -i '/ZULHostSaveCommand/d' gui/ZULGuiSavePanel.cpp
sed -i '/ZULIPLMListFrameObject/d' platform/listview/ZULListView.cpp
actual=$(bash "$check" "$work") || { echo "the check refused a sound tree:"; echo "$actual"; exit 1; }
echo "check ok"
