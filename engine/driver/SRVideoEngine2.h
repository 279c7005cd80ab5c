// CSRVideoEngine2: the frame driver of the super-resolution engine.
//
// Set up once per video for a frame size, a magnification (2 or 4) and a
// blur width, then called once per frame: the frame is resized to the target
// size (Lanczos, or bilinear in speed-first mode), converted to Y, U and V
// planes, its luma sharpened by iterations of total-variation deconvolution
// with re-blurring, border restoring and blending between them and an
// unsharp mask after the last, and converted back. The chroma passes
// unchanged from the resized frame. The application reaches the driver only
// through the bridge functions (SRVideoEngineBridge.h). One thread at a time.
#pragma once

#include <atomic>

class CVideoSRDeconvolutionEngine;
class CImageSharpeningTools;
class CxImage;

class CSRVideoEngine2 {
public:
    // Results of Init (the bridge header repeats them for the application).
    enum InitResult {
        kInitOk = 0,
        kInitBadMagnification = 1,  // magnification other than 2 or 4
        kInitBadSize = 2,           // width or height below 1
        kInitTooSmall = 3,          // enlarged frame below SRVideoEngineSmallestSide a side
        kInitTooLarge = 4,          // enlarged frame beyond what the engine can address
        kInitNoMemory = 5,          // the set-up and its frames need more memory than there is
        kInitBadSigma = 6,          // blur width not positive, or its kernel larger than the frame
        kInitStopped = 8,           // the stop flag was set: nothing is held
    };
    // Results of ProcessFrame besides 0.
    enum FrameResult {
        kFrameNotSetUp = -1,  // no successful Init (nothing is written)
        kFrameNoMemory = -2,  // the frame's images could not be allocated (nothing is written)
        kFrameStopped = -3,   // the stop flag was set before the frame was done (nothing is written)
    };

    CSRVideoEngine2();
    virtual ~CSRVideoEngine2();

    // Sets the driver up for frames of width x height enlarged by
    // magnification, with a Gaussian blur of the given sigma. Any earlier
    // set-up is released first. Returns kInitOk, or an InitResult error after
    // which the driver takes no frame until the next successful Init.
    // Between its steps (allocations, the transform plans, the kernels'
    // spectra) it looks at the stop flag: once that is set it releases what
    // it made and returns kInitStopped, and its remaining plans are made
    // without measuring (SetFFTPlanningStop).
    int Init(int width, int height, int magnification, double sigma);

    // Names the flag that Init and every frame look at between their steps
    // (nullptr: none). Another thread may set it at any time; the flag must
    // outlive the driver's use of it.
    void SetStopFlag(const std::atomic<bool>* stop) { m_pStop = stop; }
    bool StopRequested() const { return m_pStop && m_pStop->load(); }

    // Reads the input frame pixel buffer (width x height, bytes 0, 1, 2 of a
    // pixel as red, green, blue, rows padded to 4 bytes) and writes the
    // enlarged one (W x H, same layout, padding untouched). Mode 2 resizes
    // bilinearly, every other mode with the Lanczos filter. Returns 0, or a
    // FrameResult error; kFrameStopped when the stop flag is found set
    // before a luma iteration.
    int ProcessFrame(const unsigned char* input, unsigned char* output, int mode);

    // The per-frame pipeline on two images: source of the input size, target
    // of the output size. 'B' resizes bilinearly, 'C' with the Lanczos
    // filter ('A', 'D', 'E', 'F', 'G' pick the kit's cubic, B-spline, sinc,
    // Hamming and Mitchell filters; anything else bilinear). Returns 0, or
    // kFrameNoMemory when the resized copy cannot be made, kFrameNotSetUp
    // before a set-up or for images of other sizes, kFrameStopped when the
    // stop flag is set (the target is then left as it was). The source is left as it
    // was.
    int UpscaleImage(CxImage* source, CxImage* target, char letter);

    // True after a successful Init.
    bool IsReady() const { return m_pSharpeningTools != nullptr; }

    int m_nInputWidth;
    int m_nInputHeight;
    int m_nOutputWidth;    // W = input width x magnification
    int m_nOutputHeight;   // H = input height x magnification
    int m_nMagnification;  // 2 or 4
    int m_nBorderWidth;    // 12: border restored from the resized luma
    CVideoSRDeconvolutionEngine* m_pDeconvEngine;
    double* m_pResizedPlanes;  // Yr, Ur, Vr: 3 x W x H, byte / 255
    double* m_pEstimate;       // luma estimate X, W x H
    double* m_pDifference;     // blend plane D, W x H
    CImageSharpeningTools* m_pSharpeningTools;
    // The frame's kit images (input size, enlarged, resized copy), made by
    // Init and reused by every frame, so that frames allocate nothing.
    CxImage* m_pSourceImage;
    CxImage* m_pTargetImage;
    CxImage* m_pResizedImage;
    unsigned char* m_pRowBytes;  // Y, U and V bytes of one row (3 x W)

    // Bytes of memory a set-up for a W x H enlarged frame holds, with what
    // its frames add (the deconvolution's working planes).
    static double MemoryNeeded(double outputWidth, double outputHeight);

private:
    void Release();
    // Init's way out once the stop flag is set.
    int AbandonSetup();
    const std::atomic<bool>* m_pStop;
    void RestoreBorder(double* x, const double* from) const;

    CSRVideoEngine2(const CSRVideoEngine2&);
    CSRVideoEngine2& operator=(const CSRVideoEngine2&);
};
