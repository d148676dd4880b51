#!/usr/bin/env bash
# Makes the .deb packages and the .tar.gz from a native build with one CPack
# run, and checks them as Debian and as a user would:
#   - lintian finds no error or warning, and the only overrides are the
#     allowed ones, each with its reason; no package has maintainer scripts,
#     and the checksums are of the packages as packed;
#   - every package carries the licence, in machine-readable form;
#   - the .deb packages extracted together hold the same tree as the .tar.gz;
#   - each package's dependencies cover every library it needs from outside;
#   - extracted into a scratch root (no installation): drive records what the
#     build's drive records, scene ends with the stand-in's 1, the manual
#     pages render, and a host uses the library from C through pkg-config
#     (normalised paths) and through find_package, and from Python ctypes;
#   - libretro-scene holds the core where Debian's cores go, the descriptor
#     beside it, RetroArch's info file and a metainfo file AppStream accepts;
#   - installed on the machine (as root, where none of them is installed
#     yet): the ldconfig trigger makes the library known, man and
#     bash-completion find their files, hosts need no paths at all, retro-gtk
#     plays the core the installed descriptor names; then removed with
#     apt-get remove, leaving no package half removed (state rc) and none of
#     their files behind; a failing check purges them.
#   check_linux_packages.sh BUILD_DIR
set -euo pipefail
build_dir=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
embed_dir=$source_dir/tests/embed
packages=(libscene1 libscene-dev scene libretro-scene)
# This machine's architecture, as Debian names its library folder (x86_64-linux-gnu, ...).
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
allowed_overrides=" shared-library-lacks-prerequisites "
scratch=$(mktemp -d)
installed=no
cleanup() {
  if [ "$installed" = yes ]; then
    apt-get purge -y -qq -o DPkg::Lock::Timeout=600 "${packages[@]}" >/dev/null 2>&1 ||
      dpkg --purge "${packages[@]}" >/dev/null 2>&1 || echo "FAIL: could not remove ${packages[*]}"
  fi
  rm -rf "$scratch"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }

cpack --config "$build_dir/CPackConfig.cmake" -B "$scratch/packages" >"$scratch/cpack.log" 2>&1 ||
  { cat "$scratch/cpack.log"; fail "cpack failed"; }
debs=()
for package in "${packages[@]}"; do
  deb=$(echo "$scratch/packages/${package}"_*.deb)
  [ -f "$deb" ] || fail "no package $package among: $(ls "$scratch/packages")"
  debs+=("$deb")
done
[ "$(find "$scratch/packages" -maxdepth 1 -name '*.deb' | wc -l)" -eq ${#packages[@]} ] ||
  fail "other packages than ${packages[*]}: $(ls "$scratch/packages")"
tgz=$(echo "$scratch"/packages/*.tar.gz)
# Each package's checksum is of the package as finally packed.
for package in "${debs[@]}" "$tgz"; do
  (cd "$scratch/packages" && sha256sum --quiet -c "$(basename "$package").sha256") ||
    fail "$(basename "$package").sha256 does not match the package"
done
# No maintainer scripts: the ldconfig trigger does their only work, and a
# postrm would leave a removed package behind in state rc until purged.
for deb in "${debs[@]}"; do
  scripts=$(dpkg-deb --ctrl-tarfile "$deb" | tar -t | sed 's|^\./||' | grep -Ex 'preinst|postinst|prerm|postrm' | xargs) || true
  [ -z "$scripts" ] || fail "$(basename "$deb") has maintainer scripts: $scripts"
done
echo "ok: the checksums match the packages, which have no maintainer scripts"

# Overridden tags are not reported; any other error or warning fails.
lintian --fail-on error,warning --display-info "${debs[@]}" >"$scratch/lintian.log" 2>&1 ||
  { grep -v 'running with root privileges' "$scratch/lintian.log"; fail "lintian found errors or warnings"; }
# Of its notes, those on hardening, unneeded sections and the symbols file
# are kept away too.
! grep -E '^I: .*(hardening-|binary-has-unneeded-section|no-symbols-control-file)' "$scratch/lintian.log" ||
  fail "lintian notes a hardening flag, an unneeded section or the symbols file"
echo "ok: lintian finds no error or warning, nor a note on hardening, unneeded sections or symbols"

mkdir "$scratch/each"
for i in "${!packages[@]}"; do
  dpkg-deb -x "${debs[$i]}" "$scratch/each/${packages[$i]}"
  dpkg-deb -x "${debs[$i]}" "$scratch/deb"
done
mkdir "$scratch/tgz"
tar -xzf "$tgz" -C "$scratch/tgz"
tgz_root=$(echo "$scratch"/tgz/*)
diff <(cd "$scratch/deb/usr" && find . | sort) <(cd "$tgz_root" && find . | sort) ||
  fail "the .deb packages together and the .tar.gz hold different trees"
echo "ok: the .deb packages together hold the same tree as the .tar.gz"

# Overrides: only the allowed tags, each right after the comment giving its reason.
while read -r file; do
  awk -v allowed="$allowed_overrides" '
    /^#/ { reason = 1; next }
    NF { if (index(allowed, " " $2 " ") == 0) { print "not an allowed override: " $0; bad = 1 }
         if (!reason) { print "override without a reason: " $0; bad = 1 }
         reason = 0 }
    END { exit bad }' "$file" || fail "$file"
done < <(find "$scratch/deb/usr/share/lintian/overrides" -type f)
echo "ok: lintian overrides are the allowed ones, each with its reason"

# The licence: the MIT terms of LICENSE, in each package's machine-readable copyright.
for package in "${packages[@]}"; do
  copyright=$scratch/each/$package/usr/share/doc/$package/copyright
  head -1 "$copyright" | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    fail "$package: copyright is not in the machine-readable format"
  grep -q '^Copyright: .*the scene developers$' "$copyright" || fail "$package: copyright names no holder"
  diff <(awk '/^License: Expat$/ { text = "" ; next } { text = text $0 "\n" } END { printf "%s", text }' "$copyright" |
           sed 's/^ //; s/^\.$//') <(sed -n '5,$p' "$source_dir/LICENSE") >/dev/null ||
    fail "$package: copyright does not hold the terms of LICENSE"
done
echo "ok: every package carries the MIT licence in machine-readable form"

# Every library needed from outside a package must come from a package it
# depends on; dpkg-shlibdeps worked most of that list out.
for i in "${!packages[@]}"; do
  package=${packages[$i]}
  depends=$(dpkg-deb -f "${debs[$i]}" Depends)
  depended_on=" $(sed 's/([^)]*)//g; s/[,|]/ /g' <<<"$depends" | tr -s ' ') "
  while read -r elf; do
    for needed in $(readelf -d "$elf" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
      [ -n "$(find "$scratch/each/$package" -name "$needed")" ] && continue
      # awk reads to the end: stopping early would fail ldconfig on a closed pipe.
      path=$(ldconfig -p | awk -v lib="$needed" -v dir="/$multiarch/" '$1 == lib && index($NF, dir) && !found { print $NF; found = 1 }')
      [ -n "$path" ] || fail "$needed, needed by ${elf#"$scratch"/each/}, is on no library path"
      owner=$(dpkg-query -S "$(readlink -f "$path")" 2>/dev/null | awk -F: 'NR == 1 { print $1 }') ||
        owner=$(dpkg-query -S "$path" | awk -F: 'NR == 1 { print $1 }')
      [[ "$depended_on" == *" $owner "* ]] ||
        fail "$needed (package $owner), needed by ${elf#"$scratch"/each/}, is not among the dependencies of $package"
    done
  done < <(find "$scratch/each/$package" -type f -exec sh -c 'head -c4 "$1" | grep -q ELF' _ {} \; -print)
done
[[ "$(dpkg-deb -f "${debs[2]}" Depends)" == *"libscene1 "* ]] || fail "scene does not depend on libscene1, which drive loads"
echo "ok: the dependencies cover every library needed from outside each package"

# The core and what the frontends read, where Debian's own cores keep theirs.
core_root=$scratch/each/libretro-scene/usr
for file in "lib/$multiarch/libretro/scene_libretro.so" "lib/$multiarch/libretro/scene.libretro" \
            share/libretro/info/scene_libretro.info share/metainfo/org.example.scene.libretro.metainfo.xml; do
  [ -f "$core_root/$file" ] || fail "libretro-scene: no /usr/$file"
done
grep -qx 'Module=scene_libretro.so' "$core_root/lib/$multiarch/libretro/scene.libretro" ||
  fail "libretro-scene: scene.libretro does not name the core beside it"
# RetroArch reads key = "value" lines; nothing it does headless shows the
# display name, so the keys a player's menu shows are checked here.
info=$core_root/share/libretro/info/scene_libretro.info
for key in display_name authors license categories supports_no_game savestate; do
  grep -Eq "^$key = \"[^\"]+\"\$" "$info" || fail "libretro-scene: the info file has no $key"
done
grep -qx 'supports_no_game = "true"' "$info" || fail "libretro-scene: the info file does not say it starts without content"
appstreamcli validate --no-net "$core_root/share/metainfo/org.example.scene.libretro.metainfo.xml" >"$scratch/appstream.log" 2>&1 ||
  { cat "$scratch/appstream.log"; fail "libretro-scene: appstreamcli does not accept the metainfo"; }
echo "ok: libretro-scene holds the core, its descriptor, its info file and metainfo AppStream accepts"

"$build_dir/bin/drive" raw --frames 20 --steer weave >"$scratch/expected.rgb"
# What a host prints: the first pixel's colour, then the frame's checksum.
expected_frame="$(/usr/bin/python3 "$source_dir/tests/golden/first_pixel.py" "$source_dir/tests/golden/fresh-frame-0.png") $("$build_dir/bin/drive" raw --frames 1 | sha256sum | cut -c1-64)"
host_python='import ctypes, hashlib, sys
scene = ctypes.CDLL(sys.argv[1])
scene.DrawFrame.argtypes = [ctypes.c_char_p, ctypes.c_uint32, ctypes.c_int32]
scene.DrawFrame.restype = None
pixels = ctypes.create_string_buffer(160 * 96 * 3)
scene.DrawFrame(pixels, 0, 0)
print(pixels.raw[:3].hex(), hashlib.sha256(pixels.raw).hexdigest())'
check_python() {  # check_python WHAT [LIBRARY]: the first frame through ctypes
  local drawn
  drawn=$(/usr/bin/python3 -c "$host_python" "${2:-libscene.so.1}") || fail "$1: ctypes could not load the library"
  [ "$drawn" = "$expected_frame" ] || fail "$1: the frame drawn through ctypes differs: $drawn"
}

for name in deb tgz; do
  root=$scratch/deb/usr
  [ "$name" = deb ] || root=$tgz_root
  # From another folder, with no library path: the library is found from
  # where drive itself lies.
  (cd "$scratch" && env -u LD_LIBRARY_PATH "$root/bin/drive" raw --frames 20 --steer weave >"$scratch/drawn.rgb") ||
    fail "$name: drive did not record"
  cmp -s "$scratch/expected.rgb" "$scratch/drawn.rgb" || fail "$name: drive recorded other frames than the build's"
  (cd "$scratch" && "$root/bin/drive" png "$scratch/frame.png") || fail "$name: drive png failed"
  status=0
  "$root/bin/scene" || status=$?
  [ "$status" -eq 1 ] || fail "$name: the scene program ended with $status, not the stand-in's 1"
  echo "ok: $name: drive records without being told where the library is; scene ends with 1"

  # FrameBytes(3) is a link to DrawFrame(3), in the development package.
  for page in drive scene DrawFrame FrameBytes; do
    found=$(MANPATH="$root/share/man" man -w "$page") || fail "$name: man finds no page for $page"
    warnings=$(MANWIDTH=80 man --warnings -l "$found" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "$name: the manual page of $page has faults: $warnings"
  done
  [ -f "$root/${completions_dir:=$(pkg-config --variable=completionsdir bash-completion | sed 's|^/usr/||')}/drive" ] ||
    fail "$name: drive's completion is not in bash-completion's folder ($completions_dir)"
  echo "ok: $name: the manual pages render without warnings; the completion is where bash-completion looks"

  libdir=$(dirname "$(find "$root" -name scene.pc -printf '%h')")
  cmake -S "$embed_dir" -B "$scratch/$name-cmake-host" -G Ninja -DCMAKE_PREFIX_PATH="$root" >/dev/null
  cmake --build "$scratch/$name-cmake-host" >/dev/null
  [ "$(LD_LIBRARY_PATH="$libdir" "$scratch/$name-cmake-host/embed_scene")" = "${expected_frame%% *}" ] ||
    fail "$name: find_package host failed"
  # The .deb's paths are absolute, as installed: seen through the scratch
  # root as a sysroot. The .tar.gz's are made from the prefix it is given.
  if [ "$name" = deb ]; then
    flags=$(PKG_CONFIG_SYSROOT_DIR="$scratch/deb" PKG_CONFIG_LIBDIR="$libdir/pkgconfig" pkg-config --cflags --libs scene)
    expected_flags="-I$scratch/deb/usr/include -L$scratch/deb/usr/lib/$multiarch -lscene"
  else
    flags=$(PKG_CONFIG_LIBDIR="$libdir/pkgconfig" pkg-config --define-variable=prefix="$tgz_root" --cflags --libs scene)
    expected_flags="-I$tgz_root/include -L$tgz_root/lib/$multiarch -lscene"
  fi
  flags=$(xargs <<<"$flags")  # pkg-config ends with a space
  [ "$flags" = "$expected_flags" ] || fail "$name: pkg-config printed '$flags', not '$expected_flags'"
  # shellcheck disable=SC2086
  cc "$embed_dir/main.c" $flags -o "$scratch/$name-host"
  LD_LIBRARY_PATH="$libdir" "$scratch/$name-host" >/dev/null || fail "$name: pkg-config host failed"
  check_python "$name" "$libdir/libscene.so.1"
  echo "ok: $name: hosts build and draw through find_package, pkg-config ($flags) and Python ctypes"
done

# Installed: what only the machine's own tools show. Skipped where the
# packages cannot be installed and removed again by this test.
if [ "$(id -u)" -ne 0 ]; then
  echo "skipped: installing the packages needs root"
  exit 0
fi
for package in "${packages[@]}"; do
  if dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'installed'; then
    echo "skipped: installing the packages, as $package is already installed on this machine"
    exit 0
  fi
done
installed=yes
apt-get install -y -qq --no-install-recommends -o DPkg::Lock::Timeout=600 "${debs[@]}" >"$scratch/apt.log" 2>&1 ||
  { cat "$scratch/apt.log"; fail "the packages did not install"; }
dpkg -L "${packages[@]}" | sort -u >"$scratch/installed-files"
ldconfig -p >"$scratch/ldconfig"  # read whole: grep -q would close the pipe early
grep -Eq "libscene\\.so\\.1 \\(libc6[^)]*\\) => (/usr)?/lib/$multiarch/libscene\\.so\\.1\$" "$scratch/ldconfig" ||
  fail "installed: the ldconfig trigger did not make libscene.so.1 known"
check_python installed
# shellcheck disable=SC2046
cc "$embed_dir/main.c" $(pkg-config --cflags --libs scene) -o "$scratch/installed-host"
env -u LD_LIBRARY_PATH "$scratch/installed-host" >/dev/null || fail "installed: the pkg-config host failed"
cmake -S "$embed_dir" -B "$scratch/installed-cmake-host" -G Ninja >/dev/null
cmake --build "$scratch/installed-cmake-host" >/dev/null
[ "$(env -u LD_LIBRARY_PATH "$scratch/installed-cmake-host/embed_scene")" = "${expected_frame%% *}" ] ||
  fail "installed: the find_package host failed"
(cd "$scratch" && env -u LD_LIBRARY_PATH drive png installed.png) || fail "installed: drive png failed"
for page in drive scene; do
  [ "$(man -w "$page")" = "/usr/share/man/man1/$page.1.gz" ] || fail "installed: man does not find the page of $page"
done
[ "$(man -w DrawFrame)" = /usr/share/man/man3/DrawFrame.3.gz ] || fail "installed: man does not find DrawFrame(3)"
[ -n "$(man FrameBytes 2>/dev/null | grep DrawFrame)" ] || fail "installed: man FrameBytes does not show DrawFrame(3)"
# bash-completion loads a command's completion on first use, from its folder.
completed=$(bash -c 'source /usr/share/bash-completion/bash_completion
  __load_completion drive || exit 1
  COMP_WORDS=(drive gi); COMP_CWORD=1; _drive; echo "${COMPREPLY[*]}"') || true
[ "$completed" = gif ] || fail "installed: bash completes 'drive gi' with '$completed', not 'gif'"
echo "ok: installed: ldconfig knows the library; C, CMake and Python hosts need no paths; man and bash-completion find drive"
/usr/bin/python3 "$source_dir/tests/retro/check_retro_gtk.py" "/usr/lib/$multiarch/libretro/scene.libretro" \
  "/usr/lib/$multiarch/libscene.so.1" 2>/dev/null || fail "installed: retro-gtk does not play the installed core"
echo "ok: installed: retro-gtk boots the core the installed scene.libretro names, and it plays exactly"

# Removed, not purged: the library goes with the packages that depend on it
# (libretro-scene, which needs no library of ours, is named too), and none of
# them stays behind half removed (state rc), so there is nothing left to
# purge. (A failing check still purges them, on exit.)
apt-get remove -y -qq -o DPkg::Lock::Timeout=600 libscene1 libretro-scene >"$scratch/apt.log" 2>&1 ||
  { cat "$scratch/apt.log"; fail "the packages did not uninstall"; }
for package in "${packages[@]}"; do
  state=$(dpkg-query -W -f='${db:Status-Abbrev}' "$package" 2>/dev/null | xargs) || true
  [ -z "$state" ] || [ "$state" = un ] || fail "removed, yet $package is still known to dpkg, in state $state"
done
installed=no
left=$(while read -r path; do [ -e "$path" ] && [ ! -d "$path" ] && echo "$path"; done <"$scratch/installed-files") || true
[ -z "$left" ] || fail "uninstalled, yet left behind: $left"
ldconfig -p >"$scratch/ldconfig"
! grep -q libscene "$scratch/ldconfig" || fail "uninstalled, yet ldconfig still lists libscene"
echo "ok: uninstalled without a trace"
