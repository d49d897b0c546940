#!/usr/bin/env bash
# Installs what Zettaro needs on Debian 12, builds it, and then starts it or runs every test.
#   scripts/zettaro.sh run    build and start the program
#   scripts/zettaro.sh test   build and run all tests, plain and with ASan/UBSan/LSan, then a
#                             minute of fuzzing for each reader (scripts/fuzz)
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

packages=(
  g++ cmake ninja-build pkg-config ccache
  qt6-base-dev qt6-image-formats-plugins libgl-dev
  libjpeg62-turbo-dev libtiff-dev libcups2-dev cups printer-driver-cups-pdf libxcb1-dev
  fonts-liberation2 fontconfig
  libgtest-dev libgmock-dev libbenchmark-dev
  libpoppler-qt6-dev poppler-utils
  libqrencode-dev libzbar-dev zbar-tools
  xvfb xauth
  qt6-wayland weston
  qt6-svg-dev desktop-file-utils appstream libxml2-utils shared-mime-info
  clang libclang-rt-14-dev
  libphonenumber-dev qt6-translations-l10n
  python3-zxing-cpp python3-numpy libzxing-dev
  openbox xdotool x11-utils
  dpkg-dev lintian file debhelper
)

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

install_packages() {
  local missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    as_root apt-get update -qq
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi
}

jobs=$(nproc 2>/dev/null || echo 2)

# ccache hashes the paths below the checkout relative to it, so a clone in another folder finds
# what an earlier build of the same sources compiled.
export CCACHE_BASEDIR=$root CCACHE_NOHASHDIR=true

configure_and_build() {
  local dir=$1; shift
  local launcher=()
  command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  cmake -S . -B "$dir" -G Ninja "${launcher[@]}" "$@" >/dev/null
  cmake --build "$dir" --parallel "$jobs"
}

run_tests() {
  local dir=$1
  QT_QPA_PLATFORM=offscreen ctest --test-dir "$dir" --output-on-failure --parallel "$jobs" --timeout 300
}

# Installs into a scratch prefix and checks the desktop files as the desktop's tools read them.
validate_install() {
  local dir=$1 prefix
  prefix=$(mktemp -d)
  cmake --install "$dir" --prefix "$prefix" >/dev/null
  desktop-file-validate "$prefix/share/applications/zettaro.desktop"
  appstreamcli validate --no-net "$prefix/share/metainfo/org.velto.zettaro.metainfo.xml"
  xmllint --noout "$prefix/share/mime/packages/zettaro.xml"
  XDG_DATA_DIRS="$prefix/share" update-mime-database "$prefix/share/mime"
  rm -rf "$prefix"
}

# Builds the Debian package from the plain build (debian/rules installs that build as it is),
# checks it with lintian, installs it as a user would, runs the installed program and removes it.
validate_package() {
  local dir=$1 work deb
  work=$(mktemp -d)
  # The package is made in a copy of debian/, so the tree gets none of debhelper's leftovers.
  mkdir "$work/src" "$work/out"
  cp -r debian "$work/src/"
  (cd "$work/src" &&
    DEB_RULES_REQUIRES_ROOT=no DEB_BUILD_OPTIONS="nocheck noautodbgsym" \
      ZETTARO_BUILD_DIR="$root/$dir" debian/rules binary >"$work/build.log" 2>&1) ||
    { cat "$work/build.log" >&2; return 1; }
  mv "$work"/zettaro_*.deb "$work/out/"
  deb=$(echo "$work"/out/zettaro_*.deb)
  # Errors fail the run. It leaves no warnings; of its notes, the missing hardening is that of
  # the plain build (dpkg-buildpackage builds with Debian's flags), and the empty folder is the
  # place for the product documents.
  lintian --fail-on error --tag-display-limit 0 "$deb"
  (cd "$work/out" &&
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq ./zettaro_*.deb >/dev/null)
  /usr/bin/zettaro --version
  /usr/bin/zettaro --pdf "$work/card.pdf" docs/jane-miller.ztr
  pdfinfo "$work/card.pdf" | grep -q '^Pages: *1$'
  # The thumbnailer entry as a file manager runs it: field codes replaced, no display.
  local words=() word
  for word in $(sed -n 's/^Exec=//p' /usr/share/thumbnailers/zettaro.thumbnailer); do
    case $word in
      %i) word=$root/docs/jane-miller.ztr ;;
      %o) word=$work/thumbnail.png ;;
      %s) word=256 ;;
    esac
    words+=("$word")
  done
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "${words[@]}"
  file "$work/thumbnail.png" | grep -q 'PNG image data, 256 x'
  as_root env DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq zettaro >/dev/null
  [ ! -e /usr/bin/zettaro ] && [ ! -e /usr/share/thumbnailers/zettaro.thumbnailer ]
  rm -rf "$work"
}

# The print tests send jobs through a cups-pdf queue; without a spooler they skip.
start_print_spooler() {
  local queue=ZettaroTestPDF duplex_queue=ZettaroTestDuplex
  local running='scheduler is running'
  if ! lpstat -r 2>/dev/null | grep -q "$running"; then
    as_root cupsd || { echo "cupsd could not be started: spooler tests will skip" >&2; return 0; }
    for _ in $(seq 50); do lpstat -r 2>/dev/null | grep -q "$running" && break; sleep 0.2; done
  fi
  lpstat -p "$queue" >/dev/null 2>&1 ||
    as_root lpadmin -p "$queue" -E -v cups-pdf:/ -P /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd \
      -L "Testraum 1" -D "Zettaro Testdrucker" ||
    echo "the queue $queue could not be added: spooler tests will skip" >&2
  # A queue that reports two-sided printing: CUPS' generic PostScript driver with its
  # duplexer installed, on the same cups-pdf backend.
  lpstat -p "$duplex_queue" >/dev/null 2>&1 ||
    as_root lpadmin -p "$duplex_queue" -E -v cups-pdf:/ -m drv:///sample.drv/generic.ppd \
      -o Option1=True -L "Testraum 2" -D "Zettaro Duplex-Testdrucker" ||
    echo "the queue $duplex_queue could not be added: duplex tests will skip" >&2
}

case "${1:-}" in
  run)
    install_packages
    configure_and_build build -DCMAKE_BUILD_TYPE=RelWithDebInfo
    exec ./build/bin/zettaro "${@:2}"
    ;;
  test)
    install_packages
    configure_and_build build -DCMAKE_BUILD_TYPE=RelWithDebInfo
    # No folder of src/ includes a folder above it (the suite runs the same scan).
    scripts/check_layers.sh
    start_print_spooler
    run_tests build
    validate_install build
    validate_package build
    # The same suite again under the sanitizers; any report fails the run.
    configure_and_build build-asan -DCMAKE_BUILD_TYPE=Debug -DZETTARO_SANITIZE=ON \
      -DZETTARO_BUILD_BENCHMARKS=OFF -DZETTARO_TEST_PER_CASE=OFF
    # Leaks of our own objects fail the run; tests/lsan.supp names the platform libraries
    # whose one-time allocations are not ours to free.
    ASAN_OPTIONS=halt_on_error=1:abort_on_error=1:detect_leaks=1 \
      LSAN_OPTIONS=suppressions=$root/tests/lsan.supp:print_suppressions=0 \
      UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
      run_tests build-asan
    # Every reader of outside data under libFuzzer for a minute; a finding fails the run.
    scripts/fuzz 60
    ;;
  *)
    echo "usage: $0 run|test" >&2
    exit 2
    ;;
esac
