# Source collection by folder: a folder's .cpp files go into its library, the
# .cpp files of its tests/ subfolder into one GoogleTest executable.

function(zefa_collect_sources out)
  set(sources)
  foreach(folder IN LISTS ARGN)
    file(GLOB folder_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
    list(APPEND sources ${folder_sources})
  endforeach()
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

function(zefa_add_folder_tests folder)
  file(GLOB test_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/tests/*.cpp)
  if(NOT test_sources)
    return()
  endif()
  string(REPLACE "/" "_" name ${folder})
  add_executable(${name}_tests ${test_sources})
  target_link_libraries(${name}_tests PRIVATE zefa_test_main)
  target_precompile_headers(${name}_tests REUSE_FROM zefa_test_main)
  zefa_add_test_shards(${name}_tests SOURCES ${test_sources})
endfunction()

# ctest runs a GoogleTest executable as a few shards, each one process running every
# n-th case (GTEST_TOTAL_SHARDS, GTEST_SHARD_INDEX), since each start of a sanitized test
# executable costs about a second. One shard per four test files, at most eight, keeps
# the parallel ctest jobs busy. ENVIRONMENT entries are added to every shard's environment.
# A single case runs as the executable with --gtest_filter.
function(zefa_add_test_shards target)
  cmake_parse_arguments(ARG "" "" "SOURCES;ENVIRONMENT" ${ARGN})
  list(LENGTH ARG_SOURCES files)
  math(EXPR shards "(${files} + 3) / 4")
  if(shards GREATER 8)
    set(shards 8)
  endif()
  math(EXPR last "${shards} - 1")
  foreach(index RANGE ${last})
    set(name ${target}/${index})
    add_test(NAME ${name} COMMAND ${target} WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT
      "GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${index};${ARG_ENVIRONMENT}")
  endforeach()
endfunction()
