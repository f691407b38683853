# The GUI: Qt 6 Widgets, dialog layouts compiled by uic and registered by resource id.

find_package(Qt6 REQUIRED COMPONENTS Widgets PrintSupport Multimedia Svg Test)
# Qt's test library defines the absolute source and build folders for QFINDTESTDATA,
# which no test uses; without them the test sources compile alike in every clone.
set_property(TARGET Qt6::Test PROPERTY INTERFACE_COMPILE_DEFINITIONS QT_TESTLIB_LIB)

# Compiles the Qt Designer files FILES with uic and writes SOURCE_OUT, a source that
# defines FUNCTION (in namespace zefa::ui) returning the table resource id -> layout.
# Each file's root widget carries its dialog resource id as the dynamic property
# "resourceId"; the uic class is the file's <class>.
function(zefa_dialog_layouts)
  cmake_parse_arguments(ARG "" "SOURCE_OUT;FUNCTION;NAME" "FILES" ${ARGN})
  set(includes "")
  set(entries "")
  foreach(ui_file IN LISTS ARG_FILES)
    file(READ ${ui_file} text)
    string(REGEX MATCH "<class>([A-Za-z0-9_]+)</class>" _ "${text}")
    set(class ${CMAKE_MATCH_1})
    string(REGEX MATCH "<property name=\"resourceId\"[^>]*>[ \t\r\n]*<number>([0-9]+)</number>" _ "${text}")
    set(id ${CMAKE_MATCH_1})
    if(NOT class OR NOT id)
      message(FATAL_ERROR "${ui_file}: needs a <class> and a root property \"resourceId\"")
    endif()
    get_filename_component(stem ${ui_file} NAME_WE)
    string(APPEND includes "#include \"ui_${stem}.h\"\n")
    string(APPEND entries "      {${id}, \"${stem}\", [](QDialog* dialog) { Ui::${class}().setupUi(dialog); }},\n")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ui_file})
  endforeach()
  set(headers)
  if(ARG_FILES)
    qt6_wrap_ui(headers ${ARG_FILES})
  endif()
  set(out ${CMAKE_BINARY_DIR}/generated/${ARG_NAME}_dialog_layouts.cpp)
  file(CONFIGURE OUTPUT ${out} CONTENT "// Generated from the dialog layout files; do not edit.
#include \"platform/ui/dialog_layouts.h\"

${includes}
namespace zefa::ui {

const std::vector<DialogLayout>& ${ARG_FUNCTION}() {
  static const std::vector<DialogLayout> layouts = {
${entries}  };
  return layouts;
}

}  // namespace zefa::ui
" @ONLY)
  # uic's set-up code gains nothing from the sanitizers or debug information, and
  # instrumenting its long functions would cost minutes of one serial compile.
  set_source_files_properties(${out} PROPERTIES COMPILE_OPTIONS "-fno-sanitize=all;-g0")
  set(${ARG_SOURCE_OUT} ${out} ${headers} PARENT_SCOPE)
endfunction()

# GUI library: every GUI folder and platform/ui, with the program's dialog layouts.
function(zefa_add_gui_library)
  zefa_collect_sources(sources ${ARGN})
  # The program entry goes into the program, not the library.
  list(FILTER sources EXCLUDE REGEX "/app/main\\.cpp$")
  file(GLOB layout_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/dialogs/*.ui)
  zefa_dialog_layouts(SOURCE_OUT layout_sources FUNCTION ProgramDialogLayouts NAME program
                      FILES ${layout_files})
  set(headers)
  foreach(folder IN LISTS ARGN)
    file(GLOB folder_headers CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.h)
    list(APPEND headers ${folder_headers})
  endforeach()
  # The compiled resources register themselves when linked; as an object library
  # they go into every program and test that links the GUI, not into the archive.
  qt6_add_resources(resource_sources ${CMAKE_SOURCE_DIR}/resources/resources.qrc)
  add_library(zefa_resources OBJECT ${resource_sources})
  target_link_libraries(zefa_resources PRIVATE Qt6::Core)
  zefa_batch_sources(batches zefa_gui ${sources})
  add_library(zefa_gui STATIC ${batches} ${sources} ${headers} ${layout_sources})
  target_sources(zefa_gui INTERFACE $<TARGET_OBJECTS:zefa_resources>)
  set_target_properties(zefa_gui PROPERTIES AUTOMOC ON)
  target_include_directories(zefa_gui PUBLIC ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_BINARY_DIR})
  target_link_libraries(zefa_gui PUBLIC zefa_core Qt6::Widgets Qt6::PrintSupport Qt6::Multimedia Qt6::Svg)
endfunction()

# One GUI test executable per GUI folder, with the .ui files of its tests/ folder
# compiled into a table returned by TestDialogLayouts().
function(zefa_add_gui_folder_tests folder)
  file(GLOB test_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/tests/*.cpp)
  if(NOT test_sources)
    return()
  endif()
  file(GLOB test_headers CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/tests/*.h)
  string(REPLACE "/" "_" name ${folder})
  file(GLOB layout_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/tests/*.ui)
  set(layout_sources)
  if(layout_files)
    zefa_dialog_layouts(SOURCE_OUT layout_sources FUNCTION TestDialogLayouts NAME ${name}_tests
                        FILES ${layout_files})
  endif()
  zefa_batch_sources(batches ${name}_tests ${test_sources})
  add_executable(${name}_tests ${batches} ${test_sources} ${test_headers} ${layout_sources})
  set_target_properties(${name}_tests PROPERTIES AUTOMOC ON)
  target_include_directories(${name}_tests PRIVATE ${CMAKE_CURRENT_BINARY_DIR})
  target_link_libraries(${name}_tests PRIVATE zefa_gui_test_main)
  zefa_add_test_shards(${name}_tests SOURCES ${test_sources} ENVIRONMENT QT_QPA_PLATFORM=offscreen)
endfunction()
