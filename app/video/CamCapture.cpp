#include "app/video/CamCapture.h"

#include <opencv2/core.hpp>
#include <opencv2/core/core_c.h>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/videoio.hpp>

#include "app/video/HostPath.h"

#include <sys/stat.h>

namespace {

// The size a JPEG picture declares in its frame header (SOFn); false when
// the bytes are not a well-formed JPEG up to that header.
bool JpegPictureSize(const cv::Mat& bytes, int* width, int* height) {
    if (bytes.empty() || bytes.depth() != CV_8U || !bytes.isContinuous()) return false;
    const uchar* p = bytes.ptr();
    const size_t n = bytes.total() * bytes.elemSize();
    if (n < 4 || p[0] != 0xFF || p[1] != 0xD8) return false;
    size_t i = 2;
    while (i + 4 <= n) {
        if (p[i] != 0xFF) return false;
        const uchar marker = p[i + 1];
        if (marker == 0xFF) {   // fill byte
            ++i;
            continue;
        }
        if (marker == 0xDA || marker == 0xD9) return false;   // a scan or the end before any frame header
        const size_t length = static_cast<size_t>(p[i + 2]) << 8 | p[i + 3];
        if (length < 2 || i + 2 + length > n) return false;
        const bool frameHeader = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frameHeader) {
            // precision, height, width, components, 3 bytes per component
            const uchar* h = p + i + 4;
            if (length < 8 || length != 8 + 3u * h[5]) return false;
            *height = h[1] << 8 | h[2];
            *width = h[3] << 8 | h[4];
            return *width > 0 && *height > 0;
        }
        i += 2 + length;
    }
    return false;
}

}  // namespace

// What the reader holds while a video is open: the capture and the frame
// image it hands out (rows padded to 4 bytes, which the decoder's own frames
// are not), reused from one frame to the next.
//
// The video library converts every decoded frame at the size the file's
// header gives: a frame of another size mid-stream comes out at that size,
// as a copy of the frame before it (a larger frame) or as garbled pixels (a
// smaller or narrower one), and its properties keep the header's size. For a
// video of JPEG pictures the reader therefore reads the file a second time,
// picture by picture undecoded, and hands out a frame whose picture declares
// another size than the first picture at its own size, decoded from the
// picture itself.
struct CamCaptureHandle {
    cv::VideoCapture capture;
    cv::Mat decoded;   // the decoder's last frame, or a header over frame's pixels
    IplImage* frame = nullptr;

    cv::VideoCapture pictures;   // the same file, undecoded; closed for other codecs
    cv::Size firstPicture;       // the size the first picture declares
    cv::Size firstFrame;         // the size the first frame came out at

    ~CamCaptureHandle() {
        if (frame) cvReleaseImage(&frame);
    }

    // Reads and converts the next frame; NULL when there is none.
    IplImage* Next() {
        IplImage* next = Decode();
        if (!next || !pictures.isOpened()) return next;
        cv::Mat picture;
        int width = 0, height = 0;
        if (!pictures.read(picture) || !JpegPictureSize(picture, &width, &height)) {
            // Not a video of JPEG pictures (or one the reader cannot follow
            // from the first picture): the decoder's frames stand.
            if (firstPicture.empty()) pictures.release();
            return next;
        }
        if (firstPicture.empty()) {
            firstPicture = cv::Size(width, height);
            firstFrame = cv::Size(next->width, next->height);
            return next;
        }
        if (width == firstPicture.width && height == firstPicture.height) return next;
        // Another size: scaled as the first picture was to the first frame
        // (a picture may hold one field of two), decoded from the picture
        // itself where it decodes to that size, black where it does not.
        const int frameWidth = static_cast<int>(static_cast<long long>(width) * firstFrame.width / firstPicture.width);
        const int frameHeight =
            static_cast<int>(static_cast<long long>(height) * firstFrame.height / firstPicture.height);
        cv::Mat own = cv::imdecode(picture, cv::IMREAD_COLOR);
        Resize(frameWidth, frameHeight);
        cv::Mat target = cv::cvarrToMat(frame);
        if (own.size() == target.size() && own.type() == CV_8UC3) own.copyTo(target);
        else target.setTo(cv::Scalar::all(0));
        return frame;
    }

    // The frame image at width x height, made anew when its size changes
    // (and then no longer the decoder's destination).
    void Resize(int width, int height) {
        if (frame && (frame->width != width || frame->height != height)) {
            if (decoded.data == reinterpret_cast<uchar*>(frame->imageData)) decoded = cv::Mat();
            cvReleaseImage(&frame);
        }
        if (!frame) frame = cvCreateImage(cvSize(width, height), IPL_DEPTH_8U, 3);
    }

    // The decoder's next frame in the frame image; NULL when there is none.
    IplImage* Decode() {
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

        Resize(bgr.cols, bgr.rows);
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
            // The pictures undecoded, for videos of JPEG pictures whose size
            // may change; the first frame shows whether the video is one.
            if (!handle->pictures.open(path, cv::CAP_FFMPEG) || !handle->pictures.set(cv::CAP_PROP_FORMAT, -1))
                handle->pictures.release();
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
