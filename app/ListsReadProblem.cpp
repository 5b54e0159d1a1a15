/*
 * Builds one sentence about lists lost from a file out of the reader's skipped positions and
 * errors. ListsNotReadLine sorts the positions into named and unnamed, joins them through
 * Enumeration, then appends the errors in parentheses. It also collects in folded the lines its
 * sentence replaces.
 */
#include "app/ListsReadProblem.h"

#include "songdb/ChunkedFileReader.h"
#include "songdb/ResourceFileImporter.h"

namespace {

// "'A'", "'A' and 'B'", "'A', 'B' and 'C'".
wxString Enumeration(const std::vector<wxString>& items)
{
    wxString text;
    for (size_t n = 0; n < items.size(); ++n) {
        // With three items, n = 1 gets a comma and n = 2, the last, gets "and".
        if (n > 0) text += n + 1 == items.size() ? wxS(" and ") : wxS(", ");
        text += items[n];
    }
    return text;
}

}  // namespace

wxString ListsNotReadLine(const Lumora::Ordivo::ResourceFileImporter& importer,
                          const wxString& fileName, std::vector<std::wstring>& folded)
{
    // Cleared before the early return, so a caller's old lines never remain.
    folded.clear();
    const Lumora::Ordivo::ChunkedFileReader& reader = importer.GetReader();
    const std::vector<uint32_t>& lost = reader.GetSkippedItems();
    if (!reader.IsOpen() || lost.empty()) return wxString();

    std::vector<wxString> named;
    size_t unnamed = 0;
    for (const uint32_t position : lost) {
        std::wstring name;
        if (reader.GetItemName(position, name))
            named.push_back(wxS("'") + wxString(name) + wxS("'"));
        else
            ++unnamed;
    }
    std::vector<wxString> items = named;
    wxString lists;
    if (named.empty()) {
        lists =
            wxString::Format(wxS("%zu "), unnamed) + (unnamed == 1 ? wxS("list") : wxS("lists"));
    } else {
        // Two names and three unnamed give "the lists 'A', 'B' and 3 others"; the count becomes
        // one more item, so even a single name then takes the plural.
        if (unnamed > 0)
            items.push_back(wxString::Format(wxS("%zu "), unnamed) +
                            (unnamed == 1 ? wxS("other") : wxS("others")));
        lists = (items.size() == 1 ? wxS("the list ") : wxS("the lists ")) + Enumeration(items);
    }

    // A recovered root alone counts as damage; cut short also needs more bytes declared than the
    // buffer holds.
    const bool cutShort =
        reader.IsRootRecovered() && reader.GetDeclaredFileSize() > reader.GetBufferSize();
    wxString line = fileName +
                    (cutShort ? wxS(": the file is cut short; ") : wxS(": the file is damaged; ")) +
                    lists + wxS(" could not be read");
    // The reader's account, after the plain words.
    wxString account;
    for (const std::wstring& error : reader.GetErrors()) {
        folded.push_back(error);
        account += (account.empty() ? wxString() : wxString(wxS("; "))) + wxString(error);
    }
    if (!account.empty()) line += wxS(" (") + account + wxS(")");
    // Where a file cut short ends is the importer's last line; the words
    // above say it.
    if (reader.IsRootRecovered() && !importer.GetDropped().empty())
        folded.push_back(importer.GetDropped().back());
    return line;
}
