#include "app/video/CamCapture.h"

#include <opencv2/core.hpp>
#include <opencv2/core/core_c.h>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/videoio.hpp>

#include "app/video/AviLayout.h"
#include "app/video/HostPath.h"
#include "app/video/PictureHeader.h"

#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <string>

// What the reader holds while a video is open: the capture and the frame
// image it hands out (rows padded to 4 bytes, which the decoder's own frames
// are not), reused from one frame to the next.
//
// The video library converts every decoded frame at the size the file's
// header gives: a frame of another size mid-stream comes out at that size,
// as a copy of the frame before it (a larger frame) or as garbled pixels (a
// smaller or narrower one), and the properties keep the header's size. So
// the reader also reads the file packet by packet, undecoded, and follows
// the size the pictures declare (PictureHeader.h); a frame whose picture
// declares another size than the first one is handed out at its own size,
// decoded from its picture where that is a JPEG picture and black where the
// reader has no decoder of its own for it.
//
// The video library also ends a video the same way whether its last frame
// was read or a frame could not be read (a file cut short, damaged data, a
// coding it cannot decode). So the reader judges each end against what the
// file's own structure holds (AviLayout.h): a frame of a chunk the file cut
// short is not handed out, and the frames stop at "the end" only when every
// frame the file holds whole has come.
struct CamCaptureHandle {
    cv::VideoCapture capture;
    cv::Mat decoded;  // the decoder's last frame, or a header over frame's pixels
    IplImage* frame = nullptr;

    cv::VideoCapture packets;               // the same file, undecoded; closed when sizes cannot be followed
    PictureCoding coding = kUnknownCoding;  // judged from the first packet
    cv::Size firstPicture;                  // the size the first picture declares
    cv::Size picture;                       // the size the latest declaration gives
    cv::Size firstFrame;                    // the size the first frame came out at

    enum State { kReading, kEnded, kFailed };
    State state = kReading;
    long long framesRead = 0;    // frames handed out
    std::string path;            // the file on the host; empty for the camera
    AviLayout layout;            // not an AVI for the camera and other files
    long long wholeFrames = -1;  // frames the file holds whole, when known before the end

    ~CamCaptureHandle() {
        if (frame) cvReleaseImage(&frame);
    }

    // The file's structure, read at the open. A file cut short, or written
    // without sizes, is walked at once: a frame of its last chunk, which
    // the file cuts short, must not be handed out. A file whose structure
    // cannot be read is judged as a file of another kind.
    void Examine(const std::string& file) {
        path = file;
        try {
            if (!ReadAviLayout(path, &layout)) return;
            const bool unsized = std::any_of(layout.frameLists.begin(), layout.frameLists.end(),
                                             [](const AviLayout::Range& r) { return !r.sized; });
            if (!layout.cut && !unsized) return;
            const AviFrameWalk walk = WalkAviFrames(path, layout);
            if (walk.cutInside) layout.cut = true;
            if (!walk.damaged) wholeFrames = walk.whole;
        } catch (...) {
            layout = AviLayout();
            wholeFrames = -1;
        }
    }

    // The next frame, or nullptr at the end or where a frame cannot be
    // read; after either, nullptr with no further reading.
    IplImage* Read() {
        if (state != kReading) return nullptr;
        IplImage* next = Next();
        // More frames than whole chunks in a file cut short: this one was
        // decoded from the cut chunk.
        if (next && layout.cut && wholeFrames >= 0 && framesRead >= wholeFrames) {
            state = kFailed;
            return nullptr;
        }
        if (!next) {
            state = HoldsMoreFrames() ? kFailed : kEnded;
            return nullptr;
        }
        ++framesRead;
        return next;
    }

    // Once the decoder gives no more frames: whether the video holds frames
    // that did not come.
    bool HoldsMoreFrames() {
        if (!layout.isAvi) {
            // Another kind of file: only a video that gives no frame of the
            // frames it declares is judged unreadable.
            return framesRead == 0 && capture.get(cv::CAP_PROP_FRAME_COUNT) >= 1;
        }
        // The video library stops one frame past a length the header states
        // too short: that is the end the header gives.
        if (layout.declaredFrames > 0 && framesRead > layout.declaredFrames) return false;
        if (layout.cut) return true;
        // Frames past damage in the file's structure cannot be counted: the
        // header's length stands in for them.
        if (layout.damaged) return framesRead < layout.declaredFrames;
        return framesRead < CountWholeAviFrames(path, layout);
    }

    // Reads and converts the next frame; nullptr when there is none.
    IplImage* Next() {
        IplImage* next = Decode();
        if (!next || !packets.isOpened()) return next;
        cv::Mat packet;
        if (!packets.read(packet) || !packet.isContinuous()) packet = cv::Mat();
        const uchar* data = packet.ptr();
        const size_t size = packet.total() * packet.elemSize();
        int width = 0, height = 0;
        if (firstPicture.empty()) {
            // The first packet tells the coding, and must declare a size for
            // the sizes to be followed at all.
            coding = PictureCodingOf(data, size);
            if (!DeclaredPictureSize(coding, data, size, &width, &height)) {
                packets.release();
                return next;
            }
            firstPicture = picture = cv::Size(width, height);
            firstFrame = cv::Size(next->width, next->height);
            return next;
        }
        if (DeclaredPictureSize(coding, data, size, &width, &height)) picture = cv::Size(width, height);
        if (picture == firstPicture) return next;
        // Another size, scaled as the first picture was to the first frame
        // (a JPEG picture may hold one field of two).
        Resize(static_cast<int>(static_cast<long long>(picture.width) * firstFrame.width / firstPicture.width),
               static_cast<int>(static_cast<long long>(picture.height) * firstFrame.height / firstPicture.height));
        cv::Mat own;
        if (coding == kJpegCoding) own = cv::imdecode(packet, cv::IMREAD_COLOR);
        cv::Mat target = cv::cvarrToMat(frame);
        if (own.size() == target.size() && own.type() == CV_8UC3)
            own.copyTo(target);
        else
            target.setTo(cv::Scalar::all(0));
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

    // The decoder's next frame in the frame image; nullptr when there is none.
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
            case 3:
                bgr = decoded;
                break;
            case 1:
                cv::cvtColor(decoded, bgr, cv::COLOR_GRAY2BGR);
                break;
            case 4:
                cv::cvtColor(decoded, bgr, cv::COLOR_BGRA2BGR);
                break;
            default:
                return nullptr;
        }
        if (bgr.depth() != CV_8U) {
            cv::Mat scaled;
            double scale = bgr.depth() == CV_16U ? 1.0 / 257.0 : 1.0;
            bgr.convertTo(scaled, CV_8U, scale);
            bgr = scaled;
        }

        Resize(bgr.cols, bgr.rows);
        cv::Mat target = cv::cvarrToMat(frame);  // a header over frame's own pixels
        bgr.copyTo(target);
        return frame;
    }
};

namespace {

int TruncatedProperty(CamCaptureHandle* handle, int property) {
    if (!handle) return 0;
    try {
        double value = handle->capture.get(property);
        if (!(value > -2147483648.0 && value < 2147483648.0)) return 0;  // NaN or out of range
        return static_cast<int>(value);                                  // toward zero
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
            // The packets undecoded, to follow the size of the pictures;
            // the first frame shows whether they can be followed.
            if (!handle->packets.open(path, cv::CAP_FFMPEG) || !handle->packets.set(cv::CAP_PROP_FORMAT, -1))
                handle->packets.release();
            handle->Examine(path);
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
        return m_pCapture->Read();
    } catch (...) {
        m_pCapture->state = CamCaptureHandle::kFailed;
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

bool CCamCapture::LastReadFailed() const { return m_pCapture && m_pCapture->state == CamCaptureHandle::kFailed; }

int CCamCapture::GetFailedFrame() const {
    if (!LastReadFailed()) return 0;
    return static_cast<int>(std::min<long long>(m_pCapture->framesRead + 1, INT_MAX));
}

bool CCamCapture::GetDeclaredFrameSize(const char* file, int& width, int& height) {
    AviLayout layout;
    if (!file || !ReadAviLayout(HostPathFromWin32(file), &layout) || layout.declaredWidth <= 0 ||
        layout.declaredHeight <= 0)
        return false;
    width = layout.declaredWidth;
    height = layout.declaredHeight;
    return true;
}

bool CCamCapture::GetStatedFormat(const char* file, StatedFormat& format) {
    AviLayout layout;
    if (!file || !ReadAviLayout(HostPathFromWin32(file), &layout)) return false;
    format.isAvi = true;
    format.statesSize = layout.statesSize;
    format.width = layout.statedWidth;
    format.height = layout.statedHeight;
    format.compression = layout.formatCompression;
    format.bitCount = layout.formatBitCount;
    if (layout.declaredWidth > 0 && layout.declaredHeight > 0) {
        format.declaredWidth = layout.declaredWidth;
        format.declaredHeight = layout.declaredHeight;
    }
    return true;
}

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
