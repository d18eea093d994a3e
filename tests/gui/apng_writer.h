// ApngWriter: an animated PNG of frames of the game (the README's clip of a
// run). Every frame shares one palette of up to 255 colours chosen over all
// frames (median cut); the 256th is transparent, and a frame after the first
// draws only the pixels that changed over the last one, so a still sky or
// head-up display costs almost nothing. Browsers and image viewers that know
// no animation show the first frame.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

class ApngWriter {
public:
    // Frames are w x h, RGBA (alpha ignored), top row first; `delayMs` each.
    ApngWriter(int w, int h, int delayMs) : m_W(w), m_H(h), m_DelayMs(delayMs) {}
    void Add(std::vector<unsigned char> rgba) { m_Frames.push_back(std::move(rgba)); }
    int frames() const { return static_cast<int>(m_Frames.size()); }
    // The whole file; empty without frames.
    std::vector<unsigned char> Encode() const;
    bool Save(const std::string& path) const;

private:
    int m_W, m_H, m_DelayMs;
    std::vector<std::vector<unsigned char>> m_Frames;
};

}  // namespace testing_support
