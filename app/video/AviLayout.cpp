#include "app/video/AviLayout.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>

namespace {

// A chunk header states its size in 32 bits; writers that cannot go back
// to fill it in leave all ones (or zero, for a list that must at least
// hold its type).
const uint32_t kUnknownSize = 0xFFFFFFFFu;
// The header list is small (a few hundred bytes a stream); more than this
// is not a header list.
const long long kMostHeaderBytes = 1 << 20;
const long long kIndexEntryBytes = 16;
// An index larger than this (16 million frames) is taken as damaged, so a
// damaged size never has the whole file read into memory.
const long long kMostIndexBytes = 1LL << 28;

// Reads byte ranges of a file; a range past the end comes short.
class ByteFile {
public:
    explicit ByteFile(const std::string& path) : in_(path, std::ios::binary) {
        if (!in_) return;
        in_.seekg(0, std::ios::end);
        size_ = static_cast<long long>(in_.tellg());
    }
    bool IsOpen() const { return size_ >= 0; }
    long long Size() const { return size_; }

    // The bytes at [offset, offset + n), fewer when the file ends first.
    std::vector<unsigned char> Read(long long offset, long long n) {
        std::vector<unsigned char> bytes;
        if (offset < 0 || offset >= size_ || n <= 0) return bytes;
        bytes.resize(static_cast<size_t>(std::min(n, size_ - offset)));
        in_.clear();
        in_.seekg(offset);
        in_.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        bytes.resize(static_cast<size_t>(std::max<std::streamsize>(0, in_.gcount())));
        return bytes;
    }

private:
    std::ifstream in_;
    long long size_ = -1;
};

uint32_t Le32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

int Le16(const unsigned char* p) { return p[0] | p[1] << 8; }

bool Is(const unsigned char* p, const char* fourcc) { return std::equal(p, p + 4, fourcc); }

// A chunk name: four letters, digits or spaces.
bool IsChunkName(const unsigned char* p) {
    return std::all_of(p, p + 4, [](unsigned char c) {
        return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == ' ';
    });
}

// "00dc" (compressed) or "00db" (uncompressed) of the given stream.
bool IsVideoChunk(const unsigned char* p, int stream) {
    return p[0] == '0' + stream / 10 && p[1] == '0' + stream % 10 && p[2] == 'd' && (p[3] == 'c' || p[3] == 'b');
}

long long Padded(uint32_t size) { return static_cast<long long>(size) + (size & 1); }

// The stream headers of the header list: the main header's frame size and
// total, and the first video stream's number, format size and length.
void ReadHeaderList(const std::vector<unsigned char>& list, AviLayout* layout) {
    int stream = 0;
    long long mainFrames = 0;
    int mainWidth = 0, mainHeight = 0;
    int32_t mainStatedWidth = 0, mainStatedHeight = 0;
    bool formatStatesSize = false;
    for (size_t pos = 4; pos + 8 <= list.size();) {  // after the list type
        const unsigned char* chunk = list.data() + pos;
        const uint32_t size = Le32(chunk + 4);
        const size_t body = pos + 8;
        const size_t bodyEnd = body + std::min<size_t>(size, list.size() - body);
        if (Is(chunk, "avih") && bodyEnd - body >= 40) {
            mainFrames = Le32(list.data() + body + 16);
            mainWidth = static_cast<int>(std::min<uint32_t>(Le32(list.data() + body + 32), INT32_MAX));
            mainHeight = static_cast<int>(std::min<uint32_t>(Le32(list.data() + body + 36), INT32_MAX));
            mainStatedWidth = static_cast<int32_t>(Le32(list.data() + body + 32));
            mainStatedHeight = static_cast<int32_t>(Le32(list.data() + body + 36));
        } else if (Is(chunk, "LIST") && bodyEnd - body >= 4 && Is(list.data() + body, "strl")) {
            bool video = false;
            for (size_t at = body + 4; at + 8 <= bodyEnd;) {
                const unsigned char* inner = list.data() + at;
                const uint32_t innerSize = Le32(inner + 4);
                const size_t innerBody = at + 8;
                const size_t innerEnd = innerBody + std::min<size_t>(innerSize, bodyEnd - innerBody);
                if (Is(inner, "strh") && innerEnd - innerBody >= 36 && Is(list.data() + innerBody, "vids") &&
                    layout->videoStream < 0) {
                    video = true;
                    layout->videoStream = stream;
                    layout->declaredFrames = Le32(list.data() + innerBody + 32);
                } else if (Is(inner, "strf") && video && innerEnd - innerBody >= 12) {
                    const int32_t width = static_cast<int32_t>(Le32(list.data() + innerBody + 4));
                    const int32_t height = static_cast<int32_t>(Le32(list.data() + innerBody + 8));
                    if (width > 0 && height != 0 && height != INT32_MIN) {
                        layout->declaredWidth = width;
                        layout->declaredHeight = std::abs(height);  // negative: rows top first
                    }
                    if (width != 0 || height != 0) {
                        formatStatesSize = true;
                        layout->statedWidth = width;
                        layout->statedHeight = height == INT32_MIN ? height : std::abs(height);
                    }
                    if (innerEnd - innerBody >= 20) {
                        layout->formatBitCount = Le16(list.data() + innerBody + 14);
                        layout->formatCompression = Le32(list.data() + innerBody + 16);
                    }
                }
                at = innerBody + static_cast<size_t>(std::min<long long>(Padded(innerSize), bodyEnd - innerBody));
            }
            ++stream;
        }
        pos = body + static_cast<size_t>(std::min<long long>(Padded(size), list.size() - body));
    }
    if (layout->declaredFrames == 0) layout->declaredFrames = mainFrames;
    if (formatStatesSize) {
        layout->statesSize = true;
    } else if (mainStatedWidth != 0 || mainStatedHeight != 0) {
        layout->statesSize = true;
        layout->statedWidth = mainStatedWidth;
        layout->statedHeight = mainStatedHeight;
    }
    if (layout->declaredWidth == 0 && mainWidth > 0 && mainHeight > 0) {
        layout->declaredWidth = mainWidth;
        layout->declaredHeight = mainHeight;
    }
}

// The chunks of one RIFF part, [begin, end): its header list (in the first
// part), frame list and old-style index. False when the header list cannot
// be read.
bool ReadPart(ByteFile& file, long long begin, long long end, bool first, AviLayout* layout) {
    for (long long pos = begin; pos + 8 <= end;) {
        const std::vector<unsigned char> head = file.Read(pos, 12);
        if (head.size() < 8) break;
        if (!IsChunkName(head.data())) {  // no chunk starts here: the chunks after it cannot be found
            layout->damaged = true;
            break;
        }
        const uint32_t size = Le32(head.data() + 4);
        const bool list = Is(head.data(), "LIST") && head.size() == 12;
        if (first && list && Is(head.data() + 8, "hdrl")) {
            if (size < 4 || size > kMostHeaderBytes) return false;
            const std::vector<unsigned char> body = file.Read(pos + 8, size);
            if (body.size() < size) return false;
            ReadHeaderList(body, layout);
        } else if (list && Is(head.data() + 8, "movi")) {
            AviLayout::Range range;
            range.begin = pos + 12;
            range.sized = size != kUnknownSize && size >= 4;
            range.end = range.sized ? pos + 8 + size : layout->fileSize;
            if (range.end > layout->fileSize) layout->cut = true;
            layout->frameLists.push_back(range);
            if (!range.sized) break;  // the list runs to the end of the file
        } else if (first && Is(head.data(), "idx1")) {
            layout->indexOffset = pos + 8;
            layout->indexBytes = std::min<long long>(size, layout->fileSize - (pos + 8));
            // A cut index counts nothing, nor one too large to be one.
            if (pos + 8 + size > layout->fileSize || size > kMostIndexBytes) layout->indexOffset = -1;
        }
        pos += 8 + Padded(size);
    }
    return true;
}

// Walks one frame list.
void WalkRange(ByteFile& file, const AviLayout::Range& range, int stream, long long fileSize, AviFrameWalk* walk) {
    const long long end = std::min(range.end, fileSize);
    long long pos = range.begin;
    while (pos < end) {
        const std::vector<unsigned char> head = file.Read(pos, 8);
        if (head.size() < 8) {  // the file ends inside a chunk header
            walk->cutInside = true;
            return;
        }
        if (Is(head.data(), "LIST")) {  // a "rec " list: its chunks follow
            pos += 12;
            continue;
        }
        if (!IsChunkName(head.data())) {
            walk->damaged = true;
            return;
        }
        const uint32_t size = Le32(head.data() + 4);
        const long long chunkEnd = pos + 8 + static_cast<long long>(size);
        if (chunkEnd > fileSize) {  // the file ends inside this chunk
            walk->cutInside = true;
            return;
        }
        if (chunkEnd > range.end) {  // a chunk larger than its list
            walk->damaged = true;
            return;
        }
        if (size > 0 && IsVideoChunk(head.data(), stream)) ++walk->whole;
        pos = pos + 8 + Padded(size);
    }
}

// The video chunks with data that the old-style index lists, all lying
// whole in the file; -1 when an entry cannot be one or names a chunk past
// the end.
long long CountFromIndex(ByteFile& file, const AviLayout& layout) {
    const std::vector<unsigned char> index = file.Read(layout.indexOffset, layout.indexBytes);
    if (index.size() != static_cast<size_t>(layout.indexBytes) || layout.frameLists.empty()) return -1;
    const long long listStart = layout.frameLists[0].begin - 4;  // the "movi" name
    long long base = -1;
    long long count = 0;
    for (size_t at = 0; at + kIndexEntryBytes <= index.size(); at += kIndexEntryBytes) {
        const unsigned char* entry = index.data() + at;
        if (!IsChunkName(entry)) return -1;
        const long long offset = Le32(entry + 8);
        const long long size = Le32(entry + 12);
        // Offsets count from the "movi" name, or (some writers) from the
        // start of the file: the first entry tells which.
        if (base < 0) base = offset >= listStart ? 0 : listStart;
        if (!IsVideoChunk(entry, layout.videoStream) || size == 0) continue;
        if (base + offset + 8 + size > layout.fileSize) return -1;
        ++count;
    }
    return count;
}

}  // namespace

bool ReadAviLayout(const std::string& hostPath, AviLayout* layout) {
    *layout = AviLayout();
    ByteFile file(hostPath);
    if (!file.IsOpen()) return false;
    AviLayout read;
    read.fileSize = file.Size();
    // The first part ("AVI "), then any extension parts ("AVIX") of a file
    // past 1 GiB, each a RIFF chunk of its own.
    for (long long pos = 0; pos + 12 <= read.fileSize;) {
        const std::vector<unsigned char> head = file.Read(pos, 12);
        const bool first = pos == 0;
        if (head.size() < 12 || !Is(head.data(), "RIFF") || !Is(head.data() + 8, first ? "AVI " : "AVIX")) {
            if (first) return false;
            break;
        }
        const uint32_t size = Le32(head.data() + 4);
        const bool sized = size != kUnknownSize && size >= 4;
        const long long end = sized ? pos + 8 + size : read.fileSize;
        if (!ReadPart(file, pos + 12, std::min(end, read.fileSize), first, &read)) return false;
        if (!sized) break;
        pos = pos + 8 + Padded(size);
    }
    if (read.videoStream < 0) return false;
    read.isAvi = true;
    *layout = read;
    return true;
}

AviFrameWalk WalkAviFrames(const std::string& hostPath, const AviLayout& layout) {
    AviFrameWalk walk;
    ByteFile file(hostPath);
    if (!file.IsOpen() || !layout.isAvi) return walk;
    for (const AviLayout::Range& range : layout.frameLists) {
        WalkRange(file, range, layout.videoStream, layout.fileSize, &walk);
        if (walk.cutInside || walk.damaged) break;
    }
    return walk;
}

long long CountWholeAviFrames(const std::string& hostPath, const AviLayout& layout) {
    if (!layout.isAvi) return -1;
    ByteFile file(hostPath);
    if (!file.IsOpen()) return -1;
    if (layout.indexOffset >= 0 && !layout.cut) {
        long long count = CountFromIndex(file, layout);
        if (count >= 0) {
            AviFrameWalk rest;  // the extension parts, which the index does not cover
            for (size_t i = 1; i < layout.frameLists.size() && !rest.cutInside && !rest.damaged; ++i)
                WalkRange(file, layout.frameLists[i], layout.videoStream, layout.fileSize, &rest);
            return count + rest.whole;
        }
    }
    return WalkAviFrames(hostPath, layout).whole;
}
