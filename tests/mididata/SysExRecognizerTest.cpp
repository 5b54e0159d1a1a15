// The recognizer tree: the comparator's rules, branching, refused messages
// that leave the tree as it was, recognition of whole and short messages
// and the device byte.
#include "SysExTestSupport.h"

#include "mididata/InstrumentSysEx.h"
#include "mididata/SysExBuilder.h"
#include "mididata/SysExRecognizer.h"
#include "mididata/SysExService.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace SysExTest;

namespace {

// The result tells the tree what to do with two fields at the same place. 0 means that no byte
// fits both, so they can be branches side by side; 1 means that they are the same and can share a
// node; 2 means that a byte could fit both, or that they cannot be told apart, and the message is
// refused. The conflict tests below rest on these three answers.
TEST(SysExComparator, OneRowPerRule)
{
    using F = std::shared_ptr<IFieldDescriptor>;
    auto constant = [](uint8_t v) -> F { return std::make_shared<CConstantField>(v); };
    auto param = [](char id, uint8_t lo, uint8_t hi) -> F {
        return std::make_shared<CParameterField>(id, lo, hi);
    };
    // The bits per byte are fixed at 7; the rows vary only the identifier, the total bits and the
    // order.
    auto longp = [](char id, uint8_t bits, uint32_t order) -> F {
        return std::make_shared<CLongParameterField>(id, bits, 7, order);
    };
    auto buffer = [](char id, uint32_t length, uint32_t packing) -> F {
        return std::make_shared<CBufferField>(id, length, packing);
    };
    auto local = [](uint32_t l) -> F { return std::make_shared<CLocalValueField>(l); };

    struct Row {
        const char* name;
        F x;
        F y;
        // Both ends belong to a parameter's range: 0-4 against 5-9 gives 0, but 0-5 against 5-9
        // shares the value 5 and gives 2. Being the same needs the identifier too, so E and V over
        // one range give 2 and not 1.
        int result;
    } rows[] = {
        {"equal constants", constant(5), constant(5), 1},
        {"different constants", constant(5), constant(6), 0},
        {"constant inside the parameter's range", constant(5), param('E', 0, 14), 2},
        {"parameter's range holding the constant", param('E', 0, 14), constant(5), 2},
        {"constant outside the parameter's range", constant(0x20), param('E', 0, 14), 0},
        {"parameters of one range and identifier", param('E', 0, 14), param('E', 0, 14), 1},
        {"parameters of one range, other identifiers", param('E', 0, 14), param('V', 0, 14), 2},
        {"parameters of disjoint ranges", param('E', 0, 4), param('V', 5, 9), 0},
        {"parameters of overlapping ranges", param('E', 0, 5), param('E', 5, 9), 2},
        {"long parameters alike", longp('M', 16, 0), longp('M', 16, 0), 1},
        {"long parameters alike, other identifiers", longp('M', 16, 0), longp('N', 16, 0), 2},
        {"long parameters of other sizes", longp('M', 16, 0), longp('M', 14, 0), 2},
        {"long parameters of other orders", longp('M', 16, 0), longp('M', 16, 1), 2},
        {"buffers alike", buffer('T', 24, 0), buffer('T', 24, 0), 1},
        {"buffers alike, other identifiers", buffer('T', 24, 0), buffer('D', 24, 0), 2},
        {"buffers of other lengths", buffer('T', 24, 0), buffer('T', 12, 0), 2},
        {"buffers of other packings", buffer('T', 24, 0), buffer('T', 24, 1), 2},
        {"equal locals", local(0), local(0), 1},
        {"different locals", local(0), local(3), 2},
        {"constant and local value", constant(0), local(0), 2},
        {"parameter and buffer", param('E', 0, 14), buffer('E', 1, 0), 2},
        {"long parameter and buffer", longp('M', 16, 0), buffer('M', 3, 0), 2},
    };
    CRecognizerTreeNode::CFieldsComparator comparator;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(comparator.Compare(*row.x, *row.y), row.result);
    }
}

// The tree as text: every field's dump, children indented under it.
void DumpTree(const CRecognizerTreeNode& node, int depth, std::string& out)
{
    // Leaves are printed before child nodes, whatever the order in which the messages were added,
    // so an expected text has to list them first at each level.
    for (const auto& leaf : node.GetLeaves())
        // clang-format off
        out += std::string(size_t(depth) * 2, ' ') + "leaf " + DumpFieldWithPrefixes(leaf->GetField())
               + " " + leaf->GetName() + "\n";
    // clang-format on
    for (const auto& child : node.GetChildren()) {
        out +=
            std::string(size_t(depth) * 2, ' ') + DumpFieldWithPrefixes(child->GetField()) + "\n";
        // The children of this node go one level deeper, which is two more spaces of indent.
        DumpTree(*child, depth + 1, out);
    }
}

// Starts below the root: the root has no field and gets no line. The tests compare this text
// before and after a refused message to show that nothing in the tree has changed.
std::string DumpTree(const CRecognizerTree& tree)
{
    std::string out;
    DumpTree(tree.GetRoot(), 0, out);
    return out;
}

class SysExRecognizerTest : public SysExTestBase {
protected:
    // A SysEx event of the bytes.
    std::unique_ptr<SMidiEvent> Event(const std::string& hex)
    {
        // The caller owns the event. A test may pass Event(...).get() straight to Recognize, as
        // the temporary lives until the end of that full expression, but must not keep the pointer
        // longer.
        auto event = std::make_unique<SMidiEvent>();
        const std::vector<uint8_t> bytes = Hex(hex);
        if (!bytes.empty())
            MakeSysEx(*event, bytes);
        else
            (void)event->InitSysEx(0);  // an empty SysEx has no bytes to fill
        return event;
    }
};

// The two messages agree in their first four fields, so these exist once in the tree. The fifth
// field differs, constant 0x00 against 0x02, and starts two branches. The last field of each
// message is a leaf that carries the message's name, and the fields before it are plain nodes.
TEST_F(SysExRecognizerTest, MessagesShareTheirLeadingNodesAndBranch)
{
    CInstrumentSysExMessage chord(EInstrumentMessage::ChordVariationSelection);
    CInstrumentSysExMessage style2(EInstrumentMessage::StyleParameters2);
    CRecognizerTree tree;
    CRecognizerTreeLeaf* a = tree.AddMessage(chord.GetDescriptor());
    CRecognizerTreeLeaf* b = tree.AddMessage(style2.GetDescriptor());
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(DumpTree(tree),
              "Constant 0x7D\n"
              "  Local Value: DeviceID\n"
              "    Constant 0x78\n"
              "      Constant 0x03\n"
              "        Constant 0x00\n"
              "          Parameter E(0x00-0x0E)\n"
              "            leaf Parameter V(0x00-0x05) LUMO Chord Variation Selection\n"
              "        Constant 0x02\n"
              "          Parameter T(0x00-0x07)\n"
              "            Parameter Y(0x00-0x04)\n"
              "              Parameter G(0x00-0x02)\n"
              "                Parameter E(0x00-0x01)\n"
              "                  Parameter D(0x00-0x01)\n"
              "                    leaf Parameter W(0x00-0x0B) LUMO Style Parameters\n");
    // Adding a known message again is not a conflict: every field compares as the same, and the
    // existing leaf comes back.
    EXPECT_EQ(tree.AddMessage(chord.GetDescriptor()), a) << "the same message, the same leaf";
    // The leaf 'V' is the seventh field, at position 7 after the F0, so its parent 'E' stands at
    // 6.
    EXPECT_EQ(a->GetParent()->GetPosition(), 6);
}

// The messages must not conflict with one another, or a single tree could not tell them apart. All
// are added before the first is recognised, so each template is tried against the full set of
// branches.
TEST_F(SysExRecognizerTest, AllEightMessagesLiveInOneTree)
{
    CRecognizerTree tree;
    std::vector<std::unique_ptr<CInstrumentSysExMessage>> messages;
    for (int m = 0; m < int(EInstrumentMessage::Count); ++m) {
        // The messages are kept in the vector because the second loop needs their templates and
        // descriptors again.
        messages.push_back(std::make_unique<CInstrumentSysExMessage>(EInstrumentMessage(m)));
        SCOPED_TRACE(m);
        EXPECT_NE(tree.AddMessage(messages.back()->GetDescriptor()), nullptr);
    }
    // Each message's own template is recognised as that message.
    for (const auto& message : messages) {
        const std::vector<uint8_t>& bytes = message->GetBuilder().GetTemplate();
        CRecognizerTreeLeaf* leaf = tree.Recognize(bytes.data(), uint32_t(bytes.size()));
        ASSERT_NE(leaf, nullptr);
        // The leaf has to stand where the message's last field does. The position is taken from
        // the descriptor, so the check holds for messages of any length.
        EXPECT_EQ(leaf->GetPosition(), message->GetDescriptor()
                                           .GetField(message->GetDescriptor().GetFieldCount() - 1)
                                           .GetPosition());
    }
}

// The stored path is 0x7D, device, 0x05 and then the leaf A(0-1). Each row describes a message
// that must be refused with its own text and without a trace in the tree, even when its first
// fields matched stored nodes.
TEST_F(SysExRecognizerTest, ConflictsLeaveTheTreeAsItWas)
{
    CRecognizerTree tree;
    CMessageDescriptor stored;
    stored.SetName("stored").AddConstant(0x7D).AddLocalValue(0).AddConstant(0x05).AddField(
        CParameterField('A', 0, 1));
    ASSERT_NE(tree.AddMessage(stored), nullptr);
    // Taken once before the loop. All rows use the same tree, so a node left by one refusal would
    // also fail the rows after it.
    const std::string before = DumpTree(tree);

    struct Row {
        const char* name;
        std::function<void(CMessageDescriptor&)> describe;
        const char* diagnostic;
        // clang-format off
    } rows[] = {
        {"a parameter beside the stored constant 0x05",
         [](CMessageDescriptor& d) {
             // The clash is at the third field: Z's range 0 to 14 holds the stored constant 5, so
             // a byte of 05 would fit both branches.
             d.SetName("new").AddConstant(0x7D).AddLocalValue(0).AddField(CParameterField('Z', 0, 14)).AddConstant(1);
         },
         "Field conflict in RecognizerTree while adding message 'new'.\n"
         "A Node cannot be added for [Parameter Z(0x00-0x0E)] to Node [Local Value: DeviceID] "
         "due to conflict with [Constant 0x05]."},
        // clang-format on
        {"a parameter beside the root's constant",
         [](CMessageDescriptor& d) {
             // The clash is at the very first field, as 0 to 127 holds 0x7D. The parent is then
             // the root, which has no field and appears as (null) in the text.
             d.SetName("top").AddField(CParameterField('P', 0, 127)).AddConstant(1).AddConstant(2);
         },
         "Field conflict in RecognizerTree while adding message 'top'.\n"
         "A Node cannot be added for [Parameter P(0x00-0x7F)] to Node [(null)] "
         "due to conflict with [Constant 0x7D]."},
        {"a last field that conflicts with the stored leaf",
         [](CMessageDescriptor& d) {
             // The same range as A under another identifier. The bytes of the two messages could
             // not be told apart, so the leaf is refused instead of shared.
             d.SetName("leaf").AddConstant(0x7D).AddLocalValue(0).AddConstant(0x05).AddField(
                 CParameterField('B', 0, 1));
         },
         "Field conflict in RecognizerTree while adding message 'leaf'.\n"
         "A Leaf cannot be added for [Parameter B(0x00-0x01)] to Node [Constant 0x05] "
         "due to conflict with [Parameter A(0x00-0x01)]."},
        {"a node where the stored message ends",
         [](CMessageDescriptor& d) {
             // The constant 0x01 lies in A's range 0 to 1, where the stored message already ends.
             // A byte of 01 would both finish one message and lead on into the other.
             d.SetName("longer")
                 .AddConstant(0x7D)
                 .AddLocalValue(0)
                 .AddConstant(0x05)
                 .AddConstant(0x01)
                 .AddConstant(0x02);
         },
         "Field conflict in RecognizerTree while adding message 'longer'.\n"
         "A Node cannot be added for [Constant 0x01] to Node [Constant 0x05] "
         "due to conflict with [Parameter A(0x00-0x01)]."},
        {"a leaf where the stored message goes on",
         [](CMessageDescriptor& d) {
             // The reverse case: the new message would end at the third field, where the stored
             // one goes on, and Q's range 0 to 9 holds 5. Its three fields are enough to get past
             // the length check that stops the message of two.
             d.SetName("shorter").AddConstant(0x7D).AddLocalValue(0).AddField(
                 CParameterField('Q', 0, 9));
         },
         "Field conflict in RecognizerTree while adding message 'shorter'.\n"
         "A Leaf cannot be added for [Parameter Q(0x00-0x09)] to Node [Local Value: DeviceID] "
         "due to conflict with [Constant 0x05]."},
        {"a message of two fields",
         [](CMessageDescriptor& d) { d.SetName("two").AddConstant(0x7D).AddLocalValue(0); },
         "Message too short in RecognizerTree while adding message 'two'."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new descriptor for every row, so that no field of the row before remains in it.
        CMessageDescriptor d;
        row.describe(d);
        EXPECT_EQ(tree.AddMessage(d), nullptr);
        EXPECT_EQ(tree.GetLastDiagnostic(), row.diagnostic);
        EXPECT_EQ(DumpTree(tree), before);
    }
}

// A refusal must remove only what the refused message added. Here the third message follows a path
// that earlier messages own, fails at its leaf, and must leave those nodes in place.
TEST_F(SysExRecognizerTest, NewBranchBelowSharedNodesAndNoLeftoverAfterARefusal)
{
    CRecognizerTree tree;
    CMessageDescriptor first;
    DescribeInstrument(first, "first", 1, 0);
    first.AddField(CParameterField('C', 0, 15));
    ASSERT_NE(tree.AddMessage(first), nullptr);
    // Shares four nodes, then adds two of its own before its leaf.
    CMessageDescriptor second;
    DescribeInstrument(second, "second", 1, 5);
    second.AddConstant(9).AddField(CParameterField('C', 0, 15));
    ASSERT_NE(tree.AddMessage(second), nullptr);
    const std::string before = DumpTree(tree);
    // A copy of the second message but for a leaf that conflicts.
    CMessageDescriptor third;
    DescribeInstrument(third, "third", 1, 5);
    // D has C's range but another identifier, so it conflicts with the leaf below constant 9 after
    // every field before it has matched.
    third.AddConstant(9).AddField(CParameterField('D', 0, 15));
    EXPECT_EQ(tree.AddMessage(third), nullptr);
    EXPECT_EQ(DumpTree(tree), before);
    // The marks of the first insertions are gone: a fourth message sharing
    // the path is placed, not mistaken for a leftover.
    CMessageDescriptor fourth;
    DescribeInstrument(fourth, "fourth", 1, 5);
    // Constant 10 differs from the stored 9, so it opens a new branch under the shared node and
    // then ends in a leaf of its own.
    fourth.AddConstant(10).AddConstant(1);
    EXPECT_NE(tree.AddMessage(fourth), nullptr);
}

// Gives each test a tree that already holds two messages, the sound off and the sound on, and
// keeps the leaf of each, so that a test can tell by pointer which one was recognised.
class SysExRecognizeTest : public SysExRecognizerTest {
protected:
    void SetUp() override
    {
        // The base class is set up first; the messages are made only afterwards, which is why they
        // are pointers filled here and not plain members.
        SysExRecognizerTest::SetUp();
        off = std::make_unique<CInstrumentSysExMessage>(EInstrumentMessage::SoundOff);
        on = std::make_unique<CInstrumentSysExMessage>(EInstrumentMessage::SoundOn);
        offLeaf = tree.AddMessage(off->GetDescriptor());
        onLeaf = tree.AddMessage(on->GetDescriptor());
        ASSERT_NE(offLeaf, nullptr);
        ASSERT_NE(onLeaf, nullptr);
    }
    void TearDown() override
    {
        // The messages go before the base class is torn down, the reverse of SetUp. The tree is a
        // plain member and lasts until the fixture itself is destroyed.
        off.reset();
        on.reset();
        SysExRecognizerTest::TearDown();
    }

    CRecognizerTree tree;
    std::unique_ptr<CInstrumentSysExMessage> off;
    std::unique_ptr<CInstrumentSysExMessage> on;
    // Handed out by the tree's AddMessage. The fixture only compares these pointers and does not
    // delete them.
    CRecognizerTreeLeaf* offLeaf = nullptr;
    CRecognizerTreeLeaf* onLeaf = nullptr;
};

// The device byte is at index 2. It matches as 7F, which addresses every device, or as this
// system's own number, 0 here; a message for device 5 is not recognised although all its other
// bytes fit.
TEST_F(SysExRecognizeTest, DeviceBytes)
{
    struct Row {
        const char* name;
        const char* bytes;
        bool soundOff;
    } rows[] = {
        {"every device (7F)", "F0 7D 7F 78 01 00 02 3C 64 F7", true},
        {"this system's device (00)", "F0 7D 00 78 01 00 02 3C 64 F7", true},
        {"another device (05)", "F0 7D 05 78 01 00 02 3C 64 F7", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(tree.Recognize(Event(row.bytes).get()), row.soundOff ? offLeaf : nullptr);
    }
    // Only the byte at index 5 differs from the first row, 01 in place of 00, and it leads to the
    // other leaf.
    EXPECT_EQ(tree.Recognize(Event("F0 7D 7F 78 01 01 02 3C 64 F7").get()), onLeaf);
}

// The last field is at index 8, so 9 bytes are the least that can be recognised. Shorter prefixes
// must be refused without a read past their end, both as plain bytes and as an event.
TEST_F(SysExRecognizeTest, ShortAndForeignEventsAreRefused)
{
    const std::vector<uint8_t> whole = Hex("F0 7D 00 78 01 00 02 3C 64 F7");
    // Every prefix that stops inside the path.
    for (size_t n = 0; n < 9; ++n) {
        SCOPED_TRACE("prefix of " + std::to_string(n) + " bytes");
        // Exactly n bytes on the heap: a read past them is a sanitizer error.
        std::unique_ptr<uint8_t[]> bytes(new uint8_t[n ? n : 1]);
        std::copy(whole.begin(), whole.begin() + long(n), bytes.get());
        EXPECT_EQ(tree.Recognize(bytes.get(), uint32_t(n)), nullptr);
        std::vector<uint8_t> prefix(whole.begin(), whole.begin() + long(n));
        // The same prefix through the event overload. For n = 0 the text is empty and Event makes
        // a SysEx of no bytes.
        EXPECT_EQ(tree.Recognize(Event(ToHex(prefix)).get()), nullptr);
    }
    // The F7 after the last field is not examined.
    EXPECT_EQ(tree.Recognize(whole.data(), 9), offLeaf);

    // Each row changes one byte of the whole message, at index 0, 1, 6, 7 and 5 in turn, so that
    // each refusal has a single cause.
    struct Row {
        const char* name;
        const char* bytes;
    } rows[] = {
        {"not starting with F0", "F7 7D 00 78 01 00 02 3C 64 F7"},
        {"another manufacturer", "F0 43 00 78 01 00 02 3C 64 F7"},
        {"a channel above 15", "F0 7D 00 78 01 00 10 3C 64 F7"},
        {"a key with bit 7", "F0 7D 00 78 01 00 02 BC 64 F7"},
        {"an unknown sub-type", "F0 7D 00 78 01 02 02 3C 64 F7"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(tree.Recognize(Event(row.bytes).get()), nullptr);
    }
    // The cast gives the null pointer its type, so the call means the overload that takes an
    // event; it has to answer null too.
    EXPECT_EQ(tree.Recognize(static_cast<const SMidiEvent*>(nullptr)), nullptr);
}

// Fields of several bytes need all of them, not only the first. The third message joins the two of
// the fixture, so its path is also found beside theirs.
TEST_F(SysExRecognizeTest, LongParametersAndBuffersNeedTheirBytes)
{
    CInstrumentSysExMessage style3(EInstrumentMessage::StyleParameters3);
    CRecognizerTreeLeaf* leaf = tree.AddMessage(style3.GetDescriptor());
    ASSERT_NE(leaf, nullptr);
    const std::vector<uint8_t>& bytes = style3.GetBuilder().GetTemplate();
    // The lengths below depend on this size: 48 bytes are everything but the F7 and still match,
    // while 47 cut into the last field.
    ASSERT_EQ(bytes.size(), 49u);
    EXPECT_EQ(tree.Recognize(bytes.data(), 48), leaf);
    // Every one of these lengths ends before the last field is complete. The block is allocated at
    // exactly n bytes, so that a read beyond it is noticed by the sanitizer.
    for (uint32_t n : {47u, 40u, 33u, 20u, 9u}) {
        SCOPED_TRACE(n);
        std::unique_ptr<uint8_t[]> exact(new uint8_t[n]);
        std::copy(bytes.begin(), bytes.begin() + n, exact.get());
        EXPECT_EQ(tree.Recognize(exact.get(), n), nullptr);
    }
}

// A local value with an unknown number can be described, built and added to a tree, but no byte
// satisfies it. The byte 07 for 'E' lies in its range 0 to 14, so the refusals can only come from
// the local's byte.
TEST_F(SysExRecognizerTest, AnUnknownLocalIsSkippedWhenBuildingAndNeverMatches)
{
    CMessageDescriptor d;
    d.SetName("unknown local")
        .AddConstant(0x7D)
        .AddLocalValue(3)
        .AddConstant(0x78)
        .AddField(CParameterField('E', 0, 14));
    CEventBuilder builder(d);
    EXPECT_EQ(ToHex(builder.GetTemplate()), "F0 7D 00 78 07 F7") << "the local's byte stays 0";

    CRecognizerTree tree;
    ASSERT_NE(tree.AddMessage(d), nullptr);
    // Three bytes that might match by mistake: the 00 that the builder leaves, the local's own
    // number 3, and the 7F that fits a device identifier.
    for (const char* bytes : {"F0 7D 00 78 07 F7", "F0 7D 03 78 07 F7", "F0 7D 7F 78 07 F7"}) {
        SCOPED_TRACE(bytes);
        const std::vector<uint8_t> message = Hex(bytes);
        EXPECT_EQ(tree.Recognize(message.data(), uint32_t(message.size())), nullptr);
    }
}

// The handler's address is the key. Registering &a a second time changes its value from 1 to 3 in
// its old place, so there are still two entries and their order stays the same.
TEST(SysExRecognizerLeaf, RegisterReplacesTheValueOfAKnownHandler)
{
    // A leaf can stand alone without a tree: its parent is null here, and it takes over the field
    // it is given.
    CRecognizerTreeLeaf leaf(std::make_unique<CConstantField>(1), nullptr, "x");
    // Only the addresses of these two variables matter; their contents are not used.
    int a = 0;
    int b = 0;
    leaf.Register(&a, 1);
    leaf.Register(&b, 2);
    leaf.Register(&a, 3);
    ASSERT_EQ(leaf.GetRegistrations().size(), 2u);
    EXPECT_EQ(leaf.GetRegistrations()[0].handler, &a);
    EXPECT_EQ(leaf.GetRegistrations()[0].value, 3);
    EXPECT_EQ(leaf.GetRegistrations()[1].value, 2);
}

}  // namespace
