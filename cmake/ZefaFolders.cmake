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

# Sources compile in batches: each generated source includes up to thirty-two sources of a
# target by their path below the source root, so that the batches read alike in every
# clone and hit the compiler cache, and the headers and inline code they share are
# compiled once per batch. The sources stay in the target as headers, so that a change
# to one rebuilds its batch. A name at file scope, in an unnamed namespace too, must
# therefore be unique among the sources of its target.
set(ZEFA_BATCH_SIZE 32)
function(zefa_batch_sources out target)
  set(batches)
  list(LENGTH ARGN total)
  set(first 0)
  while(first LESS total)
    list(SUBLIST ARGN ${first} ${ZEFA_BATCH_SIZE} members)
    set(text "// Generated: a batch of sources; do not edit.\n")
    foreach(source IN LISTS members)
      file(RELATIVE_PATH relative ${CMAKE_SOURCE_DIR} ${source})
      string(APPEND text "#include \"${relative}\"\n")
    endforeach()
    math(EXPR index "${first} / ${ZEFA_BATCH_SIZE}")
    set(batch ${CMAKE_BINARY_DIR}/batches/${target}_${index}.cpp)
    file(CONFIGURE OUTPUT ${batch} CONTENT "${text}" @ONLY)
    list(APPEND batches ${batch})
    math(EXPR first "${first} + ${ZEFA_BATCH_SIZE}")
  endwhile()
  set_source_files_properties(${ARGN} PROPERTIES HEADER_FILE_ONLY ON)
  set(${out} ${batches} PARENT_SCOPE)
endfunction()

function(zefa_add_folder_tests folder)
  file(GLOB test_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/tests/*.cpp)
  if(NOT test_sources)
    return()
  endif()
  string(REPLACE "/" "_" name ${folder})
  zefa_batch_sources(batches ${name}_tests ${test_sources})
  add_executable(${name}_tests ${batches} ${test_sources})
  target_link_libraries(${name}_tests PRIVATE zefa_test_main)
  zefa_add_test_shards(${name}_tests SOURCES ${test_sources})
endfunction()

# ctest runs a GoogleTest executable as a few shards, each one process running every
# n-th case (GTEST_TOTAL_SHARDS, GTEST_SHARD_INDEX), since each start of a sanitized test
# executable costs about a second. One shard per four test files, at most eight, keeps
# the parallel ctest jobs busy. A run without timings of earlier runs (a fresh clone) starts
# the shards of the executables with the most test files first (COST), so that the short ones
# fill the cores at the end. ENVIRONMENT entries are added to every shard's environment.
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
      "GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${index};${ARG_ENVIRONMENT}" COST ${files})
  endforeach()
endfunction()
