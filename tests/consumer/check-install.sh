#!/usr/bin/env bash
# Installs the built module into a fresh prefix and moves the tree elsewhere;
# builds the consumer project against the moved tree alone (with the compiler
# of the build) and runs it, the installed save-panel and, when the window
# was built, the README's example of embedding it, all with no library path:
# the libraries find each other through their RUNPATH and the texts relative
# to themselves, never through a path of the build machine.
set -euo pipefail
build=$1 work=$2 flags=${3:-} source=$4 libdir=$5 compiler=$6 gui=${7:-OFF}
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
  PLMMngtListFrameObjectServices.h ZULPLMIDHashTable.h ZULIPLMReferenceInstance.h \
  ZULPLMListFrameSelectionRecord.h; do
  [ -e "$include/$public" ] || { echo "public header missing: $public"; exit 1; }
done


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

# The install tree moves; what is built against it runs from a directory
# outside the checkout, with no search path of its own.
mv "$work/prefix" "$work/moved"
build_against_moved() { # SOURCE BUILD
  cmake -S "$1" -B "$2" -DCMAKE_PREFIX_PATH="$work/moved" -DCMAKE_CXX_COMPILER="$compiler" \
    -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="$flags" >/dev/null
  cmake --build "$2" --parallel 4 >/dev/null
}
build_against_moved "$(dirname "$0")" "$work/consumer"
run() { (cd "$work" && env -u ZUL_RESOURCE_PATH -u LD_LIBRARY_PATH "$@"); }
expected="rows=2 fill=0 marker=1
ZULPLMListFrm.nls MinorVersion: Minor Version
ZULPLMListFrm.rsc Title: Save Scope
ZULPLMListFrameExcludeDlg.nls Title: Exclude from Save Scope
ZULPLMListFrameExcludeDlg.rsc chkPropogote.Title: Propagate the exclusion
ZULPLMListFrameFilterDlg.nls Title: Filter the Save Scope
ZULPLMListFrameFilterDlg.rsc IDD_PTFRM.Title: Products"
actual=$(run "$work/consumer/consumer")
if [ "$actual" != "$expected" ]; then
  echo "the moved install tree answered:"
  echo "$actual"
  echo "instead of:"
  echo "$expected"
  exit 1
fi
echo "$actual"

# The installed program runs from the moved tree as it is.
table=$(run "$work/moved/bin/save-panel")
grep -q '^19 rows$' <<<"$table" || { echo "the moved save-panel answered:"; echo "$table"; exit 1; }

# The README's example of embedding the window: exactly its two blocks of
# the section "Embedding the window in a Qt application".
if [ "$gui" = ON ]; then
  # The window library holds nothing of the reference host.
  host_symbols=$(nm -DC "$work/moved/$libdir/libZULPLMListFrameGui.so" | grep -c 'ZULHost' || true)
  [ "$host_symbols" = 0 ] || { echo "the window library names the reference host"; exit 1; }
  example="$work/example"
  mkdir -p "$example"
  block() { # LANGUAGE
    awk -v lang="$1" '
      /^## / { inside = ($0 == "## Embedding the window in a Qt application") }
      inside && !done && $0 == "```" lang { copying = 1; next }
      copying && $0 == "```" { copying = 0; done = 1; next }
      copying { print }' "$source/README.md"
  }
  block cmake >"$example/CMakeLists.txt"
  block cpp >"$example/main.cpp"
  [ -s "$example/CMakeLists.txt" ] && [ -s "$example/main.cpp" ] ||
    { echo "README: no example under \"Embedding the window in a Qt application\""; exit 1; }
  build_against_moved "$example" "$example/build"
  program=$(find "$example/build" -maxdepth 1 -type f -perm -u+x | head -1)
  run "$program" "$work/example.png" >/dev/null 2>"$work/example.err" ||
    { echo "the README's example failed:"; cat "$work/example.err"; exit 1; }
  [ "$(head -c 4 "$work/example.png" | tail -c 3)" = PNG ] || { echo "the example drew no PNG"; exit 1; }
  # A host's own application: two panels at once, in a dialog run with
  # exec() and in a dock, answered by Esc and by Save.
  build_against_moved "$(dirname "$0")/gui" "$work/gui-consumer"
  run "$work/gui-consumer/gui-consumer" >"$work/gui-consumer.out" 2>"$work/gui-consumer.err" ||
    { echo "the embedding application failed:"; cat "$work/gui-consumer.out" "$work/gui-consumer.err"; exit 1; }
  picture=$(run "$work/moved/bin/save-panel" --gui --screenshot "$work/window.png" 2>&1) ||
    { echo "the moved save-panel --gui failed:"; echo "$picture"; exit 1; }
  echo "example ok, embedding ok"
fi
echo "install ok"
