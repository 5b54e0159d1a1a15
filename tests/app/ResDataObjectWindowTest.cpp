// The clipboard data object as the window library sees it: the formats it
// offers each way, one delivery of the private block per size query, the
// SYLK size and text, the Unicode text, and formats it refuses to take.
#include "app/ResDataObject.h"
#include "app/WindowTestSupport.h"

#include "platform/LittleEndian.h"
#include "songdb/SingleTDSongStorage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace Lumora::Ordivo;

namespace {

std::shared_ptr<SingleTDSongStorage> Entry(const wchar_t* name)
{
    return std::make_shared<SingleTDSongStorage>(name, kSongStyle, nullptr);
}

std::vector<uint8_t> Deliver(const ResDataObject& data, const wxDataFormat& format, bool& delivered)
{
    std::vector<uint8_t> bytes(data.GetDataSize(format));
    delivered = !bytes.empty() && data.GetDataHere(format, bytes.data());
    return bytes;
}

TEST(ResDataObjectTest, FormatsOfferedEachWay)
{
    ResDataObject data;
    ASSERT_EQ(data.GetFormatCount(wxDataObject::Get), 3u);
    ASSERT_EQ(data.GetFormatCount(wxDataObject::Set), 1u);
    wxDataFormat get[3];
    data.GetAllFormats(get, wxDataObject::Get);
    EXPECT_EQ(get[0], ResDataObject::GetResDataFormat());
    EXPECT_EQ(get[1], ResDataObject::GetSylkFormat());
    EXPECT_EQ(get[2], wxDataFormat(wxDF_UNICODETEXT));
    wxDataFormat set[1];
    data.GetAllFormats(set, wxDataObject::Set);
    EXPECT_EQ(set[0], ResDataObject::GetResDataFormat());
    EXPECT_EQ(data.GetPreferredFormat(wxDataObject::Get), ResDataObject::GetResDataFormat());
    EXPECT_EQ(ResDataObject::GetResDataFormat().GetId(), "Umbo.Resource");
    // Nothing added: every size is 0.
    for (const wxDataFormat& format : get) EXPECT_EQ(data.GetDataSize(format), 0u);
}

TEST(ResDataObjectTest, OneDeliveryPerSizeQueryAndARoundTrip)
{
    ResDataObject sent;
    for (const wchar_t* name : {L"First", L"Second", L"Third"}) sent.AddResource(Entry(name));
    const wxDataFormat format = ResDataObject::GetResDataFormat();
    const size_t size = sent.GetDataSize(format);
    ASSERT_GT(size, 4u);
    std::vector<uint8_t> block(size);
    EXPECT_TRUE(sent.GetDataHere(format, block.data()));
    EXPECT_EQ(GetLE32(block.data()), ResDataObject::GetCurrentProcessId());
    // A second delivery needs a second size query.
    std::vector<uint8_t> again(size);
    EXPECT_FALSE(sent.GetDataHere(format, again.data()));
    bool delivered = false;
    EXPECT_EQ(Deliver(sent, format, delivered).size(), size);
    EXPECT_TRUE(delivered);

    ResDataObject received;
    ASSERT_TRUE(received.SetData(format, block.size(), block.data()));
    ASSERT_EQ(received.GetResourceCount(), 3u);
    EXPECT_EQ(received.GetResource(0)->GetName(0), L"First");
    EXPECT_EQ(received.GetResource(2)->GetName(0), L"Third");
    EXPECT_EQ(received.GetResource(3), nullptr);
    EXPECT_EQ(received.GetSourceProcessId(), ResDataObject::GetCurrentProcessId());
    // A received object sends nothing.
    EXPECT_EQ(received.GetDataSize(format), 0u);

    // The SYLK form: 640 bytes announced per resource, the text with its 0.
    EXPECT_EQ(sent.GetDataSize(ResDataObject::GetSylkFormat()), 1920u);
    const std::vector<uint8_t> sylk = Deliver(sent, ResDataObject::GetSylkFormat(), delivered);
    ASSERT_TRUE(delivered);
    const std::string text(reinterpret_cast<const char*>(sylk.data()));
    EXPECT_EQ(text.rfind("ID;PLUMFF\r\n", 0), 0u);
    EXPECT_EQ(text.substr(text.size() - 3), "E\r\n");
    EXPECT_NE(text.find("C;X2;Y4;K\"Third\""), std::string::npos);
    // The announced size goes out whole: after the text and its 0 only
    // zeros, whatever the buffer held.
    std::vector<uint8_t> filled(sent.GetDataSize(ResDataObject::GetSylkFormat()), 0xAA);
    ASSERT_TRUE(sent.GetDataHere(ResDataObject::GetSylkFormat(), filled.data()));
    EXPECT_EQ(std::memcmp(filled.data(), sylk.data(), text.size()), 0);
    EXPECT_EQ(std::count(filled.begin() + long(text.size()), filled.end(), uint8_t(0)),
              long(filled.size() - text.size()));

    // The Unicode text form holds the table.
    const wxDataFormat unicode(wxDF_UNICODETEXT);
    const std::vector<uint8_t> plain = Deliver(sent, unicode, delivered);
    ASSERT_TRUE(delivered);
    wxTextDataObject reader;
    ASSERT_TRUE(reader.SetData(unicode, plain.size(), plain.data()));
    EXPECT_NE(reader.GetText().Find(wxS("Second")), wxNOT_FOUND);
    EXPECT_NE(reader.GetText().Find(wxS("| Num. |")), wxNOT_FOUND);
}

TEST(ResDataObjectTest, RefusedFormatsAndUnreadableBlocks)
{
    ResDataObject sent;
    sent.AddResource(Entry(L"Kept"));
    bool delivered = false;
    const std::vector<uint8_t> block = Deliver(sent, ResDataObject::GetResDataFormat(), delivered);
    ASSERT_TRUE(delivered);

    struct Row {
        const char* name;
        wxDataFormat format;
        std::vector<uint8_t> bytes;
        size_t countAfter;
    };
    const Row rows[] = {
        {"text format", wxDataFormat(wxDF_UNICODETEXT), block, 1},
        {"SYLK format", ResDataObject::GetSylkFormat(), block, 1},
        // Unreadable data in the private format still replaces what the
        // last one brought: a drop target never hands on an earlier drop.
        {"shorter than the identifier", ResDataObject::GetResDataFormat(), {1, 2}, 0},
        {"no resource file", ResDataObject::GetResDataFormat(), std::vector<uint8_t>(40, 0), 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ResDataObject target;
        ASSERT_TRUE(target.SetData(ResDataObject::GetResDataFormat(), block.size(), block.data()));
        EXPECT_FALSE(target.SetData(row.format, row.bytes.size(), row.bytes.data()));
        EXPECT_EQ(target.GetResourceCount(), row.countAfter);
        EXPECT_EQ(target.GetSourceProcessId(),
                  row.countAfter ? ResDataObject::GetCurrentProcessId() : 0u);
    }
    // The sender was not turned into a receiver by a refused format.
    EXPECT_FALSE(sent.SetData(wxDataFormat(wxDF_UNICODETEXT), block.size(), block.data()));
    EXPECT_GT(sent.GetDataSize(ResDataObject::GetResDataFormat()), 0u);
}

}  // namespace
