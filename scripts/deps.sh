#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when missing.
# Sourced by the other scripts; as a non-root user it only lists what is missing.
vt_packages=(cmake ninja-build g++ clang clang-format ccache libgtest-dev libbenchmark-dev tmux crashmail)

vt_missing_packages() {
  local missing=()
  for p in "${vt_packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  echo "${missing[@]}"
}

vt_install_deps() {
  local missing
  missing=$(vt_missing_packages)
  [ -z "$missing" ] && return 0
  if [ "$(id -u)" = 0 ]; then
    echo "Installing: $missing"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq >/dev/null 2>&1 || true
    # shellcheck disable=SC2086
    apt-get install -y -qq $missing >/dev/null 2>&1 || {
      # Install one by one so that one unavailable optional package (crashmail,
      # clang) does not stop the rest; tests that need it skip with a reason.
      for p in $missing; do apt-get install -y -qq "$p" >/dev/null 2>&1 || echo "Could not install $p"; done
    }
  else
    echo "Missing Debian packages (run as root to install them): $missing"
  fi
}
