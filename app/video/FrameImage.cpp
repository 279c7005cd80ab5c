#include "app/video/FrameImage.h"

#include <opencv2/core.hpp>
#include <opencv2/core/core_c.h>
#include <opencv2/imgcodecs.hpp>

#include "app/video/FrameCheck.h"
#include "app/video/HostPath.h"

#include <cstdio>
#include <vector>

bool GetFrameImageInfo(const IplImage* image, FrameImageInfo* info) {
    if (!image || !info) return false;
    info->width = image->width;
    info->height = image->height;
    info->nChannels = image->nChannels;
    info->depth = image->depth;
    info->origin = image->origin;
    info->widthStep = image->widthStep;
    info->imageSize = image->imageSize;
    info->imageData = reinterpret_cast<unsigned char*>(image->imageData);
    return true;
}

IplImage* CreateFrameImage(int width, int height) {
    if (width <= 0 || height <= 0) return nullptr;
    // Rows of 3 bytes per pixel padded to 4 must still fit an int.
    if (static_cast<long long>((width * 3LL + 3) / 4 * 4) * height > 0x7fffffffLL) return nullptr;
    try {
        return cvCreateImage(cvSize(width, height), IPL_DEPTH_8U, 3);
    } catch (...) {
        return nullptr;
    }
}

void CopyFrameImage(const IplImage* src, IplImage* dst) {
    if (!IsFrameImage(src) || !IsFrameImage(dst) || src == dst) return;
    try {
        cv::Mat from = cv::cvarrToMat(src);
        cv::Mat to = cv::cvarrToMat(dst);
        if (from.size() != to.size()) return;
        from.copyTo(to);
    } catch (...) {
    }
}

void CopyFrameImageLeft(const IplImage* src, IplImage* dst) {
    if (!IsFrameImage(src) || !IsFrameImage(dst) || src == dst) return;
    try {
        cv::Mat whole = cv::cvarrToMat(src);
        cv::Mat to = cv::cvarrToMat(dst);
        if (whole.cols < to.cols || whole.rows < to.rows) return;
        // The top-left region of src, taken without setting a region on src
        // itself, so that other readers of it (painting) are not disturbed.
        cv::Mat from = whole(cv::Rect(0, 0, to.cols, to.rows));
        from.copyTo(to);
    } catch (...) {
    }
}

void ReleaseFrameImage(IplImage** image) {
    if (!image || !*image) return;
    cvReleaseImage(image);
    *image = nullptr;
}

bool SaveFrameImage(const char* path, const IplImage* image) {
    if (!IsFrameImage(image)) return false;
    std::string file = HostPathFromWin32(path);
    size_t dot = file.rfind('.');
    if (file.empty() || dot == std::string::npos || file.find('/', dot) != std::string::npos) return false;
    // Encoded first and written here, every step checked: the image library's
    // own file writing reports success on a full disk.
    std::vector<uchar> bytes;
    try {
        if (!cv::imencode(file.substr(dot), cv::cvarrToMat(image), bytes)) return false;
    } catch (...) {
        return false;
    }
    FILE* out = std::fopen(file.c_str(), "wb");
    if (!out) return false;
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    written = std::fclose(out) == 0 && written;
    if (!written) std::remove(file.c_str());  // a cut image is no image
    return written;
}
