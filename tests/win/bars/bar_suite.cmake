# Control-bar test programs: each test_*.cpp of the calling folder is a test
# program <prefix>_<name> with a frame of its own (toolbar, status bar, the
# docking bar), run by the test support's driver over the real resources of
# the program, and registered as the test <prefix>.<name>.
function(zarn_add_bar_tests prefix)
  if(NOT TARGET zarn_classlib OR NOT TARGET zarn_winui)
    return()
  endif()
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/test_*.cpp)
  foreach(src IN LISTS tests)
    get_filename_component(name ${src} NAME_WE)
    set(target ${prefix}_${name})
    if(TARGET zarn_dockbar_objs)
      add_executable(${target} ${src} $<TARGET_OBJECTS:zarn_dockbar_objs>)
    else()
      add_executable(${target} ${src} ${CMAKE_SOURCE_DIR}/app/dockbar/DockingDialogBar.cpp
                     ${CMAKE_SOURCE_DIR}/app/dockbar/ConfigDialog.cpp)
    endif()
    zarn_win32(${target})
    target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/res)
    target_link_libraries(${target} PRIVATE zarn_winui zarn_classlib)
    if(TARGET zarn_res)
      add_dependencies(${target} zarn_res)
      target_link_libraries(${target} PRIVATE ${ZARN_RES_FILE})
    endif()
    zarn_add_win_test(${prefix}.${name} ${target})
    # The summary line decides, whatever exit code reaches ctest.
    set_tests_properties(${prefix}.${name} PROPERTIES FAIL_REGULAR_EXPRESSION " [1-9][0-9]* failed")
  endforeach()
endfunction()
