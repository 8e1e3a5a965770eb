# Sourced by scripts/setup.sh and .ci/run.

# What the project needs to build, run and test.
PROJECT_PACKAGES=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-multimedia-dev qt6-webengine-dev libgl-dev
  qt6-tools-dev qt6-l10n-tools
  libqpdf-dev qpdf qtkeychain-qt6-dev poppler-utils tinyproxy
  fonts-noto-cjk fonts-wqy-microhei qt6-translations-l10n
  libtesseract-dev libleptonica-dev libpoppler-cpp-dev
  tesseract-ocr-eng tesseract-ocr-deu tesseract-ocr-fra tesseract-ocr-chi-sim tesseract-ocr-osd
  appstream desktop-file-utils lintian help2man bash-completion
)

# install_packages PACKAGE...: installs those of the Debian packages given
# that are not installed yet (apt-get, non-interactive; through sudo when not
# root).
install_packages() {
  local missing=() package
  for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
  done
  [ ${#missing[@]} -gt 0 ] || return 0
  echo "Installing missing packages: ${missing[*]}" >&2
  local sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
}
