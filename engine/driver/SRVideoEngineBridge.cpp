// The bridge functions over one CSRVideoEngine2.
#include "engine/driver/SRVideoEngineBridge.h"

#include <new>

#include "engine/driver/SRVideoEngine2.h"

// The driver's results pass through the bridge unchanged, so each bridge macro must equal the
// matching driver enum value; renumbering either side stops the build here.
static_assert(SR_ENGINE_BAD_MAGNIFICATION == CSRVideoEngine2::kInitBadMagnification &&
                  SR_ENGINE_BAD_SIZE == CSRVideoEngine2::kInitBadSize &&
                  SR_ENGINE_TOO_SMALL == CSRVideoEngine2::kInitTooSmall &&
                  SR_ENGINE_TOO_LARGE == CSRVideoEngine2::kInitTooLarge &&
                  SR_ENGINE_NO_MEMORY == CSRVideoEngine2::kInitNoMemory &&
                  SR_ENGINE_BAD_SIGMA == CSRVideoEngine2::kInitBadSigma &&
                  SR_ENGINE_STOPPED == CSRVideoEngine2::kInitStopped &&
                  SR_ENGINE_FRAME_NO_MEMORY == CSRVideoEngine2::kFrameNoMemory &&
                  SR_ENGINE_FRAME_STOPPED == CSRVideoEngine2::kFrameStopped,
              "bridge results follow the driver's");

// The nothrow new turns an allocation failure into a null handle instead of an exception.
SRVideoEngineHandle CreateSRVideoEngine() { return new (std::nothrow) CSRVideoEngine2(); }

int InitSRVideoEngine(SRVideoEngineHandle engine, int width, int height, int magnification, double sigma, int mode) {
    if (!engine) return SR_ENGINE_NO_ENGINE;
    CSRVideoEngine2* driver = static_cast<CSRVideoEngine2*>(engine);
    // Mode 2 widens the blur by 1.5: sigma 1.0 becomes 1.5, so Init's kernel side (int)(6 * sigma
    // + 6) grows from 12 to 15.
    return driver->Init(width, height, magnification, mode == 2 ? sigma * 1.5 : sigma);
}

void SetSRVideoEngineStop(SRVideoEngineHandle engine, const std::atomic<bool>* stop) {
    if (engine) static_cast<CSRVideoEngine2*>(engine)->SetStopFlag(stop);
}

int ProcessSRVideoFrame(SRVideoEngineHandle engine, const unsigned char* input, unsigned char* output, int mode) {
    // Null pointers give -1, the same value as kFrameNotSetUp, so callers see one code for both
    // cases.
    if (!engine || !input || !output) return -1;
    return static_cast<CSRVideoEngine2*>(engine)->ProcessFrame(input, output, mode);
}

int ReleaseSRVideoEngine(SRVideoEngineHandle engine) {
    // Deleting a null handle does nothing; otherwise the destructor's Release frees every buffer
    // and image.
    delete static_cast<CSRVideoEngine2*>(engine);
    return 0;
}
