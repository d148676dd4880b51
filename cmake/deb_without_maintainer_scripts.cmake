# Run by CPack after it has made each package: takes the maintainer scripts
# postinst and postrm out of the .deb packages, which ship none. CPack writes
# ldconfig calls into them for a library under /usr/lib whenever a package
# has none of its own; our triggers file does that work instead, and a
# package with a postrm stays half removed (state rc) after apt-get remove
# until it is purged. The package is packed again by dpkg-deb as it was, less
# the two scripts. CPack runs this on the packages in its own folder, before
# it copies them out and writes their checksums, so those are of the final
# packages.
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  if(NOT package MATCHES "\\.deb$")
    continue()
  endif()
  get_filename_component(name "${package}" NAME_WE)
  set(unpacked "${CPACK_TOPLEVEL_DIRECTORY}/without-scripts/${name}")
  file(REMOVE_RECURSE "${unpacked}")
  file(MAKE_DIRECTORY "${unpacked}")
  execute_process(COMMAND dpkg-deb --raw-extract "${package}" "${unpacked}" COMMAND_ERROR_IS_FATAL ANY)
  if(NOT EXISTS "${unpacked}/DEBIAN/postinst" AND NOT EXISTS "${unpacked}/DEBIAN/postrm")
    continue()
  endif()
  file(REMOVE "${unpacked}/DEBIAN/postinst" "${unpacked}/DEBIAN/postrm")
  # Packed with the compression CPack chose (data.tar.gz, .xz, .zst).
  execute_process(COMMAND ar t "${package}" OUTPUT_VARIABLE members COMMAND_ERROR_IS_FATAL ANY)
  set(compression none)
  if(members MATCHES "data\\.tar\\.gz")
    set(compression gzip)
  elseif(members MATCHES "data\\.tar\\.xz")
    set(compression xz)
  elseif(members MATCHES "data\\.tar\\.zst")
    set(compression zstd)
  endif()
  execute_process(COMMAND dpkg-deb --root-owner-group -Z${compression} --build "${unpacked}" "${package}"
    OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE_RECURSE "${unpacked}")
endforeach()
