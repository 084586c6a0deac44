#!/usr/bin/env bash
# Installs the built module into a fresh prefix, builds the consumer project
# against that install tree alone (with the compiler of the build), then moves
# the tree elsewhere and runs the consumer from there: the module must find
# its texts relative to itself, never through a path of the build machine.
set -euo pipefail
build=$1 work=$2 flags=${3:-} source=$4 libdir=$5 compiler=$6
rm -rf "$work"
mkdir -p "$work"
cmake --install "$build" --prefix "$work/prefix" >/dev/null

# Only what a host can use is installed: the internal classes' headers stay out.
include="$work/prefix/include/ZULPLMListFrame"
for internal in ZULPLMListFrameView.h ZULPLMListFrameViewController.h ZULPLMListFrameViewNode.h \
  ZULPLMListFrameFilterDlg.h; do
  if [ -e "$include/$internal" ]; then
    echo "internal header installed: $internal"
    exit 1
  fi
done
for public in ZULPLMListFrm.h ZULPLMListFrameViewModel.h ZULIPLMListFrameObjectServices.h \
  ZULPLMUIListObject.h ZULIPLMListFrameObject.h ZULListView.h ZULMsgCatalog.h \
  PLMMngtListFrameObjectServices.h ZULPLMIDHashTable.h ZULIPLMReferenceInstance.h; do
  [ -e "$include/$public" ] || { echo "public header missing: $public"; exit 1; }
done

cmake -S "$(dirname "$0")" -B "$work/consumer" -DCMAKE_PREFIX_PATH="$work/prefix" \
  -DCMAKE_CXX_COMPILER="$compiler" -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="$flags" >/dev/null
cmake --build "$work/consumer" --parallel 4 >/dev/null

# No path of the source or build tree is compiled into what is installed. The
# debug information names the sources on purpose and is left out of the
# search; sanitizer builds also record source file names for their reports,
# so there only a compiled-in resource directory counts.
real() { cd "$1" && pwd -P; }
forbidden=("$(real "$source")" "$(real "$build")")
mapfile -t binaries < <(find "$work/prefix" -type f \( -name '*.so*' -o -perm -u+x \))
for binary in "${binaries[@]}"; do
  [ "$(head -c 4 "$binary" | tail -c 3)" = ELF ] || continue # the ELF magic number
  objcopy --strip-debug "$binary" "$work/stripped"
  texts=$(strings -a "$work/stripped")
  if [ -z "$flags" ]; then
    for path in "${forbidden[@]}"; do
      if grep -qF "$path" <<<"$texts"; then
        echo "$binary holds a path of $path:"
        grep -F "$path" <<<"$texts" | head -5
        exit 1
      fi
    done
  fi
  if grep -E '^/.*ZULPLMListFrame/resources' <<<"$texts"; then
    echo "$binary holds a resource directory of the build machine"
    exit 1
  fi
done

# The install tree moves; the consumer runs from the new place, from a
# directory outside the checkout, with no search path of its own.
mv "$work/prefix" "$work/moved"
expected="rows=2 fill=0 marker=1
ZULPLMListFrm.nls MinorVersion: Minor Version
ZULPLMListFrm.rsc Title: Save Scope
ZULPLMListFrameExcludeDlg.nls Title: Exclude from Save Scope
ZULPLMListFrameExcludeDlg.rsc chkPropogote.Title: Propagate the exclusion
ZULPLMListFrameFilterDlg.nls Title: Filter the Save Scope
ZULPLMListFrameFilterDlg.rsc IDD_PTFRM.Title: Products"
actual=$(cd "$work" && env -u ZUL_RESOURCE_PATH LD_LIBRARY_PATH="$work/moved/$libdir:${LD_LIBRARY_PATH:-}" \
  "$work/consumer/consumer")
if [ "$actual" != "$expected" ]; then
  echo "the moved install tree answered:"
  echo "$actual"
  echo "instead of:"
  echo "$expected"
  exit 1
fi
echo "$actual"
echo "install ok"
