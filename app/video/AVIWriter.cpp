#include "app/video/AVIWriter.h"

#include <opencv2/core.hpp>
#include <opencv2/core/core_c.h>
#include <opencv2/videoio.hpp>

#include "app/video/DiskRoom.h"
#include "app/video/FrameCheck.h"
#include "app/video/HostPath.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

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

// Whether a file can be made (or replaced) at a host path, tried with the
// system's own call: 0, or the error number of its refusal. A file that
// was not there before is removed again.
int RefusalToMake(const std::string& path) {
    struct stat st;
    const bool existed = lstat(path.c_str(), &st) == 0;
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return errno;
    close(fd);
    if (!existed) unlink(path.c_str());
    return 0;
}

std::string SystemReason(int error) {
    char text[256];
    return strerror_r(error, text, sizeof text);  // the GNU call: its text, wherever it keeps it
}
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
    return Open(file, width, height, nullptr) == kAVIWriterOpened;
}

AVIWriterResult CAVIWriter::Open(const char* file, int width, int height, std::string* reason) {
    Release();
    if (reason) reason->clear();
    std::string path = HostPathFromWin32(file);
    if (path.empty() || width <= 0 || height <= 0) return kAVIWriterBadRequest;
    try {
        AVIWriterHandle* handle = new AVIWriterHandle;
        handle->path = path;
        handle->width = width;
        handle->height = height;
        // The file writer alone, so the name is never read as a pipeline.
        if (handle->writer.open(path, cv::CAP_FFMPEG, kFourccMP42, kFramesPerSecond, cv::Size(width, height), true) &&
            handle->writer.isOpened()) {
            m_pWriter = handle;
            return kAVIWriterOpened;
        }
        delete handle;
    } catch (...) {
    }
    // The encoder is set up before the file is made: a path that takes a
    // file leaves the encoder to blame.
    const int refusal = RefusalToMake(path);
    if (refusal == 0) return kAVIWriterNoEncoder;
    if (reason) *reason = SystemReason(refusal);
    return kAVIWriterPathRefused;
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

bool CAVIWriter::Discard() {
    if (!m_pWriter || m_pWriter->frames > 0) return false;
    const std::string path = m_pWriter->path;
    Release();
    return unlink(path.c_str()) == 0 || errno == ENOENT;
}
