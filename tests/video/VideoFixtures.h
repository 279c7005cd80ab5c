// Videos and folders made by the video tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/videoio.hpp>

namespace videotest {

namespace fs = std::filesystem;

// A fresh temporary folder, removed with its contents at the end.
class TempDir {
public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "zarn-video-XXXXXX").string();
        std::vector<char> buf(pattern.begin(), pattern.end());
        buf.push_back('\0');
        if (!mkdtemp(buf.data())) throw std::runtime_error("mkdtemp failed");
        path_ = buf.data();
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    std::string File(const std::string& name) const { return (path_ / name).string(); }
    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

// Frame i of a test video: a flat colour that tells frames apart, with a
// white square whose place moves with i.
inline cv::Mat PatternFrame(int width, int height, int i) {
    cv::Mat frame(height, width, CV_8UC3, cv::Scalar(20 + 10 * (i % 8), 100, 200 - 10 * (i % 8)));
    int side = std::max(2, std::min(width, height) / 6);
    int x = (i * 7) % std::max(1, width - side);
    cv::rectangle(frame, cv::Rect(x, 0, side, side), cv::Scalar(255, 255, 255), cv::FILLED);
    return frame;
}

// Writes an AVI of n pattern frames with the given codec; fails the test when
// the file cannot be written.
inline void MakeVideo(const std::string& path, int width, int height, int n, const char* fourcc = "MJPG",
                      double fps = 25.0) {
    cv::VideoWriter writer(path, cv::CAP_FFMPEG, cv::VideoWriter::fourcc(fourcc[0], fourcc[1], fourcc[2], fourcc[3]),
                           fps, cv::Size(width, height), true);
    ASSERT_TRUE(writer.isOpened()) << "cannot make the test video " << path;
    for (int i = 0; i < n; ++i) writer.write(PatternFrame(width, height, i));
    writer.release();
    ASSERT_GT(fs::file_size(path), 0u);
}

// What OpenCV itself reads back from a finished file.
struct Playback {
    int frames = 0;
    int width = 0;
    int height = 0;
    double fps = 0;
    int fourcc = 0;
};

inline Playback PlayBack(const std::string& path) {
    Playback p;
    cv::VideoCapture capture(path, cv::CAP_FFMPEG);
    if (!capture.isOpened()) return p;
    p.width = static_cast<int>(capture.get(cv::CAP_PROP_FRAME_WIDTH));
    p.height = static_cast<int>(capture.get(cv::CAP_PROP_FRAME_HEIGHT));
    p.fps = capture.get(cv::CAP_PROP_FPS);
    p.fourcc = static_cast<int>(capture.get(cv::CAP_PROP_FOURCC));
    cv::Mat frame;
    while (capture.read(frame) && !frame.empty()) ++p.frames;
    return p;
}

inline std::vector<char> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& path, const std::vector<char>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace videotest
