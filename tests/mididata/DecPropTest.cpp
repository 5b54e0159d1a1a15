// The property stream decoder: what ends a stream, photos and states taken
// mid-stream, the stored forms and the re-encoders.
#include "CodecTestSupport.h"

#include "mididata/MStream.h"
#include "mididata/TimedEvents.h"
#include "platform/Chunk.h"

#include <cstdlib>
#include <cstring>

namespace {

class DecPropTest : public CodecTest {
protected:
    void SetUp() override
    {
        CodecTest::SetUp();
        // ReadObject without a given object has to create one from the class number in the stream,
        // which needs the classes registered. This runs before each test, so registering again has
        // to be harmless.
        RegisterDecoderClasses();
    }

    static SPlainEvent Eot() { return Meta(0x2F, {}); }
    // Meta type 0x7E is internal: with the byte 0 the event only carries time, while the byte 1
    // ends the stream.
    static SPlainEvent Null() { return Meta(0x7E, {0}); }

    // A stream with groups of every class.
    static std::vector<uint8_t> Song()
    {
        // Eight groups go in and eight records come out, but not one for one. The two notes at 0
        // become a record each, with durations 192 and 384 taken from their note offs, which leave
        // no records. So nothing remains at 192, and only the kind 4 event at 384.
        return Encode({{0, {Meta(0x51, {7, 0xA1, 0x20})}},
                       {0, {Channel(1, 0, 60, 90), Channel(1, 1, 64, 80)}},
                       {96, {SysEx({0xF0, 0x43, 0x10, 0xF7})}},
                       {192, {Channel(0, 0, 60, 0)}},
                       {200, {Channel(3, 2, 7, 100)}},
                       {384, {Channel(0, 1, 64, 0), Channel(4, 3, 5, 0)}},
                       {400, {Meta(0x01, Filled(40, 0x61))}},
                       {500, {Eot()}}});
    }
};

TEST_F(DecPropTest, WhatEndsAStream)
{
    // A byte with its top bit set before the kind is the time delta: 0x85 0x09 0x7E 0x00 0x01 0x01
    // is delta 5, kind 9 (meta), type 0x7E, a two-byte length of 1 and the byte 1. Without a delta
    // the time stays. Most rows open with 0x04 0x81, a readable event at time 0, to show that
    // damage further on does not take back groups already read.
    struct SRow {
        const char* name;
        std::vector<uint8_t> bytes;
        std::vector<SPlainGroup> groups;
    } rows[] = {
        {"end of track first", Bytes({0x09, 0x2F, 0x00, 0x00, 0x04, 0x81}), {{0, {Eot()}}}},
        {"internal end event",
         Bytes({0x85, 0x09, 0x7E, 0x00, 0x01, 0x01, 0x04, 0x81}),
         {{5, {Meta(0x7E, {1})}}}},
        {"end kind",
         Bytes({0x04, 0x81, 0x83, 0x1F, 0x80, 0x04, 0x82}),
         {{0, {Channel(4, 0, 1, 0)}}}},
        {"no end marker: the data length",
         Bytes({0x04, 0x81, 0x82, 0x04, 0x82}),
         {{0, {Channel(4, 0, 1, 0)}}, {2, {Channel(4, 0, 2, 0)}}}},
        {"a cut last record", Bytes({0x04, 0x81, 0x82, 0x03, 0x07}), {{0, {Channel(4, 0, 1, 0)}}}},
        {"a meta length beyond the data",
         Bytes({0x04, 0x81, 0x09, 0x01, 0x7F, 0x7F, 0x41}),
         {{0, {Channel(4, 0, 1, 0)}}}},
        {"a SysEx mode above 3",
         Bytes({0x04, 0x81, 0x81, 0x0A, 0x05, 0x00, 0x01, 0x81, 0x04, 0x82}),
         {{0, {Channel(4, 0, 1, 0)}}}},
        {"an unknown kind 20 gives a null event",
         Bytes({0x04, 0x81, 0x83, 0x14, 0x01, 0x80, 0x04, 0x82}),
         {{0, {Channel(4, 0, 1, 0)}}, {3, {Null()}}, {3, {Channel(4, 0, 2, 0)}}}},
        {"a declined kind 30 carries its delta",
         Bytes({0x04, 0x81, 0x85, 0x1E, 0x80, 0x83, 0x04, 0x82}),
         {{0, {Channel(4, 0, 1, 0)}}, {8, {Channel(4, 0, 2, 0)}}}},
        {"a skip that passes the data",
         Bytes({0x04, 0x81, 0x83, 0x14, 0x01, 0x02}),
         {{0, {Channel(4, 0, 1, 0)}}}},
        {"empty", {}, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A copy of exactly the data: the sanitizer sees any read beyond it.
        std::unique_ptr<uint8_t[]> data(new uint8_t[row.bytes.size() + 1]);
        if (!row.bytes.empty()) std::memcpy(data.get(), row.bytes.data(), row.bytes.size());
        CDecProp dec(row.bytes.empty() ? nullptr : data.get(), uint32_t(row.bytes.size()));
        EXPECT_EQ(ReadAll(dec), row.groups);
        // Damaged data end the stream just as an end marker does; a reader's loop relies on this
        // to stop.
        EXPECT_TRUE(dec.IsAtEnd());
    }
}

TEST_F(DecPropTest, PhotoOrStateTakenMidStreamGivesTheSameRemainingEvents)
{
    const std::vector<uint8_t> bytes = Song();
    // Stops 0 to 8 run from the position before the first of the eight records to the one after
    // the last.
    for (int stop = 0; stop < 9; ++stop) {
        SCOPED_TRACE(stop);
        CDecProp dec(bytes.data(), uint32_t(bytes.size()));
        dec.Begin();
        for (int i = 0; i < stop && !dec.IsAtEnd(); ++i) {
            SMidiEventNode* chain = nullptr;
            dec.GetNextEvent(chain);
            FreeEventChain(chain);
        }
        CPhotosList list;
        list.AddParticipant(&dec);
        ASSERT_TRUE(list.TakePhoto(dec.GetAbsoluteTime()));
        CDMStream state(64);
        ASSERT_TRUE(dec.WriteState(state));
        // Reading the rest moves the decoder to its end, so the restore below has something to
        // undo, and it supplies the expected groups.
        const std::vector<SPlainGroup> rest = ReadAll(dec, false);

        ASSERT_EQ(list.RestoreAtOrBefore(dec.GetAbsoluteTime()), list.GetNthKey(0));
        EXPECT_EQ(ReadAll(dec, false), rest) << "after the photo";

        // A new decoder without Begin: the state alone has to supply the time and the position.
        CDecProp other(bytes.data(), uint32_t(bytes.size()));
        CBufStream in;
        in.Attach(false, state.GetStart(), state.GetOffset());
        ASSERT_TRUE(other.ReadState(in));
        EXPECT_EQ(ReadAll(other, false), rest) << "after the state";

        // One Begin serves both decoders: the copy takes over the position and then moves
        // independently of its source.
        dec.Begin();
        CDecProp copy;
        ASSERT_TRUE(copy.CopyFrom(dec));
        EXPECT_EQ(ReadAll(copy, false), ReadAll(dec, false)) << "a copy reads on alike";
        // The stream leaves its buffer to the caller, and the attached reader still points into
        // it, so it is freed last.
        std::free(state.GetStart());
    }
}

TEST_F(DecPropTest, StateOffsetOutsideTheDataIsRefused)
{
    const std::vector<uint8_t> bytes = Song();
    CDecProp dec(bytes.data(), uint32_t(bytes.size()));
    dec.Begin();
    for (int i = 0; i < 3; ++i) {
        SMidiEventNode* chain = nullptr;
        dec.GetNextEvent(chain);
        FreeEventChain(chain);
    }
    // Taken before the attempt as the reference: had the refused state changed the time or the
    // position, the remaining groups would differ.
    CDecProp unchanged;
    ASSERT_TRUE(unchanged.CopyFrom(dec));
    CDMStream state(64);
    state.Write(7u);
    state.Write(1);
    // bytes.size() is the end position, so one more is the smallest offset outside the data. The
    // time 7 stands before it in the stream and must not have been applied.
    state.Write(static_cast<unsigned int>(bytes.size() + 1));
    state.Write(static_cast<unsigned char>(0));
    CBufStream in;
    in.Attach(false, state.GetStart(), state.GetOffset());
    EXPECT_FALSE(dec.ReadState(in));
    EXPECT_EQ(ReadAll(dec, false), ReadAll(unchanged, false))
        << "the refused state changed nothing";
    std::free(state.GetStart());
}

TEST_F(DecPropTest, RefusedPhotoLeavesTheTimeAsItWas)
{
    const std::vector<uint8_t> bytes = Song();
    // A photo holds the time (4 bytes), then the record part with offset (4) and channel (1), 9
    // bytes in all. Both rows carry a usable time and fail later, which shows that the time is not
    // applied until the rest has been accepted.
    struct SRow {
        const char* name;
        uint32_t offset;
        bool withRecordPart;
    } rows[] = {
        {"an offset beyond the data", uint32_t(bytes.size() + 1), true},
        {"a photo without the record part", 0, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        CDecProp dec(bytes.data(), uint32_t(bytes.size()));
        dec.Begin();
        for (int i = 0; i < 3; ++i) {
            SMidiEventNode* chain = nullptr;
            dec.GetNextEvent(chain);
            FreeEventChain(chain);
        }
        CDecProp unchanged;
        ASSERT_TRUE(unchanged.CopyFrom(dec));
        CPhoto photo(7);
        ASSERT_TRUE(photo.Allocate(row.withRecordPart ? 9 : 4));
        // After three records, the first meta event and the two notes, the decoder stands at time
        // 0, so a 7 that was applied would show.
        const uint32_t time = 7;
        ASSERT_TRUE(photo.Put(&time, sizeof time));
        if (row.withRecordPart) {
            const uint8_t channel = 0;
            ASSERT_TRUE(photo.Put(&row.offset, sizeof row.offset));
            ASSERT_TRUE(photo.Put(&channel, sizeof channel));
        }
        photo.Rewind();
        EXPECT_FALSE(dec.RestorePhoto(photo, 0));
        EXPECT_EQ(dec.GetAbsoluteTime(), unchanged.GetAbsoluteTime());
        EXPECT_EQ(ReadAll(dec, false), ReadAll(unchanged, false))
            << "the refused photo changed nothing";
    }
}

TEST_F(DecPropTest, SaveAndRestoreCursor)
{
    const std::vector<uint8_t> bytes = Song();
    CDecProp dec(bytes.data(), uint32_t(bytes.size()));
    dec.Begin();
    SMidiEventNode* chain = nullptr;
    dec.GetNextEvent(chain);
    FreeEventChain(chain);
    dec.SaveCursor();
    // Reading on to the end moves the cursor as far as it goes, so the second pass can match only
    // if RestoreCursor brings back both position and time.
    const std::vector<SPlainGroup> rest = ReadAll(dec, false);
    dec.RestoreCursor();
    EXPECT_EQ(ReadAll(dec, false), rest);
}

TEST_F(DecPropTest, SeekFindRecordAndFilters)
{
    const std::vector<uint8_t> bytes = Song();
    CDecProp dec(bytes.data(), uint32_t(bytes.size()), 500u);
    dec.Seek(150);
    SMidiEventNode* chain = nullptr;
    dec.GetNextEvent(chain);
    EXPECT_EQ(dec.GetAbsoluteTime(), 200u) << "the note off at 192 only patched its note";
    FreeEventChain(chain);

    uint32_t before = 0;
    // FindRecord gives the record that follows time 150 and the absolute time before that record's
    // delta. 0xE8 is the delta 0x68 = 104, and 96 + 104 = 200; the note off at 192 left no record
    // to count from.
    const uint8_t* record = dec.FindRecord(150, before);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(before, 96u);
    EXPECT_EQ(std::vector<uint8_t>(record, record + 4), Bytes({0xE8, 0x43, 0x01, 0x07}))
        << "the controller at 200: delta, kind, channel 1 -> 2";
    EXPECT_EQ(dec.FindRecord(100000, before), nullptr);

    struct CNoChannel : CDecProp {
        using CDecProp::CDecProp;
        // This refuses four of the eight records: the two notes, the controller and the kind 4
        // event. Each comes back as a null event, so the count stays 8 and no time is lost.
        bool AcceptChannelEvent(const SMidiEvent&) override { return false; }
    } filtered(bytes.data(), uint32_t(bytes.size()));
    filtered.Begin();
    std::vector<std::vector<SPlainEvent>> groups;
    while (!filtered.IsAtEnd()) {
        SMidiEventNode* c = nullptr;
        filtered.GetEventsFiltered(c);
        if (!c) break;
        groups.push_back(PlainChain(c));
        FreeEventChain(c);
    }
    for (const auto& g : groups)
        // clang-format off
        for (const SPlainEvent& e : g) EXPECT_NE(kEventKindClass[e.word & 0xF], 0) << "no channel event is left";
    EXPECT_EQ(groups.size(), 8u) << "rejected groups keep their time as null events";
    // clang-format on
}

TEST_F(DecPropTest, ObjectsRoundTripThroughTheRegistryInBothStoredForms)
{
    const std::vector<uint8_t> bytes = Song();
    CDecProp dec(bytes.data(), uint32_t(bytes.size()), 500u);
    // Read before anything is stored, because WriteObject moves the decoder onto the stream's copy
    // of the data.
    const std::vector<SPlainGroup> groups = ReadAll(dec);

    // Host order in a memory stream: {length, end time, data}.
    CDMStream stream(64);
    // One byte leaves the stream at offset 1, so the class number has to skip to 4. It takes 2
    // bytes, and length and end time take 8, which puts the data at 14.
    stream.PutByte(0xEE);  // the class number is aligned to 4
    ASSERT_TRUE(WriteObject(dec, stream));
    ASSERT_EQ(stream.GetOffset(), 4u + 2 + 8 + bytes.size());
    EXPECT_EQ(dec.GetData(), stream.GetStart() + 14) << "re-based on the stream";
    EXPECT_EQ(ReadAll(dec), groups);

    CBufStream in;
    in.Attach(false, stream.GetStart(), stream.GetOffset());
    in.SetOffset(1);
    std::unique_ptr<CDMSerial> made(ReadObject(nullptr, in));
    ASSERT_NE(made, nullptr);
    auto* read = dynamic_cast<CDecProp*>(made.get());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetEndTime(), 500);
    EXPECT_EQ(ReadAll(*read), groups);

    // Big-endian in a chunk: {end time, length, data}.
    CChunkOrphan chunk(SChunkHdr(CHUNK_ID_TAG_LIST, 0));
    in.SetOffset(1);
    std::unique_ptr<CDMSerial> exported(ReadObjectWith(nullptr, in, chunk));
    ASSERT_NE(exported, nullptr);
    ASSERT_TRUE(chunk.Rewind());
    ASSERT_EQ(chunk.GetDataSize(), 8 + bytes.size());
    std::vector<uint8_t> stored(chunk.GetBuffer(), chunk.GetBuffer() + chunk.GetDataSize());
    // 0x01F4 is the end time 500. The length fits into the last byte because Song is shorter than
    // 256 bytes.
    EXPECT_EQ(std::vector<uint8_t>(stored.begin(), stored.begin() + 8),
              Bytes({0, 0, 0x01, 0xF4, 0, 0, 0, int(bytes.size())}));
    EXPECT_EQ(std::vector<uint8_t>(stored.begin() + 8, stored.end()), bytes);

    // Back into a memory stream: the same bytes as WriteObject wrote.
    CDMStream imported(64);
    imported.PutByte(0xEE);
    CDecProp target;
    EXPECT_EQ(target.ImportFromChunk(chunk, imported), 0);
    // The comparison starts at 4, where the class number stands, because bytes 1 to 3 are
    // alignment padding.
    EXPECT_EQ(
        std::vector<uint8_t>(imported.GetStart() + 4, imported.GetStart() + imported.GetOffset()),
        std::vector<uint8_t>(stream.GetStart() + 4, stream.GetStart() + stream.GetOffset()));
    std::free(imported.GetStart());
    std::free(stream.GetStart());
}

TEST_F(DecPropTest, StoredFormsCheckTheirLengths)
{
    {
        SCOPED_TRACE("a stream whose length passes its end");
        // A stream that could grow: the data must already be there.
        CDMStream in(16);
        // The header announces 1000 bytes and ten follow. A growing stream could make room for the
        // rest, which would hide that the data are missing.
        in.Write(1000u);
        in.Write(5u);
        for (int i = 0; i < 10; ++i) in.PutByte(0x81);
        const uint32_t size = in.GetSize();
        in.SetOffset(0);
        const std::vector<uint8_t> bytes = Song();
        CDecProp dec(bytes.data(), uint32_t(bytes.size()));
        EXPECT_FALSE(dec.ReadFromStream(in));
        EXPECT_EQ(dec.GetData(), bytes.data()) << "what it held stays";
        EXPECT_EQ(in.GetSize(), size) << "nothing grew";
        std::free(in.GetStart());
    }
    {
        SCOPED_TRACE("a chunk whose length passes its data");
        const std::vector<uint8_t> stored = Bytes({0, 0, 0, 9, 0x7F, 0xFF, 0xFF, 0xF0, 0x04, 0x81});
        CChunkOrphan chunk(SChunkHdr(CHUNK_ID_TAG_LIST, uint32_t(stored.size())), stored.data(),
                           true);
        CDMStream out(16);
        CDecProp dec;
        EXPECT_EQ(dec.ImportFromChunk(chunk, out), 3);
        EXPECT_LT(out.GetSize(), 1000u) << "no room made for the announced length";
        std::free(out.GetStart());
    }
    {
        SCOPED_TRACE("another class number");
        CDMStream s(16);
        // An object that is passed in is filled only if the stored class number is its own, and 12
        // is not the number of CDecProp.
        ASSERT_TRUE(WriteClassId(s, 12));
        CBufStream in;
        in.Attach(false, s.GetStart(), s.GetOffset());
        CDecProp dec;
        EXPECT_EQ(ReadObject(&dec, in), nullptr);
        in.SetOffset(0);
        EXPECT_FALSE(dec.SkipChecked(in));
        std::free(s.GetStart());
    }
}

TEST_F(DecPropTest, BuildFromAnotherDecoder)
{
    const std::vector<uint8_t> bytes = Song();
    CDecProp source(bytes.data(), uint32_t(bytes.size()), 500u);
    const std::vector<SPlainGroup> groups = ReadAll(source);
    CDMStream stream(64);
    stream.PutByte(0x11);
    CDecProp built;
    // The source was read to its end just above, so the build has to start it over by itself.
    // Equal bytes show that decoding and encoding again loses nothing, including the durations
    // made from note offs.
    ASSERT_TRUE(built.BuildFrom(source, stream, true));
    EXPECT_EQ(built.GetLength(), bytes.size());
    EXPECT_EQ(built.GetEndTime(), 500);
    EXPECT_EQ(std::vector<uint8_t>(built.GetData(), built.GetData() + built.GetLength()), bytes);
    EXPECT_EQ(ReadAll(built), groups);
    EXPECT_EQ(stream.GetStart()[0], 0x11);
    std::free(stream.GetStart());
}

TEST_F(DecPropTest, BuildFromADecoderReadingTheSameStream)
{
    // The source reads data stored in the very stream the build inserts into,
    // and the build makes that stream grow: the source must never see it move.
    const std::vector<uint8_t> bytes = Song();
    CDecProp original(bytes.data(), uint32_t(bytes.size()), 500u);
    const std::vector<SPlainGroup> groups = ReadAll(original);
    CDMStream stream(0);
    ASSERT_TRUE(original.WriteToStream(stream));
    // Copied out because growing may move the block, which would leave a pointer to the old bytes
    // dangling.
    const std::vector<uint8_t> stored(stream.GetStart(), stream.GetStart() + stream.GetOffset());
    stream.SetOffset(0);
    CDecProp source;
    ASSERT_TRUE(source.ReadFromStream(stream));
    ASSERT_EQ(stream.GetOffset(), stream.GetSize())
        << "no room left: the build must grow the block";

    CDecProp built;
    ASSERT_TRUE(built.BuildFrom(source, stream, true));
    EXPECT_EQ(built.GetLength(), bytes.size());
    EXPECT_EQ(built.GetEndTime(), 500);
    EXPECT_EQ(ReadAll(built), groups);
    EXPECT_EQ(std::vector<uint8_t>(stream.GetStart(), stream.GetStart() + stored.size()), stored)
        << "the stored data before the insertion stay";
    // The build adds the encoded data alone, without the length and end time that WriteToStream
    // puts in front.
    EXPECT_EQ(stream.GetOffset(), stored.size() + bytes.size());
    std::free(stream.GetStart());
}

TEST_F(DecPropTest, TimedEventListsReencode)
{
    STimedEvents* first = AllocTimedEvents(0);
    STimedEvents* second = AllocTimedEvents(96);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    first->SetChain(Chain({Channel(1, 0, 60, 90)}));
    second->SetChain(Chain({Channel(0, 0, 60, 10)}));
    first->SetNext(second);
    // Both events join into one of kind 7: the note off at 96 gives duration 96 and release
    // velocity 10, packed as 96 | 10 << 24 in the data word.
    const std::vector<SPlainGroup> expected{{0, {Note(7, 0, 60, 90, 96, 10)}}};

    CDMStream stream(64);
    CDecProp dec;
    ASSERT_TRUE(dec.EncodeTimedEvents(first, stream));
    EXPECT_EQ(ReadAll(dec), expected);
    EXPECT_EQ(dec.GetEndTime(), 96);

    std::vector<uint8_t> space(32, 0);  // each record checks for 11 bytes of room
    CDecProp inPlace(space.data(), uint32_t(space.size()));
    // Encoding leaves the list as it was, so the same list serves the attempts that follow.
    ASSERT_TRUE(inPlace.EncodeTimedEventsInPlace(first));
    EXPECT_EQ(inPlace.GetLength(), 6u);
    EXPECT_EQ(ReadAll(inPlace), expected);

    std::vector<uint8_t> tiny(3, 0);
    CDecProp small(tiny.data(), uint32_t(tiny.size()));
    // Three bytes are less than the room checked for, so no record is written and the length
    // becomes 0.
    EXPECT_FALSE(small.EncodeTimedEventsInPlace(first)) << "the data do not grow";
    EXPECT_EQ(small.GetLength(), 0u);
    const uint8_t constant[4] = {};
    CDecProp readOnly(constant, 4);
    EXPECT_FALSE(readOnly.EncodeTimedEventsInPlace(first));

    // Data found in a stream over read-only bytes stay read-only, and so do
    // data a read-only stream relocates to; a writable stream's are written.
    std::vector<uint8_t> stored(8 + 32, 0);
    stored[0] = 32;  // host-order length, end time 0, then the data
    // Read-only goes first because the writable pass may change the stored bytes. The snapshot in
    // each pass is what the read-only checks compare with.
    for (const bool writable : {false, true}) {
        SCOPED_TRACE(writable ? "writable stream" : "read-only stream");
        const std::vector<uint8_t> before = stored;
        CBufStream in;
        in.Attach(writable, stored.data(), uint32_t(stored.size()));
        CDecProp fromStream;
        ASSERT_TRUE(fromStream.ReadFromStream(in));
        EXPECT_EQ(fromStream.EncodeTimedEventsInPlace(first), writable);
        EXPECT_TRUE(writable || stored == before) << "the caller's bytes are untouched";

        // The decoder starts on a writable buffer of its own, so a refusal after Relocate shows
        // that writability follows the stream and not the earlier data.
        std::vector<uint8_t> own(32, 0);
        CDecProp relocated(own.data(), uint32_t(own.size()));
        in.SetOffset(0);
        ASSERT_TRUE(relocated.Relocate(in));
        EXPECT_EQ(relocated.EncodeTimedEventsInPlace(first), writable);
        EXPECT_TRUE(writable || stored == before)
            << "the caller's bytes are untouched after a relocation";
    }

    FreeTimedEventList(first);
    std::free(stream.GetStart());
}

}  // namespace
