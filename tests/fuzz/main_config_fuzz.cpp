// Loads arbitrary bytes as the program's configuration file (written to a
// file and read by wxFileConfig, as the program reads its own) and reads
// every key of the main window's groups the way the main window and the
// entry dialog read them: target, last folder, window rectangle, sashes,
// window state, edited-lines colour and style, the report lists' sort,
// colours and font keys, the lists list's keys and the entry dialog's
// placement, each arbitrary or absent. What comes out must lie in range
// (the window pulled onto the screen, no size below one pixel, the dialog
// on the display) and be stable: written back the way the windows write it
// and read again, a placement gives itself.
#include "app/MainWindowPlacement.h"
#include "dialogs/FieldTables.h"
#include "tests/fuzz/FuzzInputFile.h"
#include "wxControls/VirtualReport/ColourValue.h"

#include <wx/filename.h>
#include <wx/fileconf.h>
#include <wx/log.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Stops the run with the failing line: a property the target checks broke.
void Check(bool condition, int line = __builtin_LINE())
{
    if (!condition) {
        std::fprintf(stderr, "check failed at line %d\n", line);
        std::abort();
    }
}

void CheckMainWindow(wxConfigBase& config, const SScreenMetrics& metrics)
{
    // Answers cast away below are not checked: those calls run only for a fault to show.
    wxString text;
    (void)config.Read(wxS("Target"), &text);
    if (config.Read(wxS("LastPath"), &text)) {
        wxFileName folder;
        folder.AssignDir(text);
        folder.GetPath(wxPATH_GET_VOLUME | wxPATH_GET_SEPARATOR);
    }
    long xy0 = 0;
    long xy1 = 0;
    if (config.Read(wxS("XY0"), &xy0) && config.Read(wxS("XY1"), &xy1)) {
        const SWindowPlacement p =
            PlacementFromConfig(static_cast<int32_t>(xy0), static_cast<int32_t>(xy1), metrics);
        const int limitX = metrics.screenWidth - 2 * metrics.smallIconWidth;
        const int limitY = metrics.screenHeight - metrics.captionHeight - metrics.borderHeight;
        Check(p.x >= 0 && p.x <= limitX && p.y >= 0 && p.y <= limitY);
        Check(p.width >= 1 && p.width <= 0x10000 && p.height >= 1 && p.height <= 0x10000);
        const SWindowPlacement again = PlacementFromConfig(
            PackTopLeft(p.x, p.y), PackBottomRight(p.x, p.y, p.width, p.height), metrics);
        Check(again.x == p.x && again.y == p.y && again.width == p.width &&
              again.height == p.height);
    }
    long splitters = 0;
    if (config.Read(wxS("Splitters"), &splitters)) {
        const int mainSash = UnpackHighSigned(static_cast<int32_t>(splitters));
        const int listsSash = UnpackLowUnsigned(static_cast<int32_t>(splitters));
        Check(mainSash >= -0x8000 && mainSash <= 0x7FFF && listsSash >= 0 && listsSash <= 0xFFFF);
        Check(PackHighLow(mainSash, listsSash) == static_cast<int32_t>(splitters));
    }
    bool maximized = false;
    (void)config.Read(wxS("Maximized"), &maximized);
}

// The keys a report list reads for itself, and the colour keys of a group.
void CheckReportKeys(wxConfigBase& config)
{
    // Answers cast away below are not checked: those calls run only for a fault to show.
    long sortColumn = 0;
    bool ascending = true;
    (void)config.Read(wxS("Sort.Column"), &sortColumn, 0L);
    (void)config.Read(wxS("Sort.Dir"), &ascending, true);
    for (const wxString key : {wxS("Color.Foreground"), wxS("Color.Background"),
                               wxS("Color.AltBackground"), wxS("Color.Edited")}) {
        long value = 0;
        if (!config.Read(key, &value)) continue;
        using namespace Lumora::Pellis;
        const SColourRGB colour = DecodeColourValue(static_cast<uint32_t>(value));
        // Bits 24-31 are ignored: the colour written back reads the same.
        Check(DecodeColourValue(EncodeColourValue(colour)) == colour);
    }
    long style = 0;
    (void)config.Read(wxS("Font.Edited"), &style);
    wxString font;
    (void)config.Read(wxS("Font"), &font, wxString());
    for (int slot = 0; slot < 40; ++slot) {
        long value = -1;
        for (const char* what : {"Field", "Width", "Order"})
            (void)config.Read(wxString::Format(wxS("Column.%d.%s"), slot, what), &value, -1L);
    }
}

void CheckEntryDialog(wxConfigBase& config)
{
    long xy0 = 0;
    long xy1 = 0;
    if (!config.Read(wxS("XY0"), &xy0) || !config.Read(wxS("XY1"), &xy1)) return;
    using namespace TDFields;
    const std::vector<SPlacement> display{{0, 0, 1920, 1080}};
    for (const std::vector<SPlacement>& displays : {display, std::vector<SPlacement>()}) {
        const SPlacement p = KeepOnDisplays(DecodePlacement(xy0, xy1), displays);
        Check(p.width >= 1 && p.height >= 1);
        long back0 = 0;
        long back1 = 0;
        EncodePlacement(p, back0, back1);
        const SPlacement again = KeepOnDisplays(DecodePlacement(back0, back1), displays);
        Check(again.x == p.x && again.y == p.y && again.width == p.width &&
              again.height == p.height);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1u << 16) return 0;
    // wxFileConfig reports a file it cannot parse through the log.
    [[maybe_unused]] static const bool quiet = [] {
        wxLog::EnableLogging(false);
        return true;
    }();
    const std::string& path = fuzzfile::WriteInput("tdedit.ini", data, size);

    wxFileConfig config(wxS("tdedit"), wxEmptyString, wxString::FromUTF8(path.c_str()),
                        wxEmptyString, wxCONFIG_USE_LOCAL_FILE);
    // The screen of a display, and the stand-ins of one without a window
    // manager.
    SScreenMetrics screen{1920, 1080, 16, 24, 1, 120, 30};
    for (const SScreenMetrics& metrics : {screen, WithFallbackMetrics(SScreenMetrics())}) {
        config.SetPath(wxS("/"));
        config.SetPath(wxS("TDFrame"));
        CheckMainWindow(config, metrics);
    }
    for (const wxString group : {wxS("DataList"), wxS("CurrentList"), wxS("Lists")}) {
        config.SetPath(group);
        CheckReportKeys(config);
        config.SetPath(wxS(".."));
    }
    config.SetPath(wxS("TDSongFrame"));
    CheckEntryDialog(config);
    config.SetPath(wxS(".."));
    config.SetPath(wxS(".."));
    Check(config.GetPath().empty());
    return 0;
}
