# Win32 targets: compiled and linked by wineg++ instead of g++.
#
# CMake drives g++ as usual; the rule launcher scripts/wine-cxx swaps the
# compiler for wineg++ on compile and link lines of the targets marked with
# zarn_win32(). wineg++ -o NAME.exe writes NAME.exe.so and a launcher script
# NAME.exe, so executables get the suffix .exe and stay up to date.

find_program(ZARN_WINEGXX NAMES wineg++ wineg++-stable REQUIRED)
find_program(ZARN_WRC NAMES wrc wrc-stable REQUIRED)
find_program(ZARN_WINE NAMES wine wine-stable REQUIRED)
set(ZARN_WINE_LAUNCH "${CMAKE_SOURCE_DIR}/scripts/wine-cxx ${ZARN_WINEGXX} ${CMAKE_CXX_COMPILER}")
set(ZARN_WINEPREFIX "${CMAKE_BINARY_DIR}/wineprefix")

# Mark a target as a Win32 unit set (library or executable).
function(zarn_win32 target)
  set_property(TARGET ${target} PROPERTY RULE_LAUNCH_COMPILE "${ZARN_WINE_LAUNCH}")
  set_property(TARGET ${target} PROPERTY RULE_LAUNCH_LINK "${ZARN_WINE_LAUNCH}")
  # Our warnings (cmake/ZarnWarnings.cmake), and a virtual function that
  # overrides without saying so (a mistyped signature would silently make a
  # new one).
  # A class object (CString) passed through "..." to printf-like functions
  # compiles silently and prints garbage: make it an error.
  target_compile_options(${target} PRIVATE ${ZARN_WARNINGS} -Wsuggest-override -Werror=conditionally-supported)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE")
    set_property(TARGET ${target} PROPERTY SUFFIX ".exe")
    # The program is a shared object loaded by Wine: wineg++ compiles PIC
    # itself, and CMake's -fPIE for executables would override it.
    set_property(TARGET ${target} PROPERTY POSITION_INDEPENDENT_CODE OFF)
  endif()
endfunction()

# Register a Win32 test program with ctest. The display is shared, so Win32
# tests run one at a time; the prefix lives in the build folder. The check
# summary ("N passed, N failed") decides as well as the exit code: Wine can
# end a class-library program that never set up OLE with exit code 0.
function(zarn_add_win_test name target)
  add_test(NAME ${name} COMMAND $<TARGET_FILE:${target}> ${ARGN})
  zarn_win_test_properties(${name})
endfunction()

# The properties every Win32 test has (for tests registered by hand).
function(zarn_win_test_properties name)
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "WINEPREFIX=${ZARN_WINEPREFIX};WINEDEBUG=-all;WINEDLLOVERRIDES=mscoree,mshtml="
    RESOURCE_LOCK xdisplay
    FAIL_REGULAR_EXPRESSION " [1-9][0-9]* failed"
    TIMEOUT 300)
endfunction()
