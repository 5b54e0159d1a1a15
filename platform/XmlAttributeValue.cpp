/*
 * Turns attribute text into an int or a flag, falling back to the caller's default where the text
 * settles nothing.
 */
#include "platform/XmlAttributeValue.h"

#include <locale>
#include <sstream>
#include <string>

namespace Lumora {
namespace Pellis {

int ReadXmlInt(const char* text, int defaultValue)
{
    if (text == nullptr || text[0] == '\0') return defaultValue;
    const std::string value(text);
    const bool hexadecimal =
        value.size() > 2 && value[0] == '0' && (value[1] == 'x' || value[1] == 'X');
    // The prefix is cut off first: "0x1F" is read as "1F" in base 16 and gives 31.
    std::istringstream stream(hexadecimal ? value.substr(2) : value);
    // Keeps the digit grouping of a user's locale out of the parse.
    stream.imbue(std::locale::classic());
    if (hexadecimal) stream >> std::hex;
    int number = 0;
    stream >> number;
    return stream.fail() ? defaultValue : number;
}

bool ReadXmlBool(const char* text, bool defaultValue)
{
    if (text == nullptr || text[0] == '\0') return defaultValue;
    std::string upper(text);
    for (char& c : upper) {
        // clang-format off
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        // clang-format on
    }
    // Only the first character counts here, so "yes" and "10" are both true.
    if (upper[0] == '1' || upper[0] == 'Y') return true;
    if (upper[0] == '0' || upper[0] == 'N') return false;
    if (upper == "TRUE") return true;
    if (upper == "FALSE") return false;
    return defaultValue;
}

}  // namespace Pellis
}  // namespace Lumora
