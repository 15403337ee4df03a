# Runs check_layers.cmake over a small tree made here and requires the
# verdict given:
#   cmake -DCASE=<name> -DWORK=<dir> -DCHECKER=<check_layers.cmake> -P expect_rejected.cmake
# Each case is a clean tree plus at most one include against the layers; the
# check must pass the clean one and fail each other one, naming the line.
cmake_minimum_required(VERSION 3.20)
set(tree ${WORK}/${CASE}/src)
file(REMOVE_RECURSE ${WORK}/${CASE})
file(WRITE ${WORK}/${CASE}/layers.cmake
  "set(QUINTARA_LAYERS \"low\" \"middle\" \"left right\" \"top\")\n"
  "set(QUINTARA_LANGUAGE_TABLES_FROM \"right\")\n")
file(WRITE ${tree}/low/low.h "#pragma once\n#include <vector>\n#include <sys/types.h>\n")
file(WRITE ${tree}/low/low.cpp "#include \"low/low.h\"\n#include \"quintara.h\"\n")
file(WRITE ${tree}/middle/middle.h "#pragma once\n#include \"low/low.h\"\n")
file(WRITE ${tree}/left/left.cpp "#include \"middle/middle.h\"\n#include \"low/low.h\"\n")
file(WRITE ${tree}/right/right.h
  "#pragma once\n#include \"middle/middle.h\"\n#include \"languages/table.h\"\n")
file(WRITE ${tree}/top/top.cpp
  "#include \"left/left.h\"\n#include \"right/right.h\"\n#include \"low/low.h\"\n")

set(expected "")
if(CASE STREQUAL "clean")
elseif(CASE STREQUAL "up")
  file(APPEND ${tree}/middle/middle.h "#include \"top/top.h\"\n")
  set(expected "middle/middle.h: #include \"top/top.h\": top is in a layer above it")
elseif(CASE STREQUAL "up_in_angles")
  file(APPEND ${tree}/low/low.cpp "  #  include <middle/middle.h>\n")
  set(expected "low/low.cpp: #  include <middle/middle.h>: middle is in a layer above it")
elseif(CASE STREQUAL "up_in_subfolder")
  file(WRITE ${tree}/low/detail/deep.h "#include \"left/left.h\"\n")
  set(expected "low/detail/deep.h: #include \"left/left.h\": left is in a layer above it")
elseif(CASE STREQUAL "beside")
  file(APPEND ${tree}/left/left.cpp "#include \"right/right.h\"\n")
  set(expected "left/left.cpp: #include \"right/right.h\": right is in a layer beside it")
elseif(CASE STREQUAL "tables_below")
  file(APPEND ${tree}/middle/middle.h "#include \"languages/table.h\"\n")
  set(expected "middle/middle.h: #include \"languages/table.h\": languages/ is read only from the layer of right up")
elseif(CASE STREQUAL "no_layer")
  file(WRITE ${tree}/stray/stray.cpp "#include \"low/low.h\"\n")
  set(expected "src/stray is in no layer")
else()
  message(FATAL_ERROR "unknown case ${CASE}")
endif()

execute_process(
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${tree} -DTABLE=${WORK}/${CASE}/layers.cmake -P ${CHECKER}
  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
message("${out}")
if(expected STREQUAL "")
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "the check refused a tree whose includes all point down")
  endif()
else()
  if(result EQUAL 0)
    message(FATAL_ERROR "the check passed a tree with ${expected}")
  endif()
  string(FIND "${out}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the check failed without naming: ${expected}")
  endif()
endif()
