// The video writer: an AVI file of MP42 frames at 30 frames per second.
// Each frame is in the file, and the file's headers count it, when
// WriteFrameAsIplImage returns, so that the file of a run that is killed
// plays to its last whole frame; Release adds the index.
//
// Included by Win32 units, so it names no OpenCV type: the writer handle is
// an opaque pointer and frames go in as the IplImage of FrameImage.h.
#pragma once

#include "app/video/FrameImage.h"

#include <string>

struct AVIWriterHandle;

// What CAVIWriter::Open made of its request.
enum AVIWriterResult {
    kAVIWriterOpened,       // the file was made and takes frames
    kAVIWriterBadRequest,   // no path, or a width or height below 1
    kAVIWriterPathRefused,  // no file can be made at that path: a missing or read-only folder, a folder
                            // or a file that cannot be replaced in its place
    kAVIWriterNoEncoder,    // the file could be made, but no MP42 encoder takes frames of that size
};

class CAVIWriter {
public:
    CAVIWriter();
    ~CAVIWriter();

    // Creates the file (MP42, 30.0 frames per second, colour frames of
    // width x height); true when the writer was made. The path may be a host
    // path or a drive-letter path of the Win32 side. An open file is
    // finished first.
    bool Init(const char* file, int width, int height);

    // Init, saying why no file was made: kAVIWriterOpened exactly when Init
    // would return true. For kAVIWriterPathRefused, reason (when given)
    // gets the system's words for the refusal ("Permission denied", "No
    // such file or directory"); otherwise it is emptied. Where no encoder
    // can be had, nothing is left at the path that was not there before.
    AVIWriterResult Open(const char* file, int width, int height, std::string* reason);

    // Appends one frame, an IplImage* of 3 channels of 8 bits at the size
    // given to Init; true when the frame went to the file. False, with
    // nothing written, for any other image (another size, another layout,
    // nullptr), while no file is open, when the encoder fails, when the
    // disk holding the file has too little room left for this frame and
    // the finishing of the file (see DiskRoom.h) or the system does not
    // take it, and when the file has reached its largest size (256 parts of
    // 1 GiB): the caller then ends the run and calls Release, which
    // finishes a file of the frames so far.
    bool WriteFrameAsIplImage(void* image);

    // Finishes the file and closes the writer: writes the index, without
    // which the file plays its frames from start to end but cannot be
    // searched. Does nothing when no file is open.
    void Release();

    // Closes the writer and deletes its file, when no frame has gone to the
    // file since Init: true then, so that a run that wrote nothing leaves
    // nothing behind. Does nothing and returns false while the file holds
    // frames (Release finishes it) and when no file is open.
    bool Discard();

    AVIWriterHandle* m_pWriter;  // nullptr while no file is open

    CAVIWriter(const CAVIWriter&) = delete;
    CAVIWriter& operator=(const CAVIWriter&) = delete;
};
