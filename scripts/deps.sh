#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when missing.
# Sourced by the other scripts; as a non-root user it only lists what is missing.
vt_packages=(cmake ninja-build g++ clang clang-format ccache libgtest-dev libbenchmark-dev tmux crashmail
  sharutils)

# The fuzz build links clang's libFuzzer runtime, a package of its own that
# clang only recommends; its name carries clang's major version.
vt_clang_runtime_package() {
  local major
  major=$(clang --version 2>/dev/null | sed -n 's/.*clang version \([0-9][0-9]*\)\..*/\1/p' | head -n 1)
  [ -n "$major" ] && echo "libclang-rt-$major-dev"
}

vt_missing_packages() {
  local missing=()
  local all=("${vt_packages[@]}")
  local runtime
  runtime=$(vt_clang_runtime_package)
  [ -n "$runtime" ] && all+=("$runtime")
  for p in "${all[@]}"; do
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
    apt-get update -q || true
    # shellcheck disable=SC2086
    apt-get install -y -q $missing || {
      # Install one by one so that one unavailable optional package (crashmail,
      # clang) does not stop the rest; tests that need it skip with a reason.
      for p in $missing; do apt-get install -y -q "$p" || echo "Could not install $p"; done
    }
    # clang came with this run: its runtime package is known only now.
    local runtime
    runtime=$(vt_clang_runtime_package)
    if [ -n "$runtime" ] && ! dpkg-query -W -f='${Status}' "$runtime" 2>/dev/null | grep -q 'install ok installed'; then
      apt-get install -y -q "$runtime" || echo "Could not install $runtime"
    fi
  else
    echo "Missing Debian packages (run as root to install them): $missing"
  fi
}
