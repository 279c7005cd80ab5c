// The engine bridge: the only engine header the application includes.
//
// An engine handle is an opaque pointer to one frame driver. Frame pixel
// buffers are packed 24-bit pixels (bytes 0, 1, 2 of each pixel), rows padded
// to a multiple of 4 bytes, first row first; the input is width x height, the
// output (magnification x width) x (magnification x height). Both belong to
// the caller; the engine keeps no pointer to either after a call. The engine
// reads bytes 0, 1, 2 as red, green, blue and writes them back in the same
// order, so frames that come blue first keep their colours. It never writes
// the row padding of the output. One thread at a time uses a handle;
// different handles may be set up, used and released on different threads
// at the same time (the engine makes and destroys its transform plans one
// at a time, as the transform library requires). The one thing another
// thread may do is set the stop flag that the handle's user named
// (SetSRVideoEngineStop), so that an abandoned set-up or frame ends early.
// Plain C++ types only: Win32 units include this header.
#pragma once

#include <atomic>

typedef void* SRVideoEngineHandle;

// Results of InitSRVideoEngine besides 0. After any of them the engine takes
// no frame (ProcessSRVideoFrame returns -1) until a set-up succeeds.
#define SR_ENGINE_BAD_MAGNIFICATION 1  // magnification other than 2 or 4
#define SR_ENGINE_BAD_SIZE          2  // width or height below 1
#define SR_ENGINE_TOO_SMALL         3  // enlarged frame below SRVideoEngineSmallestSide a side
#define SR_ENGINE_TOO_LARGE         4  // enlarged frame beyond what the engine can address
#define SR_ENGINE_NO_MEMORY         5  // not enough memory for the set-up and its frames
#define SR_ENGINE_BAD_SIGMA         6  // blur width not positive, or its kernel larger than the frame
#define SR_ENGINE_NO_ENGINE         7  // null handle
#define SR_ENGINE_STOPPED           8  // the stop flag was set: the set-up was abandoned, nothing is held

// Result of ProcessSRVideoFrame when the frame's images could not be
// allocated (nothing written).
#define SR_ENGINE_FRAME_NO_MEMORY   (-2)
// Result of ProcessSRVideoFrame when the stop flag was set before the frame
// was done (nothing written).
#define SR_ENGINE_FRAME_STOPPED     (-3)

// The smallest width and height of an enlarged frame at a magnification of 2
// or 4: 35 at x2, 45 at x4, the side of the sharpening Gaussian, which must
// fit in the frame.
inline int SRVideoEngineSmallestSide(int magnification) { return magnification == 4 ? 45 : 35; }

// Creates a frame driver; a null handle when no memory can be had.
SRVideoEngineHandle CreateSRVideoEngine();

// Sets the driver up for frames of width x height enlarged by magnification
// (2 or 4), with the blur width sigma (times 1.5 in mode 2, speed first; the
// application passes 1.0). Any earlier set-up is released first. Returns 0,
// or one of the SR_ENGINE_ errors above. Setting up plans the transforms
// and fills the engine's spectra: seconds, not milliseconds (about 2.5 s for
// 320 x 240 at x2 and 5 s at x4; 5 s for 640 x 480 at x2 and 12 s at x4),
// on the calling thread. No transform plan takes much more than 6 s to
// make (FFT_PLANNING_TIME_LIMIT), so that sizes with large prime factors
// take no more than that a plan, with slower frames (322 x 242 at x4: about
// 21 s instead of 35 s; 644 x 484 at x4: about 29 s instead of 240 s).
int InitSRVideoEngine(SRVideoEngineHandle engine, int width, int height, int magnification, double sigma, int mode);

// Names a flag that another thread sets to stop the engine's work early
// (nullptr: none; a null handle is ignored). Once the flag is set,
// InitSRVideoEngine gives back what it made at its next step and returns
// SR_ENGINE_STOPPED; its remaining transform plans are made without
// measuring, so it returns within the plan in progress (at most about the
// planning limit). ProcessSRVideoFrame returns SR_ENGINE_FRAME_STOPPED
// before its next luma iteration, the output untouched. The flag must stay
// valid while the engine uses it.
void SetSRVideoEngineStop(SRVideoEngineHandle engine, const std::atomic<bool>* stop);

// Enlarges one frame: mode 2 resizes bilinearly, every other mode with the
// Lanczos filter (pass the mode given to InitSRVideoEngine). Returns 0; -1
// when the handle, the input or the output is null, or the engine is not set
// up; SR_ENGINE_FRAME_NO_MEMORY when memory for the frame runs out;
// SR_ENGINE_FRAME_STOPPED when the stop flag is set (SetSRVideoEngineStop).
// On an error the output is left untouched. Prints "time cost: <seconds>" on
// standard output for every frame enlarged.
int ProcessSRVideoFrame(SRVideoEngineHandle engine, const unsigned char* input, unsigned char* output, int mode);

// Destroys the driver; a null handle is ignored. Returns 0.
int ReleaseSRVideoEngine(SRVideoEngineHandle engine);
