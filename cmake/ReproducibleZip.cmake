# The release archive, made so that anyone who builds the same commit gets the same
# bytes, and so the published SHA-256: the install tree staged afresh, every entry dated
# by the commit and readable by all, in name order, without the owner and the extra time
# stamps that zip would otherwise take from the disk. Run as a script:
#   cmake -DBUILD_DIR=… -DARCHIVE=….zip -DZIP=/usr/bin/zip -DSOURCE_DIR=… -P ReproducibleZip.cmake
# The date is SOURCE_DATE_EPOCH when set, else the commit time of SOURCE_DIR (git), else
# a fixed one. ARCHIVE.sha256 beside it is what `sha256sum -c` checks.
cmake_minimum_required(VERSION 3.25)
foreach(arg BUILD_DIR ARCHIVE ZIP SOURCE_DIR)
  if(NOT DEFINED ${arg})
    message(FATAL_ERROR "ReproducibleZip.cmake: -D${arg}=… is missing")
  endif()
endforeach()

if(NOT EXISTS "${ZIP}")
  message(FATAL_ERROR "ReproducibleZip.cmake: zip is needed to make the release archive "
                      "(Debian: zip)")
endif()

# 2026-01-01 00:00:00 UTC: for a tree that is not a git checkout.
set(epoch 1767225600)
if("$ENV{SOURCE_DATE_EPOCH}" MATCHES "^[0-9]+$")
  set(epoch $ENV{SOURCE_DATE_EPOCH})
else()
  find_program(git git)
  if(git)
    execute_process(COMMAND ${git} -C ${SOURCE_DIR} log -1 --format=%ct
      OUTPUT_VARIABLE committed OUTPUT_STRIP_TRAILING_WHITESPACE
      RESULT_VARIABLE result ERROR_QUIET)
    if(result EQUAL 0 AND committed MATCHES "^[0-9]+$")
      set(epoch ${committed})
    endif()
  endif()
endif()
# A zip entry holds a DOS date, from 1980 on, in steps of two seconds (zip would round
# an odd second up).
if(epoch LESS 315532800)
  set(epoch 315532800)
endif()
math(EXPR epoch "${epoch} / 2 * 2")

get_filename_component(name "${ARCHIVE}" NAME)
set(staging ${BUILD_DIR}/package-staging)
file(REMOVE_RECURSE ${staging})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${staging}
  OUTPUT_QUIET RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "ReproducibleZip.cmake: the install into ${staging} failed")
endif()

file(GLOB_RECURSE entries LIST_DIRECTORIES FALSE RELATIVE ${staging} ${staging}/*)
list(SORT entries COMPARE STRING)
foreach(entry IN LISTS entries)
  file(CHMOD ${staging}/${entry} FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endforeach()
# zip writes each file's mtime as local time: both in UTC.
execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC touch -d @${epoch} ${entries}
  WORKING_DIRECTORY ${staging} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "ReproducibleZip.cmake: cannot date the files in ${staging}")
endif()

file(REMOVE ${ARCHIVE} ${ARCHIVE}.sha256)  # zip adds to an archive that is there
# -X: no owner, no extended time stamps; -D: no folder entries; -9: the same level
# whatever zip's default.
execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC ${ZIP} -q -X -D -9 ${ARCHIVE} ${entries}
  WORKING_DIRECTORY ${staging} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  file(REMOVE ${ARCHIVE})
  message(FATAL_ERROR "ReproducibleZip.cmake: zip failed (${result})")
endif()
file(SHA256 ${ARCHIVE} hash)
file(WRITE ${ARCHIVE}.sha256 "${hash}  ${name}\n")
file(REMOVE_RECURSE ${staging})
message(STATUS "Made ${ARCHIVE} and its .sha256 (entries dated @${epoch})")
