// The video reader: frames of a video file (or of camera 0) one after the
// other, with the frame width, height and count.
//
// Included by Win32 units, so it names no OpenCV type: the capture handle is
// an opaque pointer and frames come out as the IplImage of FrameImage.h.
#pragma once

#include "app/video/FrameImage.h"

struct CamCaptureHandle;

class CCamCapture {
public:
    CCamCapture();
    ~CCamCapture();

    // Opens camera 0; true when a capture was made.
    bool Init();
    // Opens a video file; true when a capture was made. The path may be a
    // host path or a drive-letter path of the Win32 side ("Z:\\dir\\a.avi").
    // An open capture is released first.
    bool Init(const char* file);

    // The next frame as an IplImage* (3 channels of 8 bits, blue-green-red,
    // rows padded to 4 bytes), owned by the reader and valid until the next
    // read or Release; nullptr at the end of the video, when a frame cannot be
    // read (a truncated or damaged file ends there) or when nothing is open.
    // After a nullptr the reader reads no further: every later read gives
    // nullptr too, and LastReadFailed tells which of the two it was.
    // Each frame comes at its own size: in a video whose frame size changes
    // mid-stream (JPEG, MPEG-4 part 2 and H.264 pictures), a frame of
    // another size than the first comes at that size, while the width and
    // height below keep the file header's. Its pixels are decoded from its
    // picture for JPEG and are black for the others (the video library
    // decodes every frame at the header's size only); callers that need one
    // size check every frame.
    void* GetFrameAsIplImage();

    // Reads the next frame like GetFrameAsIplImage and returns its pixel
    // data, setting width, height, bits per pixel (channels x 8) and the byte
    // size (row step x height); nullptr at the end, the outputs left untouched.
    unsigned char* GetFrameBits(int& width, int& height, int& bitsPerPixel, int& byteSize);

    // Properties of the open video, truncated toward zero; 0 when nothing is
    // open.
    int GetFrameWidth();
    int GetFrameHeight();
    int GetFrameCount();

    // After a read that gave nullptr: true when a frame could not be read,
    // false at the end of the video. A frame cannot be read when the file
    // ends inside it or before it (cut short), when its data is damaged, or
    // when the reader cannot decode the video's coding at all. The end is
    // reached once every frame an AVI file holds whole has come: frames
    // that hold no data, which some writers put in gaps, do not count; a
    // header that states too many frames, or none, changes nothing; one
    // that states too few ends the video one frame past its count (the
    // video library reads no further), and that is the end too. An AVI
    // with no frame at all ends at its first read. A file of another kind
    // fails only when it gives no frame of those it declares. False while
    // frames still come and when nothing is open; Init and Release clear
    // it, so ask before Release.
    bool LastReadFailed() const;

    // The number, counted from 1, of the frame that could not be read (the
    // frames before it came); 0 unless LastReadFailed.
    int GetFailedFrame() const;

    // The frame size that a video file's header declares (for an AVI, the
    // video stream's format, else the main header), whether or not the
    // video library can read frames of that size: a file that declares
    // 60000 x 60000 opens with a width and height of 0 here, or does not
    // open. True and width and height set when the file declares a size;
    // false, the outputs untouched, for a file that declares none (or is
    // not an AVI). The path is taken as Init takes it; no capture is needed.
    static bool GetDeclaredFrameSize(const char* file, int& width, int& height);

    // What an AVI file's header states about its video frames, as it
    // states them, for telling the user why a video cannot be read.
    struct StatedFormat {
        bool isAvi = false;       // an AVI file with a video stream
        bool statesSize = false;  // a frame size is stated (not 0 x 0)
        int width = 0;            // as stated: may be 0 or negative
        int height = 0;
        unsigned compression = 0;  // 0: uncompressed pixels; else four characters, the first in the lowest byte
        int bitCount = 0;          // bits a pixel
        // The size GetDeclaredFrameSize gives; 0 x 0 when it gives none.
        int declaredWidth = 0;
        int declaredHeight = 0;
    };
    // False, the output untouched, for a file that is not an AVI with a
    // video stream. The path is taken as Init takes it.
    static bool GetStatedFormat(const char* file, StatedFormat& format);

    // Closes the capture; does nothing when nothing is open.
    void Release();

    CamCaptureHandle* m_pCapture;  // nullptr while nothing is open

    CCamCapture(const CCamCapture&) = delete;
    CCamCapture& operator=(const CCamCapture&) = delete;
};
