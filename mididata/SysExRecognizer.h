// The SysEx recognizer tree: many message descriptors merged into one tree
// of fields, and the search that finds the message an incoming SysEx event
// matches.
//
// Every message is a path from the root: one node per field but the last,
// and a leaf for the last field. Messages with the same leading fields share
// their nodes and branch where they differ (the constants 0x00 and 0x02 of
// F0 7D dev 78 03 00 ... and F0 7D dev 78 03 02 ... below the shared nodes
// 0x7D, DeviceID, 0x78 and 0x03). Two fields that could match the same byte
// but are not the same field conflict; a message that would bring such a
// pair under one node is refused and leaves the tree as it was.
//
// Searching reads the event through a bounded stream: the first node whose
// field matches the bytes at the position commits the search to its subtree;
// a message shorter than a path never matches, and nothing is read past the
// event's length. The 0xF7 after the last field is not examined.
//
// Diagnostic texts (a message too short, a field conflict) go to the trace
// only.
#pragma once

#include "mididata/MStream.h"
#include "mididata/SysExFields.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct SMidiEvent;

namespace Lumora::Vantel::SysEx {

class CRecognizerTree;
class CRecognizerTreeNode;
class CRecognizerTreeLeaf;

class IRecognizerTreeObject {
public:
    // Walks the tree.
    class IVisitor {
    public:
        virtual ~IVisitor() = default;
        // True to descend into the node.
        virtual bool Enter(CRecognizerTreeNode& node) = 0;
        // True to go on with the node's siblings.
        virtual bool Leave(CRecognizerTreeNode& node) = 0;
        // True to go on.
        virtual bool VisitLeaf(CRecognizerTreeLeaf& leaf) = 0;
    };

    virtual ~IRecognizerTreeObject() = default;
    virtual CRecognizerTreeNode* GetParent() const = 0;
    virtual uint32_t GetSize() const = 0;
    virtual int32_t GetPosition() const = 0;
    virtual void Accept(IFieldDescriptor::IVisitor& visitor) const = 0;
    virtual bool Visit(IVisitor& visitor) = 0;
    // The object's field; null for the root.
    virtual const IFieldDescriptor* GetField() const = 0;
};

// Answers how two fields may share a tree level.
class CFieldsComparator final : public IFieldDescriptor::IVisitor {
public:
    enum EResult : int {
        kSideBySide = 0,  // they never match the same byte
        kSame = 1,        // the same field
        kConflict = 2,
    };

    int Compare(const IFieldDescriptor& field, const IFieldDescriptor& other);

    void VisitConstant(const CConstantField& field) override;
    void VisitParameter(const CParameterField& field) override;
    void VisitLongParameter(const CLongParameterField& field) override;
    void VisitBuffer(const CBufferField& field) override;
    void VisitLocalValue(const CLocalValueField& field) override;

private:
    enum class EKind { None, Constant, Parameter, LongParameter, Buffer, LocalValue };

    const CConstantField* m_constant = nullptr;
    const CParameterField* m_parameter = nullptr;
    const CLongParameterField* m_longParameter = nullptr;
    const CBufferField* m_buffer = nullptr;
    const CLocalValueField* m_local = nullptr;
    EKind m_first = EKind::None;
    bool m_secondPhase = false;
    int m_result = kConflict;
};

class CRecognizerTreeNode : public IRecognizerTreeObject {
public:
    using CFieldsComparator = SysEx::CFieldsComparator;

    CRecognizerTreeNode(std::unique_ptr<IFieldDescriptor> field, CRecognizerTreeNode* parent);
    ~CRecognizerTreeNode() override;

    CRecognizerTreeNode* GetParent() const override { return m_parent; }
    uint32_t GetSize() const override { return m_field ? m_field->GetSize() : 0; }
    int32_t GetPosition() const override { return m_field ? m_field->GetPosition() : -1; }
    void Accept(IFieldDescriptor::IVisitor& visitor) const override;
    // Enter, then the leaves and the child nodes in insertion order, then Leave.
    bool Visit(IVisitor& visitor) override;
    const IFieldDescriptor* GetField() const override { return m_field.get(); }

    const std::vector<std::unique_ptr<CRecognizerTreeNode>>& GetChildren() const
    {
        return m_children;
    }
    const std::vector<std::unique_ptr<CRecognizerTreeLeaf>>& GetLeaves() const { return m_leaves; }

protected:
    // Visits the leaves, then the child nodes; stops at the first false.
    bool VisitChildren(IVisitor& visitor);

private:
    friend class CRecognizerTree;

    std::unique_ptr<IFieldDescriptor> m_field;
    CRecognizerTreeNode* m_parent;
    std::vector<std::unique_ptr<CRecognizerTreeNode>> m_children;
    std::vector<std::unique_ptr<CRecognizerTreeLeaf>> m_leaves;
    // The child node added by the message being inserted; -1 when none.
    int m_addedChild = -1;
    // What blocked the last insertion under this node.
    const IRecognizerTreeObject* m_lastConflict = nullptr;
};

// The top of the tree: no field, no parent.
class CRecognizerTreeRoot final : public CRecognizerTreeNode {
public:
    CRecognizerTreeRoot() : CRecognizerTreeNode(nullptr, nullptr) {}

    void Accept(IFieldDescriptor::IVisitor&) const override {}
    // Visits the children and goes on.
    bool Visit(IVisitor& visitor) override;
};

// The last field of a message, with the message's name and the handlers
// registered for it.
class CRecognizerTreeLeaf final : public IRecognizerTreeObject {
public:
    struct SRegistration {
        void* handler;
        uint8_t value;
    };

    CRecognizerTreeLeaf(std::unique_ptr<IFieldDescriptor> field, CRecognizerTreeNode* parent,
                        const std::string& name);

    CRecognizerTreeNode* GetParent() const override { return m_parent; }
    uint32_t GetSize() const override { return m_field->GetSize(); }
    int32_t GetPosition() const override { return m_field->GetPosition(); }
    void Accept(IFieldDescriptor::IVisitor& visitor) const override { m_field->Accept(visitor); }
    bool Visit(IVisitor& visitor) override { return visitor.VisitLeaf(*this); }
    const IFieldDescriptor* GetField() const override { return m_field.get(); }

    const std::string& GetName() const { return m_name; }
    // Records the handler with the value, or replaces the value when the
    // handler is registered already.
    void Register(void* handler, uint8_t value);
    const std::vector<SRegistration>& GetRegistrations() const { return m_registrations; }

private:
    std::unique_ptr<IFieldDescriptor> m_field;
    CRecognizerTreeNode* m_parent;
    std::string m_name;
    std::vector<SRegistration> m_registrations;
};

// Whether a field accepts the bytes at a stream's position; a match consumes
// the field's bytes. Constant: the byte equals the value; parameter: the byte
// lies in the range; long parameter and buffer: the field's bytes are there;
// DeviceID: 0x7F, the service's device identifier, or any byte when the
// service accepts every device; other locals never match.
class CStreamTester final : public IFieldDescriptor::IVisitor {
public:
    explicit CStreamTester(CBufStream& stream) : m_stream(stream) {}

    bool Match(const IFieldDescriptor& field);

    void VisitConstant(const CConstantField& field) override;
    void VisitParameter(const CParameterField& field) override;
    void VisitLongParameter(const CLongParameterField& field) override;
    void VisitBuffer(const CBufferField& field) override;
    void VisitLocalValue(const CLocalValueField& field) override;

private:
    // The byte at the position, when one remains.
    [[nodiscard]] bool PeekByte(uint8_t& byte) const;

    CBufStream& m_stream;
    bool m_match = false;
};

// Walks the tree for one event.
class CRecognizerTreeSearcher final : public IRecognizerTreeObject::IVisitor {
public:
    // The bytes stay the caller's and must outlive the search.
    CRecognizerTreeSearcher(const uint8_t* bytes, uint32_t length);

    bool Enter(CRecognizerTreeNode& node) override;
    bool Leave(CRecognizerTreeNode& node) override;
    bool VisitLeaf(CRecognizerTreeLeaf& leaf) override;

    CRecognizerTreeLeaf* GetFound() const { return m_found; }

private:
    CBufStream m_stream;
    CStreamTester m_tester;
    bool m_goOn = true;
    CRecognizerTreeNode* m_lastEntered = nullptr;
    CRecognizerTreeLeaf* m_found = nullptr;
};

class CRecognizerTree final : public CMessageDescriptor::IVisitor {
public:
    using IVisitor = IRecognizerTreeObject::IVisitor;

    CRecognizerTree();
    ~CRecognizerTree() override;
    CRecognizerTree(const CRecognizerTree&) = delete;
    CRecognizerTree& operator=(const CRecognizerTree&) = delete;

    // Inserts the message's fields as a path and answers the leaf of its
    // last field (the same leaf for the same message added again); null,
    // with the tree as it was, when the message has fewer than 3 fields or
    // a field conflicts.
    CRecognizerTreeLeaf* AddMessage(const CMessageDescriptor& descriptor);
    // The leaf of the message whose path the event's bytes match; null for
    // a null or empty event, one not starting with 0xF0, or bytes that match
    // no whole path.
    CRecognizerTreeLeaf* Recognize(const SMidiEvent* event);
    // The same over plain bytes (the first of them the 0xF0).
    CRecognizerTreeLeaf* Recognize(const uint8_t* bytes, uint32_t length);

    // Drops every message.
    void Clear();
    const CRecognizerTreeRoot& GetRoot() const { return *m_root; }
    const std::string& GetLastDiagnostic() const { return m_lastDiagnostic; }

    // CMessageDescriptor::IVisitor: places one field of the message being added.
    bool Visit(const IFieldDescriptor& field) override;

private:
    bool PlaceNode(const IFieldDescriptor& field);
    bool PlaceLeaf(const IFieldDescriptor& field);
    void ReportConflict(const IFieldDescriptor& field, bool asLeaf,
                        const IRecognizerTreeObject* with);
    // Removes the nodes the message added, walking up from the current node.
    void RemoveAdded();
    // Forgets which nodes the message added, walking up from the current node.
    void ClearAddedMarks();

    std::unique_ptr<CRecognizerTreeRoot> m_root;
    // The message being added.
    size_t m_fieldsLeft = 0;
    std::string m_messageName;
    CRecognizerTreeNode* m_current = nullptr;
    CRecognizerTreeLeaf* m_result = nullptr;
    bool m_failed = false;
    std::string m_lastDiagnostic;
};

}  // namespace Lumora::Vantel::SysEx
