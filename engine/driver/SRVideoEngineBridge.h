// The engine bridge: the only engine header the application includes.
//
// An engine handle is an opaque pointer to one frame driver. Frame pixel
// buffers are packed 24-bit pixels (bytes 0, 1, 2 of each pixel), rows padded
// to a multiple of 4 bytes, first row first; the input is width x height, the
// output (magnification x width) x (magnification x height). Both belong to
// the caller. Plain C++ types only: Win32 units include this header.
#pragma once

typedef void* SRVideoEngineHandle;

// Creates a frame driver; a null handle when no memory can be had.
SRVideoEngineHandle CreateSRVideoEngine();

// Sets the driver up for frames of width x height enlarged by magnification
// (2 or 4); sigma is the blur width (times 1.5 in mode 2, speed first).
// Returns 0, or a nonzero error when the size or magnification cannot be
// handled or memory cannot be had (the engine then takes no frame).
int InitSRVideoEngine(SRVideoEngineHandle engine, int width, int height, int magnification,
                      double sigma, int mode);

// Enlarges one frame. -1 when the handle, the input or the output is null,
// or the engine is not set up; else 0.
int ProcessSRVideoFrame(SRVideoEngineHandle engine, const unsigned char* input,
                        unsigned char* output, int mode);

// Destroys the driver; a null handle is ignored. Returns 0.
int ReleaseSRVideoEngine(SRVideoEngineHandle engine);
