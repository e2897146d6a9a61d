#!/usr/bin/env bash
# Builds the Debian package from the build folder, checks it (lintian, AppStream), installs it,
# starts /usr/bin/zorvik with a fresh home and with --folder, and removes it again.
# Run after scripts/test.sh (it packs what that build made). Needs root or sudo.
set -euo pipefail
cd "$(dirname "$0")/.."
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

(cd build && rm -f zorvik_*.deb && cpack -G DEB >/dev/null)
deb=$(ls build/zorvik_*_amd64.deb)
echo "Пакет: $deb"
lintian "$deb" 2>&1 | grep -v 'running with root privileges' || true
lintian --fail-on error "$deb" >/dev/null 2>&1 || { echo "lintian нашёл ошибки"; exit 1; }

export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get install -y -qq "./$deb" >/dev/null
trap '$SUDO apt-get remove -y -qq zorvik >/dev/null' EXIT

appstreamcli validate --no-net /usr/share/metainfo/ru.zorvik.Zorvik.metainfo.xml >/dev/null
test -f /usr/share/zorvik/help/index.html
test -x /usr/lib/zorvik/sbersign
/usr/bin/zorvik --version | grep -q 'Зорвик v4.5'
/usr/bin/zorvik --help | grep -q -- '--folder'

# Starts the installed program offscreen and waits (bounded) until its database appears.
started() {
    local db=$1; shift
    QT_QPA_PLATFORM=offscreen "$@" &
    local pid=$! n=0
    while [ ! -s "$db" ] && [ $n -lt 100 ] && kill -0 $pid 2>/dev/null; do sleep 0.1; n=$((n + 1)); done
    kill $pid 2>/dev/null || true
    wait $pid 2>/dev/null || true
    [ -s "$db" ] || { echo "нет $db"; return 1; }
}

home=$(mktemp -d)
HOME=$home started "$home/.local/share/zorvik/baza.mdb" env -u XDG_DATA_HOME /usr/bin/zorvik
for d in ZELVO ARCHIV BACKUP; do test -d "$home/.local/share/zorvik/$d"; done

office=$(mktemp -d)
HOME=$home started "$office/baza.mdb" /usr/bin/zorvik --folder "$office"
test -d "$office/ZELVO"
if /usr/bin/zorvik --folder "$office/нет-такой" 2>"$office/err"; then echo "--folder принял несуществующую папку"; exit 1; fi
grep -q 'не найдена' "$office/err"
rm -rf "$home" "$office"
echo "Пакет установлен и запущен: данные в ~/.local/share/zorvik, --folder работает."
