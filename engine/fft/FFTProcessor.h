// Two-dimensional discrete Fourier transforms of W x H planes through FFTW
// (double precision).
//
// Each object is made for one plane size and one kind of transform; it owns
// an FFTW plan and the plan's input and output buffers. Per transform: load
// the input (SetRealInput or SetComplexInput), Execute, then copy the result
// out (GetComplexOutput or GetRealOutput) as often as needed. Load again
// before every Execute: a run may overwrite the input buffer.
//
// Forward transforms are unnormalised; the complex backward and the
// complex-to-real kinds divide their result by W * H, so forward followed by
// backward gives the plane back.
//
// Buffers (complex elements are ComplexValue, real ones double):
//   CFFTR2CProcessor          in: W*H doubles     out: W*H complex, the first
//                             H*(W/2+1) hold the half spectrum
//   CFFTC2CForward/Backward   in: W*H complex     out: W*H complex
//   CFFTC2RProcessor          in: W*H complex, the first H*(W/2+1) are read
//                             as the half spectrum    out: W*H doubles
//
// Objects are used by one thread at a time. Creating and deleting them runs
// FFTW's planner, which must not run on two threads at once.
#pragma once

#include <atomic>
#include <cstddef>

#include <fftw3.h>

#include "engine/math/ImageTypes.h"

// Type codes of CreateFFTProcessor.
const int FFT_R2C = 1;
const int FFT_C2C_FORWARD = 2;
const int FFT_C2C_BACKWARD = 3;
const int FFT_C2R = 4;

// Life cycle of a transform object (m_nState).
const int FFT_STATE_CREATED = 1;
const int FFT_STATE_PLANNED = 2;
const int FFT_STATE_RELEASED = 3;

// Planner flags of every plan. FFTW_MEASURE times a few candidate plans
// (about 1 s a plan at 320 x 240 x4, about 3 s at 640 x 480 x4, but 10 s to
// over a minute at sizes with large prime factors: see the time limit
// below); exhaustive planning would take minutes per plan at set-up. The
// input buffer may be overwritten by a run.
const unsigned FFT_PLANNER_FLAGS = FFTW_MEASURE | FFTW_DESTROY_INPUT;

// Seconds the planner may spend on one plan. When the time is up the
// planner keeps the plan it made without measuring, which runs slower.
// Chosen from engine_bench --plan-table (the README's engine benchmark has
// the table). No setting keeps every set-up there within 6 s (640 x 480 at
// x4 takes 11-12 s with any limit or none), and only planning without a
// limit keeps every frame within 1.15 times its time without one (644 x 484
// at x4 then measures one plan for 80-110 s; cut, its frames run about 2
// times slower). So the limit keeps the frames of common sizes: their
// largest plans (640 x 480 and 720 x 576 at x4) take 2.6-3.8 s to measure
// on a quiet machine and over 4 s on a busy one, and cut they run 2 to 3.3
// times slower, in every frame of a run; 6 s leaves them that room. At
// sizes with large prime factors it cuts up to four plans: 322 x 242 at x4
// sets up in about 21 s instead of 35 s, 644 x 484 at x4 in 29 s instead of
// 240 s.
const double FFT_PLANNING_TIME_LIMIT = 6.0;

// Sets the time limit of the plans made from now on, in seconds; a negative
// value lifts it. For measurements: the engine keeps FFT_PLANNING_TIME_LIMIT
// unless this is called.
void SetFFTPlanningTimeLimit(double seconds);

// Names, for the calling thread, a flag that cuts its planning short: while
// the flag is set, the plans this thread makes are made without measuring
// (FFTW_ESTIMATE: milliseconds instead of seconds). A set-up that is being
// abandoned so gets through its remaining plans at once; a plan already
// being measured when the flag is set runs to its end (at most the time
// limit above). nullptr names none (the default). The flag must outlive the
// thread's use of it.
void SetFFTPlanningStop(const std::atomic<bool>* stop);
// True when the flag named for the calling thread is set: a set-up that
// plans on this thread is being abandoned, and ends at its next step.
bool FFTPlanningStopped();

class CFFTProcessor {
public:
    // Releases nothing itself; the derived kinds release a planned object.
    virtual ~CFFTProcessor() {}

    // Allocates both buffers and plans the transform of a W x H plane.
    // Always returns true.
    virtual bool Init(unsigned width, unsigned height, unsigned threads, int type) = 0;
    virtual void* GetInputBuffer() = 0;
    virtual void* GetOutputBuffer() = 0;
    // Loads the input buffer from complex elements; the flag (nonzero: half
    // spectrum) is read only by the complex-to-real kind.
    virtual void SetComplexInput(const ComplexValue* source, int halfSpectrum) = 0;
    // Loads the input buffer from a real plane (imaginary parts 0).
    virtual void SetRealInput(const double* source, int unused) = 0;
    // Copies the output out as complex elements; the flag (nonzero: half
    // spectrum) is read only by the real-to-complex kind.
    virtual void GetComplexOutput(ComplexValue* destination, int halfSpectrum) = 0;
    // Copies the real parts of the output out.
    virtual void GetRealOutput(double* destination, int unused) = 0;
    virtual void Execute() = 0;
    // Destroys the plan and frees both buffers.
    virtual void Release() = 0;

protected:
    CFFTProcessor() : m_nState(FFT_STATE_CREATED) {}

    // Common steps of Init for every kind: store the sizes, set up threads
    // when asked for more than one, allocate the buffers.
    void InitCommon(unsigned width, unsigned height, unsigned threads, int type, size_t inputBytes, size_t outputBytes);
    // Last step of Init: marks the object planned.
    void FinishPlanning();
    // What Release does, shared by the kinds' destructors.
    void ReleasePlanAndBuffers();

    unsigned m_nHeight;  // rows (H): the first, slower dimension of the plan
    unsigned m_nWidth;   // columns (W)
    int m_nState;        // FFT_STATE_*
    int m_nType;         // type code given to Init
    fftw_plan m_plan;
    unsigned m_nThreads;  // thread count given to Init
    void* m_pInput;       // fftw_malloc
    void* m_pOutput;      // fftw_malloc

public:
    // The plan, for callers that run it on buffers of their own or without
    // the scaling of the backward kinds' Execute.
    fftw_plan Plan() const { return m_plan; }

    // The scaling of the backward kinds: the divisor W * H (the unsigned
    // product, as a double), and to[i] = from[i] / (W * H) for count values
    // (from may be to). Callers that run the plan themselves scale with
    // these where they take the output.
    double PlaneSizeDivisor() const;
    void DivideByPlaneSize(const double* from, double* to, size_t count) const;

    // The spectrum of a filter kernel that is zero-extended to this forward
    // object's W x H plane (PadToSize, CreatePaddedGaussian and the like):
    // shifts the plane in place so that the kernel's centre lies at the
    // origin (FFTShift) and copies its forward transform, all W x H output
    // elements, into spectrum.
    void TransformCentredKernel(double* paddedKernel, ComplexValue* spectrum);

    CFFTProcessor(const CFFTProcessor&) = delete;
    CFFTProcessor& operator=(const CFFTProcessor&) = delete;
};

// Real plane -> half spectrum, unnormalised.
class CFFTR2CProcessor : public CFFTProcessor {
public:
    CFFTR2CProcessor() {}
    ~CFFTR2CProcessor() override;
    bool Init(unsigned width, unsigned height, unsigned threads, int type) override;
    void* GetInputBuffer() override;
    void* GetOutputBuffer() override;
    void SetComplexInput(const ComplexValue* source, int halfSpectrum) override;
    void SetRealInput(const double* source, int unused) override;
    void GetComplexOutput(ComplexValue* destination, int halfSpectrum) override;
    void GetRealOutput(double* destination, int unused) override;
    void Execute() override;
    void Release() override;
};

// Half spectrum -> real plane, divided by W * H.
class CFFTC2RProcessor : public CFFTProcessor {
public:
    CFFTC2RProcessor() {}
    ~CFFTC2RProcessor() override;
    bool Init(unsigned width, unsigned height, unsigned threads, int type) override;
    void* GetInputBuffer() override;
    void* GetOutputBuffer() override;
    void SetComplexInput(const ComplexValue* source, int halfSpectrum) override;
    void SetRealInput(const double* source, int unused) override;
    void GetComplexOutput(ComplexValue* destination, int halfSpectrum) override;
    void GetRealOutput(double* destination, int unused) override;
    void Execute() override;
    void Release() override;
};

// What the two complex-to-complex kinds share.
class CFFTC2CProcessor : public CFFTProcessor {
public:
    ~CFFTC2CProcessor() override;
    void* GetInputBuffer() override;
    void* GetOutputBuffer() override;
    void SetComplexInput(const ComplexValue* source, int halfSpectrum) override;
    void SetRealInput(const double* source, int unused) override;
    void GetComplexOutput(ComplexValue* destination, int halfSpectrum) override;
    void GetRealOutput(double* destination, int unused) override;
    void Release() override;

protected:
    CFFTC2CProcessor() {}
    // Init of both kinds: sign is FFTW_FORWARD or FFTW_BACKWARD.
    void InitC2C(unsigned width, unsigned height, unsigned threads, int type, int sign);
};

// Complex plane -> complex spectrum, unnormalised.
class CFFTC2CForwardProcessor : public CFFTC2CProcessor {
public:
    CFFTC2CForwardProcessor() {}
    ~CFFTC2CForwardProcessor() override;
    bool Init(unsigned width, unsigned height, unsigned threads, int type) override;
    void Execute() override;
};

// Complex spectrum -> complex plane, divided by W * H.
class CFFTC2CBackwardProcessor : public CFFTC2CProcessor {
public:
    CFFTC2CBackwardProcessor() {}
    ~CFFTC2CBackwardProcessor() override;
    bool Init(unsigned width, unsigned height, unsigned threads, int type) override;
    void Execute() override;
};

// New transform object of the kind the type code names, already planned for
// a width x height plane; nullptr (nothing allocated) for any other code. The
// caller deletes it.
CFFTProcessor* CreateFFTProcessor(int width, int height, int type, int threads);
