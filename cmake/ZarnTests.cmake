# Test suites.
#
# One naming rule for every test: <area>.<subject>. The area is the test's
# folder (tests/<area>, or tests/win/<area> for the Win32 suites); the
# subject is the source file's name without "test_" and without a leading
# "<area>_" (tests/win/view/test_view_run.cpp is view.run, tests/engine/
# test_deconv_engine.cpp is engine.deconv_engine). The test's program is
# <area>_<subject>. `ctest -R <area>` runs one suite.

# The subject of a test source of an area.
function(zarn_test_subject area src out)
  get_filename_component(name ${src} NAME_WE)
  string(REGEX REPLACE "^test_" "" name ${name})
  string(REGEX REPLACE "^${area}_" "" name ${name})
  set(${out} ${name} PARENT_SCOPE)
endfunction()

# Compiles a resource script with wrc into <name>.res in the calling folder's
# build folder; out is set to the .res file, and the target <name>_res builds
# it. Headers of the script's folder and the class library's ids are found.
function(zarn_compile_rc rc out)
  get_filename_component(name ${rc} NAME_WE)
  get_filename_component(dir ${rc} DIRECTORY)
  set(res ${CMAKE_CURRENT_BINARY_DIR}/${name}.res)
  file(GLOB headers ${dir}/*.h)
  add_custom_command(
    OUTPUT ${res}
    COMMAND ${ZARN_WRC} -I${dir} -I${CMAKE_SOURCE_DIR}/platform/classlib -o ${res} ${rc}
    DEPENDS ${rc} ${headers} ${CMAKE_SOURCE_DIR}/platform/classlib/cl_ids.h
    VERBATIM)
  add_custom_target(${name}_res DEPENDS ${res})
  set(${out} ${res} PARENT_SCOPE)
endfunction()

# Registers a Win32 test program built from the program's own objects (all
# areas of app/), its link set and the test support's driver
# (tests/support/winui.h), with the test's main in place of the program's
# entry; ARGS become the program's command line.
#
#   zarn_add_program_test(<test name> SOURCES a.cpp [b.cpp ...] [ARGS arg ...])
function(zarn_add_program_test name)
  cmake_parse_arguments(ZT "" "" "SOURCES;ARGS" ${ARGN})
  string(REPLACE "." "_" target "${name}")
  zarn_add_program(${target} SOURCES ${ZT_SOURCES})
  zarn_add_win_test(${name} ${target} ${ZT_ARGS})
endfunction()

# The program's objects with another main and the in-process driver (a
# test program, or a measuring program that is not a test).
function(zarn_add_program target)
  cmake_parse_arguments(ZT "" "" "SOURCES" ${ARGN})
  add_executable(${target} ${ZT_SOURCES} ${ZARN_APP_OBJECTS})
  zarn_win32(${target})
  target_link_libraries(${target} PRIVATE zarn_winui)
  zarn_link_program(${target})
endfunction()

# The GoogleTest main of the suites, made once.
function(zarn_gtest_main)
  if(NOT TARGET zarn_gtest_main)
    add_library(zarn_gtest_main STATIC ${CMAKE_SOURCE_DIR}/tests/support/gtest_main.cpp)
    target_include_directories(zarn_gtest_main PRIVATE ${CMAKE_SOURCE_DIR})
    target_link_libraries(zarn_gtest_main PUBLIC GTest::gtest)
    zarn_warnings(zarn_gtest_main)
  endif()
endfunction()

# Registers every test_*.cpp of the calling folder as one test program of
# the suite <area>, named by the rule above:
#
#   zarn_add_test_suite(<area> GTEST|WIN32|PROGRAM
#                       [EXCLUDE subject ...] [SOURCES src ...] [LIBRARIES lib ...]
#                       [RESOURCES] [RC script.rc] [TIMEOUT seconds] [ENVIRONMENT var=value ...])
#
#   GTEST     a GoogleTest program (g++) with the suites' GoogleTest main
#             (tests/support/gtest_main.cpp).
#   WIN32     a Win32 test program (wineg++) run on the test display.
#   PROGRAM   a Win32 test program built from the program (zarn_add_program_test).
#   EXCLUDE   subjects the folder registers by hand.
#   SOURCES   more sources (or object files) of every program.
#   LIBRARIES what every program links.
#   RESOURCES every program links the program's resources.
#   RC        a resource script for every program without a test_<subject>.rc
#             of its own beside its source (that one is compiled and linked
#             in instead).
#
# A program that skipped checks because something it needs from the machine
# is missing, and failed none, ends with exit code 77 (tests/support/
# fixtures.h): ctest reports it as skipped, not as passed. Under CI a missing
# fixture fails instead.
function(zarn_add_test_suite area)
  cmake_parse_arguments(ZS "GTEST;WIN32;PROGRAM;RESOURCES" "RC;TIMEOUT"
                        "EXCLUDE;SOURCES;LIBRARIES;ENVIRONMENT" ${ARGN})
  if(ZS_RC)
    zarn_compile_rc(${CMAKE_CURRENT_SOURCE_DIR}/${ZS_RC} shared_res)
    get_filename_component(shared_res_target ${ZS_RC} NAME_WE)
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/test_*.cpp)
  foreach(src IN LISTS sources)
    zarn_test_subject(${area} ${src} subject)
    if(subject IN_LIST ZS_EXCLUDE)
      continue()
    endif()
    set(name ${area}.${subject})
    set(target ${area}_${subject})
    if(ZS_PROGRAM)
      zarn_add_program_test(${name} SOURCES ${src} ${ZS_SOURCES})
    else()
      add_executable(${target} ${src} ${ZS_SOURCES})
      target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR})
      target_link_libraries(${target} PRIVATE ${ZS_LIBRARIES})
      if(ZS_GTEST)
        zarn_gtest_main()
        target_link_libraries(${target} PRIVATE zarn_gtest_main)
        zarn_warnings(${target})
        add_test(NAME ${name} COMMAND ${target})
      else()
        zarn_win32(${target})
        if(ZS_RESOURCES)
          zarn_link_resources(${target})
        endif()
        get_filename_component(own_rc ${src} NAME_WE)
        set(own_rc ${CMAKE_CURRENT_SOURCE_DIR}/${own_rc}.rc)
        if(EXISTS ${own_rc})
          zarn_compile_rc(${own_rc} res)
          get_filename_component(res_target ${own_rc} NAME_WE)
          add_dependencies(${target} ${res_target}_res)
          target_link_libraries(${target} PRIVATE ${res})
        elseif(ZS_RC)
          add_dependencies(${target} ${shared_res_target}_res)
          target_link_libraries(${target} PRIVATE ${shared_res})
        endif()
        zarn_add_win_test(${name} ${target})
      endif()
    endif()
    set_tests_properties(${name} PROPERTIES SKIP_RETURN_CODE 77)
    if(ZS_TIMEOUT)
      set_tests_properties(${name} PROPERTIES TIMEOUT ${ZS_TIMEOUT})
    endif()
    if(ZS_ENVIRONMENT)
      set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT ${ZS_ENVIRONMENT})
    endif()
  endforeach()
endfunction()
