#!/usr/bin/env bash
# Installs every Debian 12 package the project needs, only what is missing.
#
#   install-deps.sh [--dry-run]
#
# As root it installs with apt-get, otherwise through sudo. Without either it
# names the missing packages and the command that installs them, and fails.
# --dry-run only reports what is missing and what it would run.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config python3
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev clang-tidy-14 clang-format-14
  libwxgtk3.2-dev
  libtinyxml2-dev
  libboost-dev libboost-regex-dev libboost-filesystem-dev
  libid3-3.8.3-dev
  liblzo2-dev
  zlib1g-dev zip
  xvfb xauth openbox x11-utils
  strace
  exfat-fuse exfatprogs
)

DRY_RUN=0
case "${1:-}" in
  "") ;;
  --dry-run) DRY_RUN=1 ;;
  *) echo "usage: install-deps.sh [--dry-run]" >&2; exit 2 ;;
esac

fail() {
  echo "install-deps: $*" >&2
  exit 1
}

if ! command -v dpkg-query >/dev/null 2>&1; then
  fail "dpkg-query not found: this script knows Debian 12 packages only; install the" \
       "equivalents of: ${PACKAGES[*]}"
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all packages present"
  exit 0
fi

INSTALL="apt-get update && apt-get install -y --no-install-recommends ${missing[*]}"
echo "install-deps: missing packages: ${missing[*]}"

if [ "$(id -u)" -eq 0 ]; then
  SUDO=()
elif command -v sudo >/dev/null 2>&1; then
  SUDO=(sudo)
else
  fail "not root and no sudo to install them; as root, run:"$'\n'"  $INSTALL"
fi

if [ "$DRY_RUN" -eq 1 ]; then
  echo "install-deps: would run: ${SUDO[*]:+${SUDO[*]} }apt-get update" \
       "&& ${SUDO[*]:+${SUDO[*]} }apt-get install -y --no-install-recommends ${missing[*]}"
  exit 0
fi

export DEBIAN_FRONTEND=noninteractive
if ! "${SUDO[@]}" apt-get update -qq ||
   ! "${SUDO[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"; then
  fail "installing failed; as root, run:"$'\n'"  $INSTALL"
fi
echo "install-deps: installed ${missing[*]}"
