# The optional parts of the build (renderer, command-line tool, emulator,
# examples, tests, benchmarks). The library itself needs only libpng,
# libjpeg and giflib; each part needs its own packages and is chosen by
# QUINTARA_BUILD_<PART>:
#   AUTO  built when its packages are there, left out with one message naming
#         the packages that would bring it (the default);
#   ON    built, and configuring fails when a package is missing;
#   OFF   not built.
# The older boolean spellings (TRUE, FALSE, 1, 0, YES, NO) are read as ON
# and OFF.

# quintara_part(PART "what it is")
function(quintara_part part doc)
  set(QUINTARA_BUILD_${part} AUTO CACHE STRING "${doc}: AUTO, ON or OFF")
  set_property(CACHE QUINTARA_BUILD_${part} PROPERTY STRINGS AUTO ON OFF)
endfunction()

# quintara_decide(PART "name" [MISSING what...]): sets QUINTARA_WITH_<PART>
# to TRUE or FALSE from the part's mode and what is missing for it (package
# names, or another part it needs).
function(quintara_decide part name)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "MISSING")
  string(TOUPPER "${QUINTARA_BUILD_${part}}" mode)
  if(mode MATCHES "^(ON|TRUE|YES|Y|1)$")
    set(mode ON)
  elseif(mode MATCHES "^(OFF|FALSE|NO|N|0)$")
    set(mode OFF)
  elseif(NOT mode STREQUAL "AUTO")
    message(FATAL_ERROR "quintara: QUINTARA_BUILD_${part} is \"${QUINTARA_BUILD_${part}}\"; "
                        "it takes AUTO, ON or OFF")
  endif()
  set(with FALSE)
  list(JOIN arg_MISSING ", " missing)
  if(mode STREQUAL "OFF")
    message(STATUS "quintara: not building ${name} (QUINTARA_BUILD_${part}=OFF)")
  elseif(missing)
    if(mode STREQUAL "ON")
      message(FATAL_ERROR "quintara: ${name} needs ${missing} (QUINTARA_BUILD_${part}=ON); "
                          "install it, or set QUINTARA_BUILD_${part}=AUTO to leave it out")
    endif()
    message(STATUS "quintara: leaving out ${name} (missing: ${missing})")
  else()
    set(with TRUE)
    set_property(GLOBAL APPEND PROPERTY QUINTARA_PARTS_BUILT "${name}")
  endif()
  set(QUINTARA_WITH_${part} ${with} PARENT_SCOPE)
endfunction()
