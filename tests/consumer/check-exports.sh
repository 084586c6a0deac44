#!/usr/bin/env bash
# Every symbol the module exports belongs to its interface: the exported
# classes, their factories and the internal marker.
set -euo pipefail
library=$1
allowed='ZULPLMListFrm|ZULPLMListFrameViewModel|ZULIPLMListFrameObjectServices|ZULPLMListFrameExcludeDlg|ZULPLMUIListObject|QUORVEL_MXR2_INTERNAL_ZULPLMListFrame'
exported=$(nm -DC --defined-only "$library" | awk '{ $1 = ""; $2 = ""; sub(/^  /, ""); print }')
strays=$(printf '%s\n' "$exported" | grep -vE "$allowed" || true)
if [ -n "$strays" ]; then
  echo "exported outside the interface:"
  printf '%s\n' "$strays" | head -20
  exit 1
fi
for name in QUORVEL_MXR2_INTERNAL_ZULPLMListFrame CreateTIEZULIListViewModelZULPLMListFrameViewModel \
  CreateTIEZULIHUXBaseUIZULPLMUIListObject "ZULIPLMListFrameObjectServices::SortList" \
  "ZULPLMListFrm::FillMultiListCells" "ZULPLMListFrameViewModel::AddObjectToSave"; do
  # A here-string, not a pipe: grep -q stops reading at the first match,
  # and under pipefail the writer's broken pipe would fail the check.
  grep -qF "$name" <<<"$exported" || { echo "not exported: $name"; exit 1; }
done
echo "exports ok"
