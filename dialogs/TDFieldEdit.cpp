/*
 * Carries song entry fields into dialog controls and back. An editor's SetTo takes the selected
 * entries, shows the value they share or a blank, and records what the controls then read, usually
 * with an exact flag telling whether that display fully stands for the stored value. Get later
 * writes to one entry, skipping disabled controls and, where a flag is kept, untouched ones that
 * are not exact. SetNew prepares the same controls for an entry still to be made. Bank lists have
 * to be filled through SetNames before SetTo, which looks banks up in them.
 */
#include "dialogs/TDFieldEdit.h"

#include <algorithm>
#include <tuple>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/splitter.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include "app/DriveUnits.h"
#include "dialogs/FieldTables.h"
#include "songdb/ProductBank.h"
#include "songdb/ProductVersion.h"
#include "songdb/ResourcesNames.h"
#include "songdb/SingleStylePerfStorage.h"
#include "songdb/SingleTDSongStorage.h"
#include "songdb/TDSongsStore.h"

using namespace Lumora::Ordivo;

namespace {

// The box is unticked whenever it is shown, so a tick made for one selection does not carry over
// to the next. A hidden box keeps its value: editors that go by the value in a single edit set it
// themselves.
void ShowCheck(wxCheckBox* check, bool multiple)
{
    if (!check) return;
    check->Show(multiple);
    if (multiple) check->SetValue(false);
}

// Takes an index outside the list, -1 included, as no choice. With three items, 2 chooses the last
// one, while 3 or -1 leaves the combo blank; an empty list gives a blank for any index.
void Select(wxComboBox* combo, int item)
{
    if (!combo) return;
    if (item >= 0 && static_cast<unsigned>(item) < combo->GetCount()) {
        combo->SetSelection(item);
        return;
    }
    combo->SetSelection(wxNOT_FOUND);
    // The window system keeps showing the item chosen before a selection
    // of none.
    if (!combo->GetValue().empty()) combo->ChangeValue(wxEmptyString);
}

// A missing combo reads as wxNOT_FOUND (-1), the same as one with nothing chosen, so callers have
// one value to test for both.
int Selection(wxComboBox* combo)
{
    return combo ? combo->GetSelection() : static_cast<int>(wxNOT_FOUND);
}

// Whether the entries of a selection all hold the first entry's value of a
// field (null entries are not looked at). A field whose values differ shows
// blank in a multiple edit: an empty text, or a list with no item chosen.
template <class Value>
bool Shared(const SongVector& entries, Value value)
{
    // With fewer than two entries nothing can differ. A null first entry also counts as shared, so
    // callers have to test entries[0] themselves before they read a value from it.
    if (entries.size() < 2 || !entries[0]) return true;
    const auto first = value(*entries[0]);
    for (const SongPtr& entry : entries)
        if (entry && !(value(*entry) == first)) return false;
    return true;
}

// Shows or hides every window of a sizer and of its sub-sizers.
void ShowSizerItems(wxSizer* sizer, bool show)
{
    if (sizer) sizer->ShowItems(show);
}

}  // namespace

// The minimum width is the larger of the given width and the text's own extent plus 4. With a
// width of 80, a text 90 wide gets 94 and one 60 wide gets 80, so a longer label is not cut off.
void SetRowLabel(wxStaticText* label, const wxString& text, int width)
{
    if (!label) return;
    label->SetLabel(text);
    label->SetMinSize(wxSize(std::max(width, label->GetTextExtent(text).x + 4), -1));
}

// A chosen list item and typed text go through the same UnitOfText call, so both ways of entering
// a unit follow one rule. A missing combo gives an empty unit.
std::wstring GetUnitText(wxComboBox* combo)
{
    if (!combo) return std::wstring();
    const int selection = combo->GetSelection();
    const wxString text = selection != wxNOT_FOUND
                              ? combo->GetString(static_cast<unsigned>(selection))
                              : combo->GetValue();
    return TDFields::UnitOfText(Ucs2FromWx(text));
}

// ---------------------------------------------------------------------------
// Name

void CNameEditor::SetTo(const SongVector& entries)
{
    // Name, loaded and exact keep their old values here. That does no harm because Get and
    // IsNameFree both look at the disabled text first and stop there.
    if (entries.empty()) {
        wxLogDebug("CNameEditor::SetTo(): empty Songs array");
        c.text->Enable(false);
        // For a wxTextCtrl a maximum length of 0 lifts the limit; it does not forbid text.
        c.text->SetMaxLength(0);
        c.text->ChangeValue(wxS("(no Song)"));
        return;
    }
    if (entries.size() == 1) {
        if (c.spacer) c.spacer->Hide();
        c.text->Enable(true);
        c.text->SetMaxLength(SingleResourceStorage::kMaxNameLength);
        name = entries[0] ? entries[0]->GetName(0) : std::wstring();
        // ChangeValue, unlike SetValue, sends no text event, so filling the field is not taken for
        // typing by a handler of that event.
        c.text->ChangeValue(name);
    } else {
        if (c.spacer) c.spacer->Show();
        c.text->Enable(false);
        // The placeholder is longer than a name may be.
        c.text->SetMaxLength(0);
        c.text->ChangeValue(wxS("(multiple selection)"));
    }
    // Read back from the control and not copied from name, because the control may hold a cut or
    // altered text. Exact is then false, and an untouched field does not replace the stored name
    // with the altered one.
    loaded = Ucs2FromWx(c.text->GetValue());
    exact = loaded == name;
}

void CNameEditor::Get(const SongPtr& entry)
{
    if (!entry || !c.text->IsEnabled()) return;
    const std::wstring text = Ucs2FromWx(c.text->GetValue());
    // Text that still equals the loaded one is written only if it stands exactly for the name.
    // After Clear both are empty and exact is true, so a new entry gets its name set even when
    // nothing was typed.
    if (text == loaded && !exact) return;
    (void)entry->SetName(text);  // a song takes any name
}

void CNameEditor::SetNew(ESongType, CBank*)
{
    if (c.spacer) c.spacer->Hide();
    c.text->Enable(true);
    c.text->SetMaxLength(SingleResourceStorage::kMaxNameLength);
    Clear();
}

// Makes the blank field the loaded state and marks it exact, so that Get writes it for a new entry
// unless the user types something else.
void CNameEditor::Clear()
{
    name.clear();
    c.text->ChangeValue(wxEmptyString);
    loaded.clear();
    exact = true;
}

// Loaded is left alone, so a tag text that differs from it reaches the entry through Get just as
// typed text would.
void CNameEditor::SetFromTag(const std::wstring& text)
{
    if (c.text->IsEnabled()) c.text->ChangeValue(text);
}

// Tests the typed name against the store. An empty field is looked up as "(no name)" and a long
// one in its cut form. Without a store, or with the text disabled as in a multiple edit, there is
// nothing to test and the name passes.
bool CNameEditor::IsNameFree(const CTDSongsStore* store) const
{
    if (!store || !c.text->IsEnabled()) return true;
    std::wstring text = Ucs2FromWx(c.text->GetValue());
    if (text.empty()) text = L"(no name)";
    if (text.size() > SingleResourceStorage::kMaxNameLength)
        text.resize(SingleResourceStorage::kMaxNameLength);
    // An entry may keep its own name, which the lookup below would find in the store. For a new
    // entry name is empty while text no longer can be, so the lookup is made.
    if (text == name) return true;
    return store->FindByName(text) == -1;
}

// ---------------------------------------------------------------------------
// Artist and genre

void CTextComboEditor::SetTo(const SongVector& entries)
{
    // One class serves two fields: isArtist picks the getter here and the setter in Get. With
    // several entries the combo starts disabled, and Get passes over the field for as long as it
    // stays so.
    const bool multiple = entries.size() > 1;
    ShowCheck(c.check, multiple);
    c.combo->Enable(!multiple);
    if (isArtist && multiple) c.combo->ChangeValue(wxEmptyString);
    if (isArtist) c.combo->SetSelection(wxNOT_FOUND);
    const auto field = [this](const SingleTDSongStorage& entry) {
        return isArtist ? entry.GetArtist() : entry.GetGenre();
    };
    std::wstring value;
    // The null test has to come before Shared, which reports a null first entry as shared and
    // would let the field be read through it.
    if (!entries.empty() && entries[0] && Shared(entries, field)) value = field(*entries[0]);
    c.combo->ChangeValue(value);
    loaded = Ucs2FromWx(c.combo->GetValue());
    // Compared with the value meant to be shown, not with each stored one. Differing entries show
    // a blank that counts as exact, so a blank left in an enabled combo is written as an empty
    // text.
    exact = loaded == value;
}

void CTextComboEditor::Get(const SongPtr& entry)
{
    if (!entry || !c.combo->IsEnabled()) return;
    const std::wstring text = Ucs2FromWx(c.combo->GetValue());
    if (text == loaded && !exact) return;
    if (isArtist)
        entry->SetArtist(text);
    else
        entry->SetGenre(text);
}

void CTextComboEditor::SetNew(ESongType, CBank*)
{
    ShowCheck(c.check, false);
    c.combo->Enable(true);
    Clear();
}

void CTextComboEditor::Clear()
{
    c.combo->ChangeValue(wxEmptyString);
    if (!isArtist) c.combo->SetSelection(wxNOT_FOUND);
    loaded.clear();
    exact = true;
}

void CTextComboEditor::SetFromTag(const std::wstring& text)
{
    // A disabled combo ignores the tag. Otherwise the text is only shown, and Get finds it
    // different from loaded and writes it.
    if (!c.combo->IsEnabled()) return;
    if (isArtist) c.combo->SetSelection(wxNOT_FOUND);
    c.combo->ChangeValue(text);
}

// ---------------------------------------------------------------------------
// Key

void CKeySignatureEditor::SetTo(const SongVector& entries)
{
    const bool multiple = entries.size() > 1;
    ShowCheck(c.check, multiple);
    c.tonic->Enable(!multiple);
    c.mode->Enable(!multiple);
    // Keys are compared as tuples whose first member tells whether a key is set at all. Without
    // it, an entry with no key would equal one whose mode and accidentals are both 0.
    const auto field = [](const SingleTDSongStorage& entry) {
        SKeySignature key;
        if (!entry.GetKey(key)) return std::make_tuple(false, 0, 0);
        return std::make_tuple(true, int(key.mode), int(key.accidentals));
    };
    SKeySignature key;
    bool set = false;
    if (!entries.empty() && entries[0]) set = entries[0]->GetKey(key);
    const bool shared = Shared(entries, field);
    if (shared) {
        ShowKey(key, set);
    } else {
        Select(c.tonic, -1);
        Select(c.mode, -1);
    }
    // Packs both lists into one number: tonic item 3 with mode item 2 gives 50, and nothing chosen
    // in either gives -17. This has to follow ShowKey, which may go through Clear and set loaded
    // and exact itself.
    loaded = Selection(c.tonic) * 16 + Selection(c.mode);
    // The key shown is the key stored when writing it back gives the same
    // accidentals ("C#" major is written as five flats, so seven sharps are
    // not shown exactly).
    const int tonic = Selection(c.tonic);
    const int mode = Selection(c.mode);
    if (!shared)
        exact = false;  // nothing chosen stands for no key of its own
    else if (!set)
        exact = true;
    else
        exact = tonic >= 1 && mode >= 1 && key.mode == mode - 1 &&
                TDFields::AccidentalsOfTonic(mode - 1, tonic - 1) == key.accidentals;
}

// Item 0 of both lists is "---", so the tonic index and the mode each move up by one: mode 0 is
// item 1. A key that is not set, or for which no tonic is found, ends in Clear and shows "---"
// twice.
void CKeySignatureEditor::ShowKey(const SKeySignature& key, bool set)
{
    const int tonic = set ? TDFields::TonicOfKey(key.mode, key.accidentals) : -1;
    if (tonic < 0) {
        Clear();
        return;
    }
    Select(c.tonic, tonic + 1);
    Select(c.mode, key.mode + 1);
}

void CKeySignatureEditor::Get(const SongPtr& entry)
{
    if (!entry || !c.tonic->IsEnabled()) return;
    const int tonic = Selection(c.tonic);
    const int mode = Selection(c.mode);
    if (tonic * 16 + mode == loaded && !exact) return;
    // A tonic or a mode chosen while the other list is still blank (a
    // multiple edit of entries in different keys) names no key: each entry
    // keeps its own. "---" in either list stands for no key.
    if ((tonic == wxNOT_FOUND || mode == wxNOT_FOUND) && tonic != 0 && mode != 0) return;
    // At least one list stands at "---" here. Tonic item 0 with the mode still blank gets this far
    // and clears the key, while tonic item 3 with a blank mode has already returned.
    if (tonic < 1 || mode < 1) {
        entry->ClearKey();
        return;
    }
    SKeySignature key;
    key.mode = mode - 1;
    // Takes the "---" item off both indexes again, the reverse of ShowKey: item 1 in both lists
    // asks for the accidentals of tonic 0 in mode 0.
    key.accidentals = static_cast<int8_t>(TDFields::AccidentalsOfTonic(mode - 1, tonic - 1));
    entry->SetKey(key);
}

void CKeySignatureEditor::SetNew(ESongType, CBank*)
{
    ShowCheck(c.check, false);
    c.tonic->Enable(true);
    c.mode->Enable(true);
    Clear();
}

// Chooses "---" in both lists, which differs from the blank of a mixed selection. Loaded 0 matches
// 0 * 16 + 0, and exact makes Get call ClearKey if the lists are left alone.
void CKeySignatureEditor::Clear()
{
    Select(c.tonic, 0);
    Select(c.mode, 0);
    loaded = 0;
    exact = true;
}

void CKeySignatureEditor::SetFromTag(const SKeySignature& key, bool set)
{
    // A listed key changes the lists but not loaded, so Get sees the difference. A tag without a
    // key goes through Clear, which makes "---" exact, so Get then removes the stored key.
    if (c.tonic->IsEnabled()) ShowKey(key, set);
}

// ---------------------------------------------------------------------------
// Meter

void CTimeSignatureEditor::SetTo(const SongVector& entries)
{
    const bool multiple = entries.size() > 1;
    ShowCheck(c.check, multiple);
    c.combo->Enable(!multiple);
    // As with the key, the first member keeps an entry without a meter apart from one whose
    // numbers are both 0.
    const auto field = [](const SingleTDSongStorage& entry) {
        SMeter meter;
        if (!entry.GetMeter(meter)) return std::make_tuple(false, 0, 0);
        return std::make_tuple(true, int(meter.numerator), int(meter.denominatorCode));
    };
    SMeter meter;
    bool set = false;
    if (!entries.empty() && entries[0]) set = entries[0]->GetMeter(meter);
    const bool shared = Shared(entries, field);
    if (shared)
        ShowMeter(meter, set);
    else
        Select(c.combo, -1);
    // Has to come after ShowMeter, whose detour through Clear would otherwise leave exact true for
    // a meter that is not in the list. Such a meter shows "---", and Get keeps it until another
    // item is chosen.
    loaded = Selection(c.combo);
    // "---" stands exactly for no meter, not for a meter outside the list.
    exact = shared && (!set || TDFields::MeterItemOf(meter.numerator, meter.denominatorCode) != 0);
}

void CTimeSignatureEditor::ShowMeter(const SMeter& meter, bool set)
{
    // Item 0 covers two cases, no meter and a meter the list does not offer. They look the same on
    // screen, and SetTo tells them apart with its exact flag.
    const int item = set ? TDFields::MeterItemOf(meter.numerator, meter.denominatorCode) : 0;
    if (item == 0)
        Clear();
    else
        Select(c.combo, item);
}

void CTimeSignatureEditor::Get(const SongPtr& entry)
{
    if (!entry || !c.combo->IsEnabled()) return;
    const int item = Selection(c.combo);
    if (item == loaded && !exact) return;
    int numerator = 0;
    int denominatorCode = 0;
    // MeterOfItem returns false for an item that names no meter. That is how choosing "---"
    // removes the stored one.
    if (!TDFields::MeterOfItem(item, numerator, denominatorCode))
        entry->ClearMeter();
    else
        entry->SetMeter(static_cast<uint8_t>(numerator), static_cast<uint8_t>(denominatorCode));
}

void CTimeSignatureEditor::SetNew(ESongType, CBank*)
{
    ShowCheck(c.check, false);
    c.combo->Enable(true);
    Clear();
}

void CTimeSignatureEditor::Clear()
{
    Select(c.combo, 0);
    loaded = 0;
    exact = true;
}

void CTimeSignatureEditor::SetFromTag(const SMeter& meter, bool set)
{
    if (c.combo->IsEnabled()) ShowMeter(meter, set);
}

// ---------------------------------------------------------------------------
// Synchro start and stop, memory

namespace {

// Selects a switch code (0 unchanged, 1 off, 2 on); a code outside them
// shows "Unchanged". True when the code is shown exactly.
bool ShowSwitch(wxComboBox* combo, int code)
{
    const bool known = code >= 0 && code <= 2;
    Select(combo, known ? code : 0);
    return known;
}

}  // namespace

void CSynchroStEditor::SetTo(const SongVector& entries)
{
    const bool multiple = entries.size() > 1;
    // The switches can be edited only when the type common to the selection is a style. For other
    // types they are disabled and keep whatever they last showed, which Get does not write.
    const int type = SingleTDSongStorage::GetCommonSongType(entries);
    ShowCheck(c.startCheck, multiple);
    ShowCheck(c.stopCheck, multiple);
    const bool style = type == kSongStyle;
    c.start->Enable(style && !multiple);
    c.stop->Enable(style && !multiple);
    if (style && !entries.empty() && entries[0]) {
        // Start and stop have flags of their own, so a code that cannot be shown in one does not
        // hold back the other.
        exactStart = ShowSwitch(c.start, entries[0]->GetSynchroStart());
        exactStop = ShowSwitch(c.stop, entries[0]->GetSynchroStop());
        // ShowSwitch has just shown the first entry's code. When the entries differ, a blank must
        // replace it, and with exact false Get waits for a choice.
        if (!Shared(entries, [](const SingleTDSongStorage& e) { return e.GetSynchroStart(); })) {
            Select(c.start, -1);
            exactStart = false;
        }
        if (!Shared(entries, [](const SingleTDSongStorage& e) { return e.GetSynchroStop(); })) {
            Select(c.stop, -1);
            exactStop = false;
        }
    } else {
        exactStart = exactStop = false;
    }
    loadedStart = Selection(c.start);
    loadedStop = Selection(c.stop);
}

void CSynchroStEditor::Get(const SongPtr& entry)
{
    if (!entry) return;
    // The item index is itself the code. A stored code of 7 shows as item 0 with exactStart false:
    // left alone it stays 7, and choosing item 1 writes 1. The test for 0 or more keeps a blank
    // from being cast to 255.
    if (c.start->IsEnabled() && (exactStart || Selection(c.start) != loadedStart) &&
        Selection(c.start) >= 0)
        entry->SetSynchroStart(static_cast<uint8_t>(Selection(c.start)));
    if (c.stop->IsEnabled() && (exactStop || Selection(c.stop) != loadedStop) &&
        Selection(c.stop) >= 0)
        entry->SetSynchroStop(static_cast<uint8_t>(Selection(c.stop)));
}

void CSynchroStEditor::SetNew(ESongType type, CBank*)
{
    ShowCheck(c.startCheck, false);
    ShowCheck(c.stopCheck, false);
    // Only a style has synchro switches (the other types show "n/a" for
    // them): a new entry offers them as the entry, once stored, shows them.
    c.start->Enable(type == kSongStyle);
    c.stop->Enable(type == kSongStyle);
    Clear();
}

// Chooses "Unchanged" in both lists and marks it exact, so Get writes code 0 to a new style whose
// switches were not touched.
void CSynchroStEditor::Clear()
{
    Select(c.start, 0);
    Select(c.stop, 0);
    loadedStart = loadedStop = 0;
    exactStart = exactStop = true;
}

void CMemoryEditor::SetTo(const SongVector& entries)
{
    const bool multiple = entries.size() > 1;
    ShowCheck(c.check, multiple);
    c.combo->Enable(!multiple);
    // A code outside 0 to 2 shows as "Unchanged" but not exactly, so Get leaves it in the entry.
    // The test for differing entries has to come after this, as it overrides both the item and the
    // flag.
    exact = !entries.empty() && entries[0] ? ShowSwitch(c.combo, entries[0]->GetMemory()) : true;
    if (!Shared(entries, [](const SingleTDSongStorage& e) { return e.GetMemory(); })) {
        Select(c.combo, -1);
        exact = false;
    }
    loaded = Selection(c.combo);
}

void CMemoryEditor::Get(const SongPtr& entry)
{
    // A blank list has to be turned away before the cast below, which would turn -1 into 255.
    if (!entry || !c.combo->IsEnabled() || Selection(c.combo) < 0) return;
    if (Selection(c.combo) == loaded && !exact) return;
    entry->SetMemory(static_cast<uint8_t>(Selection(c.combo)));
}

void CMemoryEditor::SetNew(ESongType, CBank*)
{
    ShowCheck(c.check, false);
    c.combo->Enable(true);
    Clear();
}

void CMemoryEditor::Clear()
{
    Select(c.combo, 0);
    loaded = 0;
    exact = true;
}

// ---------------------------------------------------------------------------
// Harmony track

void CHarmonyTrackEditor::SetTo(const SongVector& entries)
{
    const bool multiple = entries.size() > 1;
    ShowCheck(c.check, multiple);
    c.combo->Enable(!multiple);
    std::vector<int> types;
    // The choice of items depends on the types of the whole selection. A null entry takes part as
    // kSongNone.
    for (const SongPtr& entry : entries)
        types.push_back(entry ? static_cast<int>(entry->GetType()) : static_cast<int>(kSongNone));
    // Has to come before an item is chosen, because it refills the list for the level, and after
    // the Enable call above, because level 0 disables the combo whatever the number of entries.
    SetEditLevel(TDFields::HarmonyLevelOf(types));
    exact = false;
    if (editLevel == 0) return;
    const int code = !entries.empty() && entries[0] ? entries[0]->GetHarmonyTrack() : 0;
    // Gives -1 when the stored code has no item at this level, which is handled in the last branch
    // below.
    const int item = TDFields::HarmonyCodeToItem(editLevel, code);
    if (!Shared(entries, [](const SingleTDSongStorage& e) { return e.GetHarmonyTrack(); })) {
        Select(c.combo, -1);
    } else if (item != -1) {
        Select(c.combo, item);
        exact = true;
    } else {
        // Clear marks item 0 as exact, so the flag must be set to false after it and not before.
        // Otherwise Get would replace the stored code, which has no item here, with that of item
        // 0.
        Clear();
        exact = false;
    }
    loaded = Selection(c.combo);
}

void CHarmonyTrackEditor::SetEditLevel(int level)
{
    editLevel = level;
    // Level 0 means the field cannot be edited. The items of the last level stay in the disabled
    // list, and the code is neither shown nor written.
    if (level == 0) {
        c.check->Hide();
        c.combo->Enable(false);
        return;
    }
    c.combo->Clear();
    for (const std::wstring& item : TDFields::HarmonyItems(level)) c.combo->Append(item);
}

void CHarmonyTrackEditor::Get(const SongPtr& entry)
{
    if (!entry || !c.combo->IsEnabled()) return;
    if (editLevel < 0 || editLevel > 2) {
        wxLogDebug("HarmonyTrackFieldEditor::Get: illegal EditLevel");
        return;
    }
    const int item = Selection(c.combo);
    // Also catches the blank of a mixed selection: an enabled list with nothing chosen leaves the
    // entry's code as it is.
    if (item < 0 || item >= TDFields::kHarmonyCodeCount) {
        wxLogDebug("HarmonyTrackFieldEditor::Get: illegal selection");
        return;
    }
    if (item == loaded && !exact) return;
    const int code = TDFields::HarmonyItemToCode(editLevel, item);
    if (code != -1) entry->SetHarmonyTrack(static_cast<uint8_t>(code));
}

void CHarmonyTrackEditor::SetNew(ESongType type, CBank*)
{
    // The level has to be set first, since Clear selects item 0 of the list that this call fills.
    SetEditLevel(TDFields::HarmonyLevelOfNewType(type));
    c.check->Hide();
    c.combo->Enable(editLevel != 0);
    Clear();
}

void CHarmonyTrackEditor::Clear()
{
    Select(c.combo, 0);
    // Read back and not assumed to be 0: if the list has no items, Select finds no item 0 and
    // leaves -1.
    loaded = Selection(c.combo);
    exact = true;
}

// ---------------------------------------------------------------------------
// QSPs

CQSPEditor::CQSPEditor(const SControls& controls) : c(controls)
{
    // The two background colours are read from the controls as built: text 0 carries the highlight
    // and text 1 the normal colour. Text 0 then gets the normal one, so a second editor made on
    // the same controls would find no highlight left to read.
    highlight = c.texts[0] ? c.texts[0]->GetBackgroundColour() : wxColour(255, 255, 128);
    normal = c.texts[1] ? c.texts[1]->GetBackgroundColour() : wxNullColour;
    if (c.texts[0]) c.texts[0]->SetBackgroundColour(normal);
}

void CQSPEditor::SetTo(const SongVector& entries)
{
    newEntry = false;
    // Drops the copy sources, colours and tooltips of the selection before, so a copy that was
    // pending for it cannot reach the new entries. It also leaves blank texts behind when the next
    // line returns.
    Clear();
    if (entries.empty() || !entries[0]) return;
    const SongPtr& first = entries[0];
    const bool multiple = entries.size() > 1;
    const SingleStylePerfStorage* performance = first->GetPerformance();
    const unsigned long maxLength =
        performance ? static_cast<unsigned long>(performance->GetQSPNameMaxLength()) : 0;
    for (int n = 0; n < 4; ++n) {
        if (multiple) {
            c.checks[n]->Show();
            c.checks[n]->SetValue(false);
        } else {
            // In a single edit the box is hidden but ticked, because Get goes by its value alone
            // and would otherwise skip the QSP.
            c.checks[n]->Hide();
            c.checks[n]->SetValue(true);
        }
        c.texts[n]->Enable(!multiple);
        c.tools[n]->Enable(!multiple);
        // A name that cannot be read counts as empty, so entries lacking it compare as equal.
        const auto field = [n](const SingleTDSongStorage& entry) {
            std::wstring text;
            if (!entry.GetQSPName(n, text)) text.clear();
            return text;
        };
        const std::wstring name = Shared(entries, field) ? field(*first) : std::wstring();
        c.texts[n]->SetMaxLength(maxLength);
        c.texts[n]->ChangeValue(name);
        loaded[n] = Ucs2FromWx(c.texts[n]->GetValue());
        exact[n] = loaded[n] == name;
    }
}

void CQSPEditor::Get(const SongPtr& entry)
{
    if (!entry) return;
    for (int n = 0; n < 4; ++n) {
        if (!c.checks[n]->GetValue()) continue;
        // The copy is made before the name is written, so a name typed after choosing the source
        // replaces the copied one. A refused copy is recorded with both names and both indexes for
        // TakeRefusedCopies, and the loop goes on with the next QSP.
        if (sources[n] && sourceIndexes[n] != -1 &&
            !entry->CopyQSP(n, sources[n].get(), sourceIndexes[n])) {
            // The copied name alone would make a QSP that is neither the old
            // one nor the copy: the QSP stays as it was.
            refused.push_back({entry->GetName(0), n, sources[n]->GetName(0), sourceIndexes[n]});
            continue;
        }
        const std::wstring text = Ucs2FromWx(c.texts[n]->GetValue());
        // A name left as loaded is written only when it stands exactly for
        // the stored one; after a copy the shown name is the source's.
        const bool unchanged = text == loaded[n] && !sources[n];
        // An empty name leaves the stored one, except in a new entry, whose
        // names are the ones its dialog showed (a copy keeps the source's).
        const bool written = !text.empty() || (newEntry && !sources[n]);
        // Emptying the field of an existing entry keeps its stored name, while a new entry gets
        // the empty one. With a source and an empty text the copied name stays. A text equal to
        // loaded but not exact is skipped, so a cut name does not replace the full one.
        if (written && !(unchanged && !exact[n]))
            (void)entry->SetQSPName(n, text);  // the fields show only for a song with a performance
    }
}

// Hands over the refusals gathered by all Get calls since the last time and leaves the list empty,
// so each is reported once. Neither SetTo nor Clear empties it.
std::vector<CQSPEditor::SRefusedCopy> CQSPEditor::TakeRefusedCopies()
{
    std::vector<SRefusedCopy> out;
    out.swap(refused);
    return out;
}

void CQSPEditor::SetNew(ESongType, CBank*)
{
    // Lets Get write empty names too, so the new entry ends up with just what its dialog showed.
    newEntry = true;
    for (int n = 0; n < 4; ++n) {
        c.checks[n]->Hide();
        c.checks[n]->SetValue(true);
        c.texts[n]->Enable(true);
        // No entry exists yet whose performance could give the longest name, as it does in SetTo,
        // so the limit is fixed here.
        c.texts[n]->SetMaxLength(16);
        c.tools[n]->Enable(true);
    }
    Clear();
}

void CQSPEditor::Clear()
{
    for (int n = 0; n < 4; ++n) {
        c.texts[n]->ChangeValue(wxEmptyString);
        c.texts[n]->SetBackgroundColour(normal);
        c.texts[n]->SetToolTip(wxEmptyString);
        sources[n].reset();
        sourceIndexes[n] = -1;
        loaded[n].clear();
        exact[n] = true;
    }
}

void CQSPEditor::SetTarget(const CTDSongsStore* store)
{
    // The label is chosen by the owner of the store's target bank. If any link on the way there is
    // missing, it keeps its present text.
    if (!store || !store->GetTargetBank() || !store->GetTargetBank()->GetOwner() || !c.label)
        return;
    SetRowLabel(c.label, store->GetTargetBank()->GetOwner()->GetQSPNaming() ? wxS("QSP:")
                                                                            : wxS("Keyboard Set:"));
}

// Enabling also moves the focus to the text. When CopyAllFrom enables all four in turn, the focus
// ends on the last one.
void CQSPEditor::EnableQSP(int index, bool enable)
{
    if (index < 0 || index > 3) return;
    c.texts[index]->Enable(enable);
    c.tools[index]->Enable(enable);
    if (enable) c.texts[index]->SetFocus();
}

void CQSPEditor::CopyAllFrom(const SongPtr& entry)
{
    if (!entry) return;
    for (int n = 0; n < 4; ++n) {
        // The tick is needed for Get to make the copy, as it skips QSPs whose box is not ticked.
        // QSP n is taken from QSP n of the source.
        c.checks[n]->SetValue(true);
        EnableQSP(n, true);
        sources[n] = entry;
        sourceIndexes[n] = n;
        ShowCopiedQSP(n, entry, n);
    }
}

// Only notes the source and shows its name; the copy itself is made in Get. The box is not ticked
// here, so in a multiple edit the copy also depends on the user's tick.
void CQSPEditor::SetCopySource(int index, const SongPtr& entry, int sourceIndex)
{
    if (index < 0 || index > 3 || !entry) return;
    sources[index] = entry;
    sourceIndexes[index] = sourceIndex;
    ShowCopiedQSP(index, entry, sourceIndex);
}

bool CQSPEditor::GetCopySource(int index, SongPtr& entry, int& sourceIndex) const
{
    // A source index of -1 means no source, the same test Get makes before it copies.
    if (index < 0 || index > 3 || !sources[index] || sourceIndexes[index] == -1) return false;
    entry = sources[index];
    sourceIndex = sourceIndexes[index];
    return true;
}

// Colour and tooltip mark a copy still to be made and stay until Clear. The number in the tooltip
// counts from 1, so source index 2 reads "#3".
void CQSPEditor::ShowCopiedQSP(int index, const SongPtr& entry, int sourceIndex)
{
    std::wstring name;
    if (!entry->GetQSPName(sourceIndex, name)) name.clear();
    c.texts[index]->ChangeValue(name);
    c.texts[index]->SetBackgroundColour(highlight);
    c.texts[index]->Refresh();
    c.texts[index]->SetToolTip(wxS("Copied from ") + wxString(entry->GetName(0)) + wxS(" #") +
                               wxString::Format("%d", sourceIndex + 1));
}

// ---------------------------------------------------------------------------
// Selection number

void CSongSelNrEditor::SetTo(const SongVector& entries)
{
    if (entries.size() <= 1) {
        if (c.spacer) c.spacer->Hide();
        c.down->Enable(true);
        c.up->Enable(true);
        c.text->Enable(true);
        if (entries.empty() || !entries[0]) {
            Clear();
            return;
        }
        // The entry's own index, found by its name, goes to the step functions along with the
        // number lookup. It is -1 if there is no store or the name is not found.
        entryIndex = store ? store->FindByName(entries[0]->GetName(0)) : -1;
        loadedNumber = current = entries[0]->GetSelectionNumber();
        ShowNumber();
    } else {
        // A number cannot be given to several entries at once. Current keeps its old value here,
        // but with the text disabled Get does not write it.
        if (c.spacer) c.spacer->Show();
        c.down->Enable(false);
        c.up->Enable(false);
        c.text->Enable(false);
        c.text->ChangeValue(wxEmptyString);
    }
}

void CSongSelNrEditor::Get(const SongPtr& entry)
{
    // Writes current, not the text, which only displays it. So whatever changes the number has to
    // go through current and ShowNumber.
    if (entry && c.text->IsEnabled()) entry->SetSelectionNumber(current);
}

void CSongSelNrEditor::SetNew(ESongType, CBank*)
{
    if (c.spacer) c.spacer->Hide();
    c.down->Enable(true);
    c.up->Enable(true);
    c.text->Enable(true);
    Clear();
}

void CSongSelNrEditor::Clear()
{
    loadedNumber = current = 0;
    entryIndex = -1;
    ShowNumber();
}

void CSongSelNrEditor::ShowNumber() { c.text->ChangeValue(TDFields::SelectionNumberText(current)); }

namespace {

// The returned function holds the plain store pointer and so must not outlive the store. Here it
// is made anew for one step at a time. Without a store the step functions get a default
// NumberOwner.
TDFields::NumberOwner OwnerOf(const CTDSongsStore* store)
{
    if (!store) return TDFields::NumberOwner();
    return [store](uint32_t number) { return store->FindBySelectionNumber(number); };
}

}  // namespace

void CSongSelNrEditor::StepUp()
{
    current = TDFields::StepNumberUp(OwnerOf(store), current, entryIndex);
    ShowNumber();
}

void CSongSelNrEditor::StepDown()
{
    // 0 is the lower end, so stepping down stops there.
    if (current == 0) return;
    current = TDFields::StepNumberDown(OwnerOf(store), current, entryIndex);
    ShowNumber();
}

bool CSongSelNrEditor::IsNumberFree() const
{
    // Number 0 needs no lookup, and the number the entry came with passes because the store would
    // find the entry itself under it.
    if (!store || !c.text->IsEnabled() || current == 0 || current == loadedNumber) return true;
    return store->FindBySelectionNumber(current) == -1;
}

// ---------------------------------------------------------------------------
// Bank and position combos

void FillBankCombo(wxComboBox* combo, const CResourcesNames* names)
{
    combo->Clear();
    if (!names) return;
    for (unsigned bank = 0; bank < names->GetCount(); ++bank) {
        const std::wstring& name = names->GetNameAt(bank);
        // Unnamed banks are left out, so item and bank numbers drift apart: names A, empty, B give
        // items 0 and 1 for banks 0 and 2. The bank number therefore travels in the client data.
        // That pointer is just the number and must not be followed or freed.
        if (!name.empty())
            combo->Append(name, reinterpret_cast<void*>(static_cast<intptr_t>(bank)));
    }
}

// Lists unnamed positions as well, so here item index and position are the same number, and the
// editors rely on that. The shown numbers count from 1: position 0 starts with "01: ". A bank of
// -1 leaves the list empty.
void FillPositionCombo(wxComboBox* combo, const CResourcesNames* names, int bank)
{
    combo->Clear();
    if (bank < 0 || !names) return;
    const unsigned size = names->GetBankSize(static_cast<unsigned>(bank));
    for (unsigned position = 0; position < size; ++position)
        combo->Append(wxString::Format("%02u: ", position + 1) +
                      wxString(names->GetName(static_cast<unsigned>(bank), position)));
}

// The way back from a bank number to its item, through the client data set by FillBankCombo. Gives
// -1 for a bank that is not listed, for instance one without a name.
int FindBankItem(wxComboBox* combo, int bank)
{
    for (unsigned i = 0; i < combo->GetCount(); ++i)
        if (static_cast<int>(reinterpret_cast<intptr_t>(combo->GetClientData(i))) == bank)
            return static_cast<int>(i);
    return -1;
}

// Returns the bank number and not the item index, which differ once an unnamed bank has been left
// out. With nothing chosen it gives -1.
int SelectedBank(wxComboBox* combo)
{
    const int selection = combo ? combo->GetSelection() : wxNOT_FOUND;
    if (selection == wxNOT_FOUND) return -1;
    return static_cast<int>(
        reinterpret_cast<intptr_t>(combo->GetClientData(static_cast<unsigned>(selection))));
}

// ---------------------------------------------------------------------------
// Style

void CStyleEditor::ShowForType(bool isStyle, bool multiple)
{
    if (!isStyle) {
        ShowSizerItems(c.row, false);
    } else {
        // Showing the row shows all its items, so the spacer and the tick boxes have to be set
        // after this.
        ShowSizerItems(c.row, true);
        if (c.spacer) c.spacer->Show(multiple);
        ShowCheck(c.bankCheck, multiple);
        ShowCheck(c.positionCheck, multiple);
        c.bank->Enable(!multiple);
        c.position->Enable(!multiple);
    }
    Clear();
}

void CStyleEditor::SetTo(const SongVector& entries)
{
    const int type = SingleTDSongStorage::GetCommonSongType(entries);
    ShowForType(type == kSongStyle, entries.size() > 1);
    // ShowForType ends in Clear, which marks the fields exact. No entry has been read yet, so that
    // is taken back before the possible return below.
    exactBank = exactPosition = false;
    if (type != kSongStyle || entries.empty() || !entries[0]) return;
    const int bank = entries[0]->GetStyleBank();
    const int position = entries[0]->GetStylePosition();
    const bool sharedBank =
        Shared(entries, [](const SingleTDSongStorage& e) { return e.GetStyleBank(); });
    // A position means something only within its bank, so equal positions in different banks do
    // not count as shared.
    const bool sharedPosition = sharedBank && Shared(entries, [](const SingleTDSongStorage& e) {
                                    return e.GetStylePosition();
                                });
    const int item = sharedBank ? FindBankItem(c.bank, bank) : -1;
    Select(c.bank, item);
    // The list has to hold this bank's positions before one can be chosen. FillPositions may
    // choose one of its own, which the next line replaces.
    FillPositions(item == -1 ? -1 : bank);
    Select(c.position, item == -1 || !sharedPosition ? -1 : position);
    exactBank = item != -1;
    // A stored position beyond the list shows blank and is not exact: with 10 positions listed, a
    // stored 12 stays in the entry unless the user picks a position or another bank.
    exactPosition = item != -1 && sharedPosition && position >= 0 &&
                    position < static_cast<int>(c.position->GetCount());
    loadedBank = Selection(c.bank);
    loadedPosition = Selection(c.position);
}

void CStyleEditor::Get(const SongPtr& entry)
{
    if (!entry) return;
    const bool bankEditable = c.bank->IsShown() && c.bank->IsEnabled();
    if (bankEditable) {
        // With no bank chosen the position has no list to belong to, so the entry keeps both of
        // its values.
        if (Selection(c.bank) == wxNOT_FOUND) return;
        if (exactBank || Selection(c.bank) != loadedBank)
            entry->SetStyleBank(static_cast<uint8_t>(SelectedBank(c.bank)));
    }
    if (c.position->IsShown() && c.position->IsEnabled()) {
        const int position = Selection(c.position);
        // After a change of bank the position is written even if its index is the same as before:
        // item 3 now names a position in another bank.
        const bool bankChanged = bankEditable && Selection(c.bank) != loadedBank;
        if (exactPosition || position != loadedPosition || bankChanged)
            entry->SetStylePosition(position == wxNOT_FOUND ? 255 : static_cast<uint8_t>(position));
    }
}

void CStyleEditor::SetNew(ESongType type, CBank*)
{
    ShowForType(type == kSongStyle, false);
    exactBank = exactPosition = true;
}

void CStyleEditor::Clear()
{
    // Forgetting the listed bank makes FillPositions rebuild the list, even if bank 0 was the last
    // one listed and nothing was chosen in it.
    filledBank = -1;
    Select(c.bank, 0);
    FillPositions(0);
    Select(c.position, 0);
    loadedBank = Selection(c.bank);
    loadedPosition = Selection(c.position);
    exactBank = exactPosition = true;
}

// Keeps the plain pointer for later FillPositions calls, so the names have to stay alive until
// they are replaced. The listed bank is forgotten because its positions came from the earlier
// names, and no bank is chosen until SetTo, SetNew or Clear runs.
void CStyleEditor::SetNames(const CStylesNames* value)
{
    names = value;
    filledBank = -1;
    FillBankCombo(c.bank, names);
}

void CStyleEditor::FillPositions(int bank)
{
    // Has to be read before the refill below, which empties the list and loses the choice.
    const int previous = Selection(c.position);
    // The positions of a bank already listed stay as they are, none chosen
    // included (a multiple edit whose entries differ in position).
    if (bank >= 0 && bank == filledBank && previous == wxNOT_FOUND) return;
    FillPositionCombo(c.position, names, bank);
    filledBank = bank;
    if (bank < 0) return;
    // Keeps the chosen index when the new bank has it and otherwise takes the first position:
    // index 5 stays 5 in a bank of 8 and becomes 0 in a bank of 4.
    Select(c.position,
           previous >= 0 && previous < static_cast<int>(c.position->GetCount()) ? previous : 0);
}

// ---------------------------------------------------------------------------
// Direct SET

bool CExternalSETEditor::IsRowShown() const
{
    // Hiding the row hides its own items (the splitter), not the unit combo
    // inside the splitter's pane, so the row's items tell.
    return c.row && c.row->AreAnyItemsShown();
}

void CExternalSETEditor::ShowForType(int type, bool multipleMode)
{
    if (type != kSongStyle) {
        ShowSizerItems(c.row, false);
        return;
    }
    ShowSizerItems(c.row, true);
    if (c.spacer) c.spacer->Show(multipleMode);
    ShowCheck(c.unitCheck, multipleMode);
    ShowCheck(c.pathCheck, multipleMode);
    c.unit->Enable(!multipleMode);
    c.path->Enable(!multipleMode);
    if (c.tools) c.tools->EnableTool(c.browseTool, !multipleMode);
    // The splitter's panes place the checkboxes they now show or hide: the
    // row's layout does not reach into them.
    for (wxWindow* control : {static_cast<wxWindow*>(c.unit), static_cast<wxWindow*>(c.path)})
        if (control->GetParent()) control->GetParent()->Layout();
}

void CExternalSETEditor::SetTo(const SongVector& entries)
{
    version = nullptr;
    // Kept as a member because Get and UpdateForStyleBank need it later, when the selection is no
    // longer at hand.
    multiple = entries.size() > 1;
    const int type = SingleTDSongStorage::GetCommonSongType(entries);
    ShowForType(type, multiple);
    loadedUnit.clear();
    loadedPath.clear();
    if (type == kSongStyle && !entries.empty() && entries[0]) {
        // The version comes from the first entry's target bank. If there is none it stays null,
        // and UpdateForStyleBank then hides the row for any bank.
        if (CBank* bank = entries[0]->GetTargetBank()) version = bank->GetOwner();
        const auto unitOf = [](const SingleTDSongStorage& entry) {
            std::wstring text;
            if (!entry.GetDirectSETUnit(text)) text.clear();
            return text;
        };
        const auto pathOf = [](const SingleTDSongStorage& entry) {
            std::wstring text;
            if (!entry.GetDirectSETPath(text)) text.clear();
            return text;
        };
        const std::wstring unit = Shared(entries, unitOf) ? unitOf(*entries[0]) : std::wstring();
        const std::wstring path = Shared(entries, pathOf) ? pathOf(*entries[0]) : std::wstring();
        // With no list item chosen at the start, Get can take any selection it finds as the user's
        // choice, even when the text reads the same.
        c.unit->SetSelection(wxNOT_FOUND);
        c.unit->ChangeValue(unit);
        c.path->ChangeValue(path);
    }
    // Taken in every case. If the controls were not filled above, their old text becomes the
    // loaded one and Get sees no change in it.
    loadedUnit = Ucs2FromWx(c.unit->GetValue());
    loadedPath = Ucs2FromWx(c.path->GetValue());
}

void CExternalSETEditor::UpdateForStyleBank(int bank)
{
    const bool external = version && IsExternalSETBank(version, bank);
    // Acts only when the row has to appear or disappear. Otherwise ShowForType would untick the
    // boxes and disable the fields the user has just opened.
    if (IsRowShown() == external) return;
    ShowSizerItems(c.row, external);
    // Showing the sizer's items also shows the spacer and tick boxes, so their state for a single
    // or a multiple edit has to be set again.
    if (external) ShowForType(kSongStyle, multiple);
    if (c.dialog) c.dialog->Layout();
    if (c.row) c.row->Layout();
}

void CExternalSETEditor::Get(const SongPtr& entry)
{
    if (!entry) return;
    const bool unitChanged =
        Ucs2FromWx(c.unit->GetValue()) != loadedUnit || c.unit->GetSelection() != wxNOT_FOUND;
    const bool pathChanged = Ucs2FromWx(c.path->GetValue()) != loadedPath;
    if (multiple) {
        const bool unitTicked = c.unitCheck->GetValue();
        const bool pathTicked = c.pathCheck->GetValue();
        // A part that is not ticked goes along as an empty text, since SetDirectSET takes unit and
        // path together.
        const std::wstring unit = unitTicked ? GetUnitText(c.unit) : std::wstring();
        const std::wstring path = pathTicked ? Ucs2FromWx(c.path->GetValue()) : std::wstring();
        if (unitTicked || pathTicked) entry->SetDirectSET(unit, path);
        return;
    }
    if (!unitChanged && !pathChanged) return;
    entry->SetDirectSET(GetUnitText(c.unit), Ucs2FromWx(c.path->GetValue()));
}

void CExternalSETEditor::SetNew(ESongType type, CBank* bank)
{
    multiple = false;
    version = bank ? bank->GetOwner() : nullptr;
    ShowForType(type, false);
    loadedUnit.clear();
    loadedPath.clear();
}

// ---------------------------------------------------------------------------
// Voice preset

void CVPPresetEditor::ShowMultiple(bool multiple)
{
    // Three gates control this preset: the change box, the global box, and the tick of each field.
    // A multiple edit starts with all the ticks off. In a single edit the boxes are hidden but
    // ticked, because UpdateEnabling goes by their values.
    if (multiple) {
        ShowSizerItems(c.changeSizer, true);
        c.change->SetValue(false);
        ShowCheck(c.bankCheck, true);
        ShowCheck(c.positionCheck, true);
    } else {
        ShowSizerItems(c.changeSizer, false);
        c.change->SetValue(true);
        c.bankCheck->Hide();
        c.bankCheck->SetValue(true);
        c.positionCheck->Hide();
        c.positionCheck->SetValue(true);
    }
    OnChangeToggled();
}

void CVPPresetEditor::OnChangeToggled()
{
    // Without a wish to change, the global box is disabled too, and Get writes neither the flag
    // nor the preset.
    c.useGlobal->Enable(c.change->GetValue());
    UpdateEnabling();
}

void CVPPresetEditor::UpdateEnabling()
{
    // Bank and position matter only when the preset is to change and the global one is not used.
    // Each list then still needs its own tick.
    const bool active = c.change->GetValue() && !c.useGlobal->GetValue();
    c.bankCheck->Enable(active);
    c.positionCheck->Enable(active);
    if (c.bankLabel) c.bankLabel->Enable(active);
    if (c.positionLabel) c.positionLabel->Enable(active);
    c.bank->Enable(active && c.bankCheck->GetValue());
    c.position->Enable(active && c.positionCheck->GetValue());
}

void CVPPresetEditor::SetTo(const SongVector& entries)
{
    ShowMultiple(entries.size() > 1);
    exactBank = exactPosition = false;
    loadedGlobal = -1;
    if (entries.empty() || !entries[0]) return;
    // A failed read is set back to a default reference, so entries without a preset compare as
    // equal.
    const auto refOf = [](const SingleTDSongStorage& entry) {
        SResourceRef ref;
        if (!entry.GetVPPreset(ref)) ref = SResourceRef();
        return ref;
    };
    const SResourceRef ref = refOf(*entries[0]);
    const bool sharedBank =
        Shared(entries, [&refOf](const SingleTDSongStorage& e) { return refOf(e).bank; });
    const bool sharedPosition =
        sharedBank &&
        Shared(entries, [&refOf](const SingleTDSongStorage& e) { return refOf(e).position; });
    const int item = sharedBank ? FindBankItem(c.bank, ref.bank) : -1;
    Select(c.bank, item);
    // The position list stays empty when the bank is not shared or not listed, and also for bank
    // 255.
    FillPositions(item == -1 || ref.bank == 255 ? -1 : ref.bank);
    Select(c.position, item == -1 || !sharedPosition ? -1 : ref.position);
    c.useGlobal->SetValue(entries[0]->GetUseGlobalVPPreset() != 0);
    loadedGlobal = entries[0]->GetUseGlobalVPPreset();
    // Needed here because setting a wxCheckBox from code sends no event that would update the
    // lists.
    UpdateEnabling();
    exactBank = item != -1;
    exactPosition = item != -1 && sharedPosition && ref.position < c.position->GetCount();
    loadedBank = Selection(c.bank);
    loadedPosition = Selection(c.position);
}

void CVPPresetEditor::Get(const SongPtr& entry)
{
    if (!entry) return;
    SResourceRef ref;
    ref.kind = 15;
    if (!entry->GetVPPreset(ref)) ref.kind = 15;
    // Kept so that SetVPPreset is called only if bank or position really changed. An entry whose
    // preset could not be read is left without one unless the user picks something.
    const SResourceRef before = ref;
    bool bankChanged = false;
    if (c.bank->IsShown() && c.bank->IsEnabled() && Selection(c.bank) != wxNOT_FOUND &&
        (exactBank || Selection(c.bank) != loadedBank)) {
        ref.bank = static_cast<uint8_t>(SelectedBank(c.bank));
        // Makes the position be written along with a new bank, even if its index did not change.
        bankChanged = Selection(c.bank) != loadedBank;
    }
    if (c.position->IsShown() && c.position->IsEnabled() &&
        (exactPosition || bankChanged || Selection(c.position) != loadedPosition)) {
        const int position = Selection(c.position);
        ref.position = position == wxNOT_FOUND ? 255 : static_cast<uint8_t>(position);
    }
    if (ref != before) entry->SetVPPreset(ref);
    if (c.useGlobal->IsEnabled()) {
        // A loaded flag of 0 or 1 is written as the box shows it. One of 7 shows as ticked: still
        // ticked it stays 7, unticked it becomes 0.
        const int value = c.useGlobal->GetValue() ? 1 : 0;
        // A stored flag other than 0 or 1 stays unless the box was clicked.
        if (loadedGlobal < 0 || loadedGlobal > 1 ? value != (loadedGlobal != 0) : true)
            entry->SetUseGlobalVPPreset(static_cast<uint8_t>(value));
    }
}

void CVPPresetEditor::SetNew(ESongType, CBank*)
{
    ShowMultiple(false);
    Clear();
}

void CVPPresetEditor::Clear()
{
    // A new entry starts on the global preset, so the UpdateEnabling call that follows disables
    // bank and position until the box is cleared.
    c.useGlobal->SetValue(true);
    UpdateEnabling();
    Select(c.bank, 0);
    FillPositions(0);
    Select(c.position, 0);
    loadedBank = Selection(c.bank);
    loadedPosition = Selection(c.position);
    loadedGlobal = -1;
    exactBank = exactPosition = true;
}

void CVPPresetEditor::SetNames(const CVPPresetsNames* value)
{
    names = value;
    FillBankCombo(c.bank, names);
}

// Goes back to the first position at each refill instead of keeping the index as the style's list
// does. SetTo therefore chooses the stored position after this call.
void CVPPresetEditor::FillPositions(int bank)
{
    FillPositionCombo(c.position, names, bank);
    if (bank >= 0) Select(c.position, 0);
}

// ---------------------------------------------------------------------------
// Linked files

void CLinkedFileEditor::ShowForType(int type, bool multiple)
{
    // The text link is offered for any type. The resource link is for MIDI and MP3 entries; for
    // type -1 its row is shown as well, but SetTo does not fill it.
    const bool shown = !isResource || type == kSongMidi || type == kSongMp3 || type == -1;
    if (!shown) {
        ShowSizerItems(c.row, false);
        if (c.splitter) c.splitter->Hide();
    } else {
        ShowSizerItems(c.row, true);
        if (c.splitter) c.splitter->Show();
        if (c.spacer) c.spacer->Show(multiple);
        ShowCheck(c.unitCheck, multiple);
        ShowCheck(c.pathCheck, multiple);
        if (c.label) {
            if (isResource)
                SetRowLabel(c.label, multiple ? wxS("Resources Path:") : wxS("Resource File:"));
            else
                SetRowLabel(c.label, multiple ? wxS("Txt Path:") : wxS("Txt File:"));
        }
        c.unit->Enable(!multiple);
        c.path->Enable(!multiple);
        if (c.tools) c.tools->EnableTool(c.browseTool, !multiple);
    }
    // Also empties storedPath and loadedPaths, so SetTo has to fill them after calling
    // ShowForType.
    Clear();
}

void CLinkedFileEditor::SetTo(const SongVector& entries)
{
    const int type = SingleTDSongStorage::GetCommonSongType(entries);
    const bool multiple = entries.size() > 1;
    ShowForType(isResource ? type : kSongMidi, multiple);
    const bool fill = isResource ? (type == kSongMidi || type == kSongMp3) : true;
    if (fill && !entries.empty() && entries[0]) {
        const SongPtr& first = entries[0];
        const auto unitOf = [this](const SingleTDSongStorage& entry) {
            return isResource ? entry.GetResourceUnit() : entry.GetTxtUnit();
        };
        const auto folderOf = [this](const SingleTDSongStorage& entry) {
            return isResource ? entry.GetResourceFolder() : entry.GetTxtFolder();
        };
        const std::wstring unit = Shared(entries, unitOf) ? unitOf(*first) : std::wstring();
        const std::wstring folder = Shared(entries, folderOf) ? folderOf(*first) : std::wstring();
        // In a single edit the unit is the entry's own, so cutting its length off the path leaves
        // the rest: with unit "C:", "C:\SONGS\A.TXT" shows as "C:" and "\SONGS\A.TXT". Several
        // entries show only a shared folder, since their file names differ.
        storedPath = isResource ? first->GetResourcePath() : first->GetTxtPath();
        c.unit->SetSelection(wxNOT_FOUND);
        c.unit->ChangeValue(unit);
        // The path after its unit: folder and file name, or the whole of a
        // path kept without a known unit (which may lack either).
        c.path->ChangeValue(multiple ? folder : storedPath.substr(unit.size()));
    }
    // Collects the links of the whole selection for CheckTyped, which has to judge each one. For
    // the resource link, entries that are neither MIDI nor MP3 are left out.
    loadedPaths.clear();
    for (const SongPtr& entry : entries) {
        if (!entry) continue;
        if (isResource && entry->GetType() != kSongMidi && entry->GetType() != kSongMp3) continue;
        loadedPaths.push_back(isResource ? entry->GetResourcePath() : entry->GetTxtPath());
    }
    loadedUnit = Ucs2FromWx(c.unit->GetValue());
    loadedPath = Ucs2FromWx(c.path->GetValue());
}

void CLinkedFileEditor::Get(const SongPtr& entry)
{
    if (!entry) return;
    if (isResource && c.splitter && !c.splitter->IsShown()) return;
    // The unit's tick box is shown only in a multiple edit, so it tells the two ways of writing
    // apart. There the file name is passed empty, as each entry has its own.
    if (c.unitCheck->IsShown()) {
        const bool unitTicked = c.unitCheck->GetValue();
        const bool pathTicked = c.pathCheck->GetValue();
        const std::wstring unit = unitTicked ? GetUnitText(c.unit) : std::wstring();
        const std::wstring folder = pathTicked ? Ucs2FromWx(c.path->GetValue()) : std::wstring();
        if (!unitTicked && !pathTicked) return;
        if (isResource)
            entry->SetResourceFileParts(unit, folder, std::wstring());
        else
            entry->SetTxtFileParts(unit, folder, std::wstring());
        return;
    }
    if (!c.unit->IsEnabled() && !c.path->IsEnabled()) return;
    const std::wstring unitText = Ucs2FromWx(c.unit->GetValue());
    const std::wstring path = Ucs2FromWx(c.path->GetValue());
    // Left as loaded: the stored link stays as it is.
    if (unitText == loadedUnit && path == loadedPath && c.unit->GetSelection() == wxNOT_FOUND)
        return;
    // Unit and rest are joined again into one path, the reverse of the split in SetTo.
    const std::wstring full = GetUnitText(c.unit) + path;
    if (isResource)
        entry->SetResourceFile(full);
    else
        entry->SetTxtFile(full);
}

// Returns an empty string when the typed link can be taken, else a message for the user. Its
// branches follow those of Get, which gives no message itself, so a change to one has to be made
// in the other.
wxString CLinkedFileEditor::CheckTyped() const
{
    const wxString row = isResource ? _("Resource File") : _("Txt File");
    const wxString units = _("a drive (such as C:) or a volume label (such as [MYSTICK])");
    if (isResource && c.splitter && !c.splitter->IsShown()) return wxString();
    uint8_t unitByte = 0;
    if (c.unitCheck->IsShown()) {
        const bool unitTicked = c.unitCheck->GetValue();
        const bool pathTicked = c.pathCheck->GetValue();
        const std::wstring unit = unitTicked ? GetUnitText(c.unit) : std::wstring();
        const std::wstring folder = pathTicked ? Ucs2FromWx(c.path->GetValue()) : std::wstring();
        // Nothing ticked, or ticked and left empty, brings no new part that would need a check.
        if (unit.empty() && folder.empty()) return wxString();
        if (!unit.empty() && !SingleTDSongStorage::ParseUnit(unit, unitByte))
            return wxString::Format(_("The %s unit \"%s\" is not %s."), row, wxString(unit), units);
        // A path kept without a known unit takes a change only with a new
        // unit, and only when the parts it keeps (its file name, and its
        // folder unless one is typed) can be taken from it whole.
        int stuck = 0;
        for (const std::wstring& path : loadedPaths) {
            const std::wstring pathUnit = SingleTDSongStorage::GetUnitFromPath(path);
            // Empty links and paths whose unit can be parsed are not counted. Only the result of
            // ParseUnit matters here, not the byte it fills in.
            if (path.empty() || SingleTDSongStorage::ParseUnit(pathUnit, unitByte)) continue;
            const std::wstring file = SingleTDSongStorage::GetFileNameFromPath(path);
            // Puts the path together again from its three parts. If the result differs, something
            // would be lost on taking it apart.
            const bool whole =
                pathUnit + SingleTDSongStorage::GetFolderFromPath(path, false) + file == path;
            // Three cases count as stuck: no new unit, no file name to keep, or a folder to be
            // kept from a path that does not come apart whole.
            if (unit.empty() || file.empty() || (folder.empty() && !whole)) ++stuck;
        }
        if (stuck == 0) return wxString();
        return wxString::Format(_("%d of the entries link a %s whose path does not begin with %s "
                                  "and cannot take this change. Tick the unit and enter one, or "
                                  "edit such an entry alone."),
                                stuck, row, units);
    }
    if (!c.unit->IsEnabled() && !c.path->IsEnabled()) return wxString();
    const std::wstring path = Ucs2FromWx(c.path->GetValue());
    // The same test as in Get: a link left as loaded is not written, so it is not judged either,
    // even if its unit is unknown.
    if (Ucs2FromWx(c.unit->GetValue()) == loadedUnit && path == loadedPath &&
        c.unit->GetSelection() == wxNOT_FOUND)
        return wxString();
    const std::wstring full = GetUnitText(c.unit) + path;
    // An empty link passes, since it has no unit that could be wrong.
    if (full.empty() ||
        SingleTDSongStorage::ParseUnit(SingleTDSongStorage::GetUnitFromPath(full), unitByte))
        return wxString();
    return wxString::Format(_("The %s \"%s\" does not begin with %s and cannot be linked."), row,
                            wxString(full), units);
}

void CLinkedFileEditor::SetNew(ESongType type, CBank*)
{
    // Leaves the fields blank through Clear, with the loaded texts empty too, so Get does not
    // touch the new entry's link until something is typed or chosen.
    ShowForType(isResource ? type : kSongMidi, false);
    loadedUnit.clear();
    loadedPath.clear();
}

void CLinkedFileEditor::Clear()
{
    // Get takes any chosen list item as a change, so an old selection must not stay behind the
    // blank text.
    c.unit->SetSelection(wxNOT_FOUND);
    c.unit->ChangeValue(wxEmptyString);
    c.path->ChangeValue(wxEmptyString);
    loadedUnit.clear();
    loadedPath.clear();
    storedPath.clear();
    loadedPaths.clear();
}
