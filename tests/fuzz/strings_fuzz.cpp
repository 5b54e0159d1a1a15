// Feeds arbitrary bytes to the number parsers and the platform string as
// text from a file would reach them, and checks that what parses formats
// back to the same value.
#include "platform/Numbers.h"
#include "platform/StrBuf.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Answers cast away below are not checked: those calls run only for a fault to show.
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::wstring wide(text.begin(), text.end());

    int32_t decimal = 0;
    if (ParseDecimal(text, decimal)) {
        std::string back;
        FormatDecimal(decimal, back);
        int32_t again = 0;
        if (!ParseDecimal(back, again) || again != decimal) std::abort();
    }
    // Only a crash or a leak matters here: results are ignored on purpose.
    (void)ParseDecimal(text.c_str(), static_cast<uint32_t>(size / 2), decimal);
    (void)ParseDecimal(wide, decimal);

    uint32_t hex = 0;
    if (ParseHex(text, hex)) {
        std::string back;
        FormatHex(hex, back, 8);
        uint32_t again = 0;
        if (!ParseHex(back, again) || again != hex) std::abort();
    }
    (void)ParseHex(wide.c_str(), hex);

    uint8_t bytes[16];
    (void)HexTextToBytes(text, static_cast<uint32_t>(size % 5), bytes, sizeof bytes);
    CountDigits(text.c_str(), static_cast<uint32_t>(size));
    IsAllDigits(wide);

    // An external string over the raw bytes, which need hold no terminator.
    std::vector<char> raw(text.begin(), text.end());
    if (!raw.empty()) {
        CStrBuf over(static_cast<uint32_t>(raw.size()), raw.data());
        (void)over.HexToBytes(bytes, sizeof bytes, 1);
        uint32_t v32 = 0;
        (void)over.ParseHex32(v32);
        (void)over.FindStr("ab", true);
        (void)over.ReverseFindStr(text.c_str() + size / 2);
        CStrBuf inner = over.Between('[', ']');
        inner.TrimRight();
        over.Insert(over.GetBuffer() + over.GetLength() / 2, 1);
        over.AppendHex(data, static_cast<uint32_t>(size), over.GetLength() / 3);
    }

    const CStrBuf source(text.c_str(), 0);
    const CStrBuf delimiters(" ,;\t", 0);
    char tokenBuffer[8];
    CStrBuf token(tokenBuffer, sizeof tokenBuffer, "");
    CStrTokenizer tokenizer(source, delimiters, token);
    for (int i = 0; i < 64 && !tokenizer.NextToken().IsEmpty(); ++i) {}
    tokenizer.Advance(-3);
    tokenizer.SeekToken(static_cast<uint32_t>(size / 3), size % 2 == 0);
    return 0;
}
