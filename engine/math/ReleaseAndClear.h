// Releasing a buffer or object that a pointer owns, leaving the pointer null
// so that a later release (a new set-up, then the destructor) does nothing.
#pragma once

#include <cstdlib>

#include <fftw3.h>

// A buffer from malloc.
template <typename T>
inline void FreeAndClear(T*& p) {
    std::free(p);
    p = nullptr;
}

// A buffer from fftw_malloc.
template <typename T>
inline void FftwFreeAndClear(T*& p) {
    if (p != nullptr) {
        fftw_free(p);
        p = nullptr;
    }
}

// An object from new.
template <typename T>
inline void DeleteAndClear(T*& p) {
    delete p;
    p = nullptr;
}
