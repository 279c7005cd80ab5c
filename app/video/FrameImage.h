// Frame images as the Win32 side sees them.
//
// Frames travel through the program as OpenCV's IplImage (3 channels of 8
// bits, blue-green-red, rows padded to 4 bytes). Win32 units must not include
// OpenCV's headers (their calling-convention macros break under wineg++), so
// they hold IplImage as an opaque pointer and use these functions, which are
// compiled by g++ beside the reader and writer.
#pragma once

struct _IplImage;
typedef struct _IplImage IplImage;

// The fields of an IplImage that the program reads.
struct FrameImageInfo {
    int width;
    int height;
    int nChannels;
    int depth;      // bits per channel (8)
    int origin;     // 0: first row at the top
    int widthStep;  // bytes per row, a multiple of 4
    int imageSize;  // widthStep x height
    unsigned char* imageData;
};

// Fills *info from image; false (and *info untouched) for a null image.
bool GetFrameImageInfo(const IplImage* image, FrameImageInfo* info);

// A new 3-channel 8-bit image of width x height (cvCreateImage); nullptr when
// the size is not positive or memory cannot be had.
IplImage* CreateFrameImage(int width, int height);

// Copies src into dst (cvCopy); both have the same size and layout (images
// of other sizes are left as they are).
void CopyFrameImage(const IplImage* src, IplImage* dst);

// Copies the left dst->width columns of src into dst (the top-left region of
// src, copied without setting a region on src itself); src is at least as
// wide and as high as dst, or nothing is copied.
void CopyFrameImageLeft(const IplImage* src, IplImage* dst);

// Releases the image (cvReleaseImage) and sets *image to nullptr; a null
// pointer or image is ignored.
void ReleaseFrameImage(IplImage** image);

// Saves the image to path, the format chosen by the extension (".bmp");
// false when it cannot be written whole (a missing or read-only folder, a
// full disk; a file cut short is removed). The path may be a drive-letter path of
// the Win32 side ("Z:\\dir\\a_output00000.bmp") or a host path; the reader's
// and the writer's Init take the same forms.
bool SaveFrameImage(const char* path, const IplImage* image);
