// The AVI file is written here byte by byte around the frames that the
// MPEG-4 v2 encoder makes, so that each frame is in the file (handed to the
// system with write(2), nothing held back in a buffer of ours) when
// WriteFrameAsIplImage returns, and the headers' counts follow every frame:
// a run that is killed leaves a file that plays to its last whole frame.
//
// The file is an AVI of RIFF parts of up to 1 GiB each (an OpenDML file
// once it passes the first, as players expect of large AVI files):
//
//   RIFF 'AVI '
//     LIST 'hdrl'  avih, LIST 'strl' (strh, strf, indx), LIST 'odml' (dmlh)
//     LIST 'movi'  '00dc' chunks, one a frame [, ix00]
//     idx1         one entry a frame of this part
//   RIFF 'AVIX'    only past the first part
//     LIST 'movi'  '00dc' chunks, ix00
//   ...
//
// The index of a part (ix00 and, for the first, idx1) is written when the
// part is closed: by Release, or when the next frame would take it past
// 1 GiB. indx, which lists the ix00 chunks, is a JUNK chunk while the file
// has one part. Everything before the first frame chunk is kept in memory
// and written again, in one pwrite, after each frame, as is the head of the
// open part past the first: the RIFF and 'movi' sizes, the main header's
// total frames, the stream's length and the OpenDML total always cover the
// frames written. A frame cut by a kill lies past those sizes.
#include "app/video/AVIWriter.h"
#include "app/video/AviPartSize.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
#include <libavutil/log.h>
#include <libswscale/swscale.h>
}

#include <opencv2/core/core_c.h>

#include "app/video/DiskRoom.h"
#include "app/video/FrameCheck.h"
#include "app/video/HostPath.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

const uint32_t kFourccMP42 = 0x3234504D;  // 'M' 'P' '4' '2', the first letter in the lowest byte
const int kFramesPerSecond = 30;
const int kSmallestSide = 2;

// avih flags: the file has an index, its chunks are in time order, and the
// chunk names tell key frames from others only through the index.
const uint32_t kHasIndex = 0x10;
const uint32_t kIsInterleaved = 0x100;
const uint32_t kTrustChunkType = 0x800;
const uint32_t kIndexKeyFrame = 0x10;  // idx1 entry flag

const long long kChunkHeaderBytes = 8;
const long long kIndexEntryBytes = 16;     // idx1, of the first part
const long long kPartIndexEntryBytes = 8;  // ix00, of each part of an OpenDML file
const long long kPartIndexHeaderBytes = 8 + 24;
const long long kPartHeadBytes = 24;  // RIFF 'AVIX' LIST 'movi'
const int kMostParts = 256;           // entries of indx: 256 GiB
const long long kDefaultPartBytes = 1LL << 30;
std::atomic<long long> g_partBytes{kDefaultPartBytes};
// A block of the disk: the last frame's tail and the index each may start
// a new one; the header, about 4.6 KB, takes two.
const long long kDiskBlock = 4096;
const long long kBlockSlack = 2 * kDiskBlock;
const long long kHeaderBlocks = 2 * kDiskBlock;

// The most bytes an encoded frame is taken to need: the 4:2:0 picture that
// the encoder codes (1.5 bytes a pixel). Noise, the hardest picture, coded
// at the encoder's finest quantiser takes about 1.3. A frame that comes out
// larger is measured again before it goes to the file.
long long EncodedFrameBound(int width, int height) {
    return static_cast<long long>(width) * height + 2LL * ((width + 1) / 2) * ((height + 1) / 2);
}

// The bytes that finishing the file adds beyond its frames' index entries:
// the headers of the indexes of the part the frame closes and of the part
// it opens, the head of that part, and the disk's rounding.
long long FinishBytes() { return 2 * kPartIndexHeaderBytes + kChunkHeaderBytes + kPartHeadBytes + kBlockSlack; }

std::atomic<FreeSpaceQuery> g_freeSpaceQuery{FreeBytesAt};

void Put16(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
    bytes[at] = static_cast<uint8_t>(value);
    bytes[at + 1] = static_cast<uint8_t>(value >> 8);
}

void Put32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

void Append32(std::vector<uint8_t>& bytes, uint32_t value) {
    bytes.resize(bytes.size() + 4);
    Put32(bytes, bytes.size() - 4, value);
}

void Put64(std::vector<uint8_t>& bytes, size_t at, uint64_t value) {
    Put32(bytes, at, static_cast<uint32_t>(value));
    Put32(bytes, at + 4, static_cast<uint32_t>(value >> 32));
}

void Append16(std::vector<uint8_t>& bytes, uint32_t value) {
    bytes.resize(bytes.size() + 2);
    Put16(bytes, bytes.size() - 2, value);
}

void AppendName(std::vector<uint8_t>& bytes, const char* name) { bytes.insert(bytes.end(), name, name + 4); }

// Writes all of bytes at offset; false with errno set when the system
// takes fewer.
bool WriteAt(int fd, const uint8_t* bytes, size_t n, long long offset) {
    while (n > 0) {
        const ssize_t done = pwrite(fd, bytes, n, offset);
        if (done < 0 && errno == EINTR) continue;
        if (done <= 0) {
            if (done == 0) errno = ENOSPC;
            return false;
        }
        bytes += done;
        n -= static_cast<size_t>(done);
        offset += done;
    }
    return true;
}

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

// The encoder's settings are those the program's earlier writer (OpenCV's
// file back end) used for MP42, so that a frame codes to the same bytes:
// a bit rate of 2 bits a pixel a frame at 30 frames per second, the same
// tolerance, a key frame at least every 12 frames, quantisers from 3.
struct Encoder {
    AVCodecContext* context = nullptr;
    SwsContext* convert = nullptr;
    AVFrame* picture = nullptr;
    AVPacket* packet = nullptr;

    ~Encoder() {
        av_packet_free(&packet);
        av_frame_free(&picture);
        sws_freeContext(convert);
        avcodec_free_context(&context);
    }

    bool Open(int width, int height) {
        // A 4:2:0 picture of whole chroma samples is at least 2 x 2.
        if (width < kSmallestSide || height < kSmallestSide) return false;
        // The library's notes (clipped coefficients of noisy pictures) are
        // not the program's output; errors still show.
        if (av_log_get_level() > AV_LOG_ERROR) av_log_set_level(AV_LOG_ERROR);
        const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MSMPEG4V2);
        if (!codec) return false;
        context = avcodec_alloc_context3(codec);
        if (!context) return false;
        const long long bitRate = std::min<long long>(2LL * kFramesPerSecond * width * height, INT_MAX);
        context->codec_tag = kFourccMP42;
        context->bit_rate = bitRate;
        context->bit_rate_tolerance = static_cast<int>(bitRate);
        context->qmin = 3;
        context->width = width;
        context->height = height;
        context->time_base = AVRational{1, kFramesPerSecond};
        context->gop_size = 12;
        context->max_b_frames = 0;
        context->pix_fmt = AV_PIX_FMT_YUV420P;
        if (avcodec_open2(context, codec, nullptr) < 0) return false;
        convert = sws_getContext(width, height, AV_PIX_FMT_BGR24, width, height, AV_PIX_FMT_YUV420P, SWS_BICUBIC,
                                 nullptr, nullptr, nullptr);
        picture = av_frame_alloc();
        packet = av_packet_alloc();
        if (!convert || !picture || !packet) return false;
        picture->format = AV_PIX_FMT_YUV420P;
        picture->width = width;
        picture->height = height;
        return av_frame_get_buffer(picture, 0) >= 0;
    }
};

}  // namespace

struct AVIWriterHandle {
    std::string path;  // the file on the host
    int width = 0;
    int height = 0;
    long long frames = 0;  // frames in the file

    int fd = -1;
    Encoder encoder;
    long long pictures = 0;  // pictures given to the encoder
    bool nextIsKey = false;  // a coded picture was left out: the next must not refer to it

    // A frame chunk of the open part.
    struct Chunk {
        long long offset;  // of its header in the file
        uint32_t size;     // of its data
        bool key;
    };
    std::vector<uint8_t> header;    // the file up to the first frame chunk
    std::vector<uint8_t> partHead;  // RIFF 'AVIX' LIST 'movi' of the open part past the first
    std::vector<Chunk> part;        // the frames of the open part
    std::vector<uint8_t> idx1;      // the entries of the first part's index
    std::vector<uint8_t> chunk;     // the frame chunk being written
    int parts = 1;
    long long partStart = 0;      // the open part's RIFF chunk
    long long moviName = 0;       // the open part's 'movi' name, which its index entries count from
    long long firstPartEnd = -1;  // the first part's end, once closed
    long long firstMoviEnd = -1;  // ... and that of its frame list
    long long firstPartFrames = 0;
    long long end = 0;  // the file's length: where the next chunk goes
    uint32_t largestChunk = 0;

    // Places in the header of what changes as frames go.
    size_t riffSize = 0, mainFlags = 0, mainFrames = 0, mainBuffer = 0, streamLength = 0, streamBuffer = 0;
    size_t superIndex = 0, dmlhFrames = 0, moviSize = 0;

    ~AVIWriterHandle() {
        if (fd >= 0) close(fd);
    }

    void BuildHeader(const AVCodecContext* context) {
        std::vector<uint8_t>& h = header;
        const uint32_t extra = context->extradata ? static_cast<uint32_t>(context->extradata_size) : 0;
        const uint32_t strfBytes = 40 + extra + (extra & 1);
        const uint32_t indxBytes = 24 + kMostParts * 16;
        const uint32_t strlBytes = 4 + 8 + 56 + 8 + strfBytes + 8 + indxBytes;
        const uint32_t hdrlBytes = 4 + 8 + 56 + 8 + strlBytes + 12 + 8 + 248;

        AppendName(h, "RIFF");
        riffSize = h.size();
        Append32(h, 0);
        AppendName(h, "AVI ");
        AppendName(h, "LIST");
        Append32(h, hdrlBytes);
        AppendName(h, "hdrl");

        AppendName(h, "avih");
        Append32(h, 56);
        Append32(h, 1000000 / kFramesPerSecond);                    // microseconds a frame
        Append32(h, static_cast<uint32_t>(context->bit_rate / 8));  // most bytes a second
        Append32(h, 0);                                             // padding granularity
        mainFlags = h.size();
        Append32(h, kIsInterleaved | kTrustChunkType);
        mainFrames = h.size();
        Append32(h, 0);  // total frames (of the first part)
        Append32(h, 0);  // initial frames
        Append32(h, 1);  // streams
        mainBuffer = h.size();
        Append32(h, 0);  // suggested buffer size: the largest chunk
        Append32(h, static_cast<uint32_t>(width));
        Append32(h, static_cast<uint32_t>(height));
        for (int i = 0; i < 4; ++i) Append32(h, 0);

        AppendName(h, "LIST");
        Append32(h, strlBytes);
        AppendName(h, "strl");
        AppendName(h, "strh");
        Append32(h, 56);
        AppendName(h, "vids");
        Append32(h, kFourccMP42);
        Append32(h, 0);                 // flags
        Append32(h, 0);                 // priority and language
        Append32(h, 0);                 // initial frames
        Append32(h, 1);                 // scale
        Append32(h, kFramesPerSecond);  // rate: 30 / 1 frames a second
        Append32(h, 0);                 // start
        streamLength = h.size();
        Append32(h, 0);  // length in frames
        streamBuffer = h.size();
        Append32(h, 0);           // suggested buffer size
        Append32(h, 0xFFFFFFFF);  // quality: the default
        Append32(h, 0);           // sample size: frames vary
        Append16(h, 0);           // the frame's rectangle
        Append16(h, 0);
        Append16(h, static_cast<uint32_t>(width));
        Append16(h, static_cast<uint32_t>(height));

        AppendName(h, "strf");
        Append32(h, 40 + extra);
        Append32(h, 40);
        Append32(h, static_cast<uint32_t>(width));
        Append32(h, static_cast<uint32_t>(height));
        Append16(h, 1);   // planes
        Append16(h, 24);  // bits a pixel
        Append32(h, kFourccMP42);
        Append32(h, static_cast<uint32_t>(3LL * width * height));  // image size
        for (int i = 0; i < 4; ++i) Append32(h, 0);
        if (extra) h.insert(h.end(), context->extradata, context->extradata + extra);
        if (extra & 1) h.push_back(0);

        // The index of the parts' indexes, JUNK while the file has one part.
        superIndex = h.size();
        AppendName(h, "JUNK");
        Append32(h, indxBytes);
        Append16(h, 4);  // longs an entry
        h.push_back(0);  // sub-type
        h.push_back(0);  // an index of indexes
        Append32(h, 0);  // entries in use
        AppendName(h, "00dc");
        h.resize(h.size() + 12 + kMostParts * 16);

        AppendName(h, "LIST");
        Append32(h, 4 + 8 + 248);
        AppendName(h, "odml");
        AppendName(h, "dmlh");
        Append32(h, 248);
        dmlhFrames = h.size();
        h.resize(h.size() + 248);  // total frames, then reserved

        AppendName(h, "LIST");
        moviSize = h.size();
        Append32(h, 4);
        moviName = static_cast<long long>(h.size());
        AppendName(h, "movi");
        end = static_cast<long long>(h.size());
        UpdateCounts();
    }

    // The counts that cover the frames so far and the indexes written.
    void UpdateCounts() {
        const bool firstOpen = firstPartEnd < 0;
        Put32(header, riffSize, static_cast<uint32_t>((firstOpen ? end : firstPartEnd) - 8));
        Put32(header, moviSize,
              static_cast<uint32_t>((firstOpen ? end : firstMoviEnd) - static_cast<long long>(moviSize) - 4));
        Put32(header, mainFrames, static_cast<uint32_t>(firstOpen ? frames : firstPartFrames));
        Put32(header, streamLength, static_cast<uint32_t>(frames));
        Put32(header, dmlhFrames, static_cast<uint32_t>(frames));
        Put32(header, mainBuffer, largestChunk);
        Put32(header, streamBuffer, largestChunk);
        if (parts > 1) {
            Put32(partHead, 4, static_cast<uint32_t>(end - partStart - 8));
            Put32(partHead, 16, static_cast<uint32_t>(end - partStart - 20));
        }
    }

    // The open part's head, then the header: the sizes of the part are in
    // the file before the counts that rely on them.
    bool WriteCounts() {
        UpdateCounts();
        if (parts > 1 && !WriteAt(fd, partHead.data(), partHead.size(), partStart)) return false;
        return WriteAt(fd, header.data(), header.size(), 0);
    }

    // Bytes that closing the open part with `frames` frames writes: its
    // ix00 (in a file of parts) and, for the first part, idx1.
    long long ClosingBytes(long long partFrames, bool ofParts) const {
        long long bytes = ofParts ? kPartIndexHeaderBytes + kPartIndexEntryBytes * partFrames : 0;
        if (parts == 1) bytes += kChunkHeaderBytes + kIndexEntryBytes * partFrames;
        return bytes;
    }

    // Whether a chunk of `bytes` closes the open part first.
    bool ClosesPart(long long bytes) const {
        const long long after = end - partStart + bytes + ClosingBytes(static_cast<long long>(part.size()) + 1, true);
        return !part.empty() && after > g_partBytes.load();
    }

    // Writes bytes at the file's end; false with the file as it was when
    // the system does not take them all.
    bool Append(const std::vector<uint8_t>& bytes) {
        if (!WriteAt(fd, bytes.data(), bytes.size(), end)) return CutBack();
        end += static_cast<long long>(bytes.size());
        return true;
    }

    // Appends a chunk (its 8-byte header, data and padding) so that at no
    // moment does the file hold a part of it that a reader could take for
    // a chunk of its own: the file is first made long enough for the whole
    // chunk, which is then written as a JUNK chunk, which readers skip, and
    // renamed last. Readers that look for chunks past the counted ones byte
    // by byte (as FFmpeg's does) would otherwise find chunk names in an
    // index cut short, or in coded data, and take what follows for a frame.
    bool AppendChunk(std::vector<uint8_t>& bytes) {
        char name[4];
        std::memcpy(name, bytes.data(), 4);
        std::memcpy(bytes.data(), "JUNK", 4);
        const long long at = end;
        const bool whole = ftruncate(fd, at + static_cast<long long>(bytes.size())) == 0 &&
                           WriteAt(fd, bytes.data(), bytes.size(), at) &&
                           WriteAt(fd, reinterpret_cast<const uint8_t*>(name), 4, at);
        std::memcpy(bytes.data(), name, 4);
        if (!whole) return CutBack();
        end += static_cast<long long>(bytes.size());
        return true;
    }

    // Cuts the file back to its end after a write the system did not take
    // whole; false, with the system's error kept.
    bool CutBack() {
        const int error = errno;
        if (ftruncate(fd, end) != 0) {
            // What was cut lies past the sizes of the headers, which do not
            // count it.
        }
        errno = error;
        return false;
    }

    // What closing a part changes, to be put back when the disk does not
    // take all of it.
    struct Closing {
        long long end, firstPartEnd, firstMoviEnd, firstPartFrames;
        std::vector<uint8_t> header;
    };
    Closing BeforeClosing() const { return Closing{end, firstPartEnd, firstMoviEnd, firstPartFrames, header}; }
    bool TakeBack(const Closing& c) {
        const int error = errno;
        end = c.end;
        firstPartEnd = c.firstPartEnd;
        firstMoviEnd = c.firstMoviEnd;
        firstPartFrames = c.firstPartFrames;
        header = c.header;
        if (ftruncate(fd, end) != 0) {
            // What was cut lies past the sizes of the headers.
        }
        WriteCounts();
        errno = error;
        return false;
    }

    // Closes the open part: its ix00 (in a file of parts: ofParts), listed
    // in indx, at the end of its frame list, and idx1 after the first part's
    // frame list. False, with the part open as before, when the disk does
    // not take them.
    bool ClosePart(bool ofParts) {
        const Closing before = BeforeClosing();
        if (ofParts) {
            std::vector<uint8_t> ix;
            AppendName(ix, "ix00");
            Append32(ix, static_cast<uint32_t>(24 + kPartIndexEntryBytes * part.size()));
            Append16(ix, 2);  // longs an entry
            ix.push_back(0);  // sub-type
            ix.push_back(1);  // an index of chunks
            Append32(ix, static_cast<uint32_t>(part.size()));
            AppendName(ix, "00dc");
            ix.resize(ix.size() + 12);
            Put64(ix, ix.size() - 12, static_cast<uint64_t>(moviName));  // the base of the offsets
            for (const Chunk& c : part) {
                Append32(ix, static_cast<uint32_t>(c.offset + 8 - moviName));  // the chunk's data
                Append32(ix, c.size | (c.key ? 0 : 0x80000000u));              // the top bit: not a key frame
            }
            const long long at = end;
            if (!AppendChunk(ix)) return TakeBack(before);
            const int entry = parts - 1;
            const size_t e = superIndex + 8 + 24 + 16 * static_cast<size_t>(entry);
            Put64(header, e, static_cast<uint64_t>(at));
            Put32(header, e + 8, static_cast<uint32_t>(ix.size()));
            Put32(header, e + 12, static_cast<uint32_t>(part.size()));
            Put32(header, superIndex + 8 + 4, static_cast<uint32_t>(entry + 1));
            std::memcpy(header.data() + superIndex, "indx", 4);
        }
        if (parts == 1) {
            const long long moviEnd = end;
            std::vector<uint8_t> index;
            AppendName(index, "idx1");
            Append32(index, static_cast<uint32_t>(idx1.size()));
            index.insert(index.end(), idx1.begin(), idx1.end());
            if (!AppendChunk(index)) return TakeBack(before);
            Put32(header, mainFlags, kHasIndex | kIsInterleaved | kTrustChunkType);
            firstMoviEnd = moviEnd;
            firstPartEnd = end;
            firstPartFrames = frames;
        }
        return true;
    }

    // Closes the open part and opens the next, an 'AVIX' part; false, with
    // the part open as before, when the disk does not take it.
    bool NextPart() {
        if (parts >= kMostParts) return false;
        const Closing before = BeforeClosing();
        if (!ClosePart(true)) return false;
        if (parts > 1) WriteCounts();  // the closed part's sizes, with its index
        std::vector<uint8_t> head;
        AppendName(head, "RIFF");
        Append32(head, 4 + 12);
        AppendName(head, "AVIX");
        AppendName(head, "LIST");
        Append32(head, 4);
        AppendName(head, "movi");
        const long long at = end;
        if (!Append(head)) return TakeBack(before);
        partHead = head;
        partStart = at;
        moviName = at + 20;
        part.clear();
        ++parts;
        WriteCounts();
        return true;
    }

    // The chunk of one coded frame; false with the file's frames as they
    // were when the system does not take it all.
    bool WriteFrameChunk(const AVPacket* packet) {
        const uint32_t size = static_cast<uint32_t>(packet->size);
        chunk.assign(8, 0);
        std::memcpy(chunk.data(), "00dc", 4);
        Put32(chunk, 4, size);
        chunk.insert(chunk.end(), packet->data, packet->data + size);
        if (size & 1) chunk.push_back(0);
        if (ClosesPart(static_cast<long long>(chunk.size())) && !NextPart()) return false;
        const long long at = end;
        if (!AppendChunk(chunk)) return false;
        const bool key = (packet->flags & AV_PKT_FLAG_KEY) != 0;
        part.push_back(Chunk{at, size, key});
        if (parts == 1) {
            const size_t e = idx1.size();
            idx1.resize(e + kIndexEntryBytes);
            std::memcpy(idx1.data() + e, "00dc", 4);
            Put32(idx1, e + 4, key ? kIndexKeyFrame : 0);
            Put32(idx1, e + 8, static_cast<uint32_t>(at - moviName));
            Put32(idx1, e + 12, size);
        }
        largestChunk = std::max(largestChunk, size);
        ++frames;
        WriteCounts();  // on failure the counts lag a frame behind; Release writes them again
        return true;
    }

    // Codes one picture (nullptr: whatever the encoder still holds) into
    // packets; false when the encoder fails.
    bool Encode(AVFrame* picture, std::vector<AVPacket*>* packets) {
        if (avcodec_send_frame(encoder.context, picture) < 0) return false;
        for (;;) {
            const int got = avcodec_receive_packet(encoder.context, encoder.packet);
            if (got == AVERROR(EAGAIN) || got == AVERROR_EOF) return true;
            if (got < 0) return false;
            packets->push_back(av_packet_clone(encoder.packet));
            av_packet_unref(encoder.packet);
        }
    }
};

namespace {

void FreePackets(std::vector<AVPacket*>* packets) {
    for (AVPacket*& packet : *packets) av_packet_free(&packet);
    packets->clear();
}

long long ChunkBytes(const AVPacket* packet) { return kChunkHeaderBytes + packet->size + (packet->size & 1); }

}  // namespace

long long FreeBytesAt(const char* hostPath) {
    struct statvfs fs;
    if (!hostPath || statvfs(hostPath, &fs) != 0) return -1;
    return static_cast<long long>(fs.f_bavail) * static_cast<long long>(fs.f_frsize);
}

long long RoomForNextFrame(int width, int height, long long frames) {
    return kChunkHeaderBytes + EncodedFrameBound(width, height) + 1 +
           (kIndexEntryBytes + kPartIndexEntryBytes) * (frames + 1) + FinishBytes();
}

long long RoomToStartFile(int width, int height) { return kHeaderBlocks + RoomForNextFrame(width, height, 0); }

long long SetAviPartBytes(long long bytes) { return g_partBytes.exchange(bytes > 0 ? bytes : kDefaultPartBytes); }

FreeSpaceQuery SetFreeSpaceQuery(FreeSpaceQuery query) {
    return g_freeSpaceQuery.exchange(query ? query : FreeBytesAt);
}

long long FreeBytesAsWriterSees(const char* hostPath) { return g_freeSpaceQuery.load()(hostPath); }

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
    AVIWriterHandle* handle = new AVIWriterHandle;
    handle->path = path;
    handle->width = width;
    handle->height = height;
    // The encoder is set up before the file is made: where it cannot be,
    // nothing is left at the path.
    if (!handle->encoder.Open(width, height)) {
        delete handle;
        const int refusal = RefusalToMake(path);
        if (refusal == 0) return kAVIWriterNoEncoder;
        if (reason) *reason = SystemReason(refusal);
        return kAVIWriterPathRefused;
    }
    struct stat st;
    const bool existed = lstat(path.c_str(), &st) == 0;
    handle->fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    int refusal = handle->fd < 0 ? errno : 0;
    if (refusal == 0) {
        handle->BuildHeader(handle->encoder.context);
        if (!handle->WriteCounts()) refusal = errno;  // a full disk
    }
    if (refusal != 0) {
        if (handle->fd >= 0 && !existed) unlink(path.c_str());
        delete handle;
        if (reason) *reason = SystemReason(refusal);
        return kAVIWriterPathRefused;
    }
    m_pWriter = handle;
    return kAVIWriterOpened;
}

bool CAVIWriter::WriteFrameAsIplImage(void* image) {
    AVIWriterHandle* w = m_pWriter;
    if (!w) return false;
    const IplImage* frame = static_cast<const IplImage*>(image);
    // A frame that does not fit the file would be scaled, cut or rejected
    // half-way by the encoder: it is refused here instead.
    if (!IsFrameImage(frame) || frame->width != w->width || frame->height != w->height) return false;
    // A frame that could leave no room to finish the file is refused, so
    // that Release still writes the index and the frames so far play. A
    // file system that cannot be asked (-1) does not stop the frames.
    const long long room = g_freeSpaceQuery.load()(w->path.c_str());
    if (room >= 0 && room < RoomForNextFrame(w->width, w->height, w->frames)) return false;

    const uint8_t* rows[1] = {reinterpret_cast<const uint8_t*>(frame->imageData)};
    const int step[1] = {frame->widthStep};
    AVFrame* picture = w->encoder.picture;
    if (av_frame_make_writable(picture) < 0) return false;
    sws_scale(w->encoder.convert, rows, step, 0, w->height, picture->data, picture->linesize);
    picture->pts = w->pictures++;
    picture->pict_type = w->nextIsKey ? AV_PICTURE_TYPE_I : AV_PICTURE_TYPE_NONE;
    std::vector<AVPacket*> packets;
    const bool coded = w->Encode(picture, &packets) && !packets.empty();
    // What the coded frame truly takes, now that it is known.
    long long needed = FinishBytes() +
                       (kIndexEntryBytes + kPartIndexEntryBytes) * (w->frames + static_cast<long long>(packets.size()));
    for (const AVPacket* packet : packets) needed += ChunkBytes(packet);
    bool written = coded && (room < 0 || room >= needed);
    for (size_t i = 0; written && i < packets.size(); ++i) written = w->WriteFrameChunk(packets[i]);
    FreePackets(&packets);
    // A picture the encoder coded but the file did not take: the next one
    // is coded whole, so that no frame of the file refers to it.
    w->nextIsKey = !written;
    return written;
}

void CAVIWriter::Release() {
    AVIWriterHandle* w = m_pWriter;
    if (!w) return;
    m_pWriter = nullptr;
    std::vector<AVPacket*> packets;
    if (w->frames > 0 && w->Encode(nullptr, &packets)) {
        for (const AVPacket* packet : packets)
            if (!w->WriteFrameChunk(packet)) break;
    }
    FreePackets(&packets);
    // The indexes go after the frames; the headers then count them. Where
    // the disk cannot take them, the file stays a file of frames without
    // that index.
    w->ClosePart(w->parts > 1);
    w->WriteCounts();
    delete w;
}

bool CAVIWriter::Discard() {
    if (!m_pWriter || m_pWriter->frames > 0) return false;
    const std::string path = m_pWriter->path;
    AVIWriterHandle* w = m_pWriter;
    m_pWriter = nullptr;
    delete w;
    return unlink(path.c_str()) == 0 || errno == ENOENT;
}
