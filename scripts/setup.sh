#!/usr/bin/env bash
# Installs the packages the build needs on Debian 12 (asks for sudo when not root).
set -euo pipefail
cd "$(dirname "$0")/.."
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends $(cat .ci/packages)
