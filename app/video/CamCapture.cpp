#include "app/video/CamCapture.h"

#include <opencv2/core.hpp>
#include <opencv2/core/core_c.h>
#include <opencv2/imgproc.hpp>
#include <opencv2/videoio.hpp>

#include "app/video/HostPath.h"

#include <sys/stat.h>

// What the reader holds while a video is open: the capture and the frame
// image it hands out (rows padded to 4 bytes, which the decoder's own frames
// are not), reused from one frame to the next.
struct CamCaptureHandle {
    cv::VideoCapture capture;
    cv::Mat decoded;   // the decoder's last frame, or a header over frame's pixels
    IplImage* frame = nullptr;

    ~CamCaptureHandle() {
        if (frame) cvReleaseImage(&frame);
    }

    // Reads and converts the next frame; NULL when there is none.
    IplImage* Next() {
        // Once the decoder has given a colour frame of the frame image's
        // size, it decodes straight into the frame image's padded rows: the
        // decoder keeps a destination of its own size and type, so the next
        // frame costs no copy of ours. Anything else is converted below.
        if (frame && decoded.type() == CV_8UC3 && decoded.cols == frame->width && decoded.rows == frame->height)
            decoded = cv::cvarrToMat(frame);
        if (!capture.read(decoded) || decoded.empty() || decoded.dims != 2) return nullptr;
        if (frame && decoded.data == reinterpret_cast<uchar*>(frame->imageData)) return frame;

        cv::Mat bgr;
        switch (decoded.channels()) {
        case 3: bgr = decoded; break;
        case 1: cv::cvtColor(decoded, bgr, cv::COLOR_GRAY2BGR); break;
        case 4: cv::cvtColor(decoded, bgr, cv::COLOR_BGRA2BGR); break;
        default: return nullptr;
        }
        if (bgr.depth() != CV_8U) {
            cv::Mat scaled;
            double scale = bgr.depth() == CV_16U ? 1.0 / 257.0 : 1.0;
            bgr.convertTo(scaled, CV_8U, scale);
            bgr = scaled;
        }

        if (frame && (frame->width != bgr.cols || frame->height != bgr.rows)) cvReleaseImage(&frame);
        if (!frame) frame = cvCreateImage(cvSize(bgr.cols, bgr.rows), IPL_DEPTH_8U, 3);
        cv::Mat target = cv::cvarrToMat(frame);   // a header over frame's own pixels
        bgr.copyTo(target);
        return frame;
    }
};

namespace {

int TruncatedProperty(CamCaptureHandle* handle, int property) {
    if (!handle) return 0;
    try {
        double value = handle->capture.get(property);
        if (!(value > -2147483648.0 && value < 2147483648.0)) return 0;   // NaN or out of range
        return static_cast<int>(value);   // toward zero
    } catch (...) {
        return 0;
    }
}

}  // namespace

CCamCapture::CCamCapture() : m_pCapture(nullptr) {}

CCamCapture::~CCamCapture() { Release(); }

bool CCamCapture::Init() {
    Release();
    try {
        CamCaptureHandle* handle = new CamCaptureHandle;
        if (handle->capture.open(0) && handle->capture.isOpened()) {
            m_pCapture = handle;
            return true;
        }
        delete handle;
    } catch (...) {
    }
    return false;
}

bool CCamCapture::Init(const char* file) {
    Release();
    std::string path = HostPathFromWin32(file);
    struct stat st;
    // Only an existing regular file: the decoder would take a missing name
    // with "%d" in it for a numbered image series.
    if (path.empty() || stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    try {
        CamCaptureHandle* handle = new CamCaptureHandle;
        // The file reader alone: other back ends would read the name as an
        // image-sequence pattern or a media pipeline.
        if (handle->capture.open(path, cv::CAP_FFMPEG) && handle->capture.isOpened()) {
            m_pCapture = handle;
            return true;
        }
        delete handle;
    } catch (...) {
    }
    return false;
}

void* CCamCapture::GetFrameAsIplImage() {
    if (!m_pCapture) return nullptr;
    try {
        return m_pCapture->Next();
    } catch (...) {
        return nullptr;
    }
}

unsigned char* CCamCapture::GetFrameBits(int& width, int& height, int& bitsPerPixel, int& byteSize) {
    IplImage* frame = static_cast<IplImage*>(GetFrameAsIplImage());
    if (!frame) return nullptr;
    width = frame->width;
    height = frame->height;
    bitsPerPixel = frame->nChannels * 8;
    byteSize = frame->imageSize;
    return reinterpret_cast<unsigned char*>(frame->imageData);
}

int CCamCapture::GetFrameWidth() { return TruncatedProperty(m_pCapture, cv::CAP_PROP_FRAME_WIDTH); }

int CCamCapture::GetFrameHeight() { return TruncatedProperty(m_pCapture, cv::CAP_PROP_FRAME_HEIGHT); }

int CCamCapture::GetFrameCount() { return TruncatedProperty(m_pCapture, cv::CAP_PROP_FRAME_COUNT); }

void CCamCapture::Release() {
    if (!m_pCapture) return;
    CamCaptureHandle* handle = m_pCapture;
    m_pCapture = nullptr;
    try {
        handle->capture.release();
    } catch (...) {
    }
    delete handle;
}
