// The file-manager service: the instrument's devices, folders, files and
// directory entries. On the personal computer it works only on path texts:
// Windows paths (drive letter, ":", the rest) to and from the instrument's
// device paths ("<", volume label, ">", the rest), and the drive root, folder
// and file name of a path. Every file, folder and device operation answers 3
// ("not available"); callers take only 1 as success.
#pragma once

#include <cstdint>
#include <string>

#include "platform/GlobalObject.h"
#include "platform/ObjectBase.h"
#include "platform/ServiceSlots.h"
#include "platform/StrBuf.h"

// One directory entry. Its four names are UTF-8 texts; the name queries take
// the long forms when the entry has a long name and the short forms
// otherwise.
class CDirEntry {
public:
    // The names of the current-folder and parent-folder entries.
    static const char kCurrentFolderName[];
    static const char kParentFolderName[];

    static constexpr uint8_t kAttributeVolumeLabel = 0x08;
    static constexpr uint8_t kAttributeFolder = 0x10;
    static constexpr uint8_t kAttributeLongName = 0x0F;

    // Empty names, attributes 0, the reference and the reference value all
    // ones; flag A 0, empty 1, current folder 0, parent folder 0.
    CDirEntry() = default;
    // Copies every field; the current-folder and parent-folder flags only
    // while the source is a folder.
    CDirEntry(const CDirEntry& other);
    CDirEntry& operator=(const CDirEntry& other);
    virtual ~CDirEntry() = default;

    // The long name or the long extension is not empty.
    virtual bool HasLongName() const;

    // Name, extension and full name (name + "." + extension when there is
    // an extension), as wide text or as code page 1252.
    void GetName(std::wstring& out) const;
    void GetName(std::string& out) const;
    void GetExtension(std::wstring& out) const;
    void GetExtension(std::string& out) const;
    void GetFullName(std::wstring& out) const;
    void GetFullName(std::string& out) const;

    // Each of the four texts by itself, as wide text or as its UTF-8 bytes.
    void GetShortName(std::wstring& out) const;
    void GetShortExtension(std::wstring& out) const;
    void GetLongName(std::wstring& out) const;
    void GetLongExtension(std::wstring& out) const;
    const CStrBuf& GetShortNameUtf8() const { return m_shortName; }
    const CStrBuf& GetShortExtensionUtf8() const { return m_shortExtension; }
    const CStrBuf& GetLongNameUtf8() const { return m_longName; }
    const CStrBuf& GetLongExtensionUtf8() const { return m_longExtension; }

    uint8_t GetAttributes() const { return m_attributes; }
    bool IsFile() const { return (m_attributes & kAttributeFolder) == 0; }
    bool IsFolder() const { return (m_attributes & kAttributeFolder) != 0; }
    bool IsVolumeLabel() const { return (m_attributes & kAttributeVolumeLabel) != 0; }
    bool IsLongNameEntry() const
    {
        return (m_attributes & kAttributeLongName) == kAttributeLongName;
    }
    bool IsCurrentFolder() const { return m_currentFolder != 0 && IsFolder(); }
    bool IsParentFolder() const { return m_parentFolder != 0 && IsFolder(); }
    // True while all four names are empty.
    bool IsEmpty() const { return m_empty != 0; }

    // Values the instrument's file system gives meaning to; this program
    // only carries them.
    int32_t GetValue1() const { return m_value1; }
    void SetValue1(int32_t value) { m_value1 = value; }
    uint16_t GetValue2() const { return m_value2; }
    void SetValue2(uint16_t value) { m_value2 = value; }
    uint32_t GetValue3() const { return m_value3; }
    void SetValue3(uint32_t value) { m_value3 = value; }
    uint16_t GetReferenceWord() const { return m_referenceWord; }
    uint8_t GetReferenceByte() const { return m_referenceByte; }
    int32_t GetReferenceValue() const { return m_referenceValue; }
    uint32_t GetFlagA() const { return m_flagA; }
    int32_t GetExtraValue() const { return m_extraValue; }

protected:
    void UpdateEmpty();

    CStrBuf m_shortName;
    CStrBuf m_shortExtension;
    CStrBuf m_longName;
    CStrBuf m_longExtension;
    int32_t m_value1 = 0;
    uint16_t m_value2 = 0;
    uint32_t m_value3 = 0;
    uint8_t m_attributes = 0;
    uint16_t m_referenceWord = 0xFFFF;
    uint8_t m_referenceByte = 0xFF;
    int32_t m_referenceValue = -1;
    uint32_t m_flagA = 0;
    uint32_t m_empty = 1;
    uint32_t m_currentFolder = 0;
    uint32_t m_parentFolder = 0;
    int32_t m_extraValue = 0;

private:
    void Copy(const CDirEntry& other);
    // The UTF-8 of the name, the extension or the full name.
    const CStrBuf& NameUtf8() const;
    const CStrBuf& ExtensionUtf8() const;
    std::string FullNameUtf8() const;
};

// A directory entry of the file-manager service, with setters. Each name
// setter recomputes the empty flag and then calls that name's change
// notification.
class CFMDirEntry : public CDirEntry {
public:
    CFMDirEntry() = default;
    CFMDirEntry(const CFMDirEntry& other) = default;
    CFMDirEntry& operator=(const CFMDirEntry& other) = default;
    ~CFMDirEntry() override = default;

    bool HasLongName() const override;

    // Change notifications, called after a name was set; no effect here.
    virtual void OnShortNameChanged() {}
    virtual void OnShortExtensionChanged() {}
    virtual void OnLongNameChanged() {}
    virtual void OnLongExtensionChanged() {}

    // Wide text is stored as UTF-8; a C string (null counts as empty) and
    // characters with a count (copied up to the count or the first NUL) are
    // stored as they are.
    void SetShortName(const std::wstring& text);
    void SetShortName(const char* text);
    void SetShortName(const char* text, uint32_t count);
    void SetShortExtension(const std::wstring& text);
    void SetShortExtension(const char* text);
    void SetShortExtension(const char* text, uint32_t count);
    void SetLongName(const std::wstring& text);
    void SetLongName(const char* text);
    void SetLongName(const char* text, uint32_t count);
    void SetLongExtension(const std::wstring& text);
    void SetLongExtension(const char* text);
    void SetLongExtension(const char* text, uint32_t count);

    void SetAttributes(uint8_t value) { m_attributes = value; }
    void SetReference(uint16_t word, uint8_t byte)
    {
        m_referenceWord = word;
        m_referenceByte = byte;
    }
    void SetReferenceValue(int32_t value) { m_referenceValue = value; }
    void SetFlagA(uint32_t value) { m_flagA = value; }
    void SetEmpty(uint32_t value) { m_empty = value; }
    void SetCurrentFolder(uint32_t value) { m_currentFolder = value; }
    void SetParentFolder(uint32_t value) { m_parentFolder = value; }
    void SetExtraValue(int32_t value) { m_extraValue = value; }

private:
    using Notification = void (CFMDirEntry::*)();
    void SetText(CStrBuf& field, const char* text, uint32_t count, Notification notify);
    void SetText(CStrBuf& field, const std::wstring& text, Notification notify);
};

// The file-manager service interface. Its operations keep the order of the
// instrument's interface (GetSlotTable); the ones this program calls have
// methods, the others answer through CallOperation.
class CFMApi : public CApiBase, public CGlobalObjectBase {
public:
    // Operations of the interface; the implementation adds one more.
    static constexpr unsigned kInterfaceSlotCount = 282;

    ~CFMApi() override = default;

    // The process-wide service, created on first use when start-up has not
    // made it yet; never null.
    static CFMApi* GetInstance();
    static bool HasInstance();
    // The start-up and exit handlers of the service object.
    static void CreateInstance();
    static void DestroyInstance();
    // Hands the service's handlers to the platform's start-up order.
    [[nodiscard]] static bool RegisterStartup();

    // The operations in slot order with their fixed answers (the last slot
    // is the implementation's own).
    static const CServiceSlotTable& GetSlotTable();
    // An operation by slot. The convenience forms call the operation they
    // stand for; every other slot gives its fixed answer (kind Named for an
    // operation that has its own method, None beyond the table).
    SServiceResult CallOperation(unsigned slot);

    virtual const char* GetImplementationName() = 0;

    // The path up to and including its first ":"; empty when it has none.
    virtual void GetDriveRoot(const std::wstring& path, std::wstring& out) = 0;
    // The same in code page 1252.
    virtual void GetDriveRoot(const std::wstring& path, std::string& out) = 0;
    // At most five characters before the first ":" and the ":" into a
    // caller's buffer of at least 7 bytes; empty for a null path, a path
    // without ":" or one with more than five characters before it.
    virtual void GetDriveRoot(const char* path, char* out) = 0;

    // "<" + volume label + ">" + the path from its first backslash. False
    // (out empty) without a drive root or a label. The label of C: is
    // "LUMO SYSTEM". The two numbers are not used.
    [[nodiscard]] virtual bool WinPathToDevicePath(const std::wstring& path, std::wstring& out, int,
                                                   int) = 0;
    // The same on code page 1252 text.
    [[nodiscard]] virtual bool WinPathToDevicePath(const char* path, std::string& out, int,
                                                   int) = 0;
    // Drive letter + ":" + the rest after ">". The label (at most 64
    // characters) "LUMO SYSTEM" in any case names C:; any other names the
    // first drive from A to Z that carries exactly that label. False (out
    // empty) when the path is not "<...>..." or no drive carries the label.
    [[nodiscard]] virtual bool DevicePathToWinPath(const std::wstring& path, std::wstring& out, int,
                                                   int) = 0;
    [[nodiscard]] virtual bool DevicePathToWinPath(const char* path, std::string& out, int,
                                                   int) = 0;

    // The part after the last backslash that is not the path's last
    // character; the whole path when there is none.
    virtual void GetFileName(const std::wstring& path, std::wstring& out) = 0;
    // The part before the last backslash that is not the path's last
    // character; false (out empty) when there is none.
    [[nodiscard]] virtual bool GetDirectory(const std::wstring& path, std::wstring& out) = 0;

    // 3 for every path.
    virtual int FileExists(const std::wstring& path) = 0;

protected:
    CFMApi() = default;
    CFMApi(const CFMApi&) = delete;
    CFMApi& operator=(const CFMApi&) = delete;

    // The fixed answer of a slot that is not a convenience form.
    virtual SServiceResult AnswerOperation(unsigned slot) = 0;
};

// The service on the personal computer ("FileManWin32"). Volume labels come
// from the platform's volume queries at each conversion.
class CFMApiImplWin32 final : public CFMApi {
public:
    const char* GetImplementationName() override { return "FileManWin32"; }
    void GetDriveRoot(const std::wstring& path, std::wstring& out) override;
    void GetDriveRoot(const std::wstring& path, std::string& out) override;
    void GetDriveRoot(const char* path, char* out) override;
    [[nodiscard]] bool WinPathToDevicePath(const std::wstring& path, std::wstring& out, int,
                                           int) override;
    [[nodiscard]] bool WinPathToDevicePath(const char* path, std::string& out, int, int) override;
    [[nodiscard]] bool DevicePathToWinPath(const std::wstring& path, std::wstring& out, int,
                                           int) override;
    [[nodiscard]] bool DevicePathToWinPath(const char* path, std::string& out, int, int) override;
    void GetFileName(const std::wstring& path, std::wstring& out) override;
    [[nodiscard]] bool GetDirectory(const std::wstring& path, std::wstring& out) override;
    int FileExists(const std::wstring&) override { return 3; }

protected:
    SServiceResult AnswerOperation(unsigned slot) override;
};
