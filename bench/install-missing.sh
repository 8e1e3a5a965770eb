# Sourced by the benchmarks.
# install_missing PACKAGE...: installs the Debian packages given (those the
# caller found missing) with apt-get, through sudo when not root.
install_missing() {
    (($#)) || return 0
    echo "installing $* ..." >&2
    local sudo_cmd=()
    [[ "$(id -u)" -ne 0 ]] && sudo_cmd=(sudo)
    "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "$@" >/dev/null
}
