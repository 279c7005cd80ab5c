// The frame-image test shared by the g++ units of the video layer (they see
// OpenCV's IplImage in full).
#pragma once

#include <opencv2/core/core_c.h>

// True for an image in the program's frame layout: a real IplImage with
// pixels, 3 channels of 8 bits.
inline bool IsFrameImage(const IplImage* image) {
    return image && image->nSize == static_cast<int>(sizeof(IplImage)) && image->imageData &&
           image->depth == IPL_DEPTH_8U && image->nChannels == 3;
}
