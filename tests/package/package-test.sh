#!/usr/bin/env bash
# Makes the Debian package of the built tree, has lintian, appstreamcli and
# desktop-file-validate check it, unpacks it into a throwaway root and starts
# the program from there, installed and as a portable copy.
set -euo pipefail

BUILD="$1"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

for tool in cpack dpkg-deb dpkg-shlibdeps lintian appstreamcli desktop-file-validate file; do
    command -v "$tool" >/dev/null || fail "$tool is missing (scripts/setup installs it)"
done

# The install rules of the built tree, not a new build.
cpack --config "$BUILD/CPackConfig.cmake" -B "$WORK/package" >"$WORK/cpack.out" 2>&1 \
    || { cat "$WORK/cpack.out" >&2; fail "cpack could not make the package"; }
VERSION="$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$BUILD/CPackConfig.cmake")"
DEB="$WORK/package/tarvin_${VERSION}_amd64.deb"
[ -f "$DEB" ] || fail "no $(basename "$DEB") in: $(ls "$WORK/package")"

field() { dpkg-deb -f "$DEB" "$1"; }
[ "$(field Package)" = tarvin ] || fail "the package is called $(field Package)"
[ "$(field Version)" = "$VERSION" ] || fail "the package's version is $(field Version)"
[ "$(field Section)" = utils ] || fail "the package's section is '$(field Section)'"
[[ "$(field Maintainer)" =~ ^.+\ \<.+@.+\>$ ]] || fail "the maintainer '$(field Maintainer)' has no address"
[ -n "$(field Description | sed -n 2p)" ] || fail "the description has no long part"
# Computed from the linked libraries, plus the Wayland platform plug-in.
for needed in libqt6widgets6 libc6 qt6-wayland; do
    field Depends | grep -q "\b$needed\b" || fail "the dependencies lack $needed: $(field Depends)"
done

# --fail-on error: warnings and notes are shown, not fatal.
lintian_status=0
lintian --fail-on error "$DEB" >"$WORK/lintian.out" 2>&1 || lintian_status=$?
grep -v 'running with root privileges' "$WORK/lintian.out" || true
[ "$lintian_status" -eq 0 ] || fail "lintian finds errors"
echo "lintian: no errors"

ROOT="$WORK/root"
dpkg -x "$DEB" "$ROOT"
METAINFO="$ROOT/usr/share/metainfo/example.velkor.Tarvin.metainfo.xml"
DESKTOP="$ROOT/usr/share/applications/tarvin.desktop"
appstreamcli validate --no-net "$METAINFO" || fail "appstreamcli rejects the metainfo file"
desktop-file-validate "$DESKTOP" || fail "desktop-file-validate rejects the desktop entry"
echo "desktop-file-validate: passed"

expect_file() { [ -f "$ROOT/$1" ] || fail "the package lacks /$1"; }
for path in usr/lib/tarvin/Tarvin usr/lib/tarvin/libTarvinNetwork.so usr/share/tarvin/Data/Question0.txt \
    usr/share/tarvin/Languages/Czech.csv usr/share/tarvin/Graphics/Logo.png usr/share/tarvin/Sounds/BDown.wav \
    usr/share/tarvin/ReadMe/index.html usr/share/icons/hicolor/scalable/apps/tarvin.svg \
    usr/share/man/man1/tarvin.1.gz usr/share/doc/tarvin/copyright usr/share/doc/tarvin/changelog.gz; do
    expect_file "$path"
done
[ "$(readlink "$ROOT/usr/bin/tarvin")" = ../lib/tarvin/Tarvin ] || fail "/usr/bin/tarvin does not lead to the program"
for size in 16 24 32 48 64 128 256 512; do
    icon="usr/share/icons/hicolor/${size}x${size}/apps/tarvin.png"
    expect_file "$icon"
    file "$ROOT/$icon" | grep -q "PNG image data, $size x $size," || fail "/$icon is not $size pixels: $(file -b "$ROOT/$icon")"
done
grep -qx 'Exec="/usr/bin/tarvin"' "$DESKTOP" || fail "the desktop entry does not start /usr/bin/tarvin"
grep -q '<launchable type="desktop-id">tarvin.desktop</launchable>' "$METAINFO" || fail "the metainfo names no launchable"
for key in content_rating '<release version="'"$VERSION"'"' '<screenshot type="default">'; do
    grep -q "$key" "$METAINFO" || fail "the metainfo lacks $key"
done
zcat "$ROOT/usr/share/man/man1/tarvin.1.gz" >"$WORK/tarvin.1"
for section in NAME SYNOPSIS OPTIONS FILES ENVIRONMENT; do
    grep -q "^\.SH $section" "$WORK/tarvin.1" || fail "the manual page has no $section"
done
grep -q -- '-Exit' "$WORK/tarvin.1" || fail "the manual page does not describe -Exit"

# start PROGRAM: "-Exit" offscreen in private folders, in Czech, so that the
# stored language shows the dictionaries were found.
start() {
    rm -rf "$WORK/user" && mkdir -p "$WORK/user/"{config,runtime,tmp,home} && chmod 700 "$WORK/user/runtime"
    mkdir -p "$WORK/user/config/Velkor/Tarvin"
    printf '[Global Options]\nAutomaticallyCheckForUpdate=0\nShowSplashScreenWhenApplicationStarts=0\n' \
        >"${INI_AT:-$WORK/user/config/Velkor/Tarvin/Tarvin.ini}"
    env -i PATH=/usr/bin:/bin HOME="$WORK/user/home" XDG_CONFIG_HOME="$WORK/user/config" \
        XDG_RUNTIME_DIR="$WORK/user/runtime" TMPDIR="$WORK/user/tmp" XDG_DATA_HOME="$WORK/user/home/data" \
        LC_ALL=cs_CZ.UTF-8 QT_QPA_PLATFORM=offscreen ${ASAN_OPTIONS:+ASAN_OPTIONS="$ASAN_OPTIONS"} \
        ${LSAN_OPTIONS:+LSAN_OPTIONS="$LSAN_OPTIONS"} \
        timeout 60 "$1" -Exit >"$WORK/start.out" 2>&1 || { cat "$WORK/start.out" >&2; fail "$1 -Exit failed"; }
    [ ! -s "$WORK/start.out" ] || { cat "$WORK/start.out" >&2; fail "$1 -Exit printed messages"; }
}
# check_run FOLDER: the settings and the log of a run are in FOLDER.
check_run() {
    grep -q '^RunCount=1' "$1/Tarvin.ini" || fail "no run counted in $1/Tarvin.ini"
    grep -q '^Language=Czech' "$1/Tarvin.ini" || fail "the run found no Czech dictionary"
    grep -q $'\tI\tStarted Version '"$VERSION" "$1/Log/Tarvin.log" || fail "no start in $1/Log/Tarvin.log"
    tail -n 1 "$1/Log/Tarvin.log" | grep -q $'\tI\tFinished' || fail "the log in $1 does not end with Finished"
    ! grep -q $'\t[WEF]\t' "$1/Log/Tarvin.log" || fail "the run logged a problem: $(grep $'\t[WEF]\t' "$1/Log/Tarvin.log")"
}

start "$ROOT/usr/bin/tarvin"
check_run "$WORK/user/config/Velkor/Tarvin"
echo "installed: -Exit ran"

# A portable copy: the program's folder with its data, and a Tarvin.ini beside
# the executable, which then keeps the settings and the log.
PORTABLE="$WORK/portable"
cp -rL "$ROOT/usr/lib/tarvin" "$PORTABLE"
INI_AT="$PORTABLE/Tarvin.ini" start "$PORTABLE/Tarvin"
check_run "$PORTABLE"
[ ! -e "$WORK/user/config/Velkor/Tarvin/Tarvin.ini" ] || fail "the portable copy wrote the user's settings"
echo "portable: -Exit ran"
echo "PASS"
