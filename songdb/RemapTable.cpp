#include "songdb/RemapTable.h"

#include <cstdio>
#include <stdexcept>

#include <boost/regex.hpp>

namespace Lumora {
namespace Ordivo {

namespace {

const char kComment = '#';
const int kLineFeed = '\n';
const char kCarriageReturn = '\r';
const long kMaxReferenceNumber = 255;
const uint8_t kNoResource = 255;

// The three forms, tried in this order.
const char* const kFourNumbers = "\\s*([0-9]+)[,\\s]*([0-9]+)[,\\s]*([0-9]+)[,\\s]*([0-9]+)";

const boost::regex& NamedForm()
{
    static const boost::regex form(std::string(kFourNumbers) + "[,\\s]*\"([^\"]+)\"",
                                   boost::regex::perl);
    return form;
}

const boost::regex& FourNumbersForm()
{
    static const boost::regex form(kFourNumbers, boost::regex::perl);
    return form;
}

const boost::regex& TwoNumbersForm()
{
    static const boost::regex form("\\s*([0-9]+)[,\\s]*([0-9]+)", boost::regex::perl);
    return form;
}

// A number of the file less the offset, as a byte; false above 255. Below
// 0 it wraps as a byte does (with offset 1, 0 reads as 255, none).
bool ToByte(const std::string& digits, int offset, uint8_t& out)
{
    long value = 0;
    for (char c : digits) {
        value = value * 10 + (c - '0');
        if (value > kMaxReferenceNumber + offset) return false;
    }
    value -= offset;
    if (value > kMaxReferenceNumber) return false;
    out = static_cast<uint8_t>(value & 0xFF);
    return true;
}

// Whole-line match; a match the engine gives up on (too complex) fails.
bool Match(const std::string& line, const boost::regex& form, boost::smatch& groups)
{
    try {
        return boost::regex_match(line, groups, form);
    } catch (const std::runtime_error&) {
        return false;
    }
}

}  // namespace

const SRemapEntry* CRemapTable::Lookup(const SResourceRef& key) const
{
    for (const SRemapEntry& entry : entries)
        if (entry.source == key) return &entry;
    return nullptr;
}

const SResourceRef* CRemapTable::LookupTarget(const SResourceRef& key) const
{
    const SRemapEntry* entry = Lookup(key);
    return entry ? &entry->target : nullptr;
}

bool CRemapTable::ParseLine(const std::string& line, uint8_t kind, int offset, SRemapEntry& out)
{
    boost::smatch groups;
    size_t numbers = 0;
    bool named = false;
    if (Match(line, NamedForm(), groups)) {
        numbers = 4;
        named = true;
    } else if (Match(line, FourNumbersForm(), groups)) {
        numbers = 4;
    } else if (Match(line, TwoNumbersForm(), groups)) {
        numbers = 2;
    } else {
        return false;
    }
    uint8_t values[4] = {kNoResource, kNoResource, kNoResource, kNoResource};
    for (size_t i = 0; i < numbers; ++i)
        if (!ToByte(groups[static_cast<int>(i) + 1].str(), offset, values[i])) return false;
    out.source = {kind, values[0], values[1]};
    out.target = {kind, values[2], values[3]};
    out.name = named ? groups[5].str() : std::string();
    return true;
}

template <class NextByte>
bool CRemapTable::Load(NextByte next, uint8_t kind, int offset)
{
    int32_t number = 0;
    for (;;) {
        std::string line;
        int c = next();
        if (c < 0) return true;  // the end of the text
        ++number;
        bool ended = false;
        while (c >= 0) {
            // The line feed counts against the length, as it would in the
            // buffer. A line that does not fit fails; it does not end the
            // table as if it were complete.
            if (line.size() >= kMaxLineLength) {
                failedLine = number;
                return false;
            }
            if (c == kLineFeed) {
                ended = true;
                break;
            }
            line += static_cast<char>(c);
            c = next();
        }
        if (!line.empty() && line[0] == kComment) continue;
        if (!line.empty() && line.back() == kCarriageReturn) line.pop_back();
        SRemapEntry entry;
        if (!ParseLine(line, kind, offset, entry)) {
            failedLine = number;
            return false;
        }
        entries.push_back(std::move(entry));
        if (!ended) return true;
    }
}

bool CRemapTable::LoadFromText(const std::string& text, uint8_t kind, int offset)
{
    Clear();
    size_t at = 0;
    return Load(
        [&]() -> int { return at < text.size() ? static_cast<unsigned char>(text[at++]) : -1; },
        kind, offset);
}

bool CRemapTable::LoadFromFile(const std::string& path, uint8_t kind, int offset)
{
    Clear();
    FILE* file = path.find('\0') == std::string::npos ? std::fopen(path.c_str(), "r") : nullptr;
    if (file == nullptr) {
        failedLine = kCannotOpen;
        return false;
    }
    const bool ok = Load([file]() -> int { return std::fgetc(file); }, kind, offset);
    std::fclose(file);
    return ok;
}

}  // namespace Ordivo
}  // namespace Lumora
