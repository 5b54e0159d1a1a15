// Small helpers of the shared effect cores for writing coefficient words:
// a single word through a handler's arguments, and the batch that keeps a
// group of words together for the DSP.
#pragma once

#include <cstdint>

#include "Libs/FXLibDSPInt/FXDescriptors.h"
#include "Libs/FXLibDSPInt/FXSlot.h"

// Writes one word into the arguments' image and DSP slot (nothing without an
// image; SetCoef ignores DSP slot -1).
inline void FXSetArgsCoef(const FXParamHandlerArgs& args, int32_t word, int32_t value)
{
    if (args.image != nullptr) args.image->SetCoef(args.dspSlot, word, value);
}

// The low 32 bits of a 64-bit result, as the DSP word takes it.
inline int32_t FXLow32(int64_t value) { return static_cast<int32_t>(static_cast<uint32_t>(value)); }

// One batch of the image for the life of the object: opened when none is
// open, and then ended (and sent, unless held) at the end of the scope. A
// batch that was already open stays with its owner.
class FXCoefBatch {
public:
    explicit FXCoefBatch(FXCoefImage& image) : m_image(image), m_owner(image.batch == 0)
    {
        if (m_owner) m_image.BeginBatch(false);
    }
    ~FXCoefBatch()
    {
        if (m_owner) m_image.EndBatch();
    }
    FXCoefBatch(const FXCoefBatch&) = delete;
    FXCoefBatch& operator=(const FXCoefBatch&) = delete;

private:
    FXCoefImage& m_image;
    bool m_owner;
};
