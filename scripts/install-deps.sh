#!/usr/bin/env bash
# Installs the Debian packages needed to build, run and test Scrivelle.
# Idempotent: when every package is present it only asks dpkg and returns.
# With --bench it also installs what the benchmarks compare against.
set -euo pipefail

PACKAGES=(
    # toolchain
    build-essential cmake ninja-build ccache pkg-config git
    # Qt and libraries
    qt6-base-dev qt6-base-dev-tools qt6-svg-dev libqt6svg6 qt6-qpa-plugins
    # the tab bar reaches into QTabBar's private part (same version as qt6-base-dev)
    qt6-base-private-dev
    libicu-dev libpcre2-dev
    # HTML Tidy: headers to build against, the library loaded at run time
    libtidy-dev libtidy5deb1
    # spell checking: the library loaded at run time (tests bring their own dictionary)
    libhunspell-1.7-0
    # Markdown preview: CommonMark and the classic dialect
    libcmark-dev libmarkdown2-dev
    # crash reporter: stack traces written from the signal handler, named at the next start
    libboost-stacktrace-dev
    # XML formatting and validation
    libxml2-dev
    # PDF viewer; qpdf and poppler-utils make and check PDF files in its tests
    libpoppler-qt6-dev qpdf poppler-utils
    # speech: QTextToSpeech (its CMake package needs the declarative one) and the flite engine
    qt6-speech-dev qt6-declarative-dev qt6-speech-flite-plugin
    # tests and benchmarks
    libgtest-dev libgmock-dev googletest libbenchmark-dev
    # headless display, screenshots, fonts
    xvfb xauth imagemagick fonts-dejavu-core fonts-liberation2
    # TLS for the download tests; AES for stored credentials
    libssl-dev openssl
    # chat conversations file
    libzip-dev
    # the user's secret store, and a private one for its test
    qtkeychain-qt6-dev gnome-keyring dbus-daemon
    # SFTP in the directory panel; its tests run a private sshd made with ssh-keygen
    libssh-dev openssh-server openssh-client
)

if [ "${1:-}" = "--bench" ]; then
    # kate-syntax-highlighter, the anchor of the highlighter family and HTML export benchmarks
    PACKAGES+=(libkf5syntaxhighlighting-tools)
    # pg_format, the anchor of the SQL formatter benchmark
    PACKAGES+=(pgformatter)
    # diff, the anchor of the compare benchmark
    PACKAGES+=(diffutils)
    # grep, the anchor of the find-in-files benchmark
    PACKAGES+=(grep)
    # jq and xmllint, the anchors of the JSON and XML formatter benchmarks
    PACKAGES+=(jq libxml2-utils)
    # uchardet, the anchor of the encoding detection benchmark
    PACKAGES+=(libuchardet-dev)
    # GNU Unifont, the font of the character map benchmark
    PACKAGES+=(fonts-unifont)
    # cmark, the anchor of the Markdown preview benchmark
    PACKAGES+=(cmark)
fi

missing=()
for p in "${PACKAGES[@]}"; do
    status=$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)
    [ "$status" = "installed" ] || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
    SUDO="sudo"
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y --no-install-recommends "${missing[@]}"
