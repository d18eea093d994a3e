/*
 * Records an interface frame as one flat vertex array cut into runs that share a draw state, so
 * two frames can be compared without drawing either. Clear starts a frame, SetState calls
 * alternate with vertex appends, and Finish must precede SameAs, because the last batch's count is
 * stale until then.
 */
#include "platform/sdl/ui_draw_batches.h"

#include <cstring>

#include "platform/sdl/ui_geometry.h"

namespace platform {

void UiDrawBatches::Clear(int width, int height) {
    m_Vertices.clear();
    m_Batches.clear();
    m_Width = width;
    m_Height = height;
}

void UiDrawBatches::SetState(Mode mode, const Sprite* sprite, const Rect& clip) {
    // Callers append straight to the array, so positions are derived from its size: 96 floats at 8
    // a vertex start the next batch at vertex 12.
    const int at = static_cast<int>(m_Vertices.size() / ui_geometry::k_Floats);
    if (!m_Batches.empty()) {
        Batch& open = m_Batches.back();
        open.count = at - open.first;
        const bool same = open.mode == mode && open.spriteAt == sprite && open.clip == clip;
        if (same) return;
        if (open.count == 0) m_Batches.pop_back();
    }
    Batch& b = m_Batches.emplace_back();
    b.mode = mode;
    b.sprite = const_cast<Sprite*>(sprite);
    b.spriteAt = sprite;
    b.spriteVersion = sprite ? sprite->version() : 0;
    b.clip = clip;
    b.first = at;
}

void UiDrawBatches::Finish() {
    if (m_Batches.empty()) return;
    Batch& open = m_Batches.back();
    open.count = static_cast<int>(m_Vertices.size() / ui_geometry::k_Floats) - open.first;
    // A state set last but never drawn with would otherwise make equal frames compare as
    // different.
    if (open.count == 0) m_Batches.pop_back();
}

bool UiDrawBatches::SameAs(const UiDrawBatches& other) const {
    if (m_Width != other.m_Width || m_Height != other.m_Height) return false;
    // Equal sizes also keep the loop and the memcmp below inside both frames' arrays.
    if (m_Batches.size() != other.m_Batches.size() || m_Vertices.size() != other.m_Vertices.size()) return false;
    for (std::size_t i = 0; i < m_Batches.size(); ++i) {
        const Batch& a = m_Batches[i];
        const Batch& b = other.m_Batches[i];
        if (a.mode != b.mode || a.first != b.first || a.count != b.count || !(a.clip == b.clip)) return false;
        // The version catches a sprite whose pixels changed while its address stayed the same.
        if (a.spriteAt != b.spriteAt || a.spriteVersion != b.spriteVersion) return false;
        // A picture gone since (a new one may have been made at its address) is a different picture.
        if (a.spriteAt && (a.sprite.get() != a.spriteAt || b.sprite.get() != b.spriteAt)) return false;
    }
    // Bitwise: a vertex that moved by any amount draws different pixels.
    return m_Vertices.empty() ||
           std::memcmp(m_Vertices.data(), other.m_Vertices.data(), m_Vertices.size() * sizeof(float)) == 0;
}

}  // namespace platform
