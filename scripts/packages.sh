# Sourced by the scripts: installs the Debian packages they need when any is missing.
# As root directly, otherwise through sudo; without either it prints the apt-get line to run and fails.

build_packages=(build-essential cmake ninja-build pkg-config
                libbox2d-dev libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsqlite3-dev nlohmann-json3-dev
                libgtest-dev libgmock-dev libbenchmark-dev fonts-dejavu-core
                python3 python3-distributed python3-matplotlib strace)

require_packages() {
  local missing=() p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  ((${#missing[@]})) || return 0
  echo "setup: installing ${missing[*]}"
  if [[ $(id -u) -eq 0 ]]; then
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
  elif command -v sudo >/dev/null; then
    sudo apt-get update -qq
    sudo DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
  else
    echo "setup: missing packages and no root: run 'apt-get install ${missing[*]}' as root, then retry" >&2
    exit 1
  fi
}
