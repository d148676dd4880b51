# Sourced by the scripts: installs the Debian packages that are missing.
ensure_packages() {
  local missing=()
  for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
  fi
}

# What building the Linux library, its tests, the host program and the .deb
# (dpkg-shlibdeps, and file, which CPack uses to find what it must read) and
# checking the packages (lintian; man and bash-completion to read them) need.
native_packages=(cmake ninja-build g++ clang libclang-rt-14-dev pkg-config libgtest-dev libbenchmark-dev valgrind
                 libpng-dev libgif-dev libcli11-dev libsdl2-dev
                 dpkg-dev file lintian man-db bash-completion
                 python3-pil  # decodes the golden pictures; reads back GIFs as a viewer does
                 acl attr  # setfacl and setfattr: the output tests give files an ACL and attributes
                 lld libc++-14-dev-wasm32 wasi-libc  # scene.wasm, carried by drive for drive html
                 xvfb xauth xdotool  # drive window on a virtual X display, with keys pressed
                 ffmpeg  # the docs' example that makes a video of drive raw
                 imagemagick   # import: a screenshot of the whole virtual display (full screen test)
                 # the libretro core: its header, and the frontends that play it in the tests
                 # (RetroArch on the virtual display; retro-gtk from Python); its metainfo's validator
                 retroarch retroarch-dev gir1.2-retro-1 python3-gi appstream)

# What cross-building for the other Debian architectures (arm64, i386, armhf,
# s390x, riscv64, ppc64el) and running their tests under emulation needs.
cross_packages=(g++-aarch64-linux-gnu g++-i686-linux-gnu g++-arm-linux-gnueabihf g++-s390x-linux-gnu
                g++-riscv64-linux-gnu g++-powerpc64le-linux-gnu qemu-user
                retroarch-dev)  # libretro.h, the same for every architecture

# What cross-building the Windows image and testing it and the viewer under
# Wine, on a virtual X display, needs.
windows_packages=(g++-mingw-w64-x86-64-posix wine64 python3-pefile xvfb xauth retroarch-dev)

# What testing scene.wasm and the page needs: node (npm ci brings puppeteer-core)
# and Debian's chromium, driven headless; Pillow decodes the page's GIFs.
web_packages=(nodejs chromium python3-pil)

# What remaking the pictures in docs/ needs beyond the tests' packages: xwd
# and netpbm for the Windows viewer's screenshot (scripts/screenshot-viewer.sh).
docs_packages=(x11-apps netpbm)
