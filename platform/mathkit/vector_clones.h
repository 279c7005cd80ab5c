// The vector units a hot loop is built for: the compiler makes one copy of
// the function per unit, and the program takes the widest one the processor
// has when it starts. The engine and its kits are compiled without fused
// multiply-add (-ffp-contract=off, cmake/ZarnEngineCode.cmake), so every copy
// rounds each product and sum as written and all copies give the same bits.
#pragma once

#define ZARN_VECTOR_CLONES __attribute__((target_clones("avx512f", "avx2", "default")))
