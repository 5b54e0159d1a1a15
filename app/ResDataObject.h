// The data object of the clipboard and of drag and drop, its drop target and
// the two events the drop target sends to the main window.
//
// ResDataObject carries resources in three forms (ResDataPayload.h has the
// layouts): the private format "Umbo.Resource", the only one read back; a
// SYLK text, under the format spreadsheets on X11 read SYLK from (GTK knows
// none); a plain Unicode text table. One object either sends (AddResource;
// the private block is rendered at each size query and freed at its
// delivery) or has received (SetData with the private format).
//
// ResDataDropTarget acts on nothing itself: over its list it sends a
// ResDataDragEvent, on a drop a ResDataDropEvent, both processed at once by
// the main window, whose handlers decide the outcome.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <wx/dataobj.h>
#include <wx/dnd.h>
#include <wx/event.h>

#include "app/ResDataPayload.h"

namespace Lumora {
namespace Ordivo {
class CProductVersion;
class SingleResourceStorage;
}  // namespace Ordivo
}  // namespace Lumora

class ResDataObject : public wxDataObject {
public:
    // The private format, registered by name once.
    static const wxDataFormat& GetResDataFormat();
    // The format the SYLK text goes under.
    static const wxDataFormat& GetSylkFormat();
    // The identifier written into the private blocks of this process.
    static uint32_t GetCurrentProcessId();

    ResDataObject() = default;
    ~ResDataObject() override = default;

    // Adds a copy of the storage for sending; whatever was received goes.
    void AddResource(const std::shared_ptr<Lumora::Ordivo::SingleResourceStorage>& storage);
    size_t GetResourceCount() const;
    std::shared_ptr<Lumora::Ordivo::SingleResourceStorage> GetResource(size_t index) const;
    uint32_t GetSourceProcessId() const;
    // The version received resources are read for (not owned; may be null).
    void SetTargetVersion(Lumora::Ordivo::CProductVersion* version) { targetVersion = version; }

    // wxDataObject
    wxDataFormat GetPreferredFormat(Direction direction = Get) const override;
    size_t GetFormatCount(Direction direction = Get) const override;
    void GetAllFormats(wxDataFormat* formats, Direction direction = Get) const override;
    size_t GetDataSize(const wxDataFormat& format) const override;
    [[nodiscard]] bool GetDataHere(const wxDataFormat& format, void* buffer) const override;
    [[nodiscard]] bool SetData(const wxDataFormat& format, size_t length,
                               const void* buffer) override;

    // The resources' table as text or as SYLK cells.
    std::wstring ExportTable(Lumora::Ordivo::EExportFormat format) const;

private:
    Lumora::Ordivo::CProductVersion* targetVersion = nullptr;
    std::unique_ptr<ResDataPayload::CSender> sender;
    std::unique_ptr<ResDataPayload::CReceiver> receiver;
    // Caches of the answers to the library's const size and data queries.
    mutable std::vector<uint8_t> renderedBlock;
    mutable bool blockReady = false;
    mutable wxTextDataObject text;
    mutable bool textReady = false;
    mutable uint32_t announcedSylkSize = 0;
};

// Mouse over a list during a drag: x and y in the list's client coordinates;
// result in: what the library suggests, out: what the handler allows.
class ResDataDragEvent : public wxCommandEvent {
public:
    explicit ResDataDragEvent(int id = 0);
    wxEvent* Clone() const override { return new ResDataDragEvent(*this); }

    int x = 0;
    int y = 0;
    wxDragResult result = wxDragNone;
};

// A drop on a list: the received resources (not owned), the position in the
// list's client coordinates, and the result (in: the last drag result; out:
// what the drag source is told).
class ResDataDropEvent : public wxCommandEvent {
public:
    explicit ResDataDropEvent(ResDataObject* data = nullptr, int id = 0);
    wxEvent* Clone() const override { return new ResDataDropEvent(*this); }

    ResDataObject* data = nullptr;
    int x = 0;
    int y = 0;
    wxDragResult result = wxDragNone;
};

class ResDataDropTarget : public wxDropTarget {
public:
    // Asked before a drop is read: the target version, or null when the
    // owner has no target (the drop then fails).
    using TargetVersionQuery = std::function<Lumora::Ordivo::CProductVersion*()>;

    // Sends its events to owner with the identifier id (the list's).
    ResDataDropTarget(wxEvtHandler* owner, int id, TargetVersionQuery query);

    wxDragResult OnDragOver(wxCoord x, wxCoord y, wxDragResult suggested) override;
    wxDragResult OnData(wxCoord x, wxCoord y, wxDragResult suggested) override;

private:
    // Has the owner process the event at once; the result it left.
    template <typename Event>
    wxDragResult Send(Event& event, wxCoord x, wxCoord y, wxDragResult result);

    wxEvtHandler* owner;
    int id;
    TargetVersionQuery query;
    ResDataObject* resData;  // owned by the base class
    wxDragResult lastResult = wxDragNone;
};

typedef void (wxEvtHandler::*ResDataDragEventFunction)(ResDataDragEvent&);
typedef void (wxEvtHandler::*ResDataDropEventFunction)(ResDataDropEvent&);
#define ResDataDragEventHandler(func) wxEVENT_HANDLER_CAST(ResDataDragEventFunction, func)
#define ResDataDropEventHandler(func) wxEVENT_HANDLER_CAST(ResDataDropEventFunction, func)
#define EVT_RESDATA_DRAG_HANDLER(id, func)                                                         \
    wx__DECLARE_EVT1(EVT_RESDATA_DRAG, id, ResDataDragEventHandler(func))
#define EVT_RESDATA_DROP_HANDLER(id, func)                                                         \
    wx__DECLARE_EVT1(EVT_RESDATA_DROP, id, ResDataDropEventHandler(func))
