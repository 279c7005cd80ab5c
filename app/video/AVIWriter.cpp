#include "app/video/AVIWriter.h"

#include <opencv2/core.hpp>
#include <opencv2/core/core_c.h>
#include <opencv2/videoio.hpp>

#include "app/video/DiskRoom.h"
#include "app/video/FrameCheck.h"
#include "app/video/HostPath.h"

#include <sys/statvfs.h>

#include <atomic>

struct AVIWriterHandle {
    cv::VideoWriter writer;
    std::string path;  // the file on the host
    int width = 0;
    int height = 0;
    long long frames = 0;  // frames appended so far
};

namespace {
const int kFourccMP42 = cv::VideoWriter::fourcc('M', 'P', '4', '2');  // 0x3234504D
const double kFramesPerSecond = 30.0;

// Each frame is a chunk of an 8-byte header and its data padded to an even
// size; the index that Release writes takes 16 bytes a frame, and a file
// past 1 GiB adds 8 a frame in the extended index: 32 a frame covers both.
const long long kChunkBytes = 16;
const long long kIndexBytesPerFrame = 32;
// The file layer hands data to the disk in blocks of up to 256 KiB, so what
// is free on disk does not yet count what it holds; Release rewrites the
// headers in place. 1 MiB covers both with room for the file system.
const long long kFinishMargin = 1 << 20;

std::atomic<FreeSpaceQuery> g_freeSpaceQuery{FreeBytesAt};
}  // namespace

long long FreeBytesAt(const char* hostPath) {
    struct statvfs fs;
    if (!hostPath || statvfs(hostPath, &fs) != 0) return -1;
    return static_cast<long long>(fs.f_bavail) * static_cast<long long>(fs.f_frsize);
}

long long RoomForNextFrame(int width, int height, long long frames) {
    return 3LL * width * height + kChunkBytes + kIndexBytesPerFrame * (frames + 1) + kFinishMargin;
}

FreeSpaceQuery SetFreeSpaceQuery(FreeSpaceQuery query) {
    return g_freeSpaceQuery.exchange(query ? query : FreeBytesAt);
}

CAVIWriter::CAVIWriter() : m_pWriter(nullptr) {}

CAVIWriter::~CAVIWriter() { Release(); }

bool CAVIWriter::Init(const char* file, int width, int height) {
    Release();
    std::string path = HostPathFromWin32(file);
    if (path.empty() || width <= 0 || height <= 0) return false;
    try {
        AVIWriterHandle* handle = new AVIWriterHandle;
        handle->path = path;
        handle->width = width;
        handle->height = height;
        // The file writer alone, so the name is never read as a pipeline.
        if (handle->writer.open(path, cv::CAP_FFMPEG, kFourccMP42, kFramesPerSecond, cv::Size(width, height), true) &&
            handle->writer.isOpened()) {
            m_pWriter = handle;
            return true;
        }
        delete handle;
    } catch (...) {
    }
    return false;
}

bool CAVIWriter::WriteFrameAsIplImage(void* image) {
    if (!m_pWriter) return false;
    const IplImage* frame = static_cast<const IplImage*>(image);
    // A frame that does not fit the file would be scaled, cut or rejected
    // half-way by the encoder: it is refused here instead.
    if (!IsFrameImage(frame) || frame->width != m_pWriter->width || frame->height != m_pWriter->height) return false;
    // A frame that could leave no room to finish the file is refused, so
    // that Release still writes the index and the frames so far play. A
    // file system that cannot be asked (-1) does not stop the frames.
    long long room = g_freeSpaceQuery.load()(m_pWriter->path.c_str());
    if (room >= 0 && room < RoomForNextFrame(m_pWriter->width, m_pWriter->height, m_pWriter->frames)) return false;
    try {
        cv::Mat pixels = cv::cvarrToMat(frame);
        m_pWriter->writer.write(pixels);
    } catch (...) {
        return false;
    }
    ++m_pWriter->frames;
    return true;
}

void CAVIWriter::Release() {
    if (!m_pWriter) return;
    AVIWriterHandle* handle = m_pWriter;
    m_pWriter = nullptr;
    try {
        handle->writer.release();  // writes the index: the file is complete from here
    } catch (...) {
    }
    delete handle;
}
