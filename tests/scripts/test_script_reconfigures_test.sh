#!/usr/bin/env bash
# scripts/test turns a build folder that was configured otherwise before back into the test
# build, so that ctest never runs test programs left over from older code.
#
#   tests/scripts/test_script_reconfigures_test.sh SOURCE_DIR
#
# A copy of the sources gets its build folders configured the other ways (as the README's
# package commands do: tests off, release; sanitizers on where they should be off, Qt off) and
# then runs its own scripts/test. cmake configures for real; building and ctest are only
# recorded, and the package setup does nothing, so the test takes a few configure runs. The
# build folders' caches and build files must then be those of the test build.
set -euo pipefail

source_dir="$(cd "${1:?usage: $0 SOURCE_DIR}" && pwd)"
work="$(mktemp -d "${TMPDIR:-/tmp}/folivex-test-script-XXXXXX")"
trap 'rm -rf "$work"' EXIT

copy="$work/project"
mkdir -p "$copy"
for part in CMakeLists.txt cmake include src tests examples bench fuzz scripts; do
  if [ -e "$source_dir/$part" ]; then cp -R "$source_dir/$part" "$copy/"; fi
done
printf '#!/usr/bin/env bash\nexit 0\n' >"$copy/scripts/setup"

# cmake configures as usual; "cmake --build" and ctest write their arguments to calls.log.
real_cmake="$(command -v cmake)"
shims="$work/shims"
mkdir -p "$shims"
cat >"$shims/cmake" <<EOF
#!/usr/bin/env bash
for argument in "\$@"; do
  if [ "\$argument" = "--build" ]; then
    echo "cmake \$*" >>"$work/calls.log"
    exit 0
  fi
done
exec "$real_cmake" "\$@"
EOF
cat >"$shims/ctest" <<EOF
#!/usr/bin/env bash
echo "ctest \$*" >>"$work/calls.log"
EOF
chmod +x "$shims/cmake" "$shims/ctest"

failures=0
fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}

# The value of a cache entry of a build folder ("" when it has none).
cached() {
  sed -n "s/^$2:[A-Z]*=//p" "$copy/$1/CMakeCache.txt"
}

expect_cached() {
  local folder="$1" name="$2" want="$3" got
  got="$(cached "$folder" "$name")"
  if [ "$got" != "$want" ]; then fail "$folder: $name is '$got', the test build needs '$want'"; fi
}

# The build folder's build files have the test programs' targets.
expect_test_targets() {
  local folder="$1" targets
  targets="$(ninja -C "$copy/$folder" -t targets all)"
  for target in folivex_tests folivex_qt_tests; do
    if ! grep -q "^$target:" <<<"$targets"; then fail "$folder: no target $target to build"; fi
  done
}

expect_call() {
  if ! grep -qxF -- "$1" "$work/calls.log"; then
    fail "no call '$1' (calls: $(tr '\n' ';' <"$work/calls.log"))"
  fi
}

run_test_script() {
  : >"$work/calls.log"
  if ! (cd "$copy" && PATH="$shims:$PATH" ./scripts/test "$@") >"$work/script.log" 2>&1; then
    fail "scripts/test $* failed:"
    cat "$work/script.log" >&2
  fi
}

# build/ as the README's package commands leave it, with the sanitizers and Qt switched the
# wrong way as well.
"$real_cmake" -S "$copy" -B "$copy/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DFOLIVEX_BUILD_TESTS=OFF -DFOLIVEX_SANITIZE=ON -DFOLIVEX_BUILD_QT=OFF >/dev/null
run_test_script
expect_cached build CMAKE_BUILD_TYPE Debug
expect_cached build FOLIVEX_BUILD_TESTS ON
expect_cached build FOLIVEX_SANITIZE OFF
expect_cached build FOLIVEX_BUILD_QT ON
expect_cached build FOLIVEX_BUILD_BENCHMARKS OFF
expect_cached build FOLIVEX_FUZZ OFF
expect_test_targets build
expect_call "cmake --build build --parallel"
expect_call "ctest --test-dir build --output-on-failure --parallel $(nproc)"

# build-asan/ configured by hand without the sanitizers and without the tests.
"$real_cmake" -S "$copy" -B "$copy/build-asan" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DFOLIVEX_BUILD_TESTS=OFF -DFOLIVEX_SANITIZE=OFF >/dev/null
run_test_script --sanitize
expect_cached build-asan CMAKE_BUILD_TYPE Debug
expect_cached build-asan FOLIVEX_BUILD_TESTS ON
expect_cached build-asan FOLIVEX_SANITIZE ON
expect_test_targets build-asan
expect_call "cmake --build build-asan --parallel"
expect_call "ctest --test-dir build-asan --output-on-failure --parallel $(nproc)"

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "scripts/test makes both build folders the test build again"
