// What an AVI file's own structure says about its video stream, read with
// plain file reads and no decoder: the frame size and count its headers
// declare, whether the file ends inside its frame data, and how many frames
// it holds whole. The video reader needs these because the video library
// refuses a frame size it cannot handle without saying which size the file
// declares, and ends a video the same way whether its last frame was read
// or a frame could not be read. Plain C++ types only.
#pragma once

#include <string>
#include <vector>

struct AviLayout {
    // A RIFF "AVI " file whose header list holds a video stream.
    bool isAvi = false;
    // The frame size of the video stream's format (its bitmap header, the
    // height without its sign), else of the main header; 0 x 0 when neither
    // states one.
    int declaredWidth = 0;
    int declaredHeight = 0;
    // The frame size as the header states it, whether or not it is a size
    // at all: the video stream's format (a negative height, rows top first,
    // without its sign), else the main header's (its fields read as signed,
    // as a writer that stored -96 meant them). statesSize is false when
    // neither states one (both fields 0).
    bool statesSize = false;
    int statedWidth = 0;
    int statedHeight = 0;
    // The video stream format's pixel form: its compression code (0 for
    // uncompressed pixels, else four characters, the first in the lowest
    // byte) and its bits a pixel; 0 and 0 when the format holds none.
    unsigned formatCompression = 0;
    int formatBitCount = 0;
    // The video stream's length in frames, else the main header's total; 0
    // when neither states one. Writers that leave gaps count the empty
    // frames of the gaps too.
    long long declaredFrames = 0;
    // The file ends inside a frame list whose size its header states (the
    // file was cut short). Lists written without a size (by a writer that
    // could not go back) are judged by their chunks instead: see WalkFrames.
    bool cut = false;
    // A chunk name that cannot be one stands where a chunk of the file's
    // own structure should start: the frame lists after it are not known.
    bool damaged = false;

    // Where the frames are: the "movi" lists of the file and its extension
    // parts, as byte ranges of their chunks; an unknown end is the file's end.
    struct Range {
        long long begin = 0;  // the first chunk, after the list type
        long long end = 0;
        bool sized = true;  // the list header states its size
    };
    std::vector<Range> frameLists;
    long long indexOffset = -1;  // the old-style index ("idx1") of the first part: its entries
    long long indexBytes = 0;    // ... and their bytes as far as the file holds them
    int videoStream = -1;        // the number of the video stream in chunk names ("00dc")
    long long fileSize = 0;
};

// Reads the headers of the file at a host path: false, with the layout
// left as not an AVI, for a file that is not an AVI with a video stream or
// whose header list cannot be read. Reads the headers only, and one chunk
// header a part: cheap for any file size.
bool ReadAviLayout(const std::string& hostPath, AviLayout* layout);

// The video frames found by walking the frame lists chunk by chunk.
struct AviFrameWalk {
    long long whole = 0;     // video chunks with data that lie whole in the file
    bool cutInside = false;  // the file ends inside a video chunk or a chunk header
    bool damaged = false;    // a chunk header that cannot be one stopped the walk
};

// Walks the frame lists of the file (one chunk header read a chunk).
AviFrameWalk WalkAviFrames(const std::string& hostPath, const AviLayout& layout);

// The video chunks with data that the file holds whole: counted from the
// old-style index when the file has a whole and well-formed one (the frame
// lists of extension parts, which that index does not cover, are walked),
// otherwise from a walk of every frame list, which stops at a chunk header
// that cannot be one (the count is then those before it, a lower bound);
// -1 for a file that cannot be read or is not an AVI.
long long CountWholeAviFrames(const std::string& hostPath, const AviLayout& layout);
