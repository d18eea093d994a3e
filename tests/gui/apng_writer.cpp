/*
 * Turns the stored frames into one animated PNG with a palette shared by all of them, and writes
 * it to a path. Encode counts the 15-bit colour keys of every frame, has Palette cut them down to
 * the palette, maps each key to its nearest entry, then emits the chunks in file order. From the
 * second frame on, a pixel whose index has not changed is written as a transparent one, so long
 * still areas compress to little. Save writes out what Encode returns.
 */
#include "gui/apng_writer.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>

// stb_image_write's zlib compressor: compiled with its PNG writer (platform/sdl/stb_impl.cpp)
// but declared only inside its implementation. The result is freed with free().
extern "C" unsigned char* stbi_zlib_compress(unsigned char* data, int data_len, int* out_len, int quality);

namespace testing_support {

namespace {

constexpr int k_Colours = 255;              // the palette; index 255 is "unchanged"
constexpr unsigned char k_Unchanged = 255;

// Table-driven CRC-32 as PNG uses it. The value returned is still without its final inversion,
// which Chunk applies.
std::uint32_t Crc(const unsigned char* p, std::size_t n, std::uint32_t crc = 0xffffffffu) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    for (std::size_t i = 0; i < n; ++i) crc = table[(crc ^ p[i]) & 0xff] ^ (crc >> 8);
    return crc;
}

// Most significant byte first, as PNG stores integers: 1000 becomes 0, 0, 3, 232.
void Put32(std::vector<unsigned char>& out, std::uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<unsigned char>(v >> s));
}
void Put16(std::vector<unsigned char>& out, std::uint16_t v) {
    out.push_back(static_cast<unsigned char>(v >> 8));
    out.push_back(static_cast<unsigned char>(v));
}

// The length counts the data alone, while the CRC covers the type and the data. The start is kept
// as an index because the inserts may reallocate the buffer.
void Chunk(std::vector<unsigned char>& out, const char* type, const std::vector<unsigned char>& data) {
    Put32(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    Put32(out, Crc(&out[start], out.size() - start) ^ 0xffffffffu);
}

// 15-bit colour key of a pixel.
int Key(const unsigned char* p) { return (p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3); }

struct Box {
    std::vector<int> keys;  // colour keys in the box (weighted by the histogram)
};

// Median cut over the histogram: up to k_Colours colours, each the weighted mean of its box.
std::vector<std::array<int, 3>> Palette(const std::vector<std::uint32_t>& histogram) {
    std::vector<Box> boxes(1);
    for (int k = 0; k < 32768; ++k)
        if (histogram[static_cast<std::size_t>(k)]) boxes[0].keys.push_back(k);
    // Channel 0 is red, 1 green and 2 blue, each 0 to 31, matching the bit layout Key packs.
    auto channel = [](int key, int c) { return (key >> (10 - 5 * c)) & 31; };
    while (static_cast<int>(boxes.size()) < k_Colours) {
        // Split the box with the widest channel range that still holds two colours.
        int best = -1, bestRange = 0, bestChannel = 0;
        for (int b = 0; b < static_cast<int>(boxes.size()); ++b) {
            if (boxes[static_cast<std::size_t>(b)].keys.size() < 2) continue;
            for (int c = 0; c < 3; ++c) {
                int lo = 31, hi = 0;
                for (int key : boxes[static_cast<std::size_t>(b)].keys) {
                    lo = std::min(lo, channel(key, c));
                    hi = std::max(hi, channel(key, c));
                }
                // Strictly wider, so a tie keeps the earlier box and channel. The keys in a box
                // are distinct, so a box with two of them differs in some channel and can be
                // split.
                if (hi - lo > bestRange) bestRange = hi - lo, best = b, bestChannel = c;
            }
        }
        // Every box is down to one key: the frames hold fewer distinct keys than the palette has
        // room for, and each gets its own entry.
        if (best < 0) break;
        std::vector<int>& keys = boxes[static_cast<std::size_t>(best)].keys;
        std::sort(keys.begin(), keys.end(),
                  [&](int a, int b) { return channel(a, bestChannel) < channel(b, bestChannel); });
        // Cut at the weighted median.
        std::uint64_t total = 0, run = 0;
        for (int key : keys) total += histogram[static_cast<std::size_t>(key)];
        std::size_t cut = 1;
        // Stopping before the last key leaves at least one key on each side. With weights 1, 1, 6
        // the running sum reaches only 2 of 8, and the cut falls at 2, leaving the heavy key
        // alone.
        for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
            run += histogram[static_cast<std::size_t>(keys[i])];
            cut = i + 1;
            if (run * 2 >= total) break;
        }
        Box other;
        other.keys.assign(keys.begin() + static_cast<std::ptrdiff_t>(cut), keys.end());
        // The shrinking must come before the push_back below, which may move the boxes and leave
        // this reference dangling.
        keys.resize(cut);
        boxes.push_back(std::move(other));
    }
    std::vector<std::array<int, 3>> palette;
    for (const Box& b : boxes) {
        double sum[3] = {0, 0, 0}, weight = 0;
        for (int key : b.keys) {
            const double w = histogram[static_cast<std::size_t>(key)];
            // A key's channel stands for eight values, so its middle is used: 31 covers 248 to 255
            // and counts as 252.
            for (int c = 0; c < 3; ++c) sum[c] += w * (channel(key, c) * 8 + 4);
            weight += w;
        }
        palette.push_back({static_cast<int>(sum[0] / weight), static_cast<int>(sum[1] / weight),
                           static_cast<int>(sum[2] / weight)});
    }
    return palette;
}

// Puts the rows in the form PNG compresses: a filter byte, then one index per pixel, so a 3 by 2
// image gives 8 bytes before compression.
std::vector<unsigned char> Compress(const std::vector<unsigned char>& indices, int w, int h) {
    std::vector<unsigned char> raw;
    raw.reserve(static_cast<std::size_t>(w + 1) * h);
    for (int y = 0; y < h; ++y) {
        raw.push_back(0);  // no filter: palette rows compress best as they are
        raw.insert(raw.end(), indices.begin() + static_cast<std::ptrdiff_t>(y) * w,
                   indices.begin() + static_cast<std::ptrdiff_t>(y + 1) * w);
    }
    int length = 0;
    unsigned char* z = stbi_zlib_compress(raw.data(), static_cast<int>(raw.size()), &length, 9);
    std::vector<unsigned char> out(z, z + length);
    std::free(z);
    return out;
}

}  // namespace

std::vector<unsigned char> ApngWriter::Encode() const {
    if (m_Frames.empty()) return {};
    const std::size_t pixels = static_cast<std::size_t>(m_W) * m_H;
    std::vector<std::uint32_t> histogram(32768);
    // Frames are read as four bytes per pixel, with the fourth ignored. All frames are counted
    // together because the file has a single palette.
    for (const auto& f : m_Frames)
        for (std::size_t i = 0; i < pixels; ++i) ++histogram[static_cast<std::size_t>(Key(&f[i * 4]))];
    const std::vector<std::array<int, 3>> palette = Palette(histogram);
    // Nearest palette colour of every key that occurs.
    std::vector<unsigned char> nearest(32768);
    // Searching once per key instead of once per pixel bounds the work at 32768 searches, however
    // many frames there are.
    for (int k = 0; k < 32768; ++k) {
        if (!histogram[static_cast<std::size_t>(k)]) continue;
        const int r = (k >> 10) * 8 + 4, g = ((k >> 5) & 31) * 8 + 4, b = (k & 31) * 8 + 4;
        int best = 0, bestD = 1 << 30;
        for (int i = 0; i < static_cast<int>(palette.size()); ++i) {
            const auto& p = palette[static_cast<std::size_t>(i)];
            // Squared distance with green weighted most and blue least. It stays below 600000,
            // well under the starting bestD.
            const int d = (p[0] - r) * (p[0] - r) * 3 + (p[1] - g) * (p[1] - g) * 4 + (p[2] - b) * (p[2] - b) * 2;
            if (d < bestD) bestD = d, best = i;
        }
        nearest[static_cast<std::size_t>(k)] = static_cast<unsigned char>(best);
    }

    std::vector<unsigned char> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<unsigned char> d;
    Put32(d, static_cast<std::uint32_t>(m_W));
    Put32(d, static_cast<std::uint32_t>(m_H));
    d.insert(d.end(), {8, 3, 0, 0, 0});  // 8-bit palette indices
    Chunk(out, "IHDR", d);
    d.clear();
    Put32(d, static_cast<std::uint32_t>(m_Frames.size()));
    Put32(d, 0);  // loops for ever
    Chunk(out, "acTL", d);
    d.clear();
    for (const auto& p : palette)
        for (int c : p) d.push_back(static_cast<unsigned char>(c));
    while (d.size() < 256 * 3) d.push_back(0);
    Chunk(out, "PLTE", d);
    // Every entry is opaque but the last. Palette returns at most 255 colours, so no real colour
    // ever lands on that index.
    d.assign(256, 255);
    d[k_Unchanged] = 0;
    Chunk(out, "tRNS", d);

    // fcTL and fdAT chunks share this one count, while IDAT carries no number: frame 0 uses 0,
    // frame 1 uses 1 and 2, frame 2 uses 3 and 4.
    std::uint32_t sequence = 0;
    std::vector<unsigned char> shown(pixels), indices(pixels);
    for (std::size_t f = 0; f < m_Frames.size(); ++f) {
        for (std::size_t i = 0; i < pixels; ++i) {
            const unsigned char index = nearest[static_cast<std::size_t>(Key(&m_Frames[f][i * 4]))];
            indices[i] = f > 0 && index == shown[i] ? k_Unchanged : index;
            // Keeps the real index, not the unchanged marker, so the next frame compares with what
            // is on screen: a pixel of 7, 7, 9 is written as 7, 255, 9.
            shown[i] = index;
        }
        d.clear();
        Put32(d, sequence++);
        Put32(d, static_cast<std::uint32_t>(m_W));
        Put32(d, static_cast<std::uint32_t>(m_H));
        // Both offsets are zero: each frame covers the whole canvas.
        Put32(d, 0);
        Put32(d, 0);
        // The delay is a fraction of a second, milliseconds over 1000. The numerator has 16 bits,
        // so it can hold at most 65535.
        Put16(d, static_cast<std::uint16_t>(m_DelayMs));
        Put16(d, 1000);
        // Unchanged pixels rely on this together with the blend below: the old picture must remain
        // and show through the transparent index.
        d.push_back(0);                      // dispose: keep the frame
        d.push_back(f == 0 ? 0 : 1);         // blend: the first replaces, the others draw over it
        Chunk(out, "fcTL", d);
        const std::vector<unsigned char> z = Compress(indices, m_W, m_H);
        if (f == 0) {
            Chunk(out, "IDAT", z);
        } else {
            d.clear();
            Put32(d, sequence++);
            d.insert(d.end(), z.begin(), z.end());
            Chunk(out, "fdAT", d);
        }
    }
    Chunk(out, "IEND", {});
    return out;
}

// With no frames the file is still created, empty, and the result is false.
bool ApngWriter::Save(const std::string& path) const {
    const std::vector<unsigned char> bytes = Encode();
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return !bytes.empty() && static_cast<bool>(file);
}

}  // namespace testing_support
