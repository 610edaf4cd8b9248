# What ./play and ./check share. Sourced from the repository's root.

install_missing_packages() {
    local wanted missing=() package sudo=()
    mapfile -t wanted < <(grep -vE '^(#|$)' packages.txt)
    if ! grep -qsx 'ID=debian' /etc/os-release; then
        echo "This is not Debian, so nothing is installed for you. The build needs the equivalents of:" >&2
        echo "  ${wanted[*]}" >&2
        return
    fi
    for package in "${wanted[@]}"; do
        dpkg-query -W -f '${Status}\n' "$package" 2>/dev/null | grep -q 'ok installed' || missing+=("$package")
    done
    ((${#missing[@]})) || return 0

    if ((EUID != 0)) && ! command -v sudo >/dev/null; then
        echo "These packages are missing, and there is no sudo to install them. As root, run:" >&2
        echo "  apt-get update && apt-get install --no-install-recommends ${missing[*]}" >&2
        exit 1
    fi
    echo "Installing: ${missing[*]}"
    ((EUID == 0)) || sudo=(sudo)
    "${sudo[@]}" apt-get update -qq
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# build PRESET [TARGET...]
build() {
    local preset=$1
    shift
    [[ -f build/$preset/build.ninja ]] || cmake --preset "$preset"
    [[ -e compile_commands.json ]] || ln -sf "build/$preset/compile_commands.json" .
    cmake --build --preset "$preset" --target "${@:-all}"
}
