#include "app/video/PictureHeader.h"

#include <vector>

namespace {

// Reads a bit string from the most significant bit of the first byte on;
// past the end it gives zeros and remembers that it ran out.
class BitReader {
public:
    BitReader(const unsigned char* data, size_t size) : data_(data), bits_(size * 8) {}

    unsigned Bits(int n) {
        unsigned value = 0;
        while (n-- > 0) {
            if (pos_ >= bits_) {
                failed_ = true;
                return 0;
            }
            value = value << 1 | ((data_[pos_ >> 3] >> (7 - (pos_ & 7))) & 1u);
            ++pos_;
        }
        return value;
    }
    bool Bit() { return Bits(1) != 0; }
    bool Marker() { return Bit() || (failed_ = true, false); }  // a bit that must be 1

    // Exponential-Golomb codes of H.264.
    unsigned Golomb() {
        int zeros = 0;
        while (!Bit()) {
            if (failed_ || ++zeros > 31) {
                failed_ = true;
                return 0;
            }
        }
        return zeros ? (1u << zeros) - 1 + Bits(zeros) : 0;
    }
    int SignedGolomb() {
        unsigned k = Golomb();
        return k & 1 ? static_cast<int>((k + 1) / 2) : -static_cast<int>(k / 2);
    }

    bool Failed() const { return failed_; }

private:
    const unsigned char* data_;
    size_t bits_;
    size_t pos_ = 0;
    bool failed_ = false;
};

// What follows a start code (00 00 01): its code byte and the bytes up to
// the next start code.
struct CodedUnit {
    unsigned char code = 0;
    const unsigned char* data = nullptr;
    size_t size = 0;
};

// The first start code whose code byte passes `wanted`; false when there is
// none.
template <typename Wanted>
bool FindStartCode(const unsigned char* data, size_t size, Wanted wanted, CodedUnit* unit) {
    for (size_t i = 0; i + 3 < size; ++i) {
        if (data[i] != 0 || data[i + 1] != 0 || data[i + 2] != 1 || !wanted(data[i + 3])) continue;
        size_t end = i + 4;
        while (end + 2 < size && !(data[end] == 0 && data[end + 1] == 0 && data[end + 2] == 1)) ++end;
        if (end + 2 >= size) end = size;
        unit->code = data[i + 3];
        unit->data = data + i + 4;
        unit->size = end - (i + 4);
        return true;
    }
    return false;
}

bool IsVop(unsigned char code) { return code == 0xB6; }
bool IsVol(unsigned char code) { return code >= 0x20 && code <= 0x2F; }
bool IsSequenceParameterSet(unsigned char nalHeader) { return (nalHeader & 0x9F) == 0x07; }

// The frame header (SOFn) of a JPEG picture, reached segment by segment
// from the SOI marker.
bool JpegSize(const unsigned char* p, size_t n, int* width, int* height) {
    if (n < 4 || p[0] != 0xFF || p[1] != 0xD8) return false;
    size_t i = 2;
    while (i + 4 <= n) {
        if (p[i] != 0xFF) return false;
        const unsigned char marker = p[i + 1];
        if (marker == 0xFF) {  // fill byte
            ++i;
            continue;
        }
        if (marker == 0xDA || marker == 0xD9) return false;  // a scan or the end before any frame header
        const size_t length = static_cast<size_t>(p[i + 2]) << 8 | p[i + 3];
        if (length < 2 || i + 2 + length > n) return false;
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
            // precision, height, width, components, 3 bytes per component
            const unsigned char* h = p + i + 4;
            if (length < 8 || length != 8 + 3u * h[5]) return false;
            *height = h[1] << 8 | h[2];
            *width = h[3] << 8 | h[4];
            return true;
        }
        i += 2 + length;
    }
    return false;
}

// The video object layer header of MPEG-4 part 2, up to the width and
// height of a rectangular layer.
bool Mpeg4Size(const unsigned char* data, size_t size, int* width, int* height) {
    CodedUnit vol;
    if (!FindStartCode(data, size, IsVol, &vol)) return false;
    BitReader bits(vol.data, vol.size);
    bits.Bits(1 + 8);  // random_accessible_vol, video_object_type_indication
    unsigned verid = 1;
    if (bits.Bit()) {  // is_object_layer_identifier
        verid = bits.Bits(4);
        bits.Bits(3);
    }
    if (bits.Bits(4) == 0xF) bits.Bits(8 + 8);  // aspect_ratio_info: extended pixel aspect
    if (bits.Bit()) {                           // vol_control_parameters
        bits.Bits(2 + 1);                       // chroma_format, low_delay
        if (bits.Bit()) bits.Bits(15 + 1 + 15 + 1 + 15 + 1 + 3 + 11 + 1 + 15 + 1);  // vbv_parameters
    }
    const unsigned shape = bits.Bits(2);
    if (shape == 3 && verid != 1) bits.Bits(4);  // video_object_layer_shape_extension
    bits.Marker();
    const unsigned resolution = bits.Bits(16);  // vop_time_increment_resolution
    bits.Marker();
    if (bits.Bit()) {  // fixed_vop_rate: an increment of as many bits as the resolution needs
        int n = 1;
        while (n < 16 && (1u << n) < resolution) ++n;
        bits.Bits(n);
    }
    if (shape != 0 || resolution == 0) return false;  // only rectangular layers have a size
    bits.Marker();
    const int w = static_cast<int>(bits.Bits(13));
    bits.Marker();
    const int h = static_cast<int>(bits.Bits(13));
    bits.Marker();
    if (bits.Failed()) return false;
    *width = w;
    *height = h;
    return true;
}

// The sequence parameter set of H.264, up to its size and cropping.
bool H264Size(const unsigned char* data, size_t size, int* width, int* height) {
    CodedUnit nal;
    if (!FindStartCode(data, size, IsSequenceParameterSet, &nal)) return false;
    // The payload without its emulation-prevention bytes (00 00 03).
    std::vector<unsigned char> rbsp;
    rbsp.reserve(nal.size);
    for (size_t i = 0; i < nal.size; ++i) {
        if (i >= 2 && nal.data[i] == 3 && nal.data[i - 1] == 0 && nal.data[i - 2] == 0) continue;
        rbsp.push_back(nal.data[i]);
    }
    BitReader bits(rbsp.data(), rbsp.size());
    const unsigned profile = bits.Bits(8);
    bits.Bits(8 + 8);  // constraint flags, level
    bits.Golomb();     // seq_parameter_set_id
    unsigned chromaFormat = 1;
    bool separatePlanes = false;
    const unsigned highProfiles[] = {100, 110, 122, 244, 44, 83, 86, 118, 128, 138, 139, 134, 135};
    for (unsigned high : highProfiles) {
        if (profile != high) continue;
        chromaFormat = bits.Golomb();
        if (chromaFormat == 3) separatePlanes = bits.Bit();
        bits.Golomb();     // bit_depth_luma_minus8
        bits.Golomb();     // bit_depth_chroma_minus8
        bits.Bit();        // qpprime_y_zero_transform_bypass
        if (bits.Bit()) {  // seq_scaling_matrix_present: lists of 16 or 64 deltas each
            for (int list = 0; list < (chromaFormat != 3 ? 8 : 12); ++list) {
                if (!bits.Bit()) continue;
                int last = 8, next = 8;
                for (int j = 0; j < (list < 6 ? 16 : 64) && next != 0 && !bits.Failed(); ++j) {
                    next = (last + bits.SignedGolomb() + 256) % 256;
                    if (next != 0) last = next;
                }
            }
        }
        break;
    }
    bits.Golomb();  // log2_max_frame_num_minus4
    const unsigned orderType = bits.Golomb();
    if (orderType == 0) {
        bits.Golomb();  // log2_max_pic_order_cnt_lsb_minus4
    } else if (orderType == 1) {
        bits.Bit();
        bits.SignedGolomb();
        bits.SignedGolomb();
        const unsigned cycle = bits.Golomb();
        for (unsigned i = 0; i < cycle && i < 256 && !bits.Failed(); ++i) bits.SignedGolomb();
    }
    bits.Golomb();  // max_num_ref_frames
    bits.Bit();     // gaps_in_frame_num_value_allowed
    const unsigned widthInBlocks = bits.Golomb() + 1;
    const unsigned heightInUnits = bits.Golomb() + 1;
    const bool framesOnly = bits.Bit();
    if (!framesOnly) bits.Bit();      // mb_adaptive_frame_field
    bits.Bit();                       // direct_8x8_inference
    unsigned crop[4] = {0, 0, 0, 0};  // left, right, top, bottom
    if (bits.Bit())
        for (unsigned& c : crop) c = bits.Golomb();
    if (bits.Failed() || chromaFormat > 3 || widthInBlocks > 1024 || heightInUnits > 1024) return false;
    // Cropping counts in chroma samples, and in field rows for field coding.
    const bool subsampled = chromaFormat != 0 && !separatePlanes;
    const long long unitX = subsampled && chromaFormat != 3 ? 2 : 1;
    const long long unitY = (subsampled && chromaFormat == 1 ? 2 : 1) * (framesOnly ? 1 : 2);
    const long long w = 16LL * widthInBlocks - unitX * (static_cast<long long>(crop[0]) + crop[1]);
    const long long h =
        16LL * heightInUnits * (framesOnly ? 1 : 2) - unitY * (static_cast<long long>(crop[2]) + crop[3]);
    if (w <= 0 || h <= 0) return false;
    *width = static_cast<int>(w);
    *height = static_cast<int>(h);
    return true;
}

}  // namespace

PictureCoding PictureCodingOf(const unsigned char* data, size_t size) {
    if (!data) return kUnknownCoding;
    if (size >= 2 && data[0] == 0xFF && data[1] == 0xD8) return kJpegCoding;
    CodedUnit unit;
    // A VOP start code has the bit set that H.264 forbids in a unit header.
    if (FindStartCode(data, size, IsVop, &unit)) return kMpeg4Coding;
    if (FindStartCode(data, size, IsSequenceParameterSet, &unit)) return kH264Coding;
    return kUnknownCoding;
}

bool DeclaredPictureSize(PictureCoding coding, const unsigned char* data, size_t size, int* width, int* height) {
    if (!data || !width || !height) return false;
    int w = 0, h = 0;
    bool found = false;
    switch (coding) {
        case kJpegCoding:
            found = JpegSize(data, size, &w, &h);
            break;
        case kMpeg4Coding:
            found = Mpeg4Size(data, size, &w, &h);
            break;
        case kH264Coding:
            found = H264Size(data, size, &w, &h);
            break;
        case kUnknownCoding:
            break;
    }
    if (!found || w <= 0 || h <= 0) return false;
    *width = w;
    *height = h;
    return true;
}
