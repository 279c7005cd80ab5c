# The engine, its kits and their tests (plain g++).
include_guard(GLOBAL)
include(${CMAKE_CURRENT_LIST_DIR}/ZarnWarnings.cmake)

# Compile options of the engine and its kits: our warnings, and every product
# and sum rounded as written. g++ fuses a * b + c into one multiply-add
# wherever the target has FMA, which the AVX-512 copies of the vector loops
# have (platform/mathkit/vector_clones.h): those machines would then get
# other bits than the rest.
function(zarn_engine_code target)
  zarn_warnings(${target})
  target_compile_options(${target} PRIVATE -ffp-contract=off)
endfunction()
