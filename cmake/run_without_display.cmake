# Starts the program with no display: it must end at once with exit status 1 and one line on
# the standard error stream that says so. Run by ctest with -DPROGRAM=<path of zefa>.
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=QT_QPA_PLATFORM ${PROGRAM}
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE error TIMEOUT 60)
string(STRIP "${error}" error)
string(FIND "${error}" "\n" newline)
if(NOT result EQUAL 1 OR NOT newline EQUAL -1 OR NOT error MATCHES "^zefa: no display")
  message(FATAL_ERROR "without a display: exit status ${result}, standard error:\n${error}")
endif()
