// The frame size that a coded picture declares in its own headers, read
// from the undecoded packets of a video: the video reader needs it because
// the video library keeps every frame at the size of the file's header.
// Plain C++ types only.
#pragma once

#include <cstddef>

// How a video's pictures are coded, as far as their size is concerned.
enum PictureCoding {
    kUnknownCoding,  // no size can be read from the packets
    kJpegCoding,     // JPEG pictures (MJPEG): every picture declares its size
    kMpeg4Coding,    // MPEG-4 part 2 (DivX, XviD): a VOL header before key frames
    kH264Coding,     // H.264 in start-code form: a sequence parameter set before key frames
};

// The coding of a video judged from its first packet: a JPEG picture (it
// starts with the SOI marker), MPEG-4 part 2 (it holds a VOP start code) or
// H.264 (it holds a sequence parameter set); kUnknownCoding for anything
// else.
PictureCoding PictureCodingOf(const unsigned char* data, size_t size);

// The picture size (in pixels, after H.264's cropping) that a packet of the
// given coding declares: true and width and height set when the packet
// holds a well-formed size header (every JPEG picture; MPEG-4 and H.264
// packets that start a sequence); false, the outputs untouched, otherwise.
bool DeclaredPictureSize(PictureCoding coding, const unsigned char* data, size_t size, int* width, int* height);
