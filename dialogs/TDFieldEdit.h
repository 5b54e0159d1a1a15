// The field editors of the entry dialog. Each field of an entry, or each
// group of fields that belong together, has one editor that moves the value
// between the dialog's controls and the entries: it shows the selected
// entries (one: single mode; several: multiple mode, with a "change"
// checkbox per field), writes the edit back, prepares a new entry and
// clears. An editor takes its controls as a struct of plain pointers; it
// never creates, owns or deletes a control.
//
// A field is written only while its controls are enabled (in multiple mode:
// its checkbox is ticked), and only when the user changed the controls or
// the value shown stands exactly for the one loaded. So opening an entry
// and pressing OK changes nothing, also for values the controls cannot show
// (a meter outside the list, a harmony code the level does not offer, a
// bank the names table lacks).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/colour.h>
#include <wx/string.h>

#include "app/WxText.h"
#include "songdb/SongType.h"

class wxCheckBox;
class wxComboBox;
class wxSizer;
class wxSplitterWindow;
class wxStaticText;
class wxTextCtrl;
class wxToolBar;
class wxButton;
class wxWindow;

namespace Lumora {
namespace Ordivo {
class CBank;
class CProductVersion;
class CResourcesNames;
class CStylesNames;
class CTDSongsStore;
class CVPPresetsNames;
class SingleTDSongStorage;
struct SKeySignature;
struct SMeter;
}  // namespace Ordivo
}  // namespace Lumora

using SongPtr = std::shared_ptr<Lumora::Ordivo::SingleTDSongStorage>;
using SongVector = std::vector<SongPtr>;

class ITDFieldEditor {
public:
    // Shows the field of the entries (at least one, in selection order).
    virtual void SetTo(const SongVector& entries) = 0;
    // Writes the edited field into the entry (null: nothing).
    virtual void Get(const SongPtr& entry) = 0;
    // Prepares the controls for a new entry of a type (MIDI, MP3 or style)
    // for the target bank (may be null).
    virtual void SetNew(Lumora::Ordivo::ESongType type, Lumora::Ordivo::CBank* bank) = 0;
    virtual void Clear() = 0;
    virtual ~ITDFieldEditor() = default;
};

// Sets a row label, widening it (from at least `width` pixels) so the text
// is never cut.
void SetRowLabel(wxStaticText* label, const wxString& text, int width = 80);

// The unit a unit combo designates ("[MYSTICK]" of "E: [MYSTICK]").
std::wstring GetUnitText(wxComboBox* combo);

// A field shown in one combo, with its "change" checkbox.
struct SCheckCombo {
    wxCheckBox* check = nullptr;
    wxComboBox* combo = nullptr;
};

class CNameEditor : public ITDFieldEditor {
public:
    struct SControls {
        wxStaticText* spacer = nullptr;
        wxTextCtrl* text = nullptr;
    };
    explicit CNameEditor(const SControls& controls) : c(controls) {}
    void SetTo(const SongVector& entries) override;
    void Get(const SongPtr& entry) override;
    void SetNew(Lumora::Ordivo::ESongType type, Lumora::Ordivo::CBank* bank) override;
    void Clear() override;
    void SetFromTag(const std::wstring& text);
    // False when another entry of the store has the name shown.
    bool IsNameFree(const Lumora::Ordivo::CTDSongsStore* store) const;

private:
    SControls c;
    std::wstring name;
    std::wstring loaded;
    bool exact = true;
};

// Artist and genre: an editable, sorted combo.
class CTextComboEditor : public ITDFieldEditor {
public:
    using SControls = SCheckCombo;
    CTextComboEditor(const SControls& controls, bool artist) : c(controls), isArtist(artist) {}
    void SetTo(const SongVector& entries) override;
    void Get(const SongPtr& entry) override;
    void SetNew(Lumora::Ordivo::ESongType type, Lumora::Ordivo::CBank* bank) override;
    void Clear() override;
    void SetFromTag(const std::wstring& text);

private:
    SControls c;
    bool isArtist;
    std::wstring loaded;
    bool exact = true;
};
class CAuthorEditor : public CTextComboEditor {
public:
    explicit CAuthorEditor(const SControls& controls) : CTextComboEditor(controls, true) {}
};
class CGenreEditor : public CTextComboEditor {
public:
    explicit CGenreEditor(const SControls& controls) : CTextComboEditor(controls, false) {}
};

class CKeySignatureEditor : public ITDFieldEditor {
public:
    struct SControls {
        wxCheckBox* check = nullptr;
        wxComboBox* tonic = nullptr;
        wxComboBox* mode = nullptr;
    };
    explicit CKeySignatureEditor(const SControls& controls) : c(controls) {}
    void SetTo(const SongVector& entries) override;
    void Get(const SongPtr& entry) override;
    void SetNew(Lumora::Ordivo::ESongType type, Lumora::Ordivo::CBank* bank) override;
    void Clear() override;
    void SetFromTag(const Lumora::Ordivo::SKeySignature& key, bool set);
    void ShowKey(const Lumora::Ordivo::SKeySignature& key, bool set);

private:
    SControls c;
    int loaded = -1;
    bool exact = true;
};

class CTimeSignatureEditor : public ITDFieldEditor {
public:
    using SControls = SCheckCombo;
    explicit CTimeSignatureEditor(const SControls& controls) : c(controls) {}
    void SetTo(const SongVector& entries) override;
    void Get(const SongPtr& entry) override;
    void SetNew(Lumora::Ordivo::ESongType type, Lumora::Ordivo::CBank* bank) override;
    void Clear() override;
    void SetFromTag(const Lumora::Ordivo::SMeter& meter, bool set);
    void ShowMeter(const Lumora::Ordivo::SMeter& meter, bool set);

private:
    SControls c;
    int loaded = -1;
    bool exact = true;
};

class CSynchroStEditor : public ITDFieldEditor {
public:
    struct SControls {
        wxCheckBox* startCheck = nullptr;
        wxComboBox* start = nullptr;
        wxCheckBox* stopCheck = nullptr;
        wxComboBox* stop = nullptr;
    };
    explicit CSynchroStEditor(const SControls& controls) : c(controls) {}
    void SetTo(const SongVector& entries) override;
    void Get(const SongPtr& entry) override;
    void SetNew(Lumora::Ordivo::ESongType type, Lumora::Ordivo::CBank* bank) override;
    void Clear() override;

private:
    SControls c;
    int loadedStart = -1;
    int loadedStop = -1;
    bool exactStart = true;
    bool exactStop = true;
};

class CMemoryEditor : public ITDFieldEditor {
public:
    using SControls = SCheckCombo;
    explicit CMemoryEditor(const SControls& controls) : c(controls) {}
    void SetTo(const SongVector& entries) override;
    void Get(const SongPtr& entry) override;
    void SetNew(Lumora::Ordivo::ESongType type, Lumora::Ordivo::CBank* bank) override;
    void Clear() override;

private:
    SControls c;
    int loaded = -1;
    bool exact = true;
};

class CHarmonyTrackEditor : public ITDFieldEditor {
public:
    using SControls = SCheckCombo;
    explicit CHarmonyTrackEditor(const SControls& controls) : c(controls) {}
    void SetTo(const SongVector& entries) override;
    void Get(const SongPtr& entry) override;
    void SetNew(Lumora::Ordivo::ESongType type, Lumora::Ordivo::CBank* bank) override;
    void Clear() override;
    void SetEditLevel(int level);
    int GetEditLevel() const { return editLevel; }

private:
    SControls c;
    int editLevel = 0;
    int loaded = -1;
    bool exact = true;
};

class CQSPEditor : public ITDFieldEditor {
public:
    struct SControls {
        wxStaticText* label = nullptr;
        wxTextCtrl* texts[4] = {};
        wxCheckBox* checks[4] = {};
        wxToolBar* tools[4] = {};
    };
    explicit CQSPEditor(const SControls& controls);
    void SetTo(const SongVector& entries) override;
    void Get(const SongPtr& entry) override;
    void SetNew(Lumora::Ordivo::ESongType type, Lumora::Ordivo::CBank* bank) override;
    void Clear() override;
    void SetTarget(const Lumora::Ordivo::CTDSongsStore* store);
    void EnableQSP(int index, bool enable);
    void CopyAllFrom(const SongPtr& entry);
    void SetCopySource(int index, const SongPtr& entry, int sourceIndex);
    [[nodiscard]] bool GetCopySource(int index, SongPtr& entry, int& sourceIndex) const;
    const wxColour& GetHighlightColour() const { return highlight; }

    // A copy that an entry's performance refused on Get: that QSP (its data
    // and its name) was left as it was.
    struct SRefusedCopy {
        std::wstring entry;
        int index = 0;
        std::wstring source;
        int sourceIndex = 0;
    };
    // The copies refused since the last call, in the order of Get.
    std::vector<SRefusedCopy> TakeRefusedCopies();

private:
    void ShowCopiedQSP(int index, const SongPtr& entry, int sourceIndex);

    SControls c;
    std::vector<SRefusedCopy> refused;
    SongPtr sources[4];
    int sourceIndexes[4] = {-1, -1, -1, -1};
    std::wstring loaded[4];
    bool exact[4] = {true, true, true, true};
    // A new entry: every name is written as shown, an empty one too.
    bool newEntry = false;
    wxColour highlight;
    wxColour normal;
};

class CSongSelNrEditor : public ITDFieldEditor {
public:
    struct SControls {
        wxStaticText* spacer = nullptr;
        wxTextCtrl* text = nullptr;
        wxButton* down = nullptr;
        wxButton* up = nullptr;
    };
    explicit CSongSelNrEditor(const SControls& controls) : c(controls) {}
    void SetTo(const SongVector& entries) override;
    void Get(const SongPtr& entry) override;
    void SetNew(Lumora::Ordivo::ESongType type, Lumora::Ordivo::CBank* bank) override;
    void Clear() override;
    void SetStore(const Lumora::Ordivo::CTDSongsStore* value) { store = value; }
    void StepUp();
    void StepDown();
    bool IsNumberFree() const;
    uint32_t GetCurrentNumber() const { return current; }

private:
    void ShowNumber();

    SControls c;
    const Lumora::Ordivo::CTDSongsStore* store = nullptr;
    int entryIndex = -1;
    uint32_t loadedNumber = 0;
    uint32_t current = 0;
};

// The bank and position combos of the style and of the voice preset.
void FillBankCombo(wxComboBox* combo, const Lumora::Ordivo::CResourcesNames* names);
void FillPositionCombo(wxComboBox* combo, const Lumora::Ordivo::CResourcesNames* names, int bank);
int FindBankItem(wxComboBox* combo, int bank);
int SelectedBank(wxComboBox* combo);

class CStyleEditor : public ITDFieldEditor {
public:
    struct SControls {
        wxSizer* row = nullptr;
        wxStaticText* spacer = nullptr;
        wxComboBox* bank = nullptr;
        wxComboBox* position = nullptr;
        wxCheckBox* bankCheck = nullptr;
        wxCheckBox* positionCheck = nullptr;
    };
    explicit CStyleEditor(const SControls& controls) : c(controls) {}
    void SetTo(const SongVector& entries) override;
    void Get(const SongPtr& entry) override;
    void SetNew(Lumora::Ordivo::ESongType type, Lumora::Ordivo::CBank* bank) override;
    void Clear() override;
    void SetNames(const Lumora::Ordivo::CStylesNames* value);
    void FillPositions(int bank);

private:
    void ShowForType(bool isStyle, bool multiple);

    SControls c;
    const Lumora::Ordivo::CStylesNames* names = nullptr;
    // The bank whose positions the position combo lists; -1 when none.
    int filledBank = -1;
    int loadedBank = -1;
    int loadedPosition = -1;
    bool exactBank = true;
    bool exactPosition = true;
};

class CExternalSETEditor : public ITDFieldEditor {
public:
    struct SControls {
        wxWindow* dialog = nullptr;
        wxSizer* row = nullptr;
        wxStaticText* spacer = nullptr;
        wxComboBox* unit = nullptr;
        wxTextCtrl* path = nullptr;
        wxCheckBox* unitCheck = nullptr;
        wxCheckBox* pathCheck = nullptr;
        wxToolBar* tools = nullptr;
        int browseTool = 0;
    };
    explicit CExternalSETEditor(const SControls& controls) : c(controls) {}
    void SetTo(const SongVector& entries) override;
    void Get(const SongPtr& entry) override;
    void SetNew(Lumora::Ordivo::ESongType type, Lumora::Ordivo::CBank* bank) override;
    void Clear() override {}
    void UpdateForStyleBank(int bank);
    bool IsRowShown() const;

private:
    void ShowForType(int type, bool multiple);

    SControls c;
    bool multiple = false;
    const Lumora::Ordivo::CProductVersion* version = nullptr;
    std::wstring loadedUnit;
    std::wstring loadedPath;
};

class CVPPresetEditor : public ITDFieldEditor {
public:
    struct SControls {
        wxSizer* changeSizer = nullptr;
        wxCheckBox* change = nullptr;
        wxComboBox* bank = nullptr;
        wxComboBox* position = nullptr;
        wxCheckBox* bankCheck = nullptr;
        wxCheckBox* positionCheck = nullptr;
        wxStaticText* bankLabel = nullptr;
        wxStaticText* positionLabel = nullptr;
        wxCheckBox* useGlobal = nullptr;
    };
    explicit CVPPresetEditor(const SControls& controls) : c(controls) {}
    void SetTo(const SongVector& entries) override;
    void Get(const SongPtr& entry) override;
    void SetNew(Lumora::Ordivo::ESongType type, Lumora::Ordivo::CBank* bank) override;
    void Clear() override;
    void SetNames(const Lumora::Ordivo::CVPPresetsNames* value);
    void OnChangeToggled();
    void FillPositions(int bank);
    void UpdateEnabling();

private:
    void ShowMultiple(bool multiple);

    SControls c;
    const Lumora::Ordivo::CVPPresetsNames* names = nullptr;
    int loadedBank = -1;
    int loadedPosition = -1;
    int loadedGlobal = -1;
    bool exactBank = true;
    bool exactPosition = true;
};

// The linked resource file (MIDI and MP3 entries) and the txt file (every
// entry).
class CLinkedFileEditor : public ITDFieldEditor {
public:
    struct SControls {
        wxStaticText* spacer = nullptr;
        wxComboBox* unit = nullptr;
        wxTextCtrl* path = nullptr;
        wxCheckBox* unitCheck = nullptr;
        wxCheckBox* pathCheck = nullptr;
        wxStaticText* label = nullptr;
        wxToolBar* tools = nullptr;
        int browseTool = 0;
        wxSplitterWindow* splitter = nullptr;  // resource file only
        wxSizer* row = nullptr;                // resource file only
    };
    CLinkedFileEditor(const SControls& controls, bool resource) : c(controls), isResource(resource)
    {}
    void SetTo(const SongVector& entries) override;
    void Get(const SongPtr& entry) override;
    void SetNew(Lumora::Ordivo::ESongType type, Lumora::Ordivo::CBank* bank) override;
    void Clear() override;
    // Why the link typed cannot be stored in the entries (a unit that is
    // neither a drive nor a volume label, or entries whose path has no such
    // unit and would not take the change); empty when Get can store it.
    wxString CheckTyped() const;

private:
    void ShowForType(int type, bool multiple);

    SControls c;
    bool isResource;
    std::wstring loadedUnit;
    std::wstring loadedPath;
    std::wstring storedPath;
    // The linked paths of the entries shown (multiple mode).
    std::vector<std::wstring> loadedPaths;
};
class CResFileEditor : public CLinkedFileEditor {
public:
    explicit CResFileEditor(const SControls& controls) : CLinkedFileEditor(controls, true) {}
};
class CTxtFileEditor : public CLinkedFileEditor {
public:
    explicit CTxtFileEditor(const SControls& controls) : CLinkedFileEditor(controls, false) {}
};
