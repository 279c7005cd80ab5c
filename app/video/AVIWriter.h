// The video writer: an AVI file of MP42 frames at 30 frames per second.
//
// Included by Win32 units, so it names no OpenCV type: the writer handle is
// an opaque pointer and frames go in as the IplImage of FrameImage.h.
#pragma once

#include "app/video/FrameImage.h"

struct AVIWriterHandle;

class CAVIWriter {
public:
    CAVIWriter();
    ~CAVIWriter();

    // Creates the file (MP42, 30.0 frames per second, colour frames of
    // width x height); true when the writer was made. The path may be a host
    // path or a drive-letter path of the Win32 side. An open file is
    // finished first.
    bool Init(const char* file, int width, int height);

    // Appends one frame, an IplImage* of 3 channels of 8 bits at the size
    // given to Init; true when the frame went to the file. False, with
    // nothing written, for any other image (another size, another layout,
    // nullptr), while no file is open, when the encoder fails, and when the
    // disk holding the file has too little room left for this frame and
    // the finishing of the file (see DiskRoom.h): the caller then ends the
    // run and calls Release, which finishes a file of the frames so far.
    bool WriteFrameAsIplImage(void* image);

    // Finishes the file and closes the writer; the file is complete only
    // after this. Does nothing when no file is open.
    void Release();

    AVIWriterHandle* m_pWriter;  // nullptr while no file is open

    CAVIWriter(const CAVIWriter&) = delete;
    CAVIWriter& operator=(const CAVIWriter&) = delete;
};
