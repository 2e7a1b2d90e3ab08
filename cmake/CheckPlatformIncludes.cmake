# Fails the build when a platform file includes by a relative path that climbs out of its
# folder: quoted includes search the including file's own folder before the include root, so
# "../../core/Game.h" would slip past the platform's include root.
file(GLOB_RECURSE files "${PLATFORM_DIR}/*.h" "${PLATFORM_DIR}/*.cpp")
set(bad "")
foreach(f IN LISTS files)
  file(STRINGS "${f}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]*\\.\\./")
  foreach(line IN LISTS lines)
    file(RELATIVE_PATH rel "${PLATFORM_DIR}/.." "${f}")
    string(APPEND bad "\n  ${rel}: ${line}")
  endforeach()
endforeach()
if(bad)
  message(FATAL_ERROR "Platform files include by relative paths that leave their folder (include \"platform/...\" instead):${bad}")
endif()
