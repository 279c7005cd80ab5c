#include "app/video/AVIWriter.h"

#include <opencv2/core.hpp>
#include <opencv2/core/core_c.h>
#include <opencv2/videoio.hpp>

#include "app/video/FrameCheck.h"
#include "app/video/HostPath.h"

struct AVIWriterHandle {
    cv::VideoWriter writer;
    int width = 0;
    int height = 0;
};

namespace {
const int kFourccMP42 = cv::VideoWriter::fourcc('M', 'P', '4', '2');   // 0x3234504D
const double kFramesPerSecond = 30.0;
}  // namespace

CAVIWriter::CAVIWriter() : m_pWriter(nullptr) {}

CAVIWriter::~CAVIWriter() { Release(); }

bool CAVIWriter::Init(const char* file, int width, int height) {
    Release();
    std::string path = HostPathFromWin32(file);
    if (path.empty() || width <= 0 || height <= 0) return false;
    try {
        AVIWriterHandle* handle = new AVIWriterHandle;
        handle->width = width;
        handle->height = height;
        // The file writer alone, so the name is never read as a pipeline.
        if (handle->writer.open(path, cv::CAP_FFMPEG, kFourccMP42, kFramesPerSecond, cv::Size(width, height),
                                true) &&
            handle->writer.isOpened()) {
            m_pWriter = handle;
            return true;
        }
        delete handle;
    } catch (...) {
    }
    return false;
}

void CAVIWriter::WriteFrameAsIplImage(void* image) {
    if (!m_pWriter) return;
    const IplImage* frame = static_cast<const IplImage*>(image);
    // A frame that does not fit the file would be scaled, cut or rejected
    // half-way by the encoder: it is dropped here instead.
    if (!IsFrameImage(frame) || frame->width != m_pWriter->width || frame->height != m_pWriter->height) return;
    try {
        cv::Mat pixels = cv::cvarrToMat(frame);
        m_pWriter->writer.write(pixels);
    } catch (...) {
    }
}

void CAVIWriter::Release() {
    if (!m_pWriter) return;
    AVIWriterHandle* handle = m_pWriter;
    m_pWriter = nullptr;
    try {
        handle->writer.release();   // writes the index: the file is complete from here
    } catch (...) {
    }
    delete handle;
}
