# The engine, its kits and their tests (plain g++).
include_guard(GLOBAL)

# Compile options of the engine and its kits: warnings, and every product and
# sum rounded as written. g++ fuses a * b + c into one multiply-add wherever
# the target has FMA, which the AVX-512 copies of the vector loops have
# (platform/mathkit/vector_clones.h): those machines would then get other
# bits than the rest.
function(zarn_engine_code target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -ffp-contract=off)
endfunction()

# Every test_*.cpp of the calling folder as one GoogleTest program linked
# with the given libraries, registered with ctest as <prefix>.<name>.
function(zarn_add_gtest_folder prefix)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/test_*.cpp)
  foreach(src IN LISTS sources)
    get_filename_component(name ${src} NAME_WE)
    add_executable(${name} ${src})
    target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gtest_main)
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
    add_test(NAME ${prefix}.${name} COMMAND ${name})
    set_tests_properties(${prefix}.${name} PROPERTIES TIMEOUT 600)
  endforeach()
endfunction()
