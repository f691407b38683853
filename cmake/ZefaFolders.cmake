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
  target_compile_definitions(${name}_tests PRIVATE
    ZEFA_SOURCE_DIR="${CMAKE_SOURCE_DIR}" ZEFA_SHARED_DATA_DIR="${ZEFA_SHARED_DATA_DIR}")
  gtest_discover_tests(${name}_tests DISCOVERY_TIMEOUT 60 WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
endfunction()
