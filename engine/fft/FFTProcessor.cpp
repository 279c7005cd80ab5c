/*
 * Wraps FFTW's double-precision 2-D planner in objects that each own one plan and its two
 * fftw_malloc buffers. Each Init holds one process-wide recursive lock while InitCommon releases
 * any earlier plan, stores the sizes, sets the planner's thread count and time limit and allocates
 * the buffers. The kind then plans its transform, and FinishPlanning resets the thread count and
 * marks the object planned. The Set*Input methods fill the input buffer, Execute runs the plan
 * (the backward kinds then divide by W * H), and the Get*Output methods copy from the output
 * buffer.
 */
#include "engine/fft/FFTProcessor.h"

#include <cstring>
#include <mutex>

#include "engine/math/ImageMath.h"

namespace {

// Starts FFTW's thread support once per process.
void InitFFTWThreads() {
    // A function-local static is initialised once even when several threads reach it together, so
    // fftw_init_threads runs a single time, before the first plan that asks for more than one
    // thread.
    static const bool started = [] {
        fftw_init_threads();
        return true;
    }();
    (void)started;
}

double g_planningTimeLimit = FFT_PLANNING_TIME_LIMIT;

// FFTW's planner serves one thread at a time: making a plan (with its time
// limit and thread count, which are the planner's global settings) and
// destroying one happen under this lock. Engines set up and released on
// different threads (one per run) therefore never plan at the same time.
// Recursive: planning anew first destroys the object's earlier plan.
std::recursive_mutex& PlannerLock() {
    static std::recursive_mutex lock;
    return lock;
}

// Per thread: each thread names its own stop flag, and a thread that never called
// SetFFTPlanningStop plans normally because its pointer stays null.
thread_local const std::atomic<bool>* t_planningStop = nullptr;

}  // namespace

void SetFFTPlanningStop(const std::atomic<bool>* stop) { t_planningStop = stop; }

bool FFTPlanningStopped() {
    const std::atomic<bool>* stop = t_planningStop;
    // A null pointer counts as not stopped. The flag is read anew at each call, so setting it
    // during a set-up affects only the plans made after that.
    return stop && stop->load();
}

// The flags of a plan made now on this thread.
static unsigned PlannerFlags() {
    // When stopped, FFTW_ESTIMATE picks a plan by heuristics without running candidates; otherwise
    // the measured flags of FFT_PLANNER_FLAGS apply.
    return FFTPlanningStopped() ? (FFTW_ESTIMATE | FFTW_DESTROY_INPUT) : FFT_PLANNER_FLAGS;
}

void SetFFTPlanningTimeLimit(double seconds) { g_planningTimeLimit = seconds < 0 ? FFTW_NO_TIMELIMIT : seconds; }

// --- CFFTProcessor -----------------------------------------------------------

void CFFTProcessor::InitCommon(unsigned width, unsigned height, unsigned threads, int type, size_t inputBytes,
                               size_t outputBytes) {
    // Reinitialising a planned object destroys its old plan and frees its buffers before the new
    // sizes are stored, so neither is leaked.
    if (m_nState == FFT_STATE_PLANNED)  // planned before: start afresh
        ReleasePlanAndBuffers();

    m_nHeight = height;
    m_nWidth = width;
    m_nThreads = threads;
    m_nType = type;
    m_plan = nullptr;

    // The thread count is a global planner setting. With one thread it is left as it is, and this
    // relies on FinishPlanning having set it back to 1 after any multi-threaded plan.
    if (threads > 1) {
        InitFFTWThreads();
        fftw_plan_with_nthreads(static_cast<int>(threads));
    }
    fftw_set_timelimit(g_planningTimeLimit);

    // fftw_malloc returns memory aligned for FFTW's vector code, so these buffers are freed with
    // fftw_free in ReleasePlanAndBuffers.
    m_pInput = fftw_malloc(inputBytes);
    m_pOutput = fftw_malloc(outputBytes);
}

void CFFTProcessor::ReleasePlanAndBuffers() {
    // Only a planned object has buffers to free. Marking it released below makes a second call,
    // and the destructors' checks, do nothing.
    if (m_nState != FFT_STATE_PLANNED) return;
    if (m_plan != nullptr) {
        std::lock_guard<std::recursive_mutex> planner(PlannerLock());
        fftw_destroy_plan(m_plan);
    }
    fftw_free(m_pInput);
    fftw_free(m_pOutput);
    m_plan = nullptr;
    m_pInput = nullptr;
    m_pOutput = nullptr;
    m_nState = FFT_STATE_RELEASED;
}

void CFFTProcessor::FinishPlanning() {
    if (m_nThreads > 1)  // later plans run on one thread unless they ask for more
        fftw_plan_with_nthreads(1);
    m_nState = FFT_STATE_PLANNED;
}

static size_t PlaneElements(unsigned width, unsigned height) { return static_cast<size_t>(width) * height; }

double CFFTProcessor::PlaneSizeDivisor() const { return static_cast<double>(m_nWidth * m_nHeight); }

void CFFTProcessor::DivideByPlaneSize(const double* from, double* to, size_t count) const {
    const double divisor = PlaneSizeDivisor();
    // Works element by element, so from and to may be the same array: for W = 4, H = 2 each value
    // is divided by 8.
    for (size_t i = 0; i < count; ++i) to[i] = from[i] / divisor;
}

void CFFTProcessor::TransformCentredKernel(double* paddedKernel, ComplexValue* spectrum) {
    // Release 0 leaves the caller's kernel allocated, but the plane is shifted in place. For W =
    // 8, a 3-sample kernel from PadToSize starts at column 3 with its centre at column 4, and the
    // shift by W / 2 = 4 moves that centre to column 0.
    FFTShift(paddedKernel, paddedKernel, m_nWidth, m_nHeight, 0);
    SetRealInput(paddedKernel, 0);
    Execute();
    GetComplexOutput(spectrum, 0);
}

// A real plane as complex numbers whose imaginary parts are 0.
static void SetComplexFromReal(const double* source, fftw_complex* destination, unsigned width, unsigned height) {
    const size_t n = PlaneElements(width, height);
    // Zeroing first gives every imaginary part 0, since SetRealPart writes only the real part.
    if (n != 0) std::memset(destination, 0, n * sizeof(fftw_complex));
    ForEachRealToComplex(source, destination, SetRealPart, width, height, 0);
}

// --- CFFTR2CProcessor --------------------------------------------------------

CFFTR2CProcessor::~CFFTR2CProcessor() {
    // The derived destructor releases while the object is still of its own kind. The state is then
    // released, so the base part frees nothing a second time.
    if (m_nState == FFT_STATE_PLANNED) ReleasePlanAndBuffers();
}

bool CFFTR2CProcessor::Init(unsigned width, unsigned height, unsigned threads, int type) {
    // Held for the whole Init, so that InitCommon's global settings, the planning and
    // FinishPlanning's reset are one step no other thread's planning can interleave with.
    std::lock_guard<std::recursive_mutex> planner(PlannerLock());
    const size_t n = PlaneElements(width, height);
    InitCommon(width, height, threads, type, n * sizeof(double), n * sizeof(fftw_complex));
    // FFTW takes the slower dimension first, so height comes first and each row of W samples is
    // contiguous. Planning with FFTW_MEASURE runs trial transforms in these buffers and overwrites
    // them, which is why the output is zeroed only after planning.
    if (n != 0)
        m_plan = fftw_plan_dft_r2c_2d(static_cast<int>(height), static_cast<int>(width), static_cast<double*>(m_pInput),
                                      static_cast<fftw_complex*>(m_pOutput), PlannerFlags());
    // The transform writes only the half spectrum; the rest of the output
    // buffer stays zero so that copying the whole buffer out is defined.
    if (n != 0) std::memset(m_pOutput, 0, n * sizeof(fftw_complex));
    FinishPlanning();
    return true;
}

void* CFFTR2CProcessor::GetInputBuffer() { return m_pInput; }
void* CFFTR2CProcessor::GetOutputBuffer() { return m_pOutput; }

void CFFTR2CProcessor::SetComplexInput(const ComplexValue* source, int) {
    ForEachComplexToReal(source, static_cast<double*>(m_pInput), CopyRealPart, m_nWidth, m_nHeight, 0);
}

void CFFTR2CProcessor::SetRealInput(const double* source, int) {
    const size_t n = PlaneElements(m_nWidth, m_nHeight);
    if (n != 0) std::memcpy(m_pInput, source, n * sizeof(double));
}

void CFFTR2CProcessor::GetComplexOutput(ComplexValue* destination, int halfSpectrum) {
    // For W = 640, H = 480 the half spectrum is 480 * 321 = 154080 elements; flag 0 copies all
    // 307200, the zero tail included.
    const size_t n =
        halfSpectrum != 0 ? static_cast<size_t>(m_nHeight) * (m_nWidth / 2 + 1) : PlaneElements(m_nWidth, m_nHeight);
    if (n != 0) std::memcpy(destination, m_pOutput, n * sizeof(fftw_complex));
}

void CFFTR2CProcessor::GetRealOutput(double* destination, int) {
    // Reads the output buffer in its own order over W * H elements, so past H * (W / 2 + 1) it
    // yields the zero tail, not a mirrored spectrum.
    ForEachComplexToReal(static_cast<const fftw_complex*>(m_pOutput), destination, CopyRealPart, m_nWidth, m_nHeight,
                         0);
}

void CFFTR2CProcessor::Execute() {
    if (m_plan != nullptr) fftw_execute(m_plan);
}

void CFFTR2CProcessor::Release() { ReleasePlanAndBuffers(); }

// --- CFFTC2RProcessor --------------------------------------------------------

CFFTC2RProcessor::~CFFTC2RProcessor() {
    if (m_nState == FFT_STATE_PLANNED) ReleasePlanAndBuffers();
}

bool CFFTC2RProcessor::Init(unsigned width, unsigned height, unsigned threads, int type) {
    std::lock_guard<std::recursive_mutex> planner(PlannerLock());
    const size_t n = PlaneElements(width, height);
    // The input buffer holds W * H complex elements although the transform reads only the first H
    // * (W / 2 + 1). This leaves room for SetRealInput and for a full-size SetComplexInput.
    InitCommon(width, height, threads, type, n * sizeof(fftw_complex), n * sizeof(double));
    if (n != 0)
        m_plan =
            fftw_plan_dft_c2r_2d(static_cast<int>(height), static_cast<int>(width),
                                 static_cast<fftw_complex*>(m_pInput), static_cast<double*>(m_pOutput), PlannerFlags());
    FinishPlanning();
    return true;
}

void* CFFTC2RProcessor::GetInputBuffer() { return m_pInput; }
void* CFFTC2RProcessor::GetOutputBuffer() { return m_pOutput; }

void CFFTC2RProcessor::SetComplexInput(const ComplexValue* source, int halfSpectrum) {
    const size_t n =
        halfSpectrum != 0 ? static_cast<size_t>(m_nHeight) * (m_nWidth / 2 + 1) : PlaneElements(m_nWidth, m_nHeight);
    if (n != 0) std::memcpy(m_pInput, source, n * sizeof(fftw_complex));
}

void CFFTC2RProcessor::SetRealInput(const double* source, int) {
    SetComplexFromReal(source, static_cast<fftw_complex*>(m_pInput), m_nWidth, m_nHeight);
}

void CFFTC2RProcessor::GetComplexOutput(ComplexValue* destination, int) {
    SetComplexFromReal(static_cast<const double*>(m_pOutput), destination, m_nWidth, m_nHeight);
}

void CFFTC2RProcessor::GetRealOutput(double* destination, int) {
    const size_t n = PlaneElements(m_nWidth, m_nHeight);
    if (n != 0) std::memcpy(destination, m_pOutput, n * sizeof(double));
}

void CFFTC2RProcessor::Execute() {
    // FFTW's complex-to-real transform is unnormalised: a forward and backward pair multiplies by
    // W * H, which the division below removes.
    if (m_plan == nullptr) return;
    fftw_execute(m_plan);
    double* out = static_cast<double*>(m_pOutput);
    DivideByPlaneSize(out, out, PlaneElements(m_nWidth, m_nHeight));
}

void CFFTC2RProcessor::Release() { ReleasePlanAndBuffers(); }

// --- CFFTC2CProcessor --------------------------------------------------------

CFFTC2CProcessor::~CFFTC2CProcessor() {
    // During CFFTC2CProcessor's destructor the virtual call resolves to this class's Release,
    // whichever derived kind the object was.
    if (m_nState == FFT_STATE_PLANNED) Release();
}

void CFFTC2CProcessor::InitC2C(unsigned width, unsigned height, unsigned threads, int type, int sign) {
    std::lock_guard<std::recursive_mutex> planner(PlannerLock());
    const size_t n = PlaneElements(width, height);
    InitCommon(width, height, threads, type, n * sizeof(fftw_complex), n * sizeof(fftw_complex));
    if (n != 0)
        m_plan =
            fftw_plan_dft_2d(static_cast<int>(height), static_cast<int>(width), static_cast<fftw_complex*>(m_pInput),
                             static_cast<fftw_complex*>(m_pOutput), sign, PlannerFlags());
    FinishPlanning();
}

void* CFFTC2CProcessor::GetInputBuffer() { return m_pInput; }
void* CFFTC2CProcessor::GetOutputBuffer() { return m_pOutput; }

void CFFTC2CProcessor::SetComplexInput(const ComplexValue* source, int) {
    const size_t n = PlaneElements(m_nWidth, m_nHeight);
    if (n != 0) std::memcpy(m_pInput, source, n * sizeof(fftw_complex));
}

void CFFTC2CProcessor::SetRealInput(const double* source, int) {
    SetComplexFromReal(source, static_cast<fftw_complex*>(m_pInput), m_nWidth, m_nHeight);
}

void CFFTC2CProcessor::GetComplexOutput(ComplexValue* destination, int) {
    const size_t n = PlaneElements(m_nWidth, m_nHeight);
    if (n != 0) std::memcpy(destination, m_pOutput, n * sizeof(fftw_complex));
}

void CFFTC2CProcessor::GetRealOutput(double* destination, int) {
    ForEachComplexToReal(static_cast<const fftw_complex*>(m_pOutput), destination, CopyRealPart, m_nWidth, m_nHeight,
                         0);
}

void CFFTC2CProcessor::Release() { ReleasePlanAndBuffers(); }

// --- CFFTC2CForwardProcessor -------------------------------------------------

CFFTC2CForwardProcessor::~CFFTC2CForwardProcessor() {
    if (m_nState == FFT_STATE_PLANNED) Release();
}

bool CFFTC2CForwardProcessor::Init(unsigned width, unsigned height, unsigned threads, int type) {
    InitC2C(width, height, threads, type, FFTW_FORWARD);
    return true;
}

void CFFTC2CForwardProcessor::Execute() {
    if (m_plan != nullptr) fftw_execute(m_plan);
}

// --- CFFTC2CBackwardProcessor ------------------------------------------------

CFFTC2CBackwardProcessor::~CFFTC2CBackwardProcessor() {
    if (m_nState == FFT_STATE_PLANNED) Release();
}

bool CFFTC2CBackwardProcessor::Init(unsigned width, unsigned height, unsigned threads, int type) {
    InitC2C(width, height, threads, type, FFTW_BACKWARD);
    return true;
}

void CFFTC2CBackwardProcessor::Execute() {
    if (m_plan == nullptr) return;
    fftw_execute(m_plan);
    double* out = static_cast<double*>(m_pOutput);  // real, imaginary, real, ...
    // Both parts of every element are scaled, so 2 * W * H doubles are divided: for W = 4, H = 2
    // that is 16 values, each divided by 8.
    DivideByPlaneSize(out, out, 2 * PlaneElements(m_nWidth, m_nHeight));
}

// --- Factory -----------------------------------------------------------------

CFFTProcessor* CreateFFTProcessor(int width, int height, int type, int threads) {
    CFFTProcessor* processor;
    switch (type) {
        case FFT_R2C:
            processor = new CFFTR2CProcessor;
            break;
        case FFT_C2C_FORWARD:
            processor = new CFFTC2CForwardProcessor;
            break;
        case FFT_C2C_BACKWARD:
            processor = new CFFTC2CBackwardProcessor;
            break;
        case FFT_C2R:
            processor = new CFFTC2RProcessor;
            break;
        default:
            return nullptr;
    }
    processor->Init(static_cast<unsigned>(width), static_cast<unsigned>(height), static_cast<unsigned>(threads), type);
    return processor;
}
