# The warnings of every unit of ours, on both toolchains: the plain g++
# targets get them through zarn_warnings(), the Win32 ones through
# zarn_win32() (cmake/ZarnWine.cmake), which adds its own.
include_guard(GLOBAL)

set(ZARN_WARNINGS -Wall -Wextra)

# Gives a plain g++ target (the engine and its kits, the video unit, the
# GoogleTest suites, the test support's g++ units, the benchmark) our
# warnings.
function(zarn_warnings target)
  target_compile_options(${target} PRIVATE ${ZARN_WARNINGS})
endfunction()
