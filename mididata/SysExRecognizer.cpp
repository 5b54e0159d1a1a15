/*
 * Merges message descriptors into one tree of fields and finds which message an incoming event
 * matches. AddMessage has the descriptor hand its fields one at a time to Visit, which walks
 * m_current down from the root, reusing or adding nodes and ending in a leaf. CFieldsComparator
 * decides at each level whether a field may stand beside its siblings, so at most one branch can
 * fit the bytes. Recognize relies on that: a searcher walks the tree over a stream shared with its
 * tester, commits to the first match and does not back up. The insertion state in the tree is
 * valid only while AddMessage runs.
 */
#include "mididata/SysExRecognizer.h"

#include "mididata/MidiEvent.h"
#include "mididata/SysExService.h"
#include "platform/System.h"

#include <algorithm>

namespace Lumora::Vantel::SysEx {

namespace {
constexpr uint8_t kSysExStart = 0xF0;
constexpr uint8_t kAllDevices = 0x7F;
// A message needs at least this many fields to become a path.
constexpr size_t kMinimumFields = 3;
}  // namespace

// ---------------------------------------------------------------------------
// Comparator

int CFieldsComparator::Compare(const IFieldDescriptor& field, const IFieldDescriptor& other)
{
    m_constant = nullptr;
    m_parameter = nullptr;
    m_longParameter = nullptr;
    m_buffer = nullptr;
    m_local = nullptr;
    m_first = EKind::None;
    m_result = kConflict;
    m_secondPhase = false;
    field.Accept(*this);
    m_secondPhase = true;
    other.Accept(*this);
    return m_result;
}

namespace {

// Takes the constant first whichever field came first in Compare, so both orders give the same
// answer. A constant 5 against a range 0 to 63 conflicts, because byte 5 fits both; a constant 100
// does not.
int CompareConstantWithParameter(const CConstantField& c, const CParameterField& p)
{
    return p.InRange(c.GetValue()) ? CFieldsComparator::kConflict : CFieldsComparator::kSideBySide;
}

// Used once two fields are known to have the same shape. The bytes can't tell such fields apart,
// so only equal identifiers let them share a node.
int SameOrConflict(uint8_t a, uint8_t b)
{
    return a == b ? CFieldsComparator::kSame : CFieldsComparator::kConflict;
}

}  // namespace

void CFieldsComparator::VisitConstant(const CConstantField& field)
{
    if (!m_secondPhase) {
        m_first = EKind::Constant;
        m_constant = &field;
        return;
    }
    // Two constants never conflict: they are either the same node or separate branches. A long
    // parameter, buffer or local value in the first place falls to the last branch, since its
    // match is not limited to one fixed byte.
    if (m_first == EKind::Constant)
        m_result = m_constant->GetValue() == field.GetValue() ? kSame : kSideBySide;
    else if (m_first == EKind::Parameter)
        m_result = CompareConstantWithParameter(field, *m_parameter);
    else
        m_result = kConflict;
}

void CFieldsComparator::VisitParameter(const CParameterField& field)
{
    if (!m_secondPhase) {
        m_first = EKind::Parameter;
        m_parameter = &field;
        return;
    }
    if (m_first == EKind::Constant) {
        m_result = CompareConstantWithParameter(*m_constant, field);
    } else if (m_first == EKind::Parameter) {
        const CParameterField& x = *m_parameter;
        // Equal ranges are settled by identifier. Otherwise 0 to 63 beside 64 to 127 is allowed,
        // as 63 < 64, while 0 to 63 beside 32 to 100 conflicts, because a byte such as 40 would
        // fit both.
        if (x.GetMinimum() == field.GetMinimum() && x.GetMaximum() == field.GetMaximum())
            m_result = SameOrConflict(x.GetIdentifier(), field.GetIdentifier());
        else if (x.GetMaximum() < field.GetMinimum() || field.GetMaximum() < x.GetMinimum())
            m_result = kSideBySide;
        else
            m_result = kConflict;
    } else {
        m_result = kConflict;
    }
}

void CFieldsComparator::VisitLongParameter(const CLongParameterField& field)
{
    if (!m_secondPhase) {
        m_first = EKind::LongParameter;
        m_longParameter = &field;
        return;
    }
    // The tester checks only that enough bytes remain for a long parameter, so it can't share a
    // level with anything but itself.
    if (m_first == EKind::LongParameter &&
        m_longParameter->GetTotalBits() == field.GetTotalBits() &&
        m_longParameter->GetGroupOrder() == field.GetGroupOrder())
        m_result = SameOrConflict(m_longParameter->GetIdentifier(), field.GetIdentifier());
    else
        m_result = kConflict;
}

void CFieldsComparator::VisitBuffer(const CBufferField& field)
{
    if (!m_secondPhase) {
        m_first = EKind::Buffer;
        m_buffer = &field;
        return;
    }
    if (m_first == EKind::Buffer && m_buffer->GetDataLength() == field.GetDataLength() &&
        m_buffer->GetPacking() == field.GetPacking())
        m_result = SameOrConflict(m_buffer->GetIdentifier(), field.GetIdentifier());
    else
        m_result = kConflict;
}

void CFieldsComparator::VisitLocalValue(const CLocalValueField& field)
{
    if (!m_secondPhase) {
        m_first = EKind::LocalValue;
        m_local = &field;
        return;
    }
    if (m_first == EKind::LocalValue)
        m_result = m_local->GetLocal() == field.GetLocal() ? kSame : kConflict;
    else
        m_result = kConflict;
}

// ---------------------------------------------------------------------------
// Tree objects

CRecognizerTreeNode::CRecognizerTreeNode(std::unique_ptr<IFieldDescriptor> field,
                                         CRecognizerTreeNode* parent)
    : m_field(std::move(field)), m_parent(parent)
{}

// Defined here because the node owns a vector of leaves, and the leaf type is still incomplete
// where the header declares the node.
CRecognizerTreeNode::~CRecognizerTreeNode() = default;

void CRecognizerTreeNode::Accept(IFieldDescriptor::IVisitor& visitor) const
{
    if (m_field) m_field->Accept(visitor);
}

bool CRecognizerTreeNode::VisitChildren(IVisitor& visitor)
{
    for (auto& leaf : m_leaves)
        if (!leaf->Visit(visitor)) return false;
    for (auto& child : m_children)
        if (!child->Visit(visitor)) return false;
    return true;
}

// The result of VisitChildren is dropped on purpose: Leave alone decides whether the siblings
// follow. Leave also runs when Enter refused the node, so a visitor must not assume that the two
// are paired.
bool CRecognizerTreeNode::Visit(IVisitor& visitor)
{
    if (visitor.Enter(*this)) VisitChildren(visitor);
    return visitor.Leave(*this);
}

// Skips Enter and Leave, since the root has no field and the searcher's Enter would refuse it.
bool CRecognizerTreeRoot::Visit(IVisitor& visitor)
{
    VisitChildren(visitor);
    return true;
}

CRecognizerTreeLeaf::CRecognizerTreeLeaf(std::unique_ptr<IFieldDescriptor> field,
                                         CRecognizerTreeNode* parent, const std::string& name)
    : m_field(std::move(field)), m_parent(parent), m_name(name)
{}

void CRecognizerTreeLeaf::Register(void* handler, uint8_t value)
{
    for (auto& registration : m_registrations) {
        if (registration.handler == handler) {
            registration.value = value;
            return;
        }
    }
    m_registrations.push_back({handler, value});
}

// ---------------------------------------------------------------------------
// Stream tester

bool CStreamTester::Match(const IFieldDescriptor& field)
{
    m_match = false;
    field.Accept(*this);
    // The position moves only on a match, so after a failure the next sibling is tested against
    // the same bytes.
    if (m_match) m_stream.Skip(field.GetSize());
    return m_match;
}

bool CStreamTester::PeekByte(uint8_t& byte) const
{
    const uint8_t* at = m_stream.Peek(1);
    if (!at) return false;
    byte = *at;
    return true;
}

void CStreamTester::VisitConstant(const CConstantField& field)
{
    uint8_t byte = 0;
    m_match = PeekByte(byte) && byte == field.GetValue();
}

void CStreamTester::VisitParameter(const CParameterField& field)
{
    uint8_t byte = 0;
    m_match = PeekByte(byte) && field.InRange(byte);
}

void CStreamTester::VisitLongParameter(const CLongParameterField& field)
{
    m_match = m_stream.GetRemaining() >= field.GetSize();
}

void CStreamTester::VisitBuffer(const CBufferField& field)
{
    m_match = m_stream.GetRemaining() >= field.GetSize();
}

void CStreamTester::VisitLocalValue(const CLocalValueField& field)
{
    uint8_t byte = 0;
    if (!field.IsDeviceId() || !PeekByte(byte)) {
        m_match = false;
        return;
    }
    CSysExApiV2* service = CSysExApiV2::GetInstance();
    m_match = byte == kAllDevices || service->AcceptsAnyDevice() || byte == service->GetDeviceId();
}

// ---------------------------------------------------------------------------
// Searcher

CRecognizerTreeSearcher::CRecognizerTreeSearcher(const uint8_t* bytes, uint32_t length)
    : m_tester(m_stream)
{
    m_stream.Attach(false, bytes, length);
}

bool CRecognizerTreeSearcher::Enter(CRecognizerTreeNode& node)
{
    // Refusing at the end of the stream stops an event that is shorter than the path from going
    // deeper.
    if (!m_goOn || m_stream.GetRemaining() == 0 || !node.GetField()) return false;
    if (!m_tester.Match(*node.GetField())) return false;
    m_lastEntered = &node;
    return true;
}

bool CRecognizerTreeSearcher::Leave(CRecognizerTreeNode& node)
{
    // Nothing below the node that matched last matched: the search is over.
    if (m_lastEntered == &node) m_goOn = false;
    return m_goOn;
}

bool CRecognizerTreeSearcher::VisitLeaf(CRecognizerTreeLeaf& leaf)
{
    if (!m_goOn) return false;
    // No bytes are left for the last field, so no other leaf or node could match either.
    if (m_stream.GetRemaining() == 0) {
        m_goOn = false;
        return false;
    }
    if (m_tester.Match(*leaf.GetField())) {
        m_found = &leaf;
        m_goOn = false;
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Tree

CRecognizerTree::CRecognizerTree() : m_root(std::make_unique<CRecognizerTreeRoot>()) {}

CRecognizerTree::~CRecognizerTree() = default;

// Destroys every leaf, so pointers returned earlier by AddMessage or Recognize must not be used
// afterwards.
void CRecognizerTree::Clear() { m_root = std::make_unique<CRecognizerTreeRoot>(); }

CRecognizerTreeLeaf* CRecognizerTree::AddMessage(const CMessageDescriptor& descriptor)
{
    m_messageName = descriptor.GetName();
    if (descriptor.GetFieldCount() < kMinimumFields) {
        m_lastDiagnostic =
            "Message too short in RecognizerTree while adding message '" + m_messageName + "'.";
        OsTrace(m_lastDiagnostic.c_str());
        return nullptr;
    }
    // Visit counts this down to tell the last field from the others: with 3 fields it reaches 2
    // and 1 for nodes, then 0 for the leaf.
    m_fieldsLeft = descriptor.GetFieldCount();
    m_current = m_root.get();
    m_result = nullptr;
    m_failed = false;
    descriptor.Accept(*this);
    CRecognizerTreeLeaf* leaf = m_failed ? nullptr : m_result;
    m_current = nullptr;
    m_result = nullptr;
    return leaf;
}

bool CRecognizerTree::Visit(const IFieldDescriptor& field)
{
    --m_fieldsLeft;
    const bool placed = m_fieldsLeft == 0 ? PlaceLeaf(field) : PlaceNode(field);
    if (!placed) {
        m_failed = true;
        RemoveAdded();
    }
    return placed;
}

bool CRecognizerTree::PlaceNode(const IFieldDescriptor& field)
{
    CFieldsComparator comparator;
    // Even an identical leaf blocks a node here. A message that merely extends another one is
    // therefore refused, because the search would stop at the shorter message's leaf.
    for (const auto& leaf : m_current->m_leaves) {
        if (comparator.Compare(*leaf->GetField(), field) != CFieldsComparator::kSideBySide) {
            ReportConflict(field, false, leaf.get());
            return false;
        }
    }
    CRecognizerTreeNode* reuse = nullptr;
    for (const auto& child : m_current->m_children) {
        const int compared = comparator.Compare(*child->GetField(), field);
        if (compared == CFieldsComparator::kConflict) {
            ReportConflict(field, false, child.get());
            return false;
        }
        if (compared == CFieldsComparator::kSame && !reuse) reuse = child.get();
    }
    if (!reuse) {
        m_current->m_children.push_back(
            std::make_unique<CRecognizerTreeNode>(field.Clone(), m_current));
        m_current->m_addedChild = int(m_current->m_children.size()) - 1;
        reuse = m_current->m_children.back().get();
    }
    m_current = reuse;
    return true;
}

bool CRecognizerTree::PlaceLeaf(const IFieldDescriptor& field)
{
    CFieldsComparator comparator;
    // The mirror of the check in PlaceNode: a message that ends where an existing one continues is
    // refused too.
    for (const auto& child : m_current->m_children) {
        if (comparator.Compare(*child->GetField(), field) != CFieldsComparator::kSideBySide) {
            ReportConflict(field, true, child.get());
            return false;
        }
    }
    CRecognizerTreeLeaf* same = nullptr;
    for (const auto& leaf : m_current->m_leaves) {
        const int compared = comparator.Compare(*leaf->GetField(), field);
        if (compared == CFieldsComparator::kConflict) {
            ReportConflict(field, true, leaf.get());
            return false;
        }
        if (compared == CFieldsComparator::kSame && !same) same = leaf.get();
    }
    // An existing leaf is returned unchanged, so it keeps the name of the message that created it,
    // even when the same path arrives under another name.
    if (!same) {
        m_current->m_leaves.push_back(
            std::make_unique<CRecognizerTreeLeaf>(field.Clone(), m_current, m_messageName));
        same = m_current->m_leaves.back().get();
    }
    m_result = same;
    // Without this, a later message refused under one of these nodes would make RemoveAdded erase
    // children that belong to this message.
    ClearAddedMarks();
    return true;
}

void CRecognizerTree::ReportConflict(const IFieldDescriptor& field, bool asLeaf,
                                     const IRecognizerTreeObject* with)
{
    m_current->m_lastConflict = with;
    // clang-format off
    m_lastDiagnostic = "Field conflict in RecognizerTree while adding message '" + m_messageName
                     + "'.\n" + (asLeaf ? "A Leaf " : "A Node ") + "cannot be added for ["
                       // clang-format on
                       + DumpFieldWithPrefixes(&field) + "] to Node [" +
                       DumpFieldWithPrefixes(m_current->GetField()) + "]";
    if (with)
        // clang-format off
        m_lastDiagnostic += " due to conflict with [" + DumpFieldWithPrefixes(with->GetField()) + "]";
    m_lastDiagnostic += ".";
    // clang-format on
    OsTrace(m_lastDiagnostic.c_str());
}

void CRecognizerTree::RemoveAdded()
{
    // Goes from the bottom up, so an erase, which destroys the child with its whole subtree, only
    // touches nodes the walk has already passed.
    for (CRecognizerTreeNode* node = m_current; node;) {
        CRecognizerTreeNode* parent = node->m_parent;
        if (node->m_addedChild >= 0) {
            node->m_children.erase(node->m_children.begin() + node->m_addedChild);
            node->m_addedChild = -1;
        }
        node = parent;
    }
    // The old current node may have been erased, so the pointer goes back to the root, which
    // always survives.
    m_current = m_root.get();
}

void CRecognizerTree::ClearAddedMarks()
{
    for (CRecognizerTreeNode* node = m_current; node; node = node->m_parent)
        node->m_addedChild = -1;
}

CRecognizerTreeLeaf* CRecognizerTree::Recognize(const SMidiEvent* event)
{
    if (!event) return nullptr;
    const SEventData data = GetEventData(*event);
    // A negative length becomes 0 before the cast, which would otherwise turn it into a huge
    // unsigned size.
    return Recognize(data.bytes, data.length > 0 ? uint32_t(data.length) : 0);
}

CRecognizerTreeLeaf* CRecognizerTree::Recognize(const uint8_t* bytes, uint32_t length)
{
    if (!bytes || length == 0 || bytes[0] != kSysExStart) return nullptr;
    // The leading 0xF0 is checked above and skipped here, as the tree's paths begin with the field
    // after it.
    CRecognizerTreeSearcher searcher(bytes + 1, length - 1);
    m_root->Visit(searcher);
    return searcher.GetFound();
}

}  // namespace Lumora::Vantel::SysEx
