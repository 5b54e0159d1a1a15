// Reading an attribute's text as a number or a flag, the same for every XML
// node implementation, so that a document reads alike whichever tree holds
// it.
//
// Number: a missing (null) or empty text gives the default. A text longer
// than two characters that begins with "0x" or "0X" is hexadecimal after the
// prefix, any other text decimal; leading blanks and a sign are allowed and
// reading stops at the first other character. No number, or one that does
// not fit an int, gives the default.
//
// Flag: a missing or empty text gives the default. Upper and lower case are
// alike: a first character '1' or 'Y' gives true, '0' or 'N' false; then
// "TRUE" gives true and "FALSE" false; anything else gives the default.
#pragma once

namespace Lumora {
namespace Pellis {

int ReadXmlInt(const char* text, int defaultValue);
bool ReadXmlBool(const char* text, bool defaultValue);

}  // namespace Pellis
}  // namespace Lumora
