// Helpers of the auto-fade modulation effects.
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXAutoFade.h"

// Writes the words for the fade-in rate and delay, each on an apply with an image present. The
// rate handler then passes the command to the default handler, while the delay handler parses
// typed text itself and ends an apply without the default handler, even when there is no image.
int32_t FXHandleFadeInRate(int32_t command, FXParamHandlerArgs& args, int32_t word)
{
    if (command == FXCmdApply && args.image != nullptr)
        args.image->SetCoef(args.dspSlot, word, FXFadeInRateWord(args.value));
    return FXDefaultParamHandler(command, args);
}

int32_t FXHandleFadeInDelay(int32_t command, FXParamHandlerArgs& args, int32_t word,
                            int32_t clearWord)
{
    if (command == FXCmdParseText)
        return static_cast<int32_t>(static_cast<uint32_t>(FXParseFixed3(args.text)) / 10000);
    if (command != FXCmdApply) return FXDefaultParamHandler(command, args);
    if (args.image != nullptr) {
        args.image->SetCoef(args.dspSlot, word, args.value * 0x1e000);
        args.image->SetCoef(args.dspSlot, clearWord, 0);
    }
    return 0;
}

void FXFormatFadeMode(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    out.SetText(value == 0 ? "D-mod" : "AUTOFADE");
}
